#pragma once
// A popup menu built item by item: a command id with a text or a picture
// and a flag word (0 normal, 1 greyed, 8 ticked), separators and one
// default item drawn bold. It is shown at the cursor (or a point) and its
// choice goes to the owner window as WM_COMMAND.

#include "platform/mfc/CMenu.h"

class CSkinMenu {
public:
  static constexpr UINT kGreyed = MF_GRAYED;
  static constexpr UINT kTicked = MF_CHECKED;

  bool CreatePopupMenu();
  bool DestroyMenu();
  bool AppendMenu(UINT id, LPCTSTR text, UINT flags = 0);
  bool AppendMenu(UINT id, HBITMAP picture, UINT flags = 0);
  bool AppendSeparator();
  bool SetDefaultItem(UINT id);
  int GetMenuItemCount() const { return m_menu.GetMenuItemCount(); }
  CMenu& GetMenu() { return m_menu; }

  // Shows the menu at the cursor; true when an item was chosen.
  bool TrackPopupMenu(CWnd* owner);
  bool TrackPopupMenu(int x, int y, CWnd* owner);

private:
  static UINT ItemFlags(UINT flags) { return flags & (kGreyed | kTicked); }

  CMenu m_menu;
};
