/*
 * Builds the item structures for tree view messages and unpacks the answers. The mask tells the
 * control which fields count, so each setter changes only its own part of an item. The insertion
 * overloads meet in the one that fills a TVINSERTSTRUCT.
 */
#include "platform/mfc/CTreeCtrl.h"

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return InitViewControls() && CWnd::CreateEx(0, WC_TREEVIEW, u"", style | WS_CHILD, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM data, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = mask;
  insert.item.pszText = const_cast<LPTSTR>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.state = state;
  insert.item.stateMask = stateMask;
  insert.item.lParam = data;
  return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  // The zeros are placeholders: with TVIF_TEXT alone the control ignores the image, state and data
  // fields.
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  // The text's length is not known beforehand, so the buffer doubles until the text fits.
  for (int size = 256;; size *= 2) {
    CString text;
    TVITEM info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text.GetBufferSetLength(size);
    // Counts the terminator, which lies just past the 256 units of the first pass.
    info.cchTextMax = size + 1;
    const bool found = GetItem(&info);
    // On success the length runs to the first NUL; on failure the text becomes empty.
    text.ReleaseBuffer(found ? -1 : 0);
    // A full buffer may hold cut text, so 256 units lead to another pass with 512, while 255 are
    // known to be complete.
    if (!found || text.GetLength() < size) return text;
  }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
  TVITEM info{};
  info.mask = TVIF_TEXT;
  info.hItem = item;
  info.pszText = const_cast<LPTSTR>(text);
  return SetItem(&info);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  TVITEM info{};
  info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  info.hItem = item;
  // On failure both outputs keep their earlier values.
  if (!GetItem(&info)) return FALSE;
  image = info.iImage;
  selectedImage = info.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  TVITEM info{};
  info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  info.hItem = item;
  info.iImage = image;
  info.iSelectedImage = selectedImage;
  return SetItem(&info);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEM info{};
  info.mask = TVIF_PARAM;
  info.hItem = item;
  // A failed lookup gives 0, the same as an item whose stored data is 0.
  return GetItem(&info) ? DWORD_PTR(info.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEM info{};
  info.mask = TVIF_PARAM;
  info.hItem = item;
  info.lParam = LPARAM(data);
  return SetItem(&info);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  TVITEM info{};
  info.mask = TVIF_STATE;
  info.hItem = item;
  info.state = state;
  // Only the bits set in mask change; the others keep their state.
  info.stateMask = mask;
  return SetItem(&info);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEM info{};
  info.mask = TVIF_CHILDREN;
  info.hItem = item;
  return GetItem(&info) && info.cChildren > 0;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info{};
  info.pt = point;
  // The control fills info.flags during this call, so they are copied out afterwards.
  HTREEITEM item = HitTest(&info);
  if (flags) *flags = info.flags;
  return item;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  // The message takes the item handle in the rectangle's own memory and then overwrites it with
  // the result, so rect must be valid before the call.
  if (!rect) return FALSE;
  *reinterpret_cast<HTREEITEM*>(rect) = item;
  return BOOL(SendMessage(TVM_GETITEMRECT, WPARAM(textOnly), LPARAM(rect)));
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
  // A null list sends a null handle, which removes the present list of that kind.
  const LRESULT previous = SendMessage(TVM_SETIMAGELIST, WPARAM(kind), LPARAM(list ? list->GetSafeHandle() : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(previous));
}
