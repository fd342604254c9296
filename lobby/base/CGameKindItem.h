#pragma once
// A game kind of the list, with what the server tree keeps for it.

#include "lobby/base/CGameListItem.h"
#include "protocol/GameListRecords.h"

class CGameKindItem : public CGameListItem {
public:
  CGameKindItem() : CGameListItem(ItemGenre_Kind) {}
  WORD GetSortID() const override { return m_GameKind.wSortID; }

  tagGameKind m_GameKind{};
  BYTE m_bUpdateItem = 0;          // servers requested
  DWORD m_dwUpdateTime = 0;        // seconds since 1970 of that request
  HTREEITEM m_hItemAttachUpdate = nullptr;  // placeholder row
  DWORD m_dwProcessVersion = 0;    // 0: the module is not installed
};
