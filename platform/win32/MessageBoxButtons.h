#pragma once
// The buttons of a message box type (MB_OK, MB_YESNO ...), left to right,
// labelled in the interface's language. The system message box and the
// skinned one show the same set.

#include <vector>

#include "platform/win32/WinTypes.h"

struct MessageBoxButton {
  int id;
  const char16_t* text;
};

std::vector<MessageBoxButton> MessageBoxButtonsOf(UINT type);
