#pragma once
// Top-level windows of other programs on the desktop, as handles that only
// name them: their title and class can be read, nothing else is done with
// them. Each enumeration gives fresh handles; older ones name nothing.

#include <string>
#include <vector>

#include "platform/win32/WinHandles.h"

struct ForeignWindow {
  std::u16string title;
  std::u16string className;
};

// Looks at the desktop again; the handles of its other programs' windows.
std::vector<HWND> EnumerateForeignWindows();
// The window a handle of the latest enumeration names, or nullptr.
const ForeignWindow* FindForeignWindow(HWND hwnd);
// Brings such a window forward: restored, raised, with the keyboard.
bool ActivateForeignWindow(HWND hwnd);
