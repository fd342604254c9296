#pragma once
// The user search window's local results: one row per user found in an
// entered room, with the room and the room's level parser beside the user.
// Rows given up are kept for reuse.

#include "containers/CDArray.h"
#include "lobby/room/CUserListControl.h"

class CServerViewItem;
class IClientUserItem;
class IGameLevelParser;

struct tagNativeListData {
  CServerViewItem* pServerViewItem;
  IClientUserItem* pIClientUserItem;
  IGameLevelParser* pIGameLevelParser;
};

enum NativeListColumn : WORD {
  NativeColumnNickName = 0,
  NativeColumnUserID,
  NativeColumnRating,
  NativeColumnLevel,
  NativeColumnTable,
  NativeColumnMedal,
  NativeColumnExperience,
  NativeColumnCharm,
  NativeColumnWinRate,
  NativeColumnFleeRate,
  NativeColumnPlayCount,
  NativeColumnWinCount,
  NativeColumnLostCount,
  NativeColumnDrawCount,
  NativeColumnFleeCount,
  NativeColumnSociety,
  NativeColumnUnderWrite,
  NativeColumnPosition,
  NativeColumnCount,
};

class CUserListNative : public CUserListControl {
public:
  CUserListNative();
  ~CUserListNative() override;

  // Adds a row (a free one when there is one) and shows it.
  void InsertUserItem(CServerViewItem* room, IClientUserItem* user);
  // Redraws the row of that room and user; nothing without one.
  void UpdateUserItem(IClientUserItem* user, CServerViewItem* room);
  // The row of that room and user; with no user every row of the room;
  // with neither the whole list. Removed rows become free.
  void DeleteUserItem(IClientUserItem* user, CServerViewItem* room);

  int GetUsedCount() const { return m_NativeItemActive.m_nElementCount; }
  int GetFreeCount() const { return m_NativeItemBuffer.m_nElementCount; }
  const tagNativeListData* GetRowData(int row) const;

  void PreSubclassWindow() override;
  int SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) override;
  void ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) override;
  void GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF& crColorText, COLORREF& crColorBack) override;

private:
  void FreeRowAt(int index);

  CDArray<tagNativeListData*> m_NativeItemActive;
  CDArray<tagNativeListData*> m_NativeItemBuffer;
};
