#pragma once
// The tip of a notification-area icon: shown by the pointer once it has
// rested on the icon for half a second, gone when it leaves or presses, or
// after five seconds. Private to the window system.

#include <string>

#include "platform/win32/WinHandles.h"

// The pointer moved on an icon whose tip is text, to screen point at.
void NotifyIconPointerRests(const std::u16string& text, POINT at);
void HideNotifyIconTip();
