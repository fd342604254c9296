// The user manager's events: the user list, the grid, the chat lines, the
// game windows of the own and the watched tables, the own user's
// lobby-wide information, and the companion marks the menus switch.

#include <algorithm>
#include <cstring>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/RoomOwnUser.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/tablecraft/IClientUserItem.h"
#include "protocol/FixedText.h"

namespace {

// Server types 2 and 4 count as auto-pair: their arrivals are not announced, and taking a seat
// there first clears the chair opposite the previous one.
bool IsAutoPairServer(WORD serverType) { return serverType == 2 || serverType == 4; }

// The seat the own user last took in an auto-pair room, kept across rooms.
WORD g_wLastPairTable = INVALID_TABLE;
WORD g_wLastPairChair = INVALID_CHAIR;

// Reads one watched table out of the status record by byte offset; slot 1, for example, lies 2
// bytes after the start of the array. Copying the bytes works at any alignment. The slot is not
// checked here, so callers stay below MAX_LOOKON_TABLE.
WORD LookonTableOf(const tagUserStatus& status, std::size_t slot) {
  WORD table = INVALID_TABLE;
  std::memcpy(&table, reinterpret_cast<const BYTE*>(&status) + offsetof(tagUserStatus, wLookonTable) + 2 * slot, 2);
  return table;
}

// The chair that belongs to the same slot number in LookonTableOf.
WORD LookonChairOf(const tagUserStatus& status, std::size_t slot) {
  WORD chair = INVALID_CHAIR;
  std::memcpy(&chair, reinterpret_cast<const BYTE*>(&status) + offsetof(tagUserStatus, wLookonChair) + 2 * slot, 2);
  return chair;
}

} // namespace

// Users with an ID of 0x0FFFFFFF or above, or with a master order of 5 or more, stay out of the
// user list and out of the enter and leave lines.
bool CServerViewItem::IsListedUser(const IClientUserItem* user) {
  return user != nullptr && user->GetUserID() < 0x0FFFFFFF && user->GetMasterOrder() < 5;
}

// Arrival lines need the user's setting and a room in service, so the users reported while the
// room is still loading pass without a line.
bool CServerViewItem::ShowsArrivals() const {
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  return !IsAutoPairServer(GetServerType()) && parameter != nullptr && parameter->m_bShowUserInOut == 1 &&
         m_dwServiceStatus == ServiceStatus_ServiceIng;
}

bool CServerViewItem::IsRefusedUser(const IClientUserItem* user) const {
  return std::find(m_RefuseUsers.begin(), m_RefuseUsers.end(), user->GetUserID()) != m_RefuseUsers.end();
}

// Asks the server to refuse this user a seat or a watching place. There are two separate grounds:
// the own user detests them and has the setting on, or the own user has member order 2 or more and
// the ID is in m_RefuseUsers.
void CServerViewItem::RefuseAtOwnTable(WORD sub, WORD table, WORD chair, const IClientUserItem* user) {
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  const tagRefuseSeatUser refuse{table, chair, OwnUserID(), user->GetUserID()};
  if (parameter != nullptr && parameter->m_bRefuseDetested == 1 && user->GetCompanion() == COMPANION_DETEST)
    SendSeatData(MDM_GR_USER, sub, &refuse, sizeof refuse);
  if (m_pIMySelfUserItem != nullptr && m_pIMySelfUserItem->GetMemberOrder() >= 2 && IsRefusedUser(user))
    SendSeatData(MDM_GR_USER, sub, &refuse, sizeof refuse);
}

void CServerViewItem::OnUserEnter(IClientUserItem* user) {
  // The own item is recognised by its ID once; while the pointer is set, later arrivals skip this
  // block.
  if (m_pIMySelfUserItem == nullptr && user->GetUserID() == OwnUserID()) {
    m_pIMySelfUserItem = user;
    m_UserListControl.SetMySelfUserID(user->GetUserID());
    if (CGlobalUserInfo* global = CGlobalUserInfo::GetInstance()) {
      // The lobby-wide figures start as a plain copy of the room's score. OnUserScoreChanged then
      // carries them forward, mostly by differences.
      tagGlobalUserData* data = global->GetGlobalUserData();
      const tagUserScore& score = user->GetUserScoreBlock();
      data->dwIngot = score.dwIngot;
      data->dwCounterA = score.dwCounterA;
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
    m_UserListControl.InsertUserItem(user);
  // A user who is already seated on arrival gets no seat change event for it, so the grid is
  // filled here.
  if (user->GetUserStatus() >= US_SIT && user->GetTableID() != INVALID_TABLE)
    m_TableViewFrame.SetClientUserItem(user->GetTableID(), user->GetChairID(), user);
  if (IsListedUser(user) && ShowsArrivals()) {
    const CString title = CRoomHallChat::WornTitleName(user);
    m_ChatMessage.ShowUserEnter(user->GetNickName(), title.IsEmpty() ? nullptr : title.GetString());
  }
}

// Removes the user from each place that holds the item, before the item is deleted. The own table
// and the watched tables are told through a status record, as their game windows run behind
// m_pProcessManager.
void CServerViewItem::OnUserLeave(IClientUserItem* user) {
  if (m_pIMySelfUserItem == nullptr)
    return;
  // The frames forget the user before the item goes.
  if (user->GetTableID() != INVALID_TABLE && user->GetChairID() != INVALID_CHAIR) {
    ClearGridChair(user->GetTableID(), user->GetChairID(), user);
    // The item still carries its old seat, so a record with no table, no chair and US_NULL is
    // built by hand. Filling with 0xFF bytes sets each watched slot to 0xFFFF.
    tagUserStatus gone{};
    gone.wTableID = INVALID_TABLE;
    gone.wChairID = INVALID_CHAIR;
    std::memset(gone.wLookonTable, 0xFF, sizeof gone.wLookonTable);
    std::memset(gone.wLookonChair, 0xFF, sizeof gone.wLookonChair);
    gone.cbUserStatus = US_NULL;
    gone.dwUserFlags = user->GetUserFlags();
    const WORD table = user->GetTableID();
    if (user == m_pIMySelfUserItem || table == m_pIMySelfUserItem->GetTableID())
      m_pProcessManager->SendUserStatus(table, user->GetUserID(), gone);
    // A table that the own user watches is told as well, besides the table where the own user
    // sits.
    if (IClientUserItem* me = GetMySelfRosterItem(); me != nullptr && me->IsLookonTable(table))
      m_pProcessManager->SendUserStatus(table, user->GetUserID(), gone);
  }
  m_ChatControl.DeleteUserItem(user);
  m_UserListControl.DeleteUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserLeft(user, this);
  m_Whispers.RemoveMember(user);
  RemoveMenuUser(user);
  if (IsListedUser(user) && ShowsArrivals()) {
    const CString title = CRoomHallChat::WornTitleName(user);
    m_ChatMessage.ShowUserLeave(user->GetNickName(), title.IsEmpty() ? nullptr : title.GetString());
  }
  // NOTE: the item is deleted when this returns.
  if (m_pIMySelfUserItem == user)
    m_pIMySelfUserItem = nullptr;
}

void CServerViewItem::OnUserFaceChanged(IClientUserItem* user) {
  m_UserListControl.UpdateUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserChanged(user, this);
  m_Whispers.RefreshMember(user);
  if (user->GetTableID() != INVALID_TABLE)
    m_TableViewFrame.UpdateTableView(user->GetTableID());
  // The picture goes to a game window when the user sits at the own user's table.
  if (m_pIMySelfUserItem != nullptr && user->IsSitAtTable(m_pIMySelfUserItem->GetTableID()))
    m_pProcessManager->SendCustomFace(user->GetTableID(), user->GetUserID(), user->GetCustomFaceID(),
                                      user->GetCustomFace());
}

void CServerViewItem::OnUserAttribChanged(IClientUserItem* user) {
  m_UserListControl.UpdateUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserChanged(user, this);
  if (m_pIMySelfUserItem != nullptr && user->IsSitAtTable(m_pIMySelfUserItem->GetTableID()))
    m_pProcessManager->SendUserAttrib(user->GetTableID(), user->GetUserID(), user->GetCompanion());
  m_Whispers.RefreshMember(user);
}

// Takes the score before the change as well, because the lobby-wide totals are moved by the
// difference instead of being overwritten.
void CServerViewItem::OnUserScoreChanged(IClientUserItem* user, const tagUserScore& previous) {
  m_UserListControl.UpdateUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserChanged(user, this);
  m_Whispers.RefreshMember(user);
  const tagUserScore& now = user->GetUserScoreBlock();
  CGlobalUserInfo* global = CGlobalUserInfo::GetInstance();
  if (user == m_pIMySelfUserItem && global != nullptr) {
    tagGlobalUserData* data = global->GetGlobalUserData();
    // With a rating of 500 before and 480 now, -20 is added, so whatever the total held from
    // elsewhere is kept.
    data->lRatingScore += now.lRatingScore - previous.lRatingScore;
    data->dwIngot += now.dwIngot - previous.dwIngot;
    data->dwCounterA += now.dwCounterA - previous.dwCounterA;
    data->lSilver += now.lSilver - previous.lSilver;
    data->dwWinCount += now.dwWinCount - previous.dwWinCount;
    data->dwLostCount += now.dwLostCount - previous.dwLostCount;
    data->dwDrawCount += now.dwDrawCount - previous.dwDrawCount;
    data->dwCounterB += now.dwCounterB - previous.dwCounterB;
    data->dwCounterC += now.dwCounterC - previous.dwCounterC;
    data->lCounterD += now.lCounterD - previous.lCounterD;
    // These two are taken over as they stand; a difference is not applied to them.
    data->lMatchScore = now.lMatchScore;
    data->cbScoreByte = now.cbScoreByte;
    // Posted after the fields are written, so a listener finds the new figures.
    if (CPlatformEvent* events = CPlatformEvent::GetInstance())
      events->PostPlatformEvent(PLATFORM_EVENT_USER_INFO, 0);
  }
  if (m_pIMySelfUserItem != nullptr && user->IsSitAtTable(m_pIMySelfUserItem->GetTableID()))
    m_pProcessManager->SendUserScore(user->GetTableID(), user->GetUserID(), now);
  if (IClientUserItem* me = GetMySelfRosterItem())
    for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot)
      if (me->GetLookonTable(slot) != INVALID_TABLE)
        m_pProcessManager->SendUserScore(me->GetLookonTable(slot), user->GetUserID(), now);
}

// Turns one status change into grid updates, refusals and messages to game windows. Watching
// events are handled first and return without touching the grid. Then come the grid, standing up,
// a change in the same seat, a move between tables, and last the own user taking a seat. Each
// branch relies on the earlier ones having returned, so their order matters.
void CServerViewItem::OnUserStatusChanged(IClientUserItem* user, const tagUserStatus& previous) {
  const tagUserStatus now = user->GetUserStatusBlock();
  m_UserListControl.UpdateUserItem(user);
  if (IRoomHost* host = IRoomHost::GetInstance()) host->OnRoomUserChanged(user, this);
  m_Whispers.RefreshMember(user);
  const bool isMe = user == m_pIMySelfUserItem;
  // Read from the own item, which already has the new status when the change is the own user's;
  // previous holds the old seat.
  const WORD myTable = m_pIMySelfUserItem != nullptr ? m_pIMySelfUserItem->GetTableID() : INVALID_TABLE;
  IClientUserItem* me = GetMySelfRosterItem();
  auto sendStatus = [&](WORD table, const tagUserStatus& status) {
    m_pProcessManager->SendUserStatus(table, user->GetUserID(), status);
  };
  auto openGame = [&](WORD table) {
    // Both lambdas pass addresses of locals. That works because SendMessage returns after the
    // handler has run; a posted message would leave the handler with dead pointers.
    BYTE chair = 0;
    SendMessage(WM_ROOM_OPEN_GAME, reinterpret_cast<WPARAM>(&table), reinterpret_cast<LPARAM>(&chair));
  };
  auto closeGame = [&](WORD table) { SendMessage(WM_ROOM_CLOSE_GAME, reinterpret_cast<WPARAM>(&table), 0); };

  if (now.cbLookonEvent == LOOKON_EVENT_BEGIN) {
    for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot) {
      const WORD table = LookonTableOf(now, slot);
      // Handles the slots that were empty before and hold a table now, so tables already being
      // watched are not announced again.
      if (table == INVALID_TABLE || LookonTableOf(previous, slot) != INVALID_TABLE)
        continue;
      if (isMe) {
        // The wait for the server's answer is over, so the pending seat is dropped before the game
        // opens.
        m_RoomSeating.ClearPendingSeat();
        openGame(table);
        continue;
      }
      // The enter record goes first, so that the status that follows refers to a user the window
      // has been told about.
      m_pProcessManager->SendUserEnter(table, user);
      sendStatus(table, now);
      if (table == myTable)
        RefuseAtOwnTable(SUB_GR_REFUSE_LOOKON, table, LookonChairOf(now, slot), user);
    }
    return;
  }
  if (now.cbLookonEvent == LOOKON_EVENT_END) {
    for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot) {
      // The new record no longer names the table, so it comes from the previous one: table 5
      // before and INVALID_TABLE now means that watching table 5 ended. The first such slot ends
      // the search.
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

  // True for another table and also for another chair at the same table.
  const bool seatDiffers = previous.wTableID != now.wTableID || previous.wChairID != now.wChairID;
  if (previous.wTableID != INVALID_TABLE && seatDiffers)
    ClearGridChair(previous.wTableID, previous.wChairID, user);
  // The chair shown early for the own request empties when the server chose another.
  if (isMe && seatDiffers)
    ClearGridChair(m_RoomSeating.GetPendingTable(), m_RoomSeating.GetPendingChair(), user);
  if (now.wTableID != INVALID_TABLE && seatDiffers) {
    // Checked when another user sits down at the own table; the grid shows them meanwhile, until
    // the server moves them.
    if (!isMe && now.cbUserStatus == US_SIT && now.wTableID == myTable)
      RefuseAtOwnTable(SUB_GR_REFUSE_PLAYER, now.wTableID, now.wChairID, user);
    m_TableViewFrame.SetClientUserItem(now.wTableID, now.wChairID, user);
  } else if (now.wTableID != INVALID_TABLE) {
    // Same seat but a new status, so a redraw of the table is enough.
    m_TableViewFrame.UpdateTableView(now.wTableID);
  }

  // Standing up: the user had a table, is free now and the seat changed.
  if (previous.wTableID != INVALID_TABLE && now.cbUserStatus == US_FREE && seatDiffers) {
    if (isMe || previous.wTableID == myTable) {
      // The new status no longer has a seat, so the one just left is put back. Leaving table 7,
      // chair 1 is reported as US_FREE at table 7, chair 1.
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
  if (now.wTableID == INVALID_TABLE)
    return;

  // The seat is unchanged, so this is a pure status change, and it goes to the tables where the
  // user sits or watches and the own user is present.
  if (!seatDiffers) {
    if (myTable != INVALID_TABLE && user->IsSitAtTable(myTable))
      sendStatus(myTable, now);
    if (!isMe && user->IsLookonTable(myTable))
      sendStatus(myTable, now);
    for (std::size_t slot = 0; me != nullptr && slot < MAX_LOOKON_TABLE; ++slot) {
      // Each table the own user watches is checked for this user both as a player and as a
      // watcher.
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
  // On a move from table 3 to table 5, table 3 gets a US_FREE record with the old chair here, and
  // table 5 is dealt with below. Changing chairs at one table does not count as a move.
  if (tableChanged && (isMe || previous.wTableID == myTable || (me != nullptr && me->IsLookonTable(previous.wTableID)))) {
    tagUserStatus stood = now;
    stood.cbUserStatus = US_FREE;
    stood.wTableID = previous.wTableID;
    stood.wChairID = previous.wChairID;
    sendStatus(previous.wTableID, stood);
    if (isMe)
      closeGame(previous.wTableID);
  }
  // Another user is announced to the new table if the own user sits or watches there. What follows
  // is for the own user alone.
  if (!isMe) {
    if (now.wTableID == myTable)
      m_pProcessManager->SendUserEnter(myTable, user);
    if (me != nullptr && me->IsLookonTable(now.wTableID))
      m_pProcessManager->SendUserEnter(now.wTableID, user);
    return;
  }
  m_RoomSeating.ClearPendingSeat();
  // For a two-chair table: (0 + 1) % 2 is 1 and (1 + 1) % 2 is 0, so the chair opposite the last
  // own seat is emptied. This must run before the new seat is stored.
  if (IsAutoPairServer(GetServerType()) && g_wLastPairTable != INVALID_TABLE && g_wLastPairChair != INVALID_CHAIR)
    m_TableViewFrame.SetClientUserItem(g_wLastPairTable, WORD((g_wLastPairChair + 1) % 2), nullptr);
  // Stored in rooms of any type; the test above reads it in auto-pair rooms.
  g_wLastPairTable = now.wTableID;
  g_wLastPairChair = now.wChairID;
  // By now a direct move has closed the old table's window, so closing comes before opening.
  openGame(now.wTableID);
  // A seat has been found, so the search state is reset and the dialog hidden if it exists.
  m_DlgRatedGame.ClearSearching();
  if (m_DlgRatedGame.GetSafeHwnd() != nullptr)
    m_DlgRatedGame.ShowWindow(SW_HIDE);
}

// The user list.

void CServerViewItem::RunDoubleClickAction(IClientUserItem* user) {
  // Action 0 shows where the user is, 1 opens a whisper, 2 opens the user menu, and other values
  // do nothing. Without parameters 0 applies.
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  const BYTE action = parameter != nullptr ? parameter->m_cbUserListDoubleClick : 0;
  if (action == 2) {
    ShowUserMenu(user);
    return;
  }
  if (action == 1) {
    IClientUserItem* peer = user;
    // No whisper outside service, to oneself, or to a user who carries the no-whisper flag.
    if (m_dwServiceStatus == ServiceStatus_ServiceIng && user != m_pIMySelfUserItem &&
        (user->GetUserFlags() & USER_FLAG_NO_WHISPER) == 0)
      WhisperToUsers(&peer, 1);
    return;
  }
  if (action != 0)
    return;
  // A seat takes precedence; watched tables are looked at for a user without one.
  if (user->GetTableID() != INVALID_TABLE) {
    m_TableViewFrame.EnsureVisibleTable(user->GetTableID());
    m_TableViewFrame.FlashChair(user->GetTableID(), user->GetChairID());
    return;
  }
  for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot) {
    const WORD table = user->GetLookonTable(slot);
    if (table == INVALID_TABLE)
      continue;
    // The room's tab is brought forward before the table flashes.
    if (CWndViewItemCtrl* tabs = CWndViewItemCtrl::GetInstance())
      tabs->ActiveViewItem(this);
    m_TableViewFrame.FlashTable(table);
  }
}

// A double click below the rows gives a negative row and does nothing. The listed user is looked
// up again by ID, so the action runs on the roster's item.
void CServerViewItem::OnNMDblclkUserList(int row) {
  IPlazaRosterly* rosterly = m_PlazaRosterlyHelper.GetInterface();
  IClientUserItem* user = row >= 0 ? m_UserListControl.GetUserItem(row) : nullptr;
  if (IClientUserItem* item = user != nullptr && rosterly != nullptr ? rosterly->SearchUserByUserID(user->GetUserID())
                                                                     : nullptr)
    RunDoubleClickAction(item);
}

// Companion marks.

void CServerViewItem::SetUserCompanionMark(IClientUserItem* user, BYTE companion) {
  // The mark is set on the item and also recorded by user ID in CUserInformation; the row is
  // redrawn last so that it shows the new mark.
  user->SetCompanion(companion);
  CUserInformation::GetInstance().SetCompanion(user->GetUserID(), companion);
  m_UserListControl.UpdateUserItem(user);
}

LRESULT CServerViewItem::OnRoomSetFriend(IClientUserItem* user) {
  IClientUserItem* item = user != nullptr ? m_PlazaRosterlyHelper->SearchUserByUserID(user->GetUserID()) : nullptr;
  if (item == nullptr)
    return 0;
  // A switch: a friend loses the mark, anyone else becomes a friend. A detested user turns into a
  // friend in one step, as there is one mark per user.
  SetUserCompanionMark(item, item->GetCompanion() == COMPANION_FRIEND ? COMPANION_NONE : COMPANION_FRIEND);
  return 1;
}

LRESULT CServerViewItem::OnRoomSetDetest(IClientUserItem* user) {
  IClientUserItem* item = user != nullptr ? m_PlazaRosterlyHelper->SearchUserByUserID(user->GetUserID()) : nullptr;
  if (item == nullptr)
    return 0;
  // The same switch for the detest mark, which RefuseAtOwnTable later reads.
  SetUserCompanionMark(item, item->GetCompanion() == COMPANION_DETEST ? COMPANION_NONE : COMPANION_DETEST);
  return 1;
}
