#pragma once
// A user present in the room, as the room's sources share it.

#include <algorithm>

#include "platform/rosterly/UserRecords.h"
#include "service/CGameRoom.h"

// The score fields of a user record (both score layouts name them alike).
template <class Score>
void FillScore(Score& score, const tagServiceAccount& account) {
  score.lRatingScore = account.rating;
  score.dwExperience = account.experience;
  score.dwIngot = account.ingots;
  score.lSilver = account.silver;
  score.dwWinCount = account.wins;
  score.dwLostCount = account.losses;
  score.dwDrawCount = account.draws;
}

struct CGameRoom::tagMember {
  static constexpr WORD NO_SEAT = 0xFFFF;
  static constexpr BYTE STATUS_FREE = 1;

  tagServiceAccount account;
  CPeerSession* session = nullptr;
  WORD table = NO_SEAT;
  WORD chair = NO_SEAT;
  // The watched tables in the order they were taken; NO_SEAT is a free slot.
  WORD lookonTable[MAX_LOOKON_TABLE] = {NO_SEAT, NO_SEAT, NO_SEAT, NO_SEAT, NO_SEAT};
  WORD lookonChair[MAX_LOOKON_TABLE] = {NO_SEAT, NO_SEAT, NO_SEAT, NO_SEAT, NO_SEAT};
  BYTE status = STATUS_FREE;
  // The flags of the status buttons.
  DWORD flags = 0;

  // The slot watching a table, or MAX_LOOKON_TABLE.
  std::size_t WatchSlot(WORD tableId) const {
    return std::size_t(std::find(lookonTable, lookonTable + MAX_LOOKON_TABLE, tableId) - lookonTable);
  }
  bool Watches(WORD tableId) const { return tableId != NO_SEAT && WatchSlot(tableId) < MAX_LOOKON_TABLE; }
};
