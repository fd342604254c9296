#pragma once
// Private messages between a combo box and the list box it drops down.

#include "platform/win32/WinUser.h"

// To the list: wParam is the combo box that owns it as its drop-down.
constexpr UINT LBP_SETCOMBO = WM_USER + 0x500;
// To the combo: the user chose item wParam (a mouse release on it).
constexpr UINT CBP_CHOOSE = WM_USER + 0x501;
// To the combo: the user clicked outside the list.
constexpr UINT CBP_CANCEL = WM_USER + 0x502;
