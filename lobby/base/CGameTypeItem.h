#pragma once
// A game type of the list.

#include "lobby/base/CGameListItem.h"
#include "protocol/GameListRecords.h"

class CGameTypeItem : public CGameListItem {
public:
  CGameTypeItem() : CGameListItem(ItemGenre_Type) {}
  WORD GetSortID() const override { return m_GameType.wSortID; }

  tagGameType m_GameType{};
};
