/*
 * Lists users as rows, each backed by a record that pairs a user with a room. Records in use sit
 * in the active array; removed ones move to the buffer array and are reused by the next insert, so
 * they are deleted only in the destructor. Cell texts, colours and the user-id order are read
 * through the record's user pointer when asked for, so a user must be removed here before the
 * object goes away. Without a window only the arrays change.
 */
#include "lobby/shell/CUserListNative.h"

#include "lobby/base/FixedText.h"
#include "lobby/room/CServerViewItem.h"
#include "platform/rosterly/IPlazaRosterly.h"

namespace {

// Gives an empty text, not 0.00%, when the total is 0; 3 of 8 gives 37.50%.
CString Percent(DWORD part, DWORD total) {
  CString text;
  if (total != 0)
    text.Format(u"%.2f%%", double(part) * 100.0 / double(total));
  return text;
}

CString Number(long long value) {
  CString text;
  text.Format(u"%lld", value);
  return text;
}

// Compares instead of subtracting, so large differences cannot be cut when narrowed to int.
int Order(long long a, long long b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

CUserListNative::CUserListNative() = default;

CUserListNative::~CUserListNative() {
  // A record is in one of the two arrays at a time, so none is deleted twice.
  for (int i = 0; i < m_NativeItemActive.m_nElementCount; ++i) delete m_NativeItemActive.GetAt(i);
  for (int i = 0; i < m_NativeItemBuffer.m_nElementCount; ++i) delete m_NativeItemBuffer.GetAt(i);
}

void CUserListNative::PreSubclassWindow() {
  CSkinListCtrl::PreSubclassWindow();
  // The position in this table is the column index, so its order has to match the NativeColumn
  // values that ConstructString switches on.
  const struct {
    LPCWSTR title;
    int width;
  } columns[NativeColumnCount] = {
      {u"用户昵称", 100}, {u"ID", 60},     {u"等级分", 100}, {u"等级", 60},   {u"桌号", 40},   {u"奖牌", 85},
      {u"经验值", 85},    {u"魅力值", 85}, {u"胜率", 60},    {u"逃率", 60},   {u"总局", 60},   {u"赢局", 60},
      {u"输局", 60},      {u"和局", 60},   {u"逃局", 60},    {u"社团", 85},   {u"签名", 150},  {u"当前位置", 300}};
  for (int i = 0; i < NativeColumnCount; ++i) {
    InsertColumn(i, columns[i].title, LVCFMT_CENTER, columns[i].width);
    SetTextAlignment(i, 1);
  }
}

const tagNativeListData* CUserListNative::GetRowData(int row) const {
  // Covers -1, the usual answer for no row, as well as indexes past the end.
  if (row < 0 || row >= GetItemCount())
    return nullptr;
  return reinterpret_cast<const tagNativeListData*>(GetItemData(row));
}

void CUserListNative::InsertUserItem(CServerViewItem* room, IClientUserItem* user) {
  tagNativeListData* row = nullptr;
  if (m_NativeItemBuffer.m_nElementCount > 0) {
    const int last = m_NativeItemBuffer.m_nElementCount - 1;
    // Taken from the end so that no other buffered record has to move.
    row = m_NativeItemBuffer.GetAt(last);
    m_NativeItemBuffer.RemoveAt(last);
  } else {
    row = new tagNativeListData{};
  }
  // These are set on every insert because a reused record still holds its former user and room.
  row->pServerViewItem = room;
  row->pIClientUserItem = user;
  row->pIGameLevelParser = room != nullptr ? room->GetParts().context.GetGameLevelParser() : nullptr;
  m_NativeItemActive.Add(row);
  if (m_hWnd != nullptr)
    InsertDataItem(row);
}

void CUserListNative::UpdateUserItem(IClientUserItem* user, CServerViewItem* room) {
  for (int i = 0; i < m_NativeItemActive.m_nElementCount; ++i) {
    tagNativeListData* row = m_NativeItemActive.GetAt(i);
    // Both pointers must match, since the same user may be listed for several rooms.
    if (row->pServerViewItem == room && row->pIClientUserItem == user) {
      if (m_hWnd != nullptr)
        UpdateDataItem(row);
      return;
    }
  }
}

// Retires a record for reuse. Later records move down by one, so the index no longer means the
// same record afterwards.
void CUserListNative::FreeRowAt(int index) {
  tagNativeListData* row = m_NativeItemActive.GetAt(index);
  m_NativeItemActive.RemoveAt(index);
  m_NativeItemBuffer.Add(row);
}

// With both arguments null the list is emptied; with only the user null all rows of the room go;
// otherwise just the rows matching both.
void CUserListNative::DeleteUserItem(IClientUserItem* user, CServerViewItem* room) {
  if (user == nullptr && room == nullptr) {
    if (m_hWnd != nullptr)
      DeleteAllItems();
    while (m_NativeItemActive.m_nElementCount > 0) FreeRowAt(m_NativeItemActive.m_nElementCount - 1);
    return;
  }
  // Runs backwards so that removing a record does not shift those still to be visited.
  for (int i = m_NativeItemActive.m_nElementCount - 1; i >= 0; --i) {
    tagNativeListData* row = m_NativeItemActive.GetAt(i);
    if (row->pServerViewItem != room || (user != nullptr && row->pIClientUserItem != user))
      continue;
    if (m_hWnd != nullptr)
      DeleteDataItem(row);
    FreeRowAt(i);
  }
}

void CUserListNative::ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) {
  const auto* row = static_cast<const tagNativeListData*>(pItemData);
  CString text;
  const IClientUserItem* user = row != nullptr ? row->pIClientUserItem : nullptr;
  if (user == nullptr) {
    // The caller's buffer is written even without a user, so it never keeps the text of another
    // cell.
    CopyFixedText(pszString, wMaxCount, text);
    return;
  }
  const tagUserScore& score = user->GetUserScoreBlock();
  // Fled games are not counted here: 6 won, 3 lost and 1 drawn give 10 played and a win rate of
  // 60.00%.
  const DWORD played = score.dwWinCount + score.dwLostCount + score.dwDrawCount;
  switch (wColumnIndex) {
  case NativeColumnNickName: text = user->GetNickName(); break;
  case NativeColumnUserID: text = Number(user->GetUserID()); break;
  case NativeColumnRating:
    text = Number(score.lRatingScore);
    break;
  case NativeColumnLevel:
    if (row->pIGameLevelParser != nullptr) {
      LPCTSTR name = row->pIGameLevelParser->GetLevelDescribe(user);
      if (name != nullptr) text.Format(u"%s", name);
    }
    break;
  case NativeColumnTable:
    // Table ids count from 0 but are shown from 1; a user at no table gets an empty cell.
    if (user->GetTableID() != INVALID_TABLE) text = Number(user->GetTableID() + 1);
    break;
  case NativeColumnExperience:
    text = Number(score.dwExperience);
    break;
  case NativeColumnCharm:
    text = Number(score.dwCharm);
    break;
  case NativeColumnWinRate:
    text = Percent(score.dwWinCount, played);
    break;
  case NativeColumnPlayCount:
    text = Number(played);
    break;
  case NativeColumnWinCount:
    text = Number(score.dwWinCount);
    break;
  case NativeColumnLostCount:
    text = Number(score.dwLostCount);
    break;
  case NativeColumnDrawCount:
    text = Number(score.dwDrawCount);
    break;
  case NativeColumnSociety: text = user->GetGroupName(); break;
  case NativeColumnUnderWrite:
    text = FixedText(user->GetUserInfo().szSignature, LEN_USER_SIGNATURE);
    break;
  case NativeColumnPosition:
    if (row->pServerViewItem != nullptr)
      text.Format(u"正在“%s - %s”游戏房间中", row->pServerViewItem->GetKindName(), row->pServerViewItem->GetServerName());
    break;
  default: break;
  }
  CopyFixedText(pszString, wMaxCount, text);
}

int CUserListNative::SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) {
  const auto* a = reinterpret_cast<const tagNativeListData*>(lParam1);
  const auto* b = reinterpret_cast<const tagNativeListData*>(lParam2);
  if (a == nullptr || b == nullptr || a->pIClientUserItem == nullptr || b->pIClientUserItem == nullptr)
    return 0;
  // User ids are compared as numbers, so 9 comes before 10; the other columns are left to the base
  // class.
  if (wColumnIndex != NativeColumnUserID)
    return CSkinListCtrl::SortItemData(lParam1, lParam2, wColumnIndex, bAscendSort);
  const int order = Order(a->pIClientUserItem->GetUserID(), b->pIClientUserItem->GetUserID());
  // Negating the order reverses the sort and keeps equal ids equal.
  return bAscendSort ? order : -order;
}

void CUserListNative::GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF& crColorText, COLORREF& crColorBack) {
  const auto* row = reinterpret_cast<const tagNativeListData*>(lpDrawItemStruct->itemData);
  const WORD pair = GetColorIndex(row != nullptr ? row->pIClientUserItem : nullptr,
                                  (lpDrawItemStruct->itemState & ODS_SELECTED) != 0);
  // The colour table holds text and background side by side: pair 3 uses entries 6 and 7.
  crColorText = GetColorUserList().crColor[pair * 2];
  crColorBack = GetColorUserList().crColor[pair * 2 + 1];
}
