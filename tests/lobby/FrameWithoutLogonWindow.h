#pragma once
// The main window without its logon window, for tests with no logon server:
// the logon window's version check would fail into a modal box that no one
// answers, holding the test's loop.

#include "lobby/shell/CPlatformFrame.h"

class CFrameWithoutLogonWindow : public CPlatformFrame {
protected:
  void ShowLogonWindow() override {}
};
