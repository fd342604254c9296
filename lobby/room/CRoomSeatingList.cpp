// The table list's way to a seat: a menu of the free chairs of a row and
// its look-on item, and a double click that looks on.

#include <vector>

#include "lobby/room/CGameListCtrl.h"
#include "lobby/room/CRoomSeating.h"
#include "platform/rosterly/IClientUserItem.h"

namespace {

// The null test matters when self is null: without it an empty chair would count as the own user's
// seat.
bool SeatsSelf(const tagGameListItem& row, const IClientUserItem* self) {
  for (const IClientUserItem* user : row.pIClientUserItem)
    if (user != nullptr && user == self)
      return true;
  return false;
}

} // namespace

// Remembers the row's table before the menu opens, because the later command carries only an item
// id and OnTableListCommand has to find the table here.
void CRoomSeating::ShowTableListMenu(const tagGameListItem& row, bool lookon) {
  m_wMenuTableID = row.wTableID;
  m_wMenuChairID = 0xFFFF;
  const bool free[4] = {row.pIClientUserItem[0] == nullptr, row.pIClientUserItem[1] == nullptr,
                        row.pIClientUserItem[2] == nullptr, row.pIClientUserItem[3] == nullptr};
  std::vector<tagSeatMenuItem> items;
  bool full = true;
  if (row.TableStatus.cbTableMode != TABLE_MODE_FOUR_CHAIRS) {
    // Outside four-chair mode only chairs 0 and 1 count, and a seat is offered only when exactly
    // one of them is taken. With chair 0 taken and chair 1 free, the item and m_wMenuChairID both
    // name chair 1. With both free there is no seat item.
    if (free[0] && !free[1]) {
      items.push_back({IDM_SIT_CHAIR_0, u"加入对局"});
      m_wMenuChairID = 0;
    } else if (!free[0] && free[1]) {
      items.push_back({IDM_SIT_CHAIR_1, u"加入对局"});
      m_wMenuChairID = 1;
    }
    full = !free[0] && !free[1];
  } else {
    constexpr tagSeatMenuItem kChairs[4] = {{IDM_SIT_CHAIR_0, u"【左方1号椅】坐下"},
                                            {IDM_SIT_CHAIR_2, u"【左方2号椅】坐下"},
                                            {IDM_SIT_CHAIR_1, u"【右方1号椅】坐下"},
                                            {IDM_SIT_CHAIR_3, u"【右方2号椅】坐下"}};
    // Gives the chair behind each entry of kChairs, which lists the left side first and then the
    // right. The two arrays must keep the same order: entry 1 tests free[2] and offers
    // IDM_SIT_CHAIR_2.
    constexpr int kChairOf[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i)
      if (free[kChairOf[i]])
        items.push_back(kChairs[i]);
    full = !free[0] && !free[1] && !free[2] && !free[3];
  }
  // A full table gets the look-on item only when the caller asks for it. A left click on a full
  // table therefore leaves the list empty and no menu appears.
  if (lookon || !full)
    items.push_back({IDM_LOOKON_TABLE, u"进入观看"});
  if (!items.empty())
    m_Host.ShowSeatMenu(items.data(), int(items.size()));
}

void CRoomSeating::OnTableListClick(const tagGameListItem& row) {
  const BYTE state = row.TableStatus.cbGameState;
  if ((state != TABLE_STATE_WAITING && state != TABLE_STATE_REVIEW) || SeatsSelf(row, m_Host.GetSeatSelfUser()))
    return;
  ShowTableListMenu(row, false);
}

void CRoomSeating::OnTableListRClick(const tagGameListItem& row) {
  const BYTE state = row.TableStatus.cbGameState;
  if (state == TABLE_STATE_FREE || SeatsSelf(row, m_Host.GetSeatSelfUser()))
    return;
  // A table in play or just ended offers no chair, whatever the row shows as empty, so its menu
  // holds the look-on item alone.
  if (state == TABLE_STATE_PLAYING || state == TABLE_STATE_ENDED) {
    m_wMenuTableID = row.wTableID;
    m_wMenuChairID = 0xFFFF;
    const tagSeatMenuItem lookon{IDM_LOOKON_TABLE, u"进入观看"};
    m_Host.ShowSeatMenu(&lookon, 1);
    return;
  }
  ShowTableListMenu(row, true);
}

// Looks on at the first occupied chair, counting from 0. If the row shows nobody but the table is
// not free, chair 0 is used.
void CRoomSeating::OnTableListDblClick(const tagGameListItem& row) {
  for (WORD chair = 0; chair < 4; ++chair)
    if (row.pIClientUserItem[chair] != nullptr) {
      TryLookon(row.wTableID, chair);
      return;
    }
  if (row.TableStatus.cbGameState != TABLE_STATE_FREE)
    TryLookon(row.wTableID, 0);
}

bool CRoomSeating::OnTableListCommand(UINT id) {
  switch (id) {
    case IDM_SIT_CHAIR_0:
    case IDM_SIT_CHAIR_1:
    case IDM_SIT_CHAIR_2:
    case IDM_SIT_CHAIR_3:
      // Without a remembered table the command is still reported as handled, so it goes no
      // further.
      if (m_wMenuTableID == 0xFFFF)
        return true;
      m_cbRequestedGameKind = GAME_KIND_ANY;
      // The chair is the distance from the first id, so the four ids must stay consecutive:
      // IDM_SIT_CHAIR_2 gives chair 2.
      TrySitDown(m_wMenuTableID, WORD(id - IDM_SIT_CHAIR_0), 1);
      return true;
    case IDM_LOOKON_TABLE:
      if (m_wMenuTableID != 0xFFFF)
        TryLookon(m_wMenuTableID, m_wMenuChairID != 0xFFFF ? m_wMenuChairID : 0);
      return true;
    default:
      return false;
  }
}
