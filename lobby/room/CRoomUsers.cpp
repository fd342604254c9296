/*
 * Carries the user manager's reports on a room's users into the room's views, its whisper windows
 * and its game windows. Each event first updates the user list row, the main window and the
 * whisper windows, then passes the change to the game windows of the table where the own user sits
 * and the tables he watches. The own user's item, set on his entry and cleared on his leaving,
 * decides which tables those are. Status changes carry the most logic: they move users across the
 * grid, refuse unwanted neighbours and open or close the own game windows. The rest answers clicks
 * in the user list and keeps companion marks.
 */
#include "lobby/room/CRoomUsers.h"

#include <algorithm>
#include <cstring>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/room/CRoomSeating.h"
#include "lobby/room/CRoomUserMenu.h"
#include "lobby/room/CRoomUserMenus.h"
#include "lobby/room/CRoomWhispers.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/RoomOwnUser.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/rosterly/IClientUserItem.h"
#include "lobby/base/FixedText.h"
#include "protocol/GameServerRecords.h"

namespace {

// The seat the own user last took in an auto-pair room, kept across rooms.
WORD g_wLastPairTable = INVALID_TABLE;
WORD g_wLastPairChair = INVALID_CHAIR;

// Copies two bytes from the slot's place in the watched-table array, so slot 2 is read 4 bytes
// past its start. memcpy makes no demand on the alignment of the record. The slot is not
// range-checked here; callers stay below MAX_LOOKON_TABLE.
WORD LookonTableOf(const tagUserStatus& status, std::size_t slot) {
  WORD table = INVALID_TABLE;
  std::memcpy(&table, reinterpret_cast<const BYTE*>(&status) + offsetof(tagUserStatus, wLookonTable) + 2 * slot, 2);
  return table;
}

WORD LookonChairOf(const tagUserStatus& status, std::size_t slot) {
  WORD chair = INVALID_CHAIR;
  std::memcpy(&chair, reinterpret_cast<const BYTE*>(&status) + offsetof(tagUserStatus, wLookonChair) + 2 * slot, 2);
  return chair;
}

} // namespace

bool CRoomUsers::IsListedUser(const IClientUserItem* user) {
  return user != nullptr && user->GetUserID() < 0x0FFFFFFF && user->GetMasterOrder() < 5;
}

// Arrival and departure lines need all three: a room that is not auto-pair, the lobby setting at 1
// and a room in service. Users who enter before the service state is reached are still listed, but
// without a line.
bool CRoomUsers::ShowsArrivals() const {
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  return !IsAutoPairServer(m_Context.GetServerType()) && parameter != nullptr && parameter->m_bShowUserInOut == 1 &&
         m_Context.GetServiceStatus() == ServiceStatus_ServiceIng;
}

// AddRefusedUser appends without looking for duplicates, which this search tolerates because one
// match is enough.
bool CRoomUsers::IsRefusedUser(const IClientUserItem* user) const {
  return std::find(m_RefuseUsers.begin(), m_RefuseUsers.end(), user->GetUserID()) != m_RefuseUsers.end();
}

// Asks the server to refuse the user; nothing local changes, so the grid goes on showing him until
// a new status arrives. The caller picks the sub-command for a player or an onlooker and has
// already checked that the table is the own one.
void CRoomUsers::RefuseAtOwnTable(WORD sub, WORD table, WORD chair, const IClientUserItem* user) {
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  const tagRefuseSeatUser refuse{table, chair, OwnUserID(), user->GetUserID()};
  if (parameter != nullptr && parameter->m_bRefuseDetested == 1 && user->GetCompanion() == COMPANION_DETEST)
    m_Context.SendSocketData(MDM_GR_USER, sub, &refuse, sizeof refuse);
  // The refused list counts for an own user of member order 2 or higher, while the detested mark
  // above depends on the lobby setting instead.
  const IClientUserItem* self = m_Context.GetMeUserItem();
  if (self != nullptr && self->GetMemberOrder() >= 2 && IsRefusedUser(user))
    m_Context.SendSocketData(MDM_GR_USER, sub, &refuse, sizeof refuse);
}

void CRoomUsers::OnUserEnter(IClientUserItem* user) {
  // The first entry carrying the own user's id becomes the own item. This comes before the list
  // insertion so that the list already knows which id is the own one when the row is added.
  if (m_Context.GetMeUserItem() == nullptr && user->GetUserID() == OwnUserID()) {
    m_Context.SetMeUserItem(user);
    m_Views.userList.SetMySelfUserID(user->GetUserID());
    // Sets the lobby-wide figures to the room's values on entry. OnUserScoreChanged later adds
    // differences to most of them, so it needs this starting point.
    if (CGlobalUserInfo* global = CGlobalUserInfo::GetInstance()) {
      tagGlobalUserData* data = global->GetGlobalUserData();
      const tagUserScore& score = user->GetUserScoreBlock();
      data->dwIngot = score.dwIngot;
      data->dwUnknownCounterA = score.dwUnknownCounterA;
      data->lSilver = score.lSilver;
      data->lRatingScore = score.lRatingScore;
      data->lMatchScore = score.lMatchScore;
      data->cbScoreByte = score.cbScoreByte;
      data->dwExperience = score.dwExperience;
      data->dwCharm = score.dwCharm;
      data->dwWealth = score.dwWealth;
    }
  }
  if (IsListedUser(user))
    m_Views.userList.InsertUserItem(user);
  // A user may enter already seated, for instance when the own user joins a room where games are
  // running, so the grid is filled here and not just on status changes.
  if (user->GetUserStatus() >= US_SIT && user->GetTableID() != INVALID_TABLE)
    m_Views.tables.SetClientUserItem(user->GetTableID(), user->GetChairID(), user);
  if (IsListedUser(user) && ShowsArrivals()) {
    const CString title = CRoomHallChat::WornTitleName(user);
    m_Views.hallView.ShowUserEnter(user->GetNickName(), title.IsEmpty() ? nullptr : title.GetString());
  }
}

// Takes the user out of whatever still points at him while his item is alive. Without an own item
// the method returns at once and none of these steps runs.
void CRoomUsers::OnUserLeave(IClientUserItem* user) {
  IClientUserItem* self = m_Context.GetMeUserItem();
  if (self == nullptr)
    return;
  // The frames forget the user before the item goes.
  if (user->GetTableID() != INVALID_TABLE && user->GetChairID() != INVALID_CHAIR) {
    ClearGridChair(user->GetTableID(), user->GetChairID(), user);
    // Builds the farewell status for the game windows: no seat, no watched tables, status US_NULL.
    // The watched arrays are filled with 0xFF bytes because the zeros left by the initialiser
    // could be read as table 0. The user's flags are kept from his item.
    tagUserStatus gone{};
    gone.wTableID = INVALID_TABLE;
    gone.wChairID = INVALID_CHAIR;
    std::memset(gone.wLookonTable, 0xFF, sizeof gone.wLookonTable);
    std::memset(gone.wLookonChair, 0xFF, sizeof gone.wLookonChair);
    gone.cbUserStatus = US_NULL;
    gone.dwUserFlags = user->GetUserFlags();
    const WORD table = user->GetTableID();
    if (user == self || table == self->GetTableID())
      m_Context.GetProcessManager()->SendUserStatus(table, user->GetUserID(), gone);
    // The own user may be watching the table the leaver sat at, so that game window must hear of
    // it as well.
    if (IClientUserItem* me = m_Context.GetMySelfRosterItem(); me != nullptr && me->IsLookonTable(table))
      m_Context.GetProcessManager()->SendUserStatus(table, user->GetUserID(), gone);
  }
  m_Views.chatTarget.DeleteUserItem(user);
  m_Views.userList.DeleteUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserLeft(user, &m_Room);
  m_Whispers.RemoveMember(user);
  m_Menus.RemoveMenuUser(user);
  if (IsListedUser(user) && ShowsArrivals()) {
    // The nickname and title are read from the item, so this line has to be written before the
    // method returns.
    const CString title = CRoomHallChat::WornTitleName(user);
    m_Views.hallView.ShowUserLeave(user->GetNickName(), title.IsEmpty() ? nullptr : title.GetString());
  }
  // NOTE: the item is deleted when this returns.
  if (self == user)
    m_Context.SetMeUserItem(nullptr);
}

// The grid is redrawn because a seated user's face may be on show there. The custom face itself
// goes to the game window if he sits at the own user's table.
void CRoomUsers::OnUserFaceChanged(IClientUserItem* user) {
  m_Views.userList.UpdateUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserChanged(user, &m_Room);
  m_Whispers.RefreshMember(user);
  if (user->GetTableID() != INVALID_TABLE)
    m_Views.tables.UpdateTableView(user->GetTableID());
  if (const IClientUserItem* self = m_Context.GetMeUserItem(); self != nullptr && user->IsSitAtTable(self->GetTableID()))
    m_Context.GetProcessManager()->SendCustomFace(user->GetTableID(), user->GetUserID(), user->GetCustomFaceID(),
                                      user->GetCustomFace());
}

void CRoomUsers::OnUserAttribChanged(IClientUserItem* user) {
  m_Views.userList.UpdateUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserChanged(user, &m_Room);
  if (const IClientUserItem* self = m_Context.GetMeUserItem(); self != nullptr && user->IsSitAtTable(self->GetTableID()))
    m_Context.GetProcessManager()->SendUserAttrib(user->GetTableID(), user->GetUserID(), user->GetCompanion());
  m_Whispers.RefreshMember(user);
}

// Besides refreshing the views, books the own user's gains and losses in the lobby-wide data. The
// previous block is needed for that, since the item already holds the new values.
void CRoomUsers::OnUserScoreChanged(IClientUserItem* user, const tagUserScore& previous) {
  m_Views.userList.UpdateUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserChanged(user, &m_Room);
  m_Whispers.RefreshMember(user);
  const tagUserScore& now = user->GetUserScoreBlock();
  CGlobalUserInfo* global = CGlobalUserInfo::GetInstance();
  if (user == m_Context.GetMeUserItem() && global != nullptr) {
    tagGlobalUserData* data = global->GetGlobalUserData();
    // Differences are added so that totals which deviate from this room's figures keep their
    // deviation. With a previous score of 100, a new one of 130 and a lobby total of 500, the
    // total becomes 530, not 130.
    data->lRatingScore += now.lRatingScore - previous.lRatingScore;
    data->dwIngot += now.dwIngot - previous.dwIngot;
    data->dwUnknownCounterA += now.dwUnknownCounterA - previous.dwUnknownCounterA;
    data->lSilver += now.lSilver - previous.lSilver;
    data->dwWinCount += now.dwWinCount - previous.dwWinCount;
    data->dwLostCount += now.dwLostCount - previous.dwLostCount;
    data->dwDrawCount += now.dwDrawCount - previous.dwDrawCount;
    data->dwUnknownCounterB += now.dwUnknownCounterB - previous.dwUnknownCounterB;
    data->dwUnknownCounterC += now.dwUnknownCounterC - previous.dwUnknownCounterC;
    data->lUnknownCounterD += now.lUnknownCounterD - previous.lUnknownCounterD;
    // A game's experience, and the charm and wealth of gifts, reach the
    // own-user panel's level at once.
    data->dwExperience += now.dwExperience - previous.dwExperience;
    data->dwCharm += now.dwCharm - previous.dwCharm;
    data->dwWealth += now.dwWealth - previous.dwWealth;
    // These two are replaced, not accumulated: the room's current value is taken as it stands.
    data->lMatchScore = now.lMatchScore;
    data->cbScoreByte = now.cbScoreByte;
    // Posted after all the fields are written, so a listener reading the data finds the complete
    // update.
    if (CPlatformEvent* events = CPlatformEvent::GetInstance())
      events->PostPlatformEvent(PLATFORM_EVENT_USER_INFO, 0);
  }
  if (const IClientUserItem* self = m_Context.GetMeUserItem(); self != nullptr && user->IsSitAtTable(self->GetTableID()))
    m_Context.GetProcessManager()->SendUserScore(user->GetTableID(), user->GetUserID(), now);
  // Each watched table's window gets the score whether or not the user sits there; no seat test is
  // made on this path.
  if (IClientUserItem* me = m_Context.GetMySelfRosterItem())
    for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot)
      if (me->GetLookonTable(slot) != INVALID_TABLE)
        m_Context.GetProcessManager()->SendUserScore(me->GetLookonTable(slot), user->GetUserID(), now);
}

// Compares the old and new status and takes one of several paths: watching began, watching ended,
// stood up, same seat with another state, or took a new seat. Each path returns on its own, so the
// order of the tests matters; a status with a watching event never reaches the seat handling.
void CRoomUsers::OnUserStatusChanged(IClientUserItem* user, const tagUserStatus& previous) {
  // A copy, so that every later step works from the same status even if handling a sent message
  // changes the item.
  const tagUserStatus now = user->GetUserStatusBlock();
  m_Views.userList.UpdateUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserChanged(user, &m_Room);
  m_Whispers.RefreshMember(user);
  const IClientUserItem* self = m_Context.GetMeUserItem();
  const bool isMe = user == self;
  const WORD myTable = self != nullptr ? self->GetTableID() : INVALID_TABLE;
  IClientUserItem* me = m_Context.GetMySelfRosterItem();
  auto sendStatus = [&](WORD table, const tagUserStatus& status) {
    m_Context.GetProcessManager()->SendUserStatus(table, user->GetUserID(), status);
  };
  // Passes addresses of local variables. That works because SendMessage returns after the handler
  // has finished; a posted message would leave the handler with dangling pointers.
  auto openGame = [&](WORD table) {
    BYTE chair = 0;
    m_Room.SendMessage(WM_ROOM_OPEN_GAME, reinterpret_cast<WPARAM>(&table), reinterpret_cast<LPARAM>(&chair));
  };
  auto closeGame = [&](WORD table) { m_Room.SendMessage(WM_ROOM_CLOSE_GAME, reinterpret_cast<WPARAM>(&table), 0); };

  // A slot is new when it holds a table now and held none before. With slots {none, none} before
  // and {7, none} now, slot 0 has started watching table 7 and slot 1 is skipped.
  if (now.cbLookonEvent == LOOKON_EVENT_BEGIN) {
    for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot) {
      const WORD table = LookonTableOf(now, slot);
      if (table == INVALID_TABLE || LookonTableOf(previous, slot) != INVALID_TABLE)
        continue;
      if (isMe) {
        m_Seating.ClearPendingSeat();
        openGame(table);
        continue;
      }
      // The game window must receive the user before his status, which refers to him by id alone.
      m_Context.GetProcessManager()->SendUserEnter(table, user);
      sendStatus(table, now);
      if (table == myTable)
        RefuseAtOwnTable(SUB_GR_REFUSE_LOOKON, table, LookonChairOf(now, slot), user);
    }
    return;
  }
  if (now.cbLookonEvent == LOOKON_EVENT_END) {
    for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot) {
      // The table number comes from the previous status, because the new one has already emptied
      // the slot. The first emptied slot ends the search, so one event closes one watched table.
      const WORD table = LookonTableOf(previous, slot);
      if (LookonTableOf(now, slot) != INVALID_TABLE || table == INVALID_TABLE)
        continue;
      sendStatus(table, now);
      if (isMe)
        closeGame(table);
      return;
    }
    return;
  }

  // Changing chairs at the same table counts as a new seat too, so either number differing is
  // enough.
  const bool seatDiffers = previous.wTableID != now.wTableID || previous.wChairID != now.wChairID;
  // The old chair is emptied before the new one is filled, or the user would show on both.
  if (previous.wTableID != INVALID_TABLE && seatDiffers)
    ClearGridChair(previous.wTableID, previous.wChairID, user);
  // The chair shown early for the own request empties when the server chose another.
  if (isMe && seatDiffers)
    ClearGridChair(m_Seating.GetPendingTable(), m_Seating.GetPendingChair(), user);
  if (now.wTableID != INVALID_TABLE && seatDiffers) {
    if (!isMe && now.cbUserStatus == US_SIT && now.wTableID == myTable)
      RefuseAtOwnTable(SUB_GR_REFUSE_PLAYER, now.wTableID, now.wChairID, user);
    m_Views.tables.SetClientUserItem(now.wTableID, now.wChairID, user);
  } else if (now.wTableID != INVALID_TABLE) {
    // Same seat, so just the user's state has changed and redrawing the table is enough.
    m_Views.tables.UpdateTableView(now.wTableID);
  }

  if (previous.wTableID != INVALID_TABLE && now.cbUserStatus == US_FREE && seatDiffers) {
    if (isMe || previous.wTableID == myTable) {
      // The game window knows the user by his old seat, so the stand-up status is sent with the
      // table and chair he left. From table 4, chair 1, it carries US_FREE together with 4 and 1.
      tagUserStatus stood = now;
      stood.wTableID = previous.wTableID;
      stood.wChairID = previous.wChairID;
      sendStatus(previous.wTableID, stood);
      if (isMe)
        closeGame(previous.wTableID);
    }
    if (me != nullptr && me->IsLookonTable(previous.wTableID))
      sendStatus(previous.wTableID, now);
    return;
  }
  // From here on the user has a seat, either the same as before or a new one.
  if (now.wTableID == INVALID_TABLE)
    return;

  // No window opens or closes for an unchanged seat; the new state goes to the own table and to
  // the watched ones if the user plays or watches there.
  if (!seatDiffers) {
    if (myTable != INVALID_TABLE && user->IsSitAtTable(myTable))
      sendStatus(myTable, now);
    if (!isMe && user->IsLookonTable(myTable))
      sendStatus(myTable, now);
    for (std::size_t slot = 0; me != nullptr && slot < MAX_LOOKON_TABLE; ++slot) {
      const WORD watched = me->GetLookonTable(slot);
      if (user->IsSitAtTable(watched))
        sendStatus(watched, now);
      if (user->IsLookonTable(watched))
        sendStatus(watched, now);
    }
    return;
  }

  // A direct move from one table to another leaves the old table as a stand-up would.
  const bool tableChanged = previous.wTableID != INVALID_TABLE && previous.wTableID != now.wTableID;
  if (tableChanged && (isMe || previous.wTableID == myTable || (me != nullptr && me->IsLookonTable(previous.wTableID)))) {
    // For a move from table 2, chair 0, to table 5, chair 1, table 2 receives US_FREE with 2 and
    // 0. The status has to be replaced as well, since the real one says he is seated. Changing
    // chairs within a table skips this block.
    tagUserStatus stood = now;
    stood.cbUserStatus = US_FREE;
    stood.wTableID = previous.wTableID;
    stood.wChairID = previous.wChairID;
    sendStatus(previous.wTableID, stood);
    if (isMe)
      closeGame(previous.wTableID);
  }
  // For another user, the game window of the own table, or of a watched one, gets him as a
  // newcomer.
  if (!isMe) {
    if (now.wTableID == myTable)
      m_Context.GetProcessManager()->SendUserEnter(myTable, user);
    if (me != nullptr && me->IsLookonTable(now.wTableID))
      m_Context.GetProcessManager()->SendUserEnter(now.wTableID, user);
    return;
  }
  // The own user now has his seat, so the request is settled. It is cleared before the game opens.
  m_Seating.ClearPendingSeat();
  // Empties the chair opposite the own user's last seat, where the former opponent may still be
  // shown. With two chairs, (0 + 1) % 2 gives 1 and (1 + 1) % 2 gives 0. This must run before the
  // new seat overwrites the remembered one.
  if (IsAutoPairServer(m_Context.GetServerType()) && g_wLastPairTable != INVALID_TABLE && g_wLastPairChair != INVALID_CHAIR)
    m_Views.tables.SetClientUserItem(g_wLastPairTable, WORD((g_wLastPairChair + 1) % 2), nullptr);
  // The seat is stored whatever the room's type; the auto-pair test applies where it is read.
  g_wLastPairTable = now.wTableID;
  g_wLastPairChair = now.wChairID;
  openGame(now.wTableID);
  // A seat ends the search for a rated game. The window may not have been created yet, so its
  // handle is checked before hiding it.
  m_Views.ratedGame.ClearSearching();
  if (m_Views.ratedGame.GetSafeHwnd() != nullptr)
    m_Views.ratedGame.ShowWindow(SW_HIDE);
}

// The user list.

void CRoomUsers::RunDoubleClickAction(IClientUserItem* user) {
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  const BYTE action = parameter != nullptr ? parameter->m_cbUserListDoubleClick : 0;
  if (action == 2) {
    m_Menus.ShowUserMenu(user);
    return;
  }
  if (action == 1) {
    IClientUserItem* peer = user;
    // Whispering to oneself or to a user flagged against whispers is dropped silently, as is any
    // whisper while the room is out of service.
    if (m_Context.GetServiceStatus() == ServiceStatus_ServiceIng && user != m_Context.GetMeUserItem() &&
        (user->GetUserFlags() & USER_FLAG_NO_WHISPER) == 0)
      m_Whispers.WhisperToUsers(&peer, 1);
    return;
  }
  if (action != 0)
    return;
  if (user->GetTableID() != INVALID_TABLE) {
    m_Views.tables.EnsureVisibleTable(user->GetTableID());
    m_Views.tables.FlashChair(user->GetTableID(), user->GetChairID());
    return;
  }
  // A user without a seat may still be watching, possibly at several tables, so each of them
  // flashes. The room's tab is brought forward first so that the flash can be seen.
  for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot) {
    const WORD table = user->GetLookonTable(slot);
    if (table == INVALID_TABLE)
      continue;
    if (CWndViewItemCtrl* tabs = CWndViewItemCtrl::GetInstance())
      tabs->ActiveViewItem(&m_Room);
    m_Views.tables.FlashTable(table);
  }
}

void CRoomUsers::InitUserListColor() {
  // COLORREF keeps red in the lowest byte, so 0xD6 is a red of 214 and not a blue. The order of
  // entries must match that of crColor, as they are copied by position.
  static constexpr COLORREF kColors[USER_LIST_COLOR_COUNT] = {
      0x273C50, 0xB1E1F6, 0,        0xCBDEDF, 0xD6,     0xCBDEDF, 0xD6,     0xCBDEDF,
      0x75ED5,  0xCBDEDF, 0,        0,        0xD6,     0xCBDEDF, 0x75ED5,  0xCBDEDF,
      0xC51D90, 0xCBDEDF, 0xAF7D06, 0xCBDEDF, 0xA704,   0xCBDEDF, 0x666666, 0xCBDEDF};
  tagColorUserList colors{};
  std::copy(std::begin(kColors), std::end(kColors), colors.crColor);
  m_Views.userList.SetColorUserList(colors);
}

void CRoomUsers::OnUserListDblClick(int row) {
  IPlazaRosterly* rosterly = m_Context.GetPlazaRosterly();
  IClientUserItem* user = row >= 0 ? m_Views.userList.GetUserItem(row) : nullptr;
  // The row's user is looked up again by id, so the action works on the manager's current item,
  // and does nothing if the manager no longer has him.
  if (IClientUserItem* item = user != nullptr && rosterly != nullptr ? rosterly->SearchUserByUserID(user->GetUserID())
                                                                     : nullptr)
    RunDoubleClickAction(item);
}

void CRoomUsers::OnUserListRClick(int row) {
  CUserListControl& list = m_Views.userList;
  if (row < 0 || list.GetUserItem(row) == nullptr)
    return;
  // With several rows selected the menu covers the selection, up to MAX_GROUP_MENU_USERS; further
  // rows are left out. Rows without a user are skipped, so the array has no gaps. Starting the
  // search at -1 includes row 0.
  if (list.GetSelectedCount() > 1) {
    IClientUserItem* users[MAX_GROUP_MENU_USERS] = {};
    WORD count = 0;
    for (int index = list.GetNextItem(-1, LVNI_SELECTED); index >= 0 && count < MAX_GROUP_MENU_USERS;
         index = list.GetNextItem(index, LVNI_SELECTED))
      if (IClientUserItem* selected = list.GetUserItem(index))
        users[count++] = selected;
    m_Menus.ShowGroupMenu(users, count);
    return;
  }
  m_Menus.ShowUserMenu(list.GetUserItem(row));
}

// The comparison protects a successor: if another user has already been placed on this chair, he
// stays. Invalid table or chair numbers are accepted and do nothing.
void CRoomUsers::ClearGridChair(WORD table, WORD chair, IClientUserItem* user) {
  if (table != INVALID_TABLE && chair != INVALID_CHAIR && m_Views.tables.GetClientUserItem(table, chair) == user)
    m_Views.tables.SetClientUserItem(table, chair, nullptr);
}


// Companion marks.

bool CRoomUsers::SwitchCompanionMark(IClientUserItem* user, BYTE companion) {
  IClientUserItem* item = user != nullptr ? m_Context.SearchRosterUser(user->GetUserID()) : nullptr;
  if (item == nullptr)
    return false;
  // Choosing the mark a user already has removes it; choosing the other one replaces it. Friend on
  // a friend gives none, and friend on a detested user gives friend.
  const BYTE mark = item->GetCompanion() == companion ? COMPANION_NONE : companion;
  item->SetCompanion(mark);
  // The mark is stored by user id as well as on the item, and the item itself is deleted when the
  // user leaves.
  CUserInformation::GetInstance().SetCompanion(item->GetUserID(), mark);
  m_Views.userList.UpdateUserItem(item);
  return true;
}

bool CRoomUsers::SwitchFriendMark(IClientUserItem* user) { return SwitchCompanionMark(user, COMPANION_FRIEND); }

bool CRoomUsers::SwitchDetestMark(IClientUserItem* user) { return SwitchCompanionMark(user, COMPANION_DETEST); }

// Unlike the switch above, sets the given mark without toggling and leaves the item's change to
// the manager.
void CRoomUsers::SetCompanion(IClientUserItem* user, BYTE companion) {
  CUserInformation::GetInstance().SetCompanion(user->GetUserID(), companion);
  if (IPlazaRosterly* rosterly = m_Context.GetPlazaRosterly())
    rosterly->UpdateUserItemAttrib(user, &companion);
}
