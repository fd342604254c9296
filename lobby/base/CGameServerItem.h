#pragma once
// A game server (room) of the list.

#include "lobby/base/CGameListItem.h"
#include "protocol/GameListRecords.h"

class CGameKindItem;

class CGameServerItem : public CGameListItem {
public:
  CGameServerItem() : CGameListItem(ItemGenre_Server) {}
  WORD GetSortID() const override { return m_GameServer.wSortID; }

  tagGameServer m_GameServer{};
  CGameKindItem* m_pGameKindItem = nullptr;  // null while its kind is not stored
};
