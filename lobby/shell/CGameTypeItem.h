#pragma once
// A game type of the list.

#include "lobby/shell/CGameListItem.h"
#include "protocol/GameListRecords.h"

class CGameTypeItem : public CGameListItem {
public:
  CGameTypeItem() : CGameListItem(ItemGenre_Type) {}
  WORD GetSortID() const override { return m_GameType.wSortID; }

  tagGameType m_GameType{};
};
