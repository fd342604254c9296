#pragma once
// The logon server's main command of the user services (faces, profile,
// passwords).

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_GP_USER_SERVICE = 3;
