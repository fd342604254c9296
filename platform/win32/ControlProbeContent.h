#pragma once
// What the control probe reports of one window: its text and the rows of
// what it shows (ControlProbe.h gives the rows' layout).

#include <string>

#include "platform/win32/ControlProbe.h"

struct Window;

// The window's text; a password edit's characters are each '*'.
std::u16string ProbeWindowText(const Window* window);
ProbeRows ProbeWindowContent(Window* window);
