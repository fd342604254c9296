#pragma once
// The room's list of users: one row per user item (the room's user manager
// owns the items), with the nickname, the table, the member order and the
// society, sorted by any column and coloured by who the user is.

#include "platform/frameloom/CSkinListCtrl.h"

class IClientUserItem;

constexpr WORD USER_LIST_COLOR_COUNT = 24;

// Twelve {text, back} pairs, in the order of tagColorUserList::crColor:
// 0 selected row, 1 ordinary user, 2 the own user, 3 member order 1,
// 4 member order 2 and above, 5 to 7 kept, 8 an administrator (master
// order 1 and above), 9 kept, 10 a playing user, 11 kept.
struct tagColorUserList {
  COLORREF crColor[USER_LIST_COLOR_COUNT];
};

enum UserListColumn : WORD {
  UserColumnNickName = 0,
  UserColumnTable = 1,
  UserColumnMember = 2,
  UserColumnSociety = 3,
  UserColumnCount = 4,
};

class CUserListControl : public CSkinListCtrl {
public:
  CUserListControl();
  ~CUserListControl() override;

  void SetColorUserList(const tagColorUserList& colors) { m_ColorUserList = colors; }
  const tagColorUserList& GetColorUserList() const { return m_ColorUserList; }
  // The own user, drawn in its own colour.
  void SetMySelfUserID(DWORD userID) { m_dwMySelfUserID = userID; }

  void InsertUserItem(IClientUserItem* user) { InsertDataItem(user); }
  void UpdateUserItem(IClientUserItem* user) { UpdateDataItem(user); }
  void DeleteUserItem(IClientUserItem* user) { DeleteDataItem(user); }
  IClientUserItem* GetUserItem(int row) const;

  // The colour pair index of a row.
  WORD GetColorIndex(IClientUserItem* user, bool selected) const;

  void PreSubclassWindow() override;
  int SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) override;
  void ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) override;
  void GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF& crColorText, COLORREF& crColorBack) override;

private:
  tagColorUserList m_ColorUserList{};
  DWORD m_dwMySelfUserID = 0;
};
