#pragma once
// Key filters for a dialog's PreTranslateMessage, kept from the dialog's own
// Enter/Escape handling. Each returns true when it took the message.

#include "platform/win32/WinUser.h"

// Characters go straight to their control; Enter, Escape and Space do nothing.
bool SwallowDialogKeys(MSG* msg);

// Escape does nothing; Enter and Space, and characters when withChars, go
// straight to their control.
bool DeliverDialogKeys(MSG* msg, bool withChars);
