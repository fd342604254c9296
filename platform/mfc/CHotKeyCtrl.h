/*
 * Sets and reads a hot key as one packed value, key in the low byte and modifiers in the next.
 */
#pragma once
// A hot-key control in the MFC manner.

#include "platform/mfc/CWnd.h"
#include "platform/win32/WinControls.h"

class CHotKeyCtrl : public CWnd {
public:
  // Only the low byte of either argument survives.
  void SetHotKey(WORD virtualKey, WORD modifiers) {
    SendMessage(HKM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(virtualKey), static_cast<BYTE>(modifiers)));
  }
  DWORD GetHotKey() const { return static_cast<DWORD>(SendMessage(HKM_GETHOTKEY)); }
  void GetHotKey(WORD& virtualKey, WORD& modifiers) const;
};
