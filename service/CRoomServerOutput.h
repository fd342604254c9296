#pragma once
// What the room sends to its users: to one, to a table's players and
// lookers-on, or to everybody present. Sends only queue on the links, so
// they are made under the room's lock and never wait for a reader; what
// goes to everybody is encoded once and reaches the sockets through the
// room's fan-out, without the room's lock.

#include <string>
#include <vector>

#include "service/CAccountBook.h"
#include "service/CRoomFanOut.h"
#include "service/CRoomServerState.h"

class CRoomServerOutput {
public:
  CRoomServerOutput(CRoomServerState& room, CAccountBook& accounts) : m_Room(room), m_Accounts(accounts) {}

  // A whole unit, as the wire carries it.
  static std::vector<BYTE> Unit(WORD main, WORD sub, const void* data, std::size_t size);
  // Whole units to some links, or to every linked user but one, through
  // the fan-out.
  // A line of chat: it goes at once.
  void Queue(const std::vector<CPeerSession*>& to, const std::vector<BYTE>& units) {
    m_FanOut.QueueToEach(to, units, CRoomFanOut::Pace::AtOnce);
  }
  // What the members see of each other and of the tables gathers a moment
  // (CRoomFanOut::GATHER) unless told to go at once.
  void QueueToAll(const std::vector<BYTE>& units, const tagRoomMember* except = nullptr,
                  CRoomFanOut::Pace pace = CRoomFanOut::Pace::Gathered);
  // The link ends: the fan-out lets it go.
  void Forget(CPeerSession& session) { m_FanOut.Forget(session); }
  void SendToAll(WORD main, WORD sub, const void* data, std::size_t size,
                 CRoomFanOut::Pace pace = CRoomFanOut::Pace::Gathered);
  // The players and the lookers-on of a table.
  void SendToTable(WORD tableId, WORD main, WORD sub, const void* data, std::size_t size);
  // Tells the member why a request of his was refused.
  void Refuse(const tagRoomMember& member, const std::u16string& text);
  // A system message to one user.
  void SendSystemMessage(const tagRoomMember& to, WORD flags, const std::u16string& text);
  // The user's short record and his score record, as whole units.
  static std::vector<BYTE> EnterUnits(const tagRoomMember& member);
  static std::vector<BYTE> ScoreUnit(const tagRoomMember& member);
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
  CRoomFanOut m_FanOut;
};
