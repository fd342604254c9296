/*
 * Paints a list header in the skin's colours and keeps the first columns from being resized.
 * OnPaint reads text, format and rectangle of the items back from the control, so the one piece of
 * drawing state kept here is the sorted column and its direction. OnLockedDivider is the shared
 * test behind both the mouse press and the cursor shape, which keeps the two in agreement.
 */
#include "platform/frameloom/CSkinHeaderCtrl.h"

#include <algorithm>

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/ControlTheme.h"

namespace {

// The sort arrow: rows of the triangle, and its gap to the heading.
constexpr int kArrowRows = 3;
constexpr int kArrowGap = 2;

} // namespace


void CSkinHeaderCtrl::SetSortArrow(int column, bool ascending) {
  m_sortColumn = column;
  m_ascending = ascending;
  if (m_hWnd) Invalidate(FALSE);
}

bool CSkinHeaderCtrl::OnLockedDivider(CPoint point) {
  HDHITTESTINFO hit{point, 0, -1};
  HitTest(&hit);
  // A lock count of 2 locks the dividers of items 0 and 1. The check for a negative index comes
  // before the cast to unsigned.
  return (hit.flags & HHT_ONDIVIDER) && hit.iItem >= 0 && static_cast<UINT>(hit.iItem) < m_lockCount;
}

void CSkinHeaderCtrl::OnLButtonDown(UINT flags, CPoint point) {
  // A locked divider is not dragged; the press still counts as a click.
  if (OnLockedDivider(point)) return;
  CHeaderCtrl::OnLButtonDown(flags, point);
}

// Over a locked divider the plain arrow replaces the resize cursor, which would promise a drag
// that OnLButtonDown refuses.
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
  // The list hands its font on to its header.
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  // The font belongs to the list or the skin, so it is merely selected here and the old one is put
  // back after the loop.
  HGDIOBJ oldFont = ::SelectObject(hdc, font != nullptr ? font : skin->GetDefaultFont());
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(skin->GetTextColor());
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    CRect cell;
    GetItemRect(i, &cell);
    // The buffer holds 127 characters and the terminator; a longer heading is cut.
    WCHAR text[128] = {};
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = 128;
    GetItem(i, &item);
    // The divider stops 4 pixels short of the cell's top and bottom.
    dc->FillSolidRect(cell.right - 1, cell.top + 4, 1, cell.Height() - 8, skin->GetEditBorderColor());
    CRect label = cell;
    label.DeflateRect(ControlTheme::kHeaderTextMargin, 0);
    if (i == m_sortColumn) {
      // A small filled triangle in the right margin, pointing up when
      // ascending; a narrow cell gives its heading the left margin too.
      const int arrowLeft = cell.right - 2 - (2 * kArrowRows - 1);
      const int cy = (cell.top + cell.bottom) / 2;
      for (int row = 0; row < kArrowRows; ++row) {
        const int y = m_ascending ? cy - 1 + row : cy + 1 - row;
        // Rows are 1, 3 and 5 pixels wide. Ascending runs from cy - 1 down to cy + 1, so the tip
        // is on top; descending runs upwards and puts the tip at the bottom.
        dc->FillSolidRect(arrowLeft + kArrowRows - 1 - row, y, 2 * row + 1, 1, skin->GetBorderColor());
      }
      // With cell.right at 100 the arrow starts at 93, so the heading ends at 91 or earlier.
      label.right = std::min(label.right, arrowLeft - kArrowGap);
      const int textWidth = dc->GetTextExtent(CString(text)).cx;
      // A cell from 60 to 100 with text 35 wide would need to start at 91 - 35 = 56; the max holds
      // it at 61, inside the cell, and the ellipsis takes care of the rest.
      if (label.Width() < textWidth) label.left = std::max(cell.left + 1, label.right - textWidth);
    }
    // Left alignment also serves as the fallback when the format is neither centred nor right.
    UINT align = DT_LEFT;
    if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
    else if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
    dc->DrawText(text, -1, &label, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  ::SelectObject(hdc, oldFont);
  ::EndPaint(m_hWnd, &paint);
}
