/*
 * Binds list rows to record pointers and paints them itself. A record pointer travels as the row's
 * item data: inserting stores it, updating and deleting search for it, and sorting gets two of
 * them back to compare. Texts come from ConstructString, both for filling cells and for the base
 * comparison, so an override of it changes display and order together. The number of columns is
 * read from the subclassed header, so columns have to be in place before records are inserted.
 * Mouse tracking keeps m_nHoverItem, which DrawItem reads to frame the row under the pointer.
 */
#include "platform/frameloom/CSkinListCtrl.h"

#include "platform/frameloom/CSkinResourceManager.h"

namespace {

constexpr int kTextSize = 256;
constexpr int kRowHeight = 22;
// Room on each side of a cell's text: a full date and time fits a
// 120-pixel column.
constexpr int kCellInset = 2;

}  // namespace

CSkinListCtrl::CSkinListCtrl() = default;

CSkinListCtrl::~CSkinListCtrl() = default;

BOOL CSkinListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CListCtrl::Create(style | LVS_REPORT | LVS_OWNERDRAWFIXED, rect, parent, id)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

// Sets up styles, row height, font and colour, then takes over the header. The check on the
// header's m_hWnd lets this run again on the same list without subclassing the header twice.
void CSkinListCtrl::PreSubclassWindow() {
  ModifyStyle(0, LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  SetRowHeight(kRowHeight);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResourceManager::GetInstance()->GetDefaultFont()), FALSE);
  SetBkColor(kDefaultBackColor);
  HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (header && !m_SkinHeaderCtrl.m_hWnd) m_SkinHeaderCtrl.SubclassWindow(header);
}

// The table has 32 entries. A column outside 0 to 31 is ignored here and reads back as 0, left
// aligned.
void CSkinListCtrl::SetTextAlignment(int column, BYTE alignment) {
  if (column < 0 || column >= 32) return;
  m_cbTextAlignment[column] = alignment;
  if (m_hWnd) Invalidate(FALSE);
}

BYTE CSkinListCtrl::GetTextAlignment(int column) const {
  return column >= 0 && column < 32 ? m_cbTextAlignment[column] : 0;
}

// Looks a row up by its item data, so the pointer is compared but not followed. Gives -1 when no
// row holds it; if a record was inserted twice, the first such row is found.
int CSkinListCtrl::FindDataItem(void* pItemData) const {
  LVFINDINFO find{};
  find.flags = LVFI_PARAM;
  find.lParam = reinterpret_cast<LPARAM>(pItemData);
  return FindItem(&find);
}

void CSkinListCtrl::FillItemTexts(int row, void* pItemData) {
  const int columns = m_SkinHeaderCtrl.m_hWnd ? m_SkinHeaderCtrl.GetItemCount() : 0;
  for (int column = 0; column < columns; ++column) {
    // The buffer starts zeroed, so an override that writes nothing leaves an empty cell. The last
    // character is forced to zero below in case an override fills all 256 without ending the
    // string.
    WCHAR text[kTextSize] = {};
    ConstructString(pItemData, static_cast<WORD>(column), text, kTextSize);
    text[kTextSize - 1] = 0;
    SetItemText(row, column, text);
  }
}

// The base list appends. An override can return another row to place the record elsewhere.
int CSkinListCtrl::GetInsertIndex(void*) { return GetItemCount(); }

void CSkinListCtrl::InsertDataItem(void* pItemData) {
  if (!pItemData || !m_hWnd) return;
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  // The row goes in with an empty first cell, and its texts are set afterwards at the index
  // InsertItem returned, which need not be the one asked for. A failed insert returns a negative
  // index and no texts are written.
  item.iItem = GetInsertIndex(pItemData);
  item.pszText = const_cast<LPWSTR>(u"");
  item.lParam = reinterpret_cast<LPARAM>(pItemData);
  const int row = InsertItem(&item);
  if (row >= 0) FillItemTexts(row, pItemData);
}

void CSkinListCtrl::UpdateDataItem(void* pItemData) {
  // A null record or a list without a window gives -1 and takes the same quiet exit as a record
  // that isn't listed.
  const int row = pItemData && m_hWnd ? FindDataItem(pItemData) : -1;
  if (row < 0) return;
  FillItemTexts(row, pItemData);
  RedrawItems(row, row);
}

void CSkinListCtrl::DeleteDataItem(void* pItemData) {
  const int row = pItemData && m_hWnd ? FindDataItem(pItemData) : -1;
  if (row >= 0) DeleteItem(row);
}

void CSkinListCtrl::ConstructString(void*, WORD, LPWSTR pszString, WORD wMaxCount) {
  if (pszString && wMaxCount) pszString[0] = 0;
}

// Compares as text, case included, so "10" sorts before "9"; a column of numbers or dates may need
// an override. The order is reduced to -1, 0 or 1 and negated for a descending sort, so equal
// texts stay equal both ways.
int CSkinListCtrl::SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) {
  WCHAR a[kTextSize] = {};
  WCHAR b[kTextSize] = {};
  ConstructString(reinterpret_cast<void*>(lParam1), wColumnIndex, a, kTextSize);
  ConstructString(reinterpret_cast<void*>(lParam2), wColumnIndex, b, kTextSize);
  a[kTextSize - 1] = b[kTextSize - 1] = 0;
  const int order = CString(a).Compare(b);
  const int result = order > 0 ? 1 : (order < 0 ? -1 : 0);
  return bAscendSort ? result : -result;
}

// SortItems takes a plain function pointer, so the list itself arrives inside the parameter block
// and the call is passed on to the virtual SortItemData.
int CSkinListCtrl::SortFunction(LPARAM lParam1, LPARAM lParam2, LPARAM lParamList) {
  const auto* parameter = reinterpret_cast<const tagSortParameter*>(lParamList);
  if (!parameter || !parameter->pSkinListCtrl) return 0;
  return parameter->pSkinListCtrl->SortItemData(lParam1, lParam2, parameter->wColumnIndex, parameter->bAscendSort != 0);
}

void CSkinListCtrl::SortListItems(WORD column, bool ascending) {
  m_wSortColumn = column;
  m_bAscendSort = ascending;
  m_SkinHeaderCtrl.SetSortArrow(column, ascending);
  // The block can live on the stack because SortItems calls back only before it returns. The sort
  // is done once: rows inserted or updated later are not re-sorted here.
  tagSortParameter parameter{static_cast<BYTE>(ascending), column, this};
  SortItems(&CSkinListCtrl::SortFunction, reinterpret_cast<DWORD_PTR>(&parameter));
}

BOOL CSkinListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_COLUMNCLICK) {
    const auto* click = reinterpret_cast<NMLISTVIEW*>(lParam);
    const WORD column = static_cast<WORD>(click->iSubItem);
    // The column is asked of the header because m_wSortColumn starts at 0 and can't tell a sort by
    // column 0 from no sort. m_bAscendSort still holds the previous direction at this point, since
    // SortListItems overwrites it only on the next line.
    const bool ascending = m_SkinHeaderCtrl.GetSortColumn() == click->iSubItem ? !m_bAscendSort : true;
    SortListItems(column, ascending);
    // The parent still hears of the click.
    return FALSE;
  }
  return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

void CSkinListCtrl::GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF&, COLORREF& crColorBack) {
  if (lpDrawItemStruct->itemState & ODS_SELECTED) crColorBack = CSkinResourceManager::GetInstance()->GetSelectColor();
}

// Paints in layers: the row's background, its cells, the rule along the bottom, and last the hover
// frame, which would otherwise be painted over. SaveDC and RestoreDC bring back the caller's font,
// colours and background mode.
void CSkinListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  COLORREF text = kDefaultTextColor;
  COLORREF back = kDefaultBackColor;
  GetItemColor(lpDrawItemStruct, text, back);
  const CRect row(lpDrawItemStruct->rcItem);
  const int columns = m_SkinHeaderCtrl.m_hWnd ? m_SkinHeaderCtrl.GetItemCount() : 0;
  const int saved = dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  ::SelectObject(dc->m_hDC, CSkinResourceManager::GetInstance()->GetDefaultFont());
  dc->FillSolidRect(&row, back);
  for (int column = 0; column < columns; ++column) {
    CRect cell;
    if (!GetSubItemRect(static_cast<int>(lpDrawItemStruct->itemID), column, LVIR_BOUNDS, cell)) continue;
    cell.top = row.top;
    cell.bottom = row.bottom;
    // Set again for each cell, so a DrawCustomItem override that changes the text colour doesn't
    // affect the next column.
    dc->SetTextColor(text);
    DrawCustomItem(dc, lpDrawItemStruct, cell, column);
  }
  // A faint rule under every row keeps long lists readable.
  dc->FillSolidRect(row.left, row.bottom - 1, row.Width(), 1, RGB(208, 206, 186));
  if (static_cast<int>(lpDrawItemStruct->itemID) == m_nHoverItem) {
    CBrush frame(CSkinResourceManager::GetInstance()->GetBorderColor());
    dc->FrameRect(&row, &frame);
  }
  dc->RestoreDC(saved);
}

void CSkinListCtrl::DrawCustomItem(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rcSubItem, int nColumnIndex) {
  const CString text = GetItemText(static_cast<int>(lpDrawItemStruct->itemID), nColumnIndex);
  UINT align = DT_LEFT;
  if (GetTextAlignment(nColumnIndex) == 1) align = DT_CENTER;
  else if (GetTextAlignment(nColumnIndex) == 2) align = DT_RIGHT;
  CRect area = rcSubItem;
  area.DeflateRect(kCellInset, 0);
  // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX shows an ampersand as it is
  // instead of underlining the next letter.
  pDC->DrawText(text, &area, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CSkinListCtrl::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  lpMeasureItemStruct->itemHeight = kRowHeight;
}

void CSkinListCtrl::OnMouseMove(UINT flags, CPoint point) {
  // A leave request is used up once WM_MOUSELEAVE arrives, so it is made again on the first move
  // after each leave. If it fails, the flag stays false and the next move retries.
  if (!m_bTrackingMouse) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_bTrackingMouse = ::TrackMouseEvent(&track) != FALSE;
  }
  const int hover = HitTest(point);
  if (hover != m_nHoverItem) {
    // The new index is stored before either row is redrawn, so the old row loses its frame and the
    // new one gains it. Moves within one row redraw nothing.
    const int old = m_nHoverItem;
    m_nHoverItem = hover;
    if (old >= 0) RedrawItems(old, old);
    if (hover >= 0) RedrawItems(hover, hover);
  }
  CListCtrl::OnMouseMove(flags, point);
}

void CSkinListCtrl::OnMouseLeave() {
  m_bTrackingMouse = false;
  const int old = m_nHoverItem;
  m_nHoverItem = -1;
  if (old >= 0) RedrawItems(old, old);
  CListCtrl::OnMouseLeave();
}
