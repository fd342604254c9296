/*
 * Plays a knock-out on a table of user ids and states held in memory; storing it is the caller's
 * task. IsIn and HasOpposition derive who is still playing from the states alone, and AdvanceByes,
 * CurrentRound and Decide build on them. A freshly loaded table needs AdvanceByes before its round
 * or status means anything.
 */
#include "service/CMatchBracket.h"

namespace {

// Places i and j meet in the given round: the same block of 2^(round + 1)
// places, its two halves.
bool MeetIn(int i, int j, int round) { return (i >> (round + 1)) == (j >> (round + 1)) && (i >> round) != (j >> round); }

}  // namespace

// Reverses the five bits of the entry number: entries 0, 1, 2, 3 go to places 0, 16, 8, 24.
int CMatchBracket::PlaceOfEntry(int entry) {
  if (entry < 0 || entry >= MATCH_PLACE_COUNT) return -1;
  int place = 0;
  for (int bit = 0; bit < ROUNDS; ++bit)
    if ((entry & (1 << bit)) != 0) place |= 1 << (ROUNDS - 1 - bit);
  return place;
}

int CMatchBracket::PlaceOf(DWORD userId) const {
  if (userId == 0) return -1;
  for (int place = 0; place < MATCH_PLACE_COUNT; ++place)
    if (m_Table.dwUserID[place] == userId) return place;
  return -1;
}

// Counts players who are already out as well, so a place waits while the other side still has
// games to play.
bool CMatchBracket::HasOpposition(int place, int round) const {
  for (int other = 0; other < MATCH_PLACE_COUNT; ++other)
    if (m_Table.dwUserID[other] != 0 && MeetIn(place, other, round)) return true;
  return false;
}

bool CMatchBracket::IsIn(int place) const {
  if (m_Table.dwUserID[place] == 0 || m_Table.cbPlaceState[place] > CHAMPION_STATE) return false;
  const int round = m_Table.cbPlaceState[place];
  if (round == CHAMPION_STATE) return true;
  for (int other = 0; other < MATCH_PLACE_COUNT; ++other)
    if (m_Table.dwUserID[other] != 0 && MeetIn(place, other, round) && m_Table.cbPlaceState[other] > round) return false;
  return true;
}

void CMatchBracket::AdvanceByes() {
  // Repeats until nothing moves, as one bye can open the next: two players on places 0 and 16 both
  // rise to state 4 and meet in the final.
  for (bool moved = true; moved;) {
    moved = false;
    for (int place = 0; place < MATCH_PLACE_COUNT; ++place) {
      const BYTE state = m_Table.cbPlaceState[place];
      if (state < CHAMPION_STATE && IsIn(place) && !HasOpposition(place, state)) {
        m_Table.cbPlaceState[place] = BYTE(state + 1);
        moved = true;
      }
    }
  }
}

int CMatchBracket::CurrentRound() const {
  // With nobody in, this start value remains and Status reports the match as finished.
  int round = ROUNDS;
  for (int place = 0; place < MATCH_PLACE_COUNT; ++place)
    if (IsIn(place) && m_Table.cbPlaceState[place] < round) round = m_Table.cbPlaceState[place];
  return round;
}

BYTE CMatchBracket::Status() const {
  const int round = CurrentRound();
  return round == ROUNDS ? MATCH_STATUS_FINISHED : BYTE(STATUS_FIRST_ROUND + round);
}

std::optional<int> CMatchBracket::Decide(DWORD winnerId, DWORD loserId) {
  const int winner = PlaceOf(winnerId), loser = PlaceOf(loserId);
  if (winner < 0 || loser < 0 || !IsIn(winner) || !IsIn(loser)) return std::nullopt;
  const int round = CurrentRound();
  if (round == ROUNDS || m_Table.cbPlaceState[winner] != round || m_Table.cbPlaceState[loser] != round ||
      !MeetIn(winner, loser, round))
    return std::nullopt;
  m_Table.cbPlaceState[winner] = BYTE(round + 1);
  AdvanceByes();
  // Each round's games follow the earlier rounds' ones, half as many.
  return MATCH_PLACE_COUNT - (MATCH_PLACE_COUNT >> round) + (winner >> (round + 1));
}
