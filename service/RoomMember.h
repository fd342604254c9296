#pragma once
// A user present in the room, as the room's parts share it.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rosterly/UserRecords.h"
#include "service/CAccountBook.h"
#include "service/CPeerSession.h"
#include "service/CRoomStanding.h"
#include "service/LastingProps.h"
#include "service/RoomClock.h"

// The master and the member order among the five order bytes of the user
// records.
constexpr std::size_t MASTER_ORDER_AT = 2;
constexpr std::size_t MEMBER_ORDER_AT = 4;

// A user's game level: one per hundred points of experience.
inline WORD GameLevel(const tagServiceAccount& account) { return WORD(std::min<DWORD>(account.experience / 100, 0xFFFF)); }

// A society invitation the room passed on and waits for an answer to.
struct tagSocietyInvitation {
  DWORD societyId = 0;
  DWORD inviterId = 0;
  bool operator==(const tagSocietyInvitation&) const = default;
};

struct tagRoomMember {
  static constexpr WORD NO_SEAT = 0xFFFF;
  // The user status values.
  static constexpr BYTE STATUS_GONE = 0;
  static constexpr BYTE STATUS_FREE = 1;
  static constexpr BYTE STATUS_SIT = 2;
  static constexpr BYTE STATUS_READY = 3;
  static constexpr BYTE STATUS_PLAYING = 4;
  static constexpr BYTE STATUS_OFFLINE = 5;

  tagServiceAccount account;
  // His membership, charm and gift flags as they stood when he came.
  tagLastingProps lasting;
  CPeerSession* session = nullptr;
  WORD table = NO_SEAT;
  WORD chair = NO_SEAT;
  // The watched tables in the order they were taken; NO_SEAT is a free slot.
  WORD lookonTable[MAX_LOOKON_TABLE] = {NO_SEAT, NO_SEAT, NO_SEAT, NO_SEAT, NO_SEAT};
  WORD lookonChair[MAX_LOOKON_TABLE] = {NO_SEAT, NO_SEAT, NO_SEAT, NO_SEAT, NO_SEAT};
  BYTE status = STATUS_FREE;
  // The flags of the status buttons.
  DWORD flags = 0;
  tagRoomStanding standing;
  // When his link dropped (the service clock, ms); his session is null
  // while he is away.
  DWORD offlineSince = 0;
  // His user rule: the conditions on the players he sits with and the
  // password of the tables he opens.
  BYTE ruleFlags = 0;
  WORD minWinRate = 0;
  LONG maxScore = 0;
  LONG minScore = 0;
  std::u16string rulePassword;
  // The online gifts of the day, and when the present stretch online began.
  tagGiftProgress gifts;
  DWORD onlineFrom = 0;
  // The society invitations passed to him and not answered yet.
  std::vector<tagSocietyInvitation> societyInvitations;
  // His records as the member list hands them to newcomers, kept once
  // made; emptied whenever the room learns something new of him.
  mutable std::vector<BYTE> listing;

  // The slot watching a table, or MAX_LOOKON_TABLE.
  std::size_t WatchSlot(WORD tableId) const {
    return std::size_t(std::find(lookonTable, lookonTable + MAX_LOOKON_TABLE, tableId) - lookonTable);
  }
  bool Watches(WORD tableId) const { return tableId != NO_SEAT && WatchSlot(tableId) < MAX_LOOKON_TABLE; }
  // Whether his client sends keep-alives: while he sits at or watches a
  // table.
  bool SitsOrWatches() const {
    return table != NO_SEAT || std::any_of(lookonTable, lookonTable + MAX_LOOKON_TABLE, [](WORD t) { return t != NO_SEAT; });
  }
};

// The score fields of a user record (both score layouts name them alike),
// with the charm of the user's lasting props.
template <class Score>
void FillScore(Score& score, const tagServiceAccount& account, const tagLastingProps& lasting) {
  score.lRatingScore = account.rating;
  score.dwExperience = account.experience;
  score.dwCharm = lasting.charm;
  score.dwIngot = account.ingots;
  score.lSilver = account.silver;
  score.dwWinCount = account.wins;
  score.dwLostCount = account.losses;
  score.dwDrawCount = account.draws;
}
