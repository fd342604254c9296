#pragma once
// The main window asks itself to open the logon window as it is made. Tests
// of its other roads drop that request: the logon window would reach for a
// logon server, and a box of its failure would hold the test's loop.

#include "platform/mfc/CWnd.h"
#include "platform/win32/WinUser.h"

inline void DropOwnLogonRequest(const CWnd& frame) {
  MSG posted{};
  while (PeekMessage(&posted, frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
}
