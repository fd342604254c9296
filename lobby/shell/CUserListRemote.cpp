/*
 * Shows found users in a skinned list control backed by heap rows. Inserting copies a record into
 * a row and hands the row to the control, whose item data is that row's pointer; the text, sort
 * and icon drawing overrides read the record back through it. A row sits either in the active or
 * in the free array, and the destructor deletes both. Emptying the list only moves rows to the
 * free array, so later results reuse them.
 */
#include "lobby/shell/CUserListRemote.h"

#include <algorithm>

#include "lobby/base/FixedText.h"
#include "platform/mfc/CBitmap.h"

namespace {

// Indexes into the icon strip. The order is added to a base, so member orders 1 to 4 give 4 to 7
// and master orders 1 to 4 give 9 to 12; the online flag uses 0 and 1.
constexpr int ICON_PLAIN = 2;
constexpr int ICON_MEMBER = 3;
constexpr int ICON_MASTER = 8;
// Caps an order so that its icon stays in its own group: member order 9 gives 3 + 4 = 7, not a
// master icon.
constexpr BYTE HIGHEST_ORDER = 4;

}  // namespace

CUserListRemote::CUserListRemote() = default;

CUserListRemote::~CUserListRemote() {
  for (int i = 0; i < m_RemoteItemActive.m_nElementCount; ++i) delete m_RemoteItemActive.GetAt(i);
  for (int i = 0; i < m_RemoteItemBuffer.m_nElementCount; ++i) delete m_RemoteItemBuffer.GetAt(i);
}

void CUserListRemote::PreSubclassWindow() {
  CSkinListCtrl::PreSubclassWindow();
  const struct {
    LPCWSTR title;
    int width;
  } columns[RemoteColumnCount] = {{u"", 0}, {u"", ICON_CX}, {u"", ICON_CX}, {u"用户昵称", 100}, {u"ID", 60}, {u"当前位置", 300}};
  for (int i = 0; i < RemoteColumnCount; ++i) {
    InsertColumn(i, columns[i].title, LVCFMT_CENTER, columns[i].width);
    SetTextAlignment(i, 1);
  }
  CBitmap icons;
  if (icons.LoadBitmap(IDB_REMOTE_ICONS)) {
    BITMAP info{};
    icons.GetBitmap(&info);
    // The height comes from the bitmap and each icon is ICON_CX wide. If loading fails the image
    // list has no handle, and the icon cells stay blank.
    if (m_ImageList.Create(ICON_CX, info.bmHeight, ILC_COLOR16 | ILC_MASK, 0, 0))
      m_ImageList.Add(&icons, ICON_MASK);
  }
}

const tagRemoteListData* CUserListRemote::GetRowData(int row) const {
  if (row < 0 || row >= GetItemCount())
    return nullptr;
  return reinterpret_cast<const tagRemoteListData*>(GetItemData(row));
}

int CUserListRemote::OrderIconIndex(const tagRemoteListData& data) {
  // A master order wins when the user has a member order too.
  if (data.cbMasterOrder != 0)
    return ICON_MASTER + std::min(data.cbMasterOrder, HIGHEST_ORDER);
  if (data.cbMemberOrder != 0)
    return ICON_MEMBER + std::min(data.cbMemberOrder, HIGHEST_ORDER);
  return ICON_PLAIN;
}

void CUserListRemote::InsertRemoteItem(const tagRemoteListData& data) {
  tagRemoteListData* row = nullptr;
  if (m_RemoteItemBuffer.m_nElementCount > 0) {
    // Taking the last free row leaves no gap to close in the array.
    const int last = m_RemoteItemBuffer.m_nElementCount - 1;
    row = m_RemoteItemBuffer.GetAt(last);
    m_RemoteItemBuffer.RemoveAt(last);
  } else {
    row = new tagRemoteListData{};
  }
  *row = data;
  m_RemoteItemActive.Add(row);
  if (m_hWnd != nullptr)
    InsertDataItem(row);
}

void CUserListRemote::DeleteAllRemoteItems() {
  // The control drops its items before their rows become free, since a free row may be refilled
  // with another user's record.
  if (m_hWnd != nullptr)
    DeleteAllItems();
  for (int i = 0; i < m_RemoteItemActive.m_nElementCount; ++i) m_RemoteItemBuffer.Add(m_RemoteItemActive.GetAt(i));
  m_RemoteItemActive.RemoveAll();
}

void CUserListRemote::ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) {
  const auto* row = static_cast<const tagRemoteListData*>(pItemData);
  CString text;
  if (row != nullptr) {
    switch (wColumnIndex) {
    case RemoteColumnNickName: text.Format(u"%s", FixedText(row->szNickName, 11).GetString()); break;
    case RemoteColumnGameID: text.Format(u"%ld", long(row->dwGameID)); break;
    case RemoteColumnPosition:
      text.Format(u"正在“%s - %s”游戏房间中", FixedText(row->szKindName, 32).GetString(),
                  FixedText(row->szServerName, 32).GetString());
      break;
    default: break;
    }
  }
  CopyFixedText(pszString, wMaxCount, text);
}

int CUserListRemote::SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) {
  const auto* a = reinterpret_cast<const tagRemoteListData*>(lParam1);
  const auto* b = reinterpret_cast<const tagRemoteListData*>(lParam2);
  if (a == nullptr || b == nullptr)
    return 0;
  if (wColumnIndex != RemoteColumnGameID)
    return CSkinListCtrl::SortItemData(lParam1, lParam2, wColumnIndex, bAscendSort);
  // Compared rather than subtracted, because the difference of two DWORD ids need not fit an int.
  const int order = a->dwGameID < b->dwGameID ? -1 : (a->dwGameID > b->dwGameID ? 1 : 0);
  return bAscendSort ? order : -order;
}

void CUserListRemote::DrawCustomItem(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rcSubItem, int nColumnIndex) {
  const auto* row = reinterpret_cast<const tagRemoteListData*>(lpDrawItemStruct->itemData);
  if (row != nullptr && (nColumnIndex == RemoteColumnOrderIcon || nColumnIndex == RemoteColumnFlagIcon)) {
    if (m_ImageList.GetSafeHandle() != nullptr) {
      const int icon = nColumnIndex == RemoteColumnOrderIcon ? OrderIconIndex(*row) : FlagIconIndex(*row);
      ImageList_Draw(m_ImageList, icon, pDC->GetSafeHdc(), rcSubItem.left, rcSubItem.top, ILD_TRANSPARENT);
    }
    // Icon cells end here even without an image list, so the base class never draws them.
    return;
  }
  CSkinListCtrl::DrawCustomItem(pDC, lpDrawItemStruct, rcSubItem, nColumnIndex);
}
