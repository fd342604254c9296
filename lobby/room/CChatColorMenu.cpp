/*
 * Builds a popup menu whose colour entries are bitmaps drawn in the constructor. The bitmaps stay
 * in m_Swatches until the destructor has taken the menu down, so the object has to live for as
 * long as its menu is in use.
 */
#include "lobby/room/CChatColorMenu.h"

#include <iterator>

#include "lobby/room/RoomWindowIds.h"
#include "platform/atl/CImage.h"
#include "platform/mfc/CDC.h"
#include "protocol/HallChatRecords.h"

CChatColorMenu::CChatColorMenu(UINT firstColorID, COLORREF current) {
  if (!m_Menu.CreatePopupMenu())
    return;
  m_Menu.AppendMenu(IDM_CHAT_COLOR_OTHER, u"选择其他颜色");
  m_Menu.AppendSeparator();
  for (UINT i = 0; i < std::size(CHAT_MENU_COLORS); ++i) {
    CImage swatch;
    swatch.Create(72, 16, 32);
    CDC* paint = CDC::FromHandle(swatch.GetDC());
    paint->FillSolidRect(0, 0, 72, 16, RGB(0, 0, 0));
    paint->FillSolidRect(1, 1, 70, 14, RGB(255, 255, 255));
    paint->FillSolidRect(2, 2, 68, 12, CHAT_MENU_COLORS[i]);
    swatch.ReleaseDC();
    // Detach takes the bitmap away from the CImage, whose destructor would otherwise delete it at
    // the end of this pass, while the menu still needs it.
    m_Swatches.push_back(swatch.Detach());
    m_Menu.AppendMenu(firstColorID + i, m_Swatches.back(), CHAT_MENU_COLORS[i] == current ? CSkinMenu::kTicked : 0);
  }
}

CChatColorMenu::~CChatColorMenu() {
  m_Menu.DestroyMenu();
  for (HBITMAP swatch : m_Swatches)
    ::DeleteObject(swatch);
}

void CChatColorMenu::Track(int x, int y, CWnd* owner) { m_Menu.TrackPopupMenu(x, y, owner); }
