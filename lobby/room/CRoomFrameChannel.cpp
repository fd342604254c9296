/*
 * Serves both directions between the room and its game windows. A ready window is sent
 * configuration, then users, then the finish mark; a closed one leads to a stand-up request to the
 * server. Requests from windows arrive through SendData or OnGameFrameData, which sort them by
 * main command and pass them to the room's parts. The own user is read in two forms, the state's
 * item for the seat and the rosterly's item for the looked-on tables.
 */
#include "lobby/room/CRoomFrameChannel.h"

#include <cstring>

#include "lobby/room/CDlgRatedGame.h"
#include "lobby/room/CProcessManager.h"
#include "lobby/room/CRoomContext.h"
#include "lobby/room/CRoomFrameRelay.h"
#include "lobby/room/CRoomTrumpets.h"
#include "lobby/room/CRoomUserMenus.h"
#include "lobby/room/CRoomUsers.h"
#include "lobby/room/CRoomWhispers.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/room/RoomRecordRead.h"
#include "platform/rosterly/IClientUserItem.h"
#include "protocol/GameServerRecords.h"

void CRoomFrameChannel::OnGameFrameReady(WORD table, BYTE) {
  CProcessManager* frames = m_Context.GetProcessManager();
  const tagRoomState& state = m_Context.State();
  // The configuration goes first; when it can't be delivered, neither users nor the finish mark
  // are sent.
  if (frames == nullptr ||
      !frames->SendServerConfig(table, m_Context.GetMySelfRosterItem(), m_Context.GetUserRight(),
                                m_Context.GetMasterRight(), state.dwServerRule, state.wServerType, state.server,
                                state.wEnterValue, state.dwEnterData))
    return;
  IPlazaRosterly* rosterly = m_Context.GetPlazaRosterly();
  // Seated users go before those looking on, in two passes over the rosterly. Each pass ends at
  // the first index without a user.
  if (table != INVALID_TABLE && rosterly != nullptr) {
    for (WORD i = 0; IClientUserItem* user = rosterly->EnumUserItem(i); ++i)
      if (user->IsSitAtTable(table))
        frames->SendUserEnter(table, user);
    for (WORD i = 0; IClientUserItem* user = rosterly->EnumUserItem(i); ++i)
      if (user->IsLookonTable(table))
        frames->SendUserEnter(table, user);
  }
  // Sent last, and also when no users were sent because the table is invalid or there is no
  // rosterly.
  frames->SendProcessCommand(table, IPC_MAIN_CONFIG, IPC_SUB_CONFIG_FINISH);
}

void CRoomFrameChannel::OnGameFrameClosed(WORD table) {
  IClientUserItem* self = m_Context.GetMeUserItem();
  if (self == nullptr || m_Context.GetServiceStatus() != ServiceStatus_ServiceIng)
    return;
  // A table other than the own seat can only be one he looks on at. The slot that holds it also
  // gives the chair for the request; a table in no slot is ignored.
  if (table != self->GetTableID()) {
    IClientUserItem* me = m_Context.GetMySelfRosterItem();
    for (std::size_t slot = 0; me != nullptr && slot < MAX_LOOKON_TABLE; ++slot)
      if (me->GetLookonTable(slot) == table) {
        const tagLookonStandUp request{table, me->GetLookonChair(slot)};
        m_Context.SendSocketData(MDM_GR_USER, SUB_GR_USER_LOOKON_STANDUP, &request, sizeof request);
        return;
      }
    return;
  }
  // Reached with INVALID_TABLE when the user has no seat and the closed window had no table: the
  // two values match, but there is nothing to stand up from.
  if (table == INVALID_TABLE)
    return;
  const tagUserStandUp request{table, self->GetChairID(), 1};
  m_Context.SendSocketData(MDM_GR_USER, SUB_GR_USER_STANDUP, &request, sizeof request);
}

bool CRoomFrameChannel::SendData(WORD main, WORD sub, const void* data, WORD size) {
  // This channel carries no table number. INVALID_TABLE can stand in because OnGameFrameData
  // doesn't read its table argument.
  return OnGameFrameData(INVALID_TABLE, main, sub, data, size);
}

bool CRoomFrameChannel::OnGameFrameData(WORD, WORD main, WORD sub, const void* data, WORD size) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  // Null data is accepted only with size 0; the handlers rely on this and check just the size.
  if (size > 0 && bytes == nullptr)
    return false;
  switch (main) {
    case IPC_MAIN_SOCKET:
      return sub == IPC_SUB_SOCKET_SEND && m_Parts.relay.RelayToServer(bytes, size);
    case IPC_MAIN_USER:
      return OnFrameCompanion(sub, bytes, size);
    case IPC_MAIN_PROPERTY:
      // A game window's trumpet (5,100).
      return sub == IPC_SUB_TRUMPET && m_Parts.trumpets.OnFrameTrumpetRequest(bytes, size);
    default:
      return false;
  }
}

bool CRoomFrameChannel::OnFrameCompanion(WORD sub, const BYTE* data, WORD size) {
  if (sub == IPC_SUB_RATED_GAME) {
    m_Parts.ratedGame.OpenSearch(&m_Context, false);
    return true;
  }
  // Eight bytes are a user id and four bytes of value, four bytes the id alone. Sizes must match
  // exactly, so a friend request of 8 bytes is refused, and the reads below stay inside the
  // record.
  const bool eight = sub == IPC_SUB_USER_ATTRIB || sub == IPC_SUB_USER_REFUSE || sub == IPC_SUB_USER_INFO;
  const bool four = sub == IPC_SUB_USER_WHISPER || sub == IPC_SUB_USER_FRIEND || sub == IPC_SUB_USER_DETEST;
  if (!(eight && size == 8) && !(four && size == 4))
    return false;
  DWORD userID = 0;
  std::memcpy(&userID, data, 4);
  IClientUserItem* user = m_Context.SearchRosterUser(userID);
  // A user who has left the rosterly makes the request void, but it still counts as handled.
  if (user == nullptr)
    return true;
  CRoomUsers& users = m_Parts.users;
  switch (sub) {
    case IPC_SUB_USER_ATTRIB:
      users.SetCompanion(user, data[4]);
      break;
    case IPC_SUB_USER_FRIEND:
      // Asking again takes the mark back: a friend becomes none, while a detested user becomes a
      // friend in one step.
      users.SetCompanion(user, user->GetCompanion() == COMPANION_FRIEND ? COMPANION_NONE : COMPANION_FRIEND);
      break;
    case IPC_SUB_USER_DETEST:
      users.SetCompanion(user, user->GetCompanion() == COMPANION_DETEST ? COMPANION_NONE : COMPANION_DETEST);
      break;
    case IPC_SUB_USER_REFUSE: {
      const tagFrameUserRequest request = ReadRoomRecord<tagFrameUserRequest>(data);
      users.AddRefusedUser(userID);
      const tagUserRefuse refuse{userID, request.wValue};
      m_Context.SendSocketData(MDM_GR_USER, SUB_GR_USER_REFUSE, &refuse, sizeof refuse);
      break;
    }
    case IPC_SUB_USER_INFO:
      // The reply reopens the user menu for him.
      m_Parts.menus.SetMenuUser(user);
      m_Parts.menus.RequestUserRecord(userID);
      break;
    // Only a whisper gets here, since the size test has turned away every sub command without a
    // case.
    default: {
      IClientUserItem* peer = user;
      if (m_Context.GetServiceStatus() == ServiceStatus_ServiceIng && user != m_Context.GetMeUserItem() &&
          (user->GetUserFlags() & USER_FLAG_NO_WHISPER) == 0)
        m_Parts.whispers.WhisperToUsers(&peer, 1);
      break;
    }
  }
  return true;
}
