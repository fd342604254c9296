#pragma once
// Hosted matches: a match manager makes a room the match's room, and from
// then on, until he clears it or the match is over, the room is a match room
// whose default rule is the match's: its opening rule, timing and flags, in
// match mode. The match book keeps which room hosts a match, so the room
// follows it across restarts.

#include <functional>
#include <optional>

#include "protocol/MatchRecords.h"
#include "service/CMatchBook.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"

class CRoomHostedMatch {
public:
  // Names the match that the room's managers made this room's, if any.
  using Source = std::function<std::optional<tagMatchInfo>()>;

  CRoomHostedMatch(CRoomServerState& room, CRoomServerOutput& out, CMatchBook& matches) : m_Room(room), m_Out(out), m_Matches(matches) {}

  void SetSource(Source source);
  // Asks for the hosted match; a changed default rule goes to the free
  // tables and to every user.
  void FollowHostedMatch();
  // A won game (the journal's id) between two players of the current round
  // of the hosted knock-out moves its winner on.
  void RecordWin(DWORD winnerId, DWORD loserId, std::int64_t gameId);

private:
  // The room default of a room that hosts the match.
  tagGameRuleInfo HostedRule(const tagMatchInfo& match) const;

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CMatchBook& m_Matches;
  Source m_Source;
};
