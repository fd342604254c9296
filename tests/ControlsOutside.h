#pragma once
// The shown children of a window whose rectangle leaves its client area:
// controls that cannot be seen or clicked.

#include <vector>

#include "platform/win32/WinUser.h"

inline std::vector<int> ControlsOutsideTheClientArea(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  std::vector<int> outside;
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if ((::GetWindowLong(child, GWL_STYLE) & WS_VISIBLE) == 0)
      continue;
    RECT rc{};
    ::GetWindowRect(child, &rc);
    POINT corners[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    ::ScreenToClient(window, &corners[0]);
    ::ScreenToClient(window, &corners[1]);
    if (corners[0].x < client.left || corners[0].y < client.top || corners[1].x > client.right ||
        corners[1].y > client.bottom)
      outside.push_back(::GetDlgCtrlID(child));
  }
  return outside;
}
