#pragma once
// What the room sends to its users: to one, to a table's players and
// lookers-on, or to everybody present. Sends only queue on the links, so
// they are made under the room's lock and never wait for a reader.

#include <string>
#include <vector>

#include "service/CAccountBook.h"
#include "service/CRoomServerState.h"

class CRoomServerOutput {
public:
  CRoomServerOutput(CRoomServerState& room, CAccountBook& accounts) : m_Room(room), m_Accounts(accounts) {}

  void SendToAll(WORD main, WORD sub, const void* data, std::size_t size);
  // The players and the lookers-on of a table.
  void SendToTable(WORD tableId, WORD main, WORD sub, const void* data, std::size_t size);
  // Tells the member why a request of his was refused.
  void Refuse(const tagRoomMember& member, const std::u16string& text);
  // A system message to one user.
  void SendSystemMessage(const tagRoomMember& to, WORD flags, const std::u16string& text);
  // The user's short record and his score record.
  void SendUserEnter(CPeerSession& to, const tagRoomMember& member);
  void SendUserScore(CPeerSession& to, const tagRoomMember& member);
  // The user's score record to everybody.
  void SendScoreToAll(const tagRoomMember& member);
  void SendStatus(const tagRoomMember& member, BYTE lookonEvent = 0);
  void SetStatus(tagRoomMember& member, BYTE status);
  void SendTableState(WORD tableId);
  void SendMoveList(const tagRoomMember& member, WORD tableId);
  // Everybody learns the user's silver as the database holds it.
  void SendSilver(DWORD userId);
  // The same, once for each of the users.
  void SendSilvers(std::vector<DWORD> userIds);

private:
  CRoomServerState& m_Room;
  CAccountBook& m_Accounts;
};
