/*
 * Turns calls on a list view into the window messages the control answers, building the LVITEM or
 * LVCOLUMN structures on the stack. Where a message reads a mask, the method sets just the bits
 * for the fields it fills, and the control ignores the rest. Rows and their texts live in the
 * control; the class itself adds only the header wrapper. Owner-draw messages travel the other
 * way, through OnChildNotify to DrawItem and MeasureItem.
 */
#include "platform/mfc/CListCtrl.h"

#include <cstdint>

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // When InitViewControls reports failure, the && stops there and no window is made.
  return InitViewControls() && CWnd::CreateEx(0, WC_LISTVIEW, u"", style | WS_CHILD, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info) {
  return int(SendMessage(LVM_INSERTCOLUMNW, WPARAM(column), LPARAM(info)));
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem) {
  LVCOLUMN info{};
  info.mask = LVCF_TEXT | LVCF_FMT;
  info.fmt = format;
  info.pszText = const_cast<LPTSTR>(heading);
  // A negative width or subItem stays out of the mask, so the control never reads that field. Zero
  // is a real value for both and is sent.
  if (width >= 0) {
    info.mask |= LVCF_WIDTH;
    info.cx = width;
  }
  if (subItem >= 0) {
    info.mask |= LVCF_SUBITEM;
    info.iSubItem = subItem;
  }
  return InsertColumn(column, &info);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
  HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (!header) return nullptr;
  // The header is subclassed only when m_header does not hold it yet, so later calls return the
  // same wrapper without hooking the window twice.
  if (m_header.m_hWnd != header && !m_header.SubclassWindow(header)) return nullptr;
  return &m_header;
}

int CListCtrl::InsertItem(int index, LPCTSTR text) {
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  // LVITEM also serves messages that write text back, hence its non-const pointer; inserting only
  // reads the string.
  item.pszText = const_cast<LPTSTR>(text);
  return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, LPCTSTR text, int image) {
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<LPTSTR>(text);
  item.iImage = image;
  return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text) {
  LVITEM item{};
  // The row travels in WPARAM, so iItem and mask stay zero for this message.
  item.iSubItem = subItem;
  item.pszText = const_cast<LPTSTR>(text);
  return BOOL(SendMessage(LVM_SETITEMTEXTW, WPARAM(index), LPARAM(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const {
  // Doubles the buffer until the text fits.
  for (int size = 256;; size *= 2) {
    CString text;
    LPTSTR buffer = text.GetBufferSetLength(size);
    // The extra place is for the terminator. A length equal to size may be a cut text, so it is
    // read again: 255 characters return at once, 256 go round with a buffer of 512.
    const int length = GetItemText(index, subItem, buffer, size + 1);
    text.ReleaseBuffer(length);
    if (length < size) return text;
  }
}

int CListCtrl::GetItemText(int index, int subItem, LPTSTR buffer, int size) const {
  LVITEM item{};
  item.iSubItem = subItem;
  item.pszText = buffer;
  item.cchTextMax = size;
  return int(SendMessage(LVM_GETITEMTEXTW, WPARAM(index), LPARAM(&item)));
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = LPARAM(data);
  return SetItem(&item);
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  // A failed read gives 0, which a caller cannot tell from a stored 0.
  return GetItem(&item) ? DWORD_PTR(item.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM item{};
  item.state = state;
  // Only bits in mask change: state 0 with mask LVIS_SELECTED deselects the row and leaves its
  // focus alone.
  item.stateMask = mask;
  return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(index), LPARAM(&item)));
}

// Positions are row index + 1, so that null means "no more".
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  const int first = GetNextItem(-1, LVNI_SELECTED);
  return first < 0 ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(first) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  // Undoes the + 1: position 4 is row 3, and the search goes on after row 3.
  const int index = int(reinterpret_cast<std::uintptr_t>(position)) - 1;
  const int next = GetNextItem(index, LVNI_SELECTED);
  position = next < 0 ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(next) + 1);
  return index;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (!rect) return FALSE;
  // The message reads the wanted part (LVIR_ value) from left, then overwrites it with the result.
  rect->left = LONG(code);
  return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(index), LPARAM(rect)));
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, CRect& rect) const {
  // Here too the rectangle carries input: the part in left, the column in top.
  rect.left = code;
  rect.top = subItem;
  return BOOL(SendMessage(LVM_GETSUBITEMRECT, WPARAM(index), LPARAM(static_cast<RECT*>(&rect))));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  const int index = HitTest(&info);
  if (flags) *flags = info.flags;
  return index;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
  const LRESULT previous = SendMessage(LVM_SETIMAGELIST, WPARAM(kind), LPARAM(list ? list->GetSafeHandle() : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(previous));
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT draw) {
  ForwardToParent(WM_DRAWITEM, WPARAM(draw->CtlID), reinterpret_cast<LPARAM>(draw));
}

void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT measure) {
  ForwardToParent(WM_MEASUREITEM, WPARAM(measure->CtlID), reinterpret_cast<LPARAM>(measure));
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The message is tested first because lParam points to this structure only for WM_DRAWITEM;
  // other control types fall through to the base.
  if (message == WM_DRAWITEM && reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->CtlType == ODT_LISTVIEW) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
  }
  if (message == WM_MEASUREITEM && reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlType == ODT_LISTVIEW) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}
