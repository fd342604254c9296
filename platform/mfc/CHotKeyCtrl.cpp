/*
 * Unpacks the hot key: 0x0241 gives key 0x41 and modifiers 0x02.
 */
#include "platform/mfc/CHotKeyCtrl.h"

void CHotKeyCtrl::GetHotKey(WORD& virtualKey, WORD& modifiers) const {
  const DWORD key = GetHotKey();
  virtualKey = LOBYTE(key);
  modifiers = HIBYTE(key);
}
