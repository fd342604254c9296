/*
 * Wraps one page record, zeroed at first, and sorts by that record's own wSortID.
 */
#pragma once
// A page of the list.

#include "lobby/base/CGameListItem.h"
#include "protocol/GameListRecords.h"

class CGamePageItem : public CGameListItem {
public:
  CGamePageItem() : CGameListItem(ItemGenre_Page) {}
  WORD GetSortID() const override { return m_GamePage.wSortID; }

  tagGamePage m_GamePage{};
};
