#include "platform/frameloom/CSkinTabCtrl.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"

void CSkinTabCtrl::SetItemSize(CSize size) {
  m_itemSize = size;
  if (m_hWnd) Invalidate(TRUE);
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
  if (FixedSize()) rect.SetRect(index * m_itemSize.cx, 0, (index + 1) * m_itemSize.cx, m_itemSize.cy);
  else if (!GetItemRect(index, &rect)) rect.SetRectEmpty();
  return rect;
}

int CSkinTabCtrl::TabAt(CPoint point) const {
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i)
    if (TabRect(i).PtInRect(point)) return i;
  return -1;
}

void CSkinTabCtrl::Choose(int index) {
  if (index < 0 || index == GetCurSel()) return;
  HWND self = m_hWnd;
  HWND parent = ::GetParent(self);
  NMHDR notify{self, static_cast<UINT_PTR>(GetDlgCtrlID()), TCN_SELCHANGING};
  if (parent && ::SendMessage(parent, WM_NOTIFY, notify.idFrom, reinterpret_cast<LPARAM>(&notify)) != 0) return;
  if (!::IsWindow(self)) return;
  SetCurSel(index);
  notify.code = TCN_SELCHANGE;
  if (parent) ::SendMessage(parent, WM_NOTIFY, notify.idFrom, reinterpret_cast<LPARAM>(&notify));
}

LRESULT CSkinTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (FixedSize()) {
    switch (message) {
      case TCM_GETITEMRECT: {
        const int index = static_cast<int>(wParam);
        if (index < 0 || index >= GetItemCount()) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = TabRect(index);
        return TRUE;
      }
      case TCM_HITTEST: return TabAt(reinterpret_cast<TCHITTESTINFO*>(lParam)->pt);
      case TCM_ADJUSTRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        const int sign = wParam ? -1 : 1;
        rect->top += sign * m_itemSize.cy;
        ::InflateRect(rect, -sign, -sign);
        return 0;
      }
      default: break;
    }
  }
  return CTabCtrl::WindowProc(message, wParam, lParam);
}

void CSkinTabCtrl::OnLButtonDown(UINT flags, CPoint point) {
  if (!FixedSize()) return CTabCtrl::OnLButtonDown(flags, point);
  if (GetStyle() & WS_TABSTOP) SetFocus();
  Choose(TabAt(point));
}

BOOL CSkinTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinTabCtrl::OnPaint() {
  PAINTSTRUCT paint{};
  CDC* dc = CDC::FromHandle(::BeginPaint(m_hWnd, &paint));
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  CRect client;
  GetClientRect(&client);
  const int count = GetItemCount();
  const int strip = count > 0 ? TabRect(0).bottom : 0;
  dc->FillSolidRect(&client, skin->GetBackColor());
  CRect page(client.left, strip, client.right, client.bottom);
  dc->FillSolidRect(&page, BackColor());
  dc->Draw3dRect(&page, BorderColor(), BorderColor());
  HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, skin->GetDefaultFont());
  dc->SetBkMode(TRANSPARENT);
  const int current = GetCurSel();
  for (int i = 0; i < count; ++i) {
    CRect tab = TabRect(i);
    const bool chosen = i == current;
    if (!chosen) tab.DeflateRect(0, 2, 1, 0);
    dc->FillSolidRect(&tab, chosen ? BackColor() : skin->GetFaceColor());
    dc->FillSolidRect(tab.left, tab.top, tab.Width(), 1, BorderColor());
    dc->FillSolidRect(tab.left, tab.top, 1, tab.Height(), BorderColor());
    dc->FillSolidRect(tab.right - 1, tab.top, 1, tab.Height(), BorderColor());
    // The chosen tab opens into the page below it.
    if (chosen) dc->FillSolidRect(tab.left + 1, tab.bottom - 1, tab.Width() - 2, 1, BackColor());
    WCHAR text[128] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 128;
    GetItem(i, &item);
    dc->SetTextColor(chosen ? skin->GetTextColor() : skin->GetDisabledTextColor());
    ::SelectObject(dc->m_hDC, chosen ? skin->GetBoldFont() : skin->GetDefaultFont());
    dc->DrawText(text, -1, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  ::SelectObject(dc->m_hDC, oldFont);
  ::EndPaint(m_hWnd, &paint);
}
