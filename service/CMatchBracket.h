#pragma once
// The knock-out of 32 places that a system rapid match plays, as the
// bracket page draws it: places 2k and 2k + 1 meet in round one, the
// winners of neighbouring pairs in each round after it, places 0 to 15 on
// the left, 16 to 31 on the right. A place's state counts the rounds its
// player won: 0 out in round one (or not played yet), 1 last 16, 2 last
// eight, 3 last four, 4 final, 5 champion. A player is out when the player
// he met in the round of his state went on past it.

#include <optional>

#include "protocol/MatchRecords.h"

class CMatchBracket {
public:
  static constexpr int ROUNDS = 5;
  static constexpr BYTE CHAMPION_STATE = ROUNDS;
  // Match status of each round, from the last 32 to the final.
  static constexpr BYTE STATUS_FIRST_ROUND = 6;
  static constexpr BYTE STATUS_FINAL = STATUS_FIRST_ROUND + ROUNDS - 1;

  // The place of the player who signed up n-th (from 0): the field is
  // spread over the bracket, so a small field's byes fall evenly and its
  // players meet as late as they can.
  static int PlaceOfEntry(int entry);

  explicit CMatchBracket(const tagMatchTableInfo& table) : m_Table(table) {}

  // Players whose side of the round has nobody in it go on without a game.
  void AdvanceByes();
  // The lowest round that has a game to play; ROUNDS once a champion is
  // known (or nobody plays).
  int CurrentRound() const;
  // The match status the bracket stands at: its round's, or finished.
  BYTE Status() const;
  // The game of the current round between the two players: the winner
  // goes on, and the bracket's number of that game is returned (round one
  // 0-15, round two 16-23, round three 24-27, the semi-finals 28 and 29,
  // the final 30). Nothing, and nothing changes, when they do not meet in it.
  std::optional<int> Decide(DWORD winnerId, DWORD loserId);

  const tagMatchTableInfo& Table() const { return m_Table; }

private:
  int PlaceOf(DWORD userId) const;
  bool IsIn(int place) const;
  // Whether anybody holds a place on the other side of the place's round.
  bool HasOpposition(int place, int round) const;

  tagMatchTableInfo m_Table;
};
