/*
 * Wraps a CMenu so that callers build a popup step by step, starting with CreatePopupMenu, and get
 * plain true or false results.
 */
#include "platform/frameloom/CSkinMenu.h"

bool CSkinMenu::CreatePopupMenu() {
  // Drops any earlier menu first, so one object can be refilled for each showing.
  m_menu.DestroyMenu();
  return m_menu.CreatePopupMenu() != FALSE;
}

bool CSkinMenu::DestroyMenu() { return m_menu.DestroyMenu() != FALSE; }

bool CSkinMenu::AppendMenu(UINT id, LPCTSTR text, UINT flags) {
  // ItemFlags lets only the greyed and ticked bits through, so a caller's flag word can't change
  // the kind of item.
  return m_menu.AppendMenu(MF_STRING | ItemFlags(flags), id, text ? text : u"") != FALSE;
}

bool CSkinMenu::AppendMenu(UINT id, HBITMAP picture, UINT flags) {
  return picture && m_menu.AppendMenu(ItemFlags(flags), id, picture) != FALSE;
}

bool CSkinMenu::AppendSeparator() { return m_menu.AppendMenu(MF_SEPARATOR) != FALSE; }

bool CSkinMenu::SetDefaultItem(UINT id) { return m_menu.SetDefaultItem(id) != FALSE; }

bool CSkinMenu::TrackPopupMenu(CWnd* owner) {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  return TrackPopupMenu(cursor.x, cursor.y, owner);
}

bool CSkinMenu::TrackPopupMenu(int x, int y, CWnd* owner) {
  if (!m_menu.GetSafeHmenu()) return false;
  return m_menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, owner) != FALSE;
}
