#pragma once
// Base of every item of the game list: its genre, its parent and its row
// in the server tree.

#include "platform/win32/CommCtrl.h"
#include "platform/win32/WinTypes.h"

enum enItemGenre : DWORD {
  ItemGenre_Type = 0,
  ItemGenre_Kind = 1,
  ItemGenre_Node = 2,
  ItemGenre_Page = 3,
  ItemGenre_Server = 4,
  ItemGenre_Inside = 5,
};

class CGameListItem {
public:
  explicit CGameListItem(enItemGenre genre) : m_ItemGenre(genre) {}
  virtual ~CGameListItem() = default;
  CGameListItem(const CGameListItem&) = delete;
  CGameListItem& operator=(const CGameListItem&) = delete;

  virtual WORD GetSortID() const = 0;

  enItemGenre GetItemGenre() const { return m_ItemGenre; }

  enItemGenre m_ItemGenre;
  CGameListItem* m_pParentListItem = nullptr;
  HTREEITEM m_hTreeItem = nullptr;
};
