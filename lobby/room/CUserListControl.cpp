/*
 * Shows user items as list rows whose item data is the user pointer itself. Cell text, sort order
 * and colours are read from the user through that pointer, so an item must stay alive while its
 * row exists. Sorting handles the table and member columns here and leaves the others to the base
 * class.
 */
#include "lobby/room/CUserListControl.h"

#include <cstring>

#include "platform/rosterly/IClientUserItem.h"

namespace {

// Users at no table sort after every table.
int TableKey(const IClientUserItem* user) { return user->GetTableID() == INVALID_TABLE ? 0x10000 : user->GetTableID(); }

int Order(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Cuts the text to fit and always terminates it: with size 5, eight characters become four plus
// the zero. A size of 0 leaves the target untouched, as there is no room even for the terminator.
void PutText(const CString& text, LPWSTR target, WORD size) {
  if (size == 0)
    return;
  const int n = std::min<int>(text.GetLength(), size - 1);
  std::memcpy(target, text.GetString(), sizeof(WCHAR) * static_cast<std::size_t>(n));
  target[n] = 0;
}

} // namespace

CUserListControl::CUserListControl() = default;

CUserListControl::~CUserListControl() = default;

void CUserListControl::PreSubclassWindow() {
  CSkinListCtrl::PreSubclassWindow();
  // Array positions are the column indexes, so this order must match UserListColumn, which
  // ConstructString and SortItemData test against.
  const struct {
    LPCWSTR title;
    int width;
  } columns[UserColumnCount] = {{u"昵称", 110}, {u"桌号", 50}, {u"会员", 50}, {u"社团", 90}};
  for (int i = 0; i < UserColumnCount; ++i)
    InsertColumn(i, columns[i].title, LVCFMT_LEFT, columns[i].width);
}

IClientUserItem* CUserListControl::GetUserItem(int row) const {
  if (row < 0 || row >= GetItemCount())
    return nullptr;
  return reinterpret_cast<IClientUserItem*>(GetItemData(row));
}

void CUserListControl::ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) {
  const auto* user = static_cast<const IClientUserItem*>(pItemData);
  CString text;
  if (user != nullptr) {
    switch (wColumnIndex) {
    case UserColumnNickName: text = user->GetNickName(); break;
    case UserColumnTable:
      // Table ids count from 0 but are shown from 1, so id 0 reads "1"; a user at no table gets an
      // empty cell.
      if (user->GetTableID() != INVALID_TABLE)
        text.Format(u"%d", user->GetTableID() + 1);
      break;
    case UserColumnMember:
      // Silver members, and gold members and above.
      if (user->GetMemberOrder() == 1)
        text = u"白银";
      else if (user->GetMemberOrder() >= 2)
        text = u"黄金";
      break;
    case UserColumnSociety: text = user->GetGroupName(); break;
    default: break;
    }
  }
  PutText(text, pszString, wMaxCount);
}

int CUserListControl::SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) {
  const auto* a = reinterpret_cast<const IClientUserItem*>(lParam1);
  const auto* b = reinterpret_cast<const IClientUserItem*>(lParam2);
  if (a == nullptr || b == nullptr)
    return 0;
  int order = 0;
  if (wColumnIndex == UserColumnTable)
    order = Order(TableKey(a), TableKey(b));
  else if (wColumnIndex == UserColumnMember)
    order = Order(a->GetMemberOrder(), b->GetMemberOrder());
  else
    return CSkinListCtrl::SortItemData(lParam1, lParam2, wColumnIndex, bAscendSort);
  // Descending order negates the result, which moves users at no table to the top.
  return bAscendSort ? order : -order;
}

// The first match wins, so the order of the tests is the priority: the own user while playing gets
// 2, not 10, and a selected row gets 0 whoever it holds.
WORD CUserListControl::GetColorIndex(IClientUserItem* user, bool selected) const {
  if (selected)
    return 0;
  if (user == nullptr)
    return 1;
  if (m_dwMySelfUserID != 0 && user->GetUserID() == m_dwMySelfUserID)
    return 2;
  if (user->GetMasterOrder() != 0)
    return 8;
  if (user->GetUserStatus() >= US_PLAYING)
    return 10;
  if (user->GetMemberOrder() >= 2)
    return 4;
  if (user->GetMemberOrder() == 1)
    return 3;
  return 1;
}

void CUserListControl::GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF& crColorText, COLORREF& crColorBack) {
  auto* user = reinterpret_cast<IClientUserItem*>(lpDrawItemStruct->itemData);
  const WORD pair = GetColorIndex(user, (lpDrawItemStruct->itemState & ODS_SELECTED) != 0);
  // Each pair takes two neighbouring entries, text then back: pair 10 reads entries 20 and 21.
  crColorText = m_ColorUserList.crColor[pair * 2];
  crColorBack = m_ColorUserList.crColor[pair * 2 + 1];
}
