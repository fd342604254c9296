#pragma once
// The matches the service keeps: each match's record as its manager sent
// it, its players in the order they signed up, their places in the bracket,
// flowers and rewards. The record's id and player count always come from
// the tables. Every call takes the database's lock itself; a failure is
// returned as the text the player is shown, empty on success.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/MatchRecords.h"

class CServiceDatabase;

class CMatchBook {
public:
  // What one flower costs the giver.
  static constexpr LONGLONG FLOWER_SILVER = 100;
  // The most flowers one player holds.
  static constexpr int FLOWERS_MOST = 50;
  // Places of a finished match that earn a reward: 2 top eight, 3 top
  // four, 4 runner-up, 5 champion.
  static constexpr BYTE FIRST_REWARD_PLACE = 2;
  static constexpr BYTE TOP_FOUR = 3;
  static constexpr BYTE RUNNER_UP = 4;
  static constexpr BYTE CHAMPION = 5;
  // What such a place earns; a higher place earns the champion's reward.
  static tagMatchReward RewardOf(BYTE place);

  explicit CMatchBook(CServiceDatabase& database) : m_Database(database) {}

  std::optional<tagMatchInfo> Find(DWORD matchId) const;
  // Every match, the oldest first.
  std::vector<tagMatchInfo> All() const;
  // The new match's id, 0 when it could not be kept.
  DWORD Create(const tagMatchInfo& info, DWORD managerId);
  // Replaces the record of an existing match; false when there is none.
  bool Replace(const tagMatchInfo& info);
  // Cancels a match and gives its players their fees back.
  std::u16string Cancel(DWORD matchId);
  std::vector<tagMatchPlayerListItem> Players(DWORD matchId) const;
  // The first 32 players to sign up hold the places, spread over the
  // bracket in that order (CMatchBracket::PlaceOfEntry).
  tagMatchTableInfo Bracket(DWORD matchId) const;

  // Ends the sign-ups whose start time has come and draws the brackets of
  // the knock-outs whose sign-up ended: a field smaller than the match's
  // minimum (two at least) cancels the match, else byes go on and the
  // status names the round to play. Called before each request is served.
  void FollowSchedule();
  // A game of the match's room (its journal's id) ended with a winner: when
  // the two meet in the current round of the knock-out, that game decides
  // their pairing and is kept as the match's game of its bracket number,
  // and the last player left makes the match finished. True when the
  // bracket moved.
  bool RecordGame(DWORD matchId, DWORD winnerId, DWORD loserId, std::int64_t gameId);

  std::u16string SignUp(DWORD matchId, DWORD userId, LONG& feeCharged);
  std::u16string Quit(DWORD matchId, DWORD userId);
  std::u16string ClaimReward(DWORD matchId, DWORD userId, tagMatchReward& reward);
  // The giver pays for the flowers that the receiver gets.
  std::u16string GiveFlowers(DWORD matchId, DWORD giverId, DWORD receiverId, BYTE count);

private:
  // Under the lock.
  std::optional<tagMatchInfo> Read(DWORD matchId) const;
  bool Write(const tagMatchInfo& info);
  tagMatchTableInfo ReadBracket(DWORD matchId) const;
  // Keeps the bracket's states and the match's status in one step.
  bool WriteBracket(tagMatchInfo info, const tagMatchTableInfo& bracket, BYTE status);
  std::u16string CancelLocked(DWORD matchId);

  CServiceDatabase& m_Database;
};
