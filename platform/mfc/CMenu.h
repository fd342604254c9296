/*
 * Pairs one menu handle with the calls that work on it, most of them passing m_hMenu straight to
 * the Win32 function of the same name. Handles enter through Attach, which refuses a second one
 * while the first is held, and leave through Detach or DestroyMenu. FromHandle and GetSubMenu
 * instead return shared wrappers that do not own the menu and must not be deleted by the caller.
 */
#pragma once
// A menu in the MFC manner. A CMenu made by CreatePopupMenu owns its handle
// and destroys it; Attach takes a handle over, Detach gives it back.

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/WinMenu.h"

class CMenu {
public:
  CMenu() = default;
  ~CMenu();
  // Copying is barred because two owners would both destroy the same handle.
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }

  BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
  BOOL DestroyMenu();
  BOOL Attach(HMENU menu);
  HMENU Detach();

  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr) { return ::AppendMenu(m_hMenu, flags, id, text); }
  BOOL AppendMenu(UINT flags, UINT_PTR id, HBITMAP bitmap) {
    // With MF_BITMAP the text argument is read as a bitmap handle, hence the cast. The menu does
    // not take the bitmap over, so it must outlive its use there.
    return ::AppendMenu(m_hMenu, flags | MF_BITMAP, id, reinterpret_cast<LPCTSTR>(bitmap));
  }
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr) {
    return ::InsertMenu(m_hMenu, position, flags, id, text);
  }
  // The flags choose whether item is a command id or, with MF_BYPOSITION, a zero-based position.
  UINT CheckMenuItem(UINT item, UINT check) { return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, check)); }
  UINT EnableMenuItem(UINT item, UINT enable) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable)); }
  BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE) { return ::SetMenuDefaultItem(m_hMenu, item, static_cast<UINT>(byPosition)); }
  UINT GetDefaultItem(UINT flags, BOOL byPosition = FALSE) const {
    return ::GetMenuDefaultItem(m_hMenu, static_cast<UINT>(byPosition), flags);
  }
  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
  UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
  UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  // The submenu at position as a temporary object owned by the menu system.
  CMenu* GetSubMenu(int position) const;
  // With TPM_RETURNCMD in flags, the result is the chosen command id, or 0 when nothing was
  // chosen, rather than plain success.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
  }
  BOOL TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, TPMPARAMS* params) {
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, params);
  }
  static CMenu* FromHandle(HMENU menu);

private:
  // Set by FromHandle alone; it tells the destructor to leave the handle alive.
  bool m_temporary = false;
};
