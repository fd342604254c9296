#pragma once
// Seats and lookers-on: sitting down (3,4), looking on (3,2), standing up
// (3,5), no longer looking on (3,3) and a table's password (3,11), with the
// scenes that a player's or a looker-on's game window opens with.

#include <vector>

#include "protocol/SeatRecords.h"
#include "service/CRoomBetDesk.h"
#include "service/CRoomGameDesk.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"
#include "service/CRoomUserRuleDesk.h"

class CRoomSeatDesk {
public:
  // Tables a user may watch at once (every user here has member order 0).
  static constexpr std::size_t LOOKON_MOST = 3;

  CRoomSeatDesk(CRoomServerState& room, CRoomServerOutput& out, CRoomGameDesk& games, CRoomBetDesk& bets, CRoomUserRuleDesk& userRules)
      : m_Room(room), m_Out(out), m_Games(games), m_Bets(bets), m_UserRules(userRules) {}

  bool OnSitDown(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnLookon(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnStandUp(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnStopLookon(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnSetTablePassword(tagRoomMember& member, const std::vector<BYTE>& data);

  // Seats the member at a table and chair that were checked.
  void Seat(tagRoomMember& member, WORD table, WORD chair);
  // A seated member leaves his chair (no game running).
  void Unseat(tagRoomMember& member);
  // The chair is free; the last player takes the lock and the rule along.
  void LeaveChair(WORD tableId, WORD chair);
  void StopLookon(tagRoomMember& member, WORD tableId);
  // The game window's scene of a running game as it stands, or of the
  // last game's position.
  void SendPlayScene(const tagRoomMember& member, WORD tableId);

private:
  // The server's choice of a seat; false when none is left.
  bool ChooseSeat(WORD& table, WORD& chair) const;
  // Refuses the member with a text unless the request carries the table's
  // password (or the table has none).
  bool PasswordLetsIn(const tagRoomTable& table, const tagUserSitDown& request, const tagRoomMember& member);
  // The game window's scene of a free table: its rule.
  void SendFreeScene(const tagRoomMember& member, WORD tableId);

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CRoomGameDesk& m_Games;
  CRoomBetDesk& m_Bets;
  CRoomUserRuleDesk& m_UserRules;
};
