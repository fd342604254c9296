#pragma once
// The module that resource lookups go to. Until set it is the program's
// module; a library switches to its own around loading its resources.

#include "platform/win32/WinResource.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
