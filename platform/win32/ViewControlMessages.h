#pragma once
// Messages that the list and tree views answer alike.

#include "platform/win32/CommCtrl.h"

// The dialog code, the background erase in `background` and the focus
// notifications to the parent. False for any other message.
bool HandleCommonViewMessage(HWND hwnd, UINT message, WPARAM wParam, COLORREF background, LRESULT& result);
