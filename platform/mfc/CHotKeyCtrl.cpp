#include "platform/mfc/CHotKeyCtrl.h"

BOOL CHotKeyCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(HOTKEY_CLASS, nullptr, style, rect, parent, id);
}

void CHotKeyCtrl::GetHotKey(WORD& virtualKey, WORD& modifiers) const {
  const DWORD key = GetHotKey();
  virtualKey = LOBYTE(key);
  modifiers = HIBYTE(key);
}
