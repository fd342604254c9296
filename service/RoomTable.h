#pragma once
// A table of the room, as the room's parts share it.

#include <optional>

#include "protocol/GameMessages.h"
#include "protocol/RoomManageRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/CTableBets.h"
#include "service/CTableReferee.h"
#include "service/RoomRules.h"

struct tagRoomTable {
  static constexpr WORD CHAIR_COUNT = 2;

  explicit tagRoomTable(WORD id) : referee(id) {}
  DWORD users[CHAIR_COUNT] = {0, 0};
  bool ready[CHAIR_COUNT] = {false, false};
  BYTE gameState = TABLE_STATE_FREE;
  WORD score[2] = {0, 0};
  std::int64_t gameId = 0;
  // The entry password its players set; empty for an open table.
  std::u16string password;
  tagGameRuleInfo rule = RoomDefaultRule();
  CTableReferee referee;
  CTableBets bets;
  // The published game the table shows, and when it was published (the
  // room's clock).
  struct tagPublished {
    tagPublishGame game;
    DWORD since = 0;
  };
  std::optional<tagPublished> published;
  // The end of the last game while its position stands, for lookers-on
  // who come to the table after it.
  std::optional<CMD_S_GameEnd> lastEnd;

  bool Empty() const { return users[0] == 0 && users[1] == 0; }
  bool Playing() const { return gameState == TABLE_STATE_PLAYING; }
};
