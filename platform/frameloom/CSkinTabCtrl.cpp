/*
 * Paints a tab control completely by itself, while the base control still supplies tab places,
 * selection and texts. OnPaint lays down the background, then the framed page, then the tabs over
 * it, and that order lets the chosen tab cover the page's edge. Colours left at CLR_INVALID are
 * looked up in the skin at each paint, so nothing of the skin is stored here.
 */
#include "platform/frameloom/CSkinTabCtrl.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"

void CSkinTabCtrl::SetItemSize(CSize size) {
  m_itemSize = size;
  if (m_hWnd) SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
}

void CSkinTabCtrl::SetTabCtrlColor(COLORREF back, COLORREF border) {
  m_back = back;
  m_border = border;
  if (m_hWnd) Invalidate(TRUE);
}

COLORREF CSkinTabCtrl::BackColor() const {
  return m_back == CLR_INVALID ? CSkinResourceManager::GetInstance()->GetBackColor() : m_back;
}

COLORREF CSkinTabCtrl::BorderColor() const {
  return m_border == CLR_INVALID ? CSkinResourceManager::GetInstance()->GetBorderColor() : m_border;
}

CRect CSkinTabCtrl::TabRect(int index) const {
  CRect rect;
  // A failed lookup gives an empty rectangle.
  if (!GetItemRect(index, &rect)) rect.SetRectEmpty();
  return rect;
}

// Reports the background as done, because OnPaint covers the whole client area.
BOOL CSkinTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinTabCtrl::OnPaint() {
  PAINTSTRUCT paint{};
  CDC* dc = CDC::FromHandle(::BeginPaint(m_hWnd, &paint));
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  CRect client;
  GetClientRect(&client);
  const int count = GetItemCount();
  // The first tab's bottom edge marks where the page begins; without tabs the page takes the whole
  // client area.
  const int strip = count > 0 ? TabRect(0).bottom : 0;
  dc->FillSolidRect(&client, skin->GetBackColor());
  CRect page(client.left, strip, client.right, client.bottom);
  dc->FillSolidRect(&page, BackColor());
  dc->Draw3dRect(&page, BorderColor(), BorderColor());
  // The font found in the device context is kept so it can be put back before EndPaint, since the
  // loop selects a font for each tab.
  HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, skin->GetDefaultFont());
  dc->SetBkMode(TRANSPARENT);
  const int current = GetCurSel();
  for (int i = 0; i < count; ++i) {
    CRect tab = TabRect(i);
    const bool chosen = i == current;
    // The other tabs lose 2 pixels at the top and 1 at the right, so the chosen one stands higher
    // and a gap parts neighbours.
    if (!chosen) tab.DeflateRect(0, 2, 1, 0);
    dc->FillSolidRect(&tab, chosen ? BackColor() : skin->GetFaceColor());
    dc->FillSolidRect(tab.left, tab.top, tab.Width(), 1, BorderColor());
    dc->FillSolidRect(tab.left, tab.top, 1, tab.Height(), BorderColor());
    dc->FillSolidRect(tab.right - 1, tab.top, 1, tab.Height(), BorderColor());
    // The chosen tab opens into the page below it.
    if (chosen) dc->FillSolidRect(tab.left + 1, tab.bottom - 1, tab.Width() - 2, 1, BackColor());
    // The buffer holds 127 characters and the terminator. It starts zeroed, so a tab whose text
    // cannot be fetched is drawn without one.
    WCHAR text[128] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 128;
    GetItem(i, &item);
    dc->SetTextColor(chosen ? skin->GetTextColor() : skin->GetDisabledTextColor());
    ::SelectObject(dc->m_hDC, chosen ? skin->GetBoldFont() : skin->GetDefaultFont());
    // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter, and a text
    // too wide for its tab ends in dots.
    dc->DrawText(text, -1, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  ::SelectObject(dc->m_hDC, oldFont);
  ::EndPaint(m_hWnd, &paint);
}
