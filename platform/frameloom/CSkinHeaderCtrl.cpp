#include "platform/frameloom/CSkinHeaderCtrl.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"

namespace {

// Room on each side of a heading: two Song characters fit a 35-pixel column.
constexpr int kLabelInset = 5;

}  // namespace

void CSkinHeaderCtrl::SetSortArrow(int column, bool ascending) {
  m_sortColumn = column;
  m_ascending = ascending;
  if (m_hWnd) Invalidate(FALSE);
}

bool CSkinHeaderCtrl::OnLockedDivider(CPoint point) {
  HDHITTESTINFO hit{point, 0, -1};
  HitTest(&hit);
  return (hit.flags & HHT_ONDIVIDER) && hit.iItem >= 0 && static_cast<UINT>(hit.iItem) < m_lockCount;
}

void CSkinHeaderCtrl::OnLButtonDown(UINT flags, CPoint point) {
  // A locked divider is not dragged; the press still counts as a click.
  if (OnLockedDivider(point)) return;
  CHeaderCtrl::OnLButtonDown(flags, point);
}

BOOL CSkinHeaderCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  if (OnLockedDivider(cursor)) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
  }
  return CHeaderCtrl::OnSetCursor(wnd, hitTest, message);
}

void CSkinHeaderCtrl::OnPaint() {
  PAINTSTRUCT paint{};
  HDC hdc = ::BeginPaint(m_hWnd, &paint);
  CDC* dc = CDC::FromHandle(hdc);
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, skin->GetHeaderColor());
  dc->FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, skin->GetEditBorderColor());
  HGDIOBJ oldFont = ::SelectObject(hdc, skin->GetDefaultFont());
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(skin->GetTextColor());
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    CRect cell;
    GetItemRect(i, &cell);
    WCHAR text[128] = {};
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = 128;
    GetItem(i, &item);
    dc->FillSolidRect(cell.right - 1, cell.top + 4, 1, cell.Height() - 8, skin->GetEditBorderColor());
    CRect label = cell;
    label.DeflateRect(kLabelInset, 0);
    if (i == m_sortColumn) {
      // A small filled triangle at the right, pointing up when ascending.
      const int cx = label.right - 4;
      const int cy = (cell.top + cell.bottom) / 2;
      for (int row = 0; row < 4; ++row) {
        const int y = m_ascending ? cy - 2 + row : cy + 1 - row;
        dc->FillSolidRect(cx - row, y, 2 * row + 1, 1, skin->GetBorderColor());
      }
      label.right -= 12;
    }
    UINT align = DT_LEFT;
    if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
    else if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
    dc->DrawText(text, -1, &label, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  ::SelectObject(hdc, oldFont);
  ::EndPaint(m_hWnd, &paint);
}
