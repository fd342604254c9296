#pragma once
// A row of the server tree's own: the game-list root (entry 0) or an
// assistant entry (1, 2, ...).

#include "lobby/base/CGameListItem.h"

class CGameInsideItem : public CGameListItem {
public:
  explicit CGameInsideItem(DWORD insideId) : CGameListItem(ItemGenre_Inside), m_dwInsideID(insideId) {}
  WORD GetSortID() const override { return 0; }

  DWORD m_dwInsideID;
};
