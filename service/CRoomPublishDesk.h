#pragma once
// Published games: an administrator puts a game on a free table for the
// room to watch (6,20), a live broadcast, a puzzle or a game to bet on,
// under its players' names and its description, in the opening rule he
// chose. The table shows it until its time runs out, which also ends a game
// still running there; on a game to bet on, the betting closes at its own
// time. From the game's window its operator changes the description, closes
// the betting early and ends the published game with its result.

#include <vector>

#include "service/CRoomBetDesk.h"
#include "service/CRoomGameDesk.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"

class CRoomPublishDesk {
public:
  CRoomPublishDesk(CRoomServerState& room, CRoomServerOutput& out, CRoomGameDesk& games, CRoomBetDesk& bets)
      : m_Room(room), m_Out(out), m_Games(games), m_Bets(bets) {}

  // Shortens the minute of published games' times (for tests).
  void SetMinute(DWORD ms) { m_dwMinuteMs = ms; }
  bool OnPublishGame(tagRoomMember& member, const std::vector<BYTE>& data);
  // The operator's commands from a published game's window.
  bool OnDescription(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnStopBetting(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnResult(tagRoomMember& member, const std::vector<BYTE>& data);
  // The players' names and the description of a published table (empty
  // for another).
  void SendPublished(CPeerSession& to, WORD tableId);
  // Closes the betting and withdraws the published games whose times ran out.
  void FollowPublished(DWORD now);

private:
  // The published table an operator may run, or null with him told why.
  tagRoomTable* OperatedTable(const tagRoomMember& member, WORD tableId);
  // The table is an ordinary one again.
  void Withdraw(WORD tableId);

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CRoomGameDesk& m_Games;
  CRoomBetDesk& m_Bets;
  DWORD m_dwMinuteMs = 60000;
};
