#pragma once
// The notification-area icons of a window go with it. Private to the
// window system.

#include "platform/win32/WinHandles.h"

void DeleteNotifyIconsOf(HWND hwnd);
