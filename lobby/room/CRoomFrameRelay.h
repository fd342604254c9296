#pragma once
// The traffic between the server and the game windows of the own table
// and the watched ones: the server's game records (mains 100 and 200) and
// rights for the windows, and the windows' own records for the server.

#include "platform/rosterly/IClientUserItem.h"
#include "platform/rosterly/UserRecords.h"

class IRoomContext;

class CRoomFrameRelay {
public:
  explicit CRoomFrameRelay(IRoomContext& room) : m_Room(room) {}

  // A server record for the windows, the own table's first; false when it
  // is too big or the own user has not entered.
  bool OnRoomGameData(WORD main, WORD sub, const void* data, WORD size);
  // The new user rights for the windows of the watched tables.
  void SendUserRight(DWORD userRight);
  // A window's record {main, sub, data} sent on the room's link; false when
  // shorter than its head.
  bool RelayToServer(const BYTE* data, WORD size);

  // The own table and the watched tables, the own table first.
  int GetFrameTables(WORD (&tables)[1 + MAX_LOOKON_TABLE]) const;
  // Whether the own user sits at or looks on at the table.
  bool IsMyFrameTable(WORD table) const;

private:
  IRoomContext& m_Room;
};
