#pragma once
// The user search window's remote results: game id, nickname and the room
// the logon server says the user is in, with two icon columns (the user's
// order and whether he is online). Rows given up are kept for reuse.

#include "containers/CDArray.h"
#include "platform/frameloom/CSkinListCtrl.h"
#include "platform/mfc/CImageList.h"

struct tagRemoteListData {
  DWORD dwGameID;
  WCHAR szNickName[11];
  BYTE cbFlag;
  BYTE cbMasterOrder;
  BYTE cbMemberOrder;
  WORD wKindID;
  WORD wServerID;
  WCHAR szKindName[32];
  WCHAR szServerName[32];
};

enum RemoteListColumn : WORD {
  RemoteColumnHidden = 0,
  RemoteColumnOrderIcon,
  RemoteColumnFlagIcon,
  RemoteColumnNickName,
  RemoteColumnGameID,
  RemoteColumnPosition,
  RemoteColumnCount,
};

class CUserListRemote : public CSkinListCtrl {
public:
  static constexpr UINT IDB_REMOTE_ICONS = 419;
  static constexpr int ICON_CX = 20;
  static constexpr COLORREF ICON_MASK = RGB(255, 0, 255);

  CUserListRemote();
  ~CUserListRemote() override;

  // Adds a row holding a copy of the record (a free row when there is one).
  void InsertRemoteItem(const tagRemoteListData& data);
  // Empties the list; every row becomes free.
  void DeleteAllRemoteItems();

  int GetUsedCount() const { return m_RemoteItemActive.m_nElementCount; }
  int GetFreeCount() const { return m_RemoteItemBuffer.m_nElementCount; }
  const tagRemoteListData* GetRowData(int row) const;
  // The icons of the two icon columns.
  static int OrderIconIndex(const tagRemoteListData& data);
  static int FlagIconIndex(const tagRemoteListData& data) { return data.cbFlag == 1 ? 1 : 0; }

  void PreSubclassWindow() override;
  int SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) override;
  void ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) override;
  void DrawCustomItem(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rcSubItem, int nColumnIndex) override;

private:
  CDArray<tagRemoteListData*> m_RemoteItemActive;
  CDArray<tagRemoteListData*> m_RemoteItemBuffer;
  CImageList m_ImageList;
};
