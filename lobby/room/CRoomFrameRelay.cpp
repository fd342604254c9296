// The room's records for its game windows and theirs for the server.

#include "lobby/room/CRoomFrameRelay.h"

#include <algorithm>
#include <cstring>

#include "lobby/room/CProcessManager.h"
#include "lobby/room/IRoomContext.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/IProcessChannel.h"
#include "protocol/GameServerRecords.h"

// Puts the two command words in front of the data and sends the same record to every table the own
// user sits or looks on at. Data of 10 bytes becomes 14: main in bytes 0 and 1, sub in 2 and 3,
// the data from 4.
bool CRoomFrameRelay::OnRoomGameData(WORD main, WORD sub, const void* data, WORD size) {
  CProcessManager* frames = m_Room.GetProcessManager();
  // The size limit keeps the copy inside the fixed record buffer.
  if (size > MAX_GAME_DATA || m_Room.GetMeUserItem() == nullptr || frames == nullptr)
    return false;
  BYTE record[4 + MAX_GAME_DATA];
  std::memcpy(record, &main, 2);
  std::memcpy(record + 2, &sub, 2);
  if (size > 0)
    std::memcpy(record + 4, data, size);
  WORD tables[1 + MAX_LOOKON_TABLE];
  const int count = GetFrameTables(tables);
  for (int i = 0; i < count; ++i)
    frames->SendProcessData(tables[i], IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV, record, WORD(4 + size));
  return true;
}

// Reaches only the tables he looks on at; the table of his own seat isn't served here.
void CRoomFrameRelay::SendUserRight(DWORD userRight) {
  const IClientUserItem* self = m_Room.GetMeUserItem();
  IClientUserItem* me = self != nullptr ? m_Room.SearchRosterUser(self->GetUserID()) : nullptr;
  CProcessManager* frames = m_Room.GetProcessManager();
  for (std::size_t slot = 0; me != nullptr && frames != nullptr && slot < MAX_LOOKON_TABLE; ++slot)
    if (me->GetLookonTable(slot) != INVALID_TABLE)
      frames->SendProcessData(me->GetLookonTable(slot), IPC_MAIN_CONFIG, IPC_SUB_USER_RIGHT, &userRight,
                              sizeof userRight);
}

bool CRoomFrameRelay::RelayToServer(const BYTE* data, WORD size) {
  if (size < 4)
    return false;
  WORD relayMain = 0, relaySub = 0;
  std::memcpy(&relayMain, data, 2);
  std::memcpy(&relaySub, data + 2, 2);
  // Undoes the packing used in OnRoomGameData. A record of exactly 4 bytes is a bare command and
  // goes out with null data and size 0.
  return m_Room.SendSocketData(relayMain, relaySub, size > 4 ? data + 4 : nullptr, WORD(size - 4));
}

// The seat's table comes first, then the looked-on tables in slot order. The array has one place
// for the seat and one per slot, so it can't overflow.
int CRoomFrameRelay::GetFrameTables(WORD (&tables)[1 + MAX_LOOKON_TABLE]) const {
  int count = 0;
  const IClientUserItem* self = m_Room.GetMeUserItem();
  if (self == nullptr)
    return 0;
  if (self->GetTableID() != INVALID_TABLE)
    tables[count++] = self->GetTableID();
  if (IClientUserItem* me = m_Room.SearchRosterUser(self->GetUserID()))
    for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot)
      if (me->GetLookonTable(slot) != INVALID_TABLE)
        tables[count++] = me->GetLookonTable(slot);
  return count;
}

bool CRoomFrameRelay::IsMyFrameTable(WORD table) const {
  WORD tables[1 + MAX_LOOKON_TABLE] = {};
  const int count = GetFrameTables(tables);
  // Only the filled entries are searched, and none of them is INVALID_TABLE, so that value always
  // answers false.
  return std::find(tables, tables + count, table) != tables + count;
}
