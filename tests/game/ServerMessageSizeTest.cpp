// Every server sub-command against its size rule: the right size is taken,
// a byte less or more (where the rule fixes the size) is refused with
// nothing changed, and a record for another table is taken and ignored.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GameTable.h"
#include "game/CGameClocks.h"
#include "game/CGameOpeningRules.h"

namespace {

// What the tests treat as the state of a table: engine values, counts of chat lines, sounds and
// sent messages, and the look of the view. Two snapshots are compared to tell whether a record did
// anything.
struct Snapshot {
  std::vector<BYTE> rule;
  BYTE status;
  WORD current, black;
  DWORD clocks[2];
  WORD steps[2];
  BYTE stages[2];
  BYTE opening[2];
  BYTE alternatives;
  BYTE moves;
  BYTE viewStep;
  WORD score[2];
  std::size_t chat, sounds, sent;
  bool requests[3];
  bool buttons[4];
  bool ruleDialog;
  // Counters rather than states. They give away a record that repaints or refreshes although every
  // value stays the same.
  unsigned boardRepaints;
  unsigned viewRefreshes;
  // The defaulted comparison covers each member, arrays element by element. A new member joins in
  // by itself, but Take has to fill it, or it stays zero on both sides and proves nothing.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const GameTable& table) {
  const CGameClientEngine& e = table.Engine();
  const CGameClientView& v = table.View();
  Snapshot s{};
  // The rule is kept as raw bytes, so a change in any of its fields shows without listing them.
  s.rule = Bytes(&e.GetGameRuleInfo(), sizeof(tagGameRuleInfo));
  s.status = e.GetGameStatus();
  s.current = e.GetCurrentUser();
  s.black = e.GetBlackUser();
  // Chairs 0 and 1 index the pairs, whichever colour they play.
  for (WORD c = 0; c < 2; ++c) {
    s.clocks[c] = e.GetClocks().GetUserClock(c);
    s.steps[c] = e.GetClocks().GetUserSteps(c);
    s.stages[c] = e.GetClocks().GetClockStage(c);
    s.opening[c] = e.GetOpeningRules().GetOpeningState(c);
    s.score[c] = e.GetGameScore()[c];
  }
  s.alternatives = e.GetOpeningRules().GetAlternativeCount();
  s.moves = e.GetGameLogic().GetTotalStepCount();
  s.viewStep = e.GetViewStep();
  // Chat, sounds and sent messages are compared by number. One more of them is enough to show an
  // effect.
  s.chat = table.ChatTexts().size();
  s.sounds = table.sounds.size();
  s.sent = table.channel.sent.size();
  s.requests[0] = v.GetRequests().IsOpen(CGameClientView::Request::Draw);
  s.requests[1] = v.GetRequests().IsOpen(CGameClientView::Request::Undo);
  s.requests[2] = v.GetRequests().IsOpen(CGameClientView::Request::Cancel);
  s.buttons[0] = v.GetButtons().IsEnabled(IDC_DRAW);
  s.buttons[1] = v.GetButtons().IsEnabled(IDC_CANCEL);
  s.buttons[2] = v.GetButtons().IsEnabled(IDC_UNDO);
  s.buttons[3] = v.GetButtons().IsEnabled(IDC_START);
  s.ruleDialog = v.m_DlgRuleOption.IsVisible();
  s.boardRepaints = v.m_ChessBoard.GetRepaintCount();
  s.viewRefreshes = v.GetRefreshCount();
  return s;
}

// Little-endian writes; bytes past a short record's end are left out.
void PutLE(std::vector<BYTE>& r, std::size_t at, DWORD value, int bytes) {
  // The lowest byte goes first: 41000 is 160 * 256 + 40 and is written as 40, 160, 0, 0. The size
  // test in the loop lets the same code fill the records that are deliberately too short, down to
  // a single byte.
  for (int i = 0; i < bytes && at + i < r.size(); ++i) r[at + i] = static_cast<BYTE>(value >> (8 * i));
}
void Put16(std::vector<BYTE>& r, std::size_t at, WORD value) { PutLE(r, at, value, 2); }
void Put32(std::vector<BYTE>& r, std::size_t at, DWORD value) { PutLE(r, at, value, 4); }

// A record of `size` bytes for `table` whose content has an effect.
std::vector<BYTE> Record(WORD sub, std::size_t size, WORD table) {
  // Bytes not set below stay zero, including the surplus byte of a record that is too long.
  std::vector<BYTE> r(size, 0);
  Put16(r, 0, table);
  // The 18 bytes shared by the move records: table, placer and next chair as words, two clocks as
  // double words, then two step counts as words. That is 2 + 2 + 2 + 4 + 4 + 2 + 2, which is why
  // the details of each move start at offset 18.
  const auto moveHead = [&](WORD placer, WORD next) {
    Put16(r, 2, placer);
    Put16(r, 4, next);
    Put32(r, 6, 41000);
    Put32(r, 10, 42000);
    Put16(r, 14, 2);
    Put16(r, 16, 3);
  };
  // Writes from the given offset on and, like PutLE, skips what lies past the end of the record.
  const auto setBytes = [&](std::size_t at, std::initializer_list<BYTE> bytes) {
    for (BYTE b : bytes) {
      if (at < r.size()) r[at] = b;
      ++at;
    }
  };
  // The values differ from those of a freshly started game. If they matched, an accepted record
  // would change nothing and look as if it had been ignored.
  switch (sub) {
    case SUB_S_GAME_DESCRIPTION: setBytes(2, {'X', 0}); break;
    case SUB_S_PLACE_STONE: moveHead(1, 0); setBytes(18, {7, 7, STONE_BLACK, 1}); break;
    case SUB_S_CONTINUE_2_STONES: moveHead(1, 0); setBytes(18, {7, 8, 7, 8, STONE_BLACK, STONE_WHITE}); break;
    case SUB_S_CONTINUE_3_STONES: moveHead(1, 0); setBytes(18, {7, 8, 9, 7, 8, 9, 2}); break;
    case SUB_S_ALTERNATIVE_STONES: moveHead(1, 0); setBytes(18, {3, 3}); break;
    case SUB_S_CHOOSE_ALTERNATION: moveHead(1, 0); setBytes(18, {7, 7, 8, 8}); break;
    case SUB_S_STONE_AND_ALTERNATION_COUNT: moveHead(1, 0); setBytes(18, {7, 7, 3}); break;
    case SUB_S_SET_BOARD_FLAG: setBytes(2, {7, 7, 'A'}); break;
    case SUB_S_ADD_TIME: Put32(r, 2, 12345); Put32(r, 6, 23456); setBytes(10, {1, 0, 0, 0, 2}); break;
    case SUB_S_UNDO_REQ: setBytes(2, {1, 0, 1}); break;
    case SUB_S_UNDO_FAILED: setBytes(2, {1}); break;
    // Offsets 10 to 13 are left at zero. The bytes from 14 to 19 fill the record exactly to its 20
    // bytes.
    case SUB_S_UNDO_RESULT: Put32(r, 2, 31000); Put32(r, 6, 32000); setBytes(14, {1, 0, 1, 0, 0, 0}); break;
    case SUB_S_DRAW_REQ:
    case SUB_S_CANCEL_REQ: setBytes(2, {1, 0}); break;
    case SUB_S_SWAP: Put32(r, 2, 51000); Put32(r, 6, 52000); setBytes(14, {1, 0, 1, 0}); break;
    case SUB_S_GAME_END: Put16(r, 2, 0xFFFF); setBytes(93, {2}); break;
    case SUB_S_CHESS_MANUAL:
    // One entry of three bytes after the table ID. In the 8-byte record the second entry is all
    // zeros.
    case SUB_S_REFRESH_CHESS_MANUAL: setBytes(2, {7, 7, STONE_BLACK}); break;
    case SUB_S_RULE_REQUEST: {
      tagGameRuleInfo rule = MakeRule(6, 0, 2, 10);
      // The size test keeps size - 2 from wrapping round to a huge number, and the minimum cuts
      // the rule off at the end of a short record.
      if (size > 2) std::memcpy(r.data() + 2, &rule, std::min<std::size_t>(sizeof(rule), size - 2));
      break;
    }
    case SUB_S_GAME_TIME_CHECK: Put32(r, 2, 1000); Put32(r, 6, 2000); break;
    case SUB_S_BYOYOMI_CHECK: Put32(r, 2, 1000); Put32(r, 6, 2000); setBytes(10, {4, 0, 5, 0, 2, 2}); break;
    case SUB_S_TABLE_PASSWORD: setBytes(2, {'1', 0}); break;
    // For the remaining commands the table ID, with zeros behind it, is content enough.
    default: break;
  }
  return r;
}

// One row of the size table. The accepted size is tried for this table and for another, the
// refused sizes for both as well, and the other accepted sizes for this table with only the return
// value checked.
struct SizeCase {
  WORD sub;
  std::size_t accepted;
  std::vector<std::size_t> refused;
  std::vector<std::size_t> alsoAccepted;
  BYTE mode;  // game mode of the running game
  // True if the accepted record must change the snapshot, false if it must leave it alone. Both
  // are checked.
  bool effect;
};

// Three kinds of rule appear here. Fixed sizes refuse one byte either way. Minimum sizes, such as
// the undo request, refuse 4 but take 5 and 6. Lists take a head and whole entries: 18, 20 or 22
// bytes for alternative stones at two bytes each, 2, 5 or 8 for the manual at three, and 2, 34 or
// 66 for the betting users at 32.
const SizeCase kCases[] = {
    {SUB_S_TABLE_PASSWORD, 69, {68, 70}, {}, 6, true},
    {SUB_S_GAME_DESCRIPTION, 82, {81, 83}, {}, 6, true},
    {SUB_S_GAME_START, 119, {118, 120}, {}, 6, true},
    {SUB_S_PLACE_STONE, 22, {21, 23}, {}, 6, true},
    {SUB_S_CONTINUE_2_STONES, 24, {23, 25}, {}, 6, true},
    {SUB_S_CONTINUE_3_STONES, 25, {24, 26}, {}, 6, true},
    {SUB_S_ALTERNATIVE_STONES, 20, {17, 19, 21}, {18, 22}, 6, true},
    {SUB_S_CHOOSE_ALTERNATION, 22, {21, 23}, {}, 6, true},
    {SUB_S_STONE_AND_ALTERNATION_COUNT, 21, {20, 22}, {}, 6, true},
    {SUB_S_SET_BOARD_FLAG, 5, {4, 6}, {}, 4, true},
    {SUB_S_ADD_TIME, 15, {14, 16}, {}, 6, true},
    {SUB_S_UNDO_REQ, 5, {4}, {6}, 6, true},
    {SUB_S_UNDO_FAILED, 3, {2, 4}, {}, 6, true},
    {SUB_S_UNDO_RESULT, 20, {19, 21}, {}, 6, true},
    {SUB_S_DRAW_REQ, 4, {3}, {5}, 6, true},
    {SUB_S_DRAW_ANSWER, 2, {1}, {3}, 6, true},
    {SUB_S_SWAP, 18, {17, 19}, {}, 6, true},
    {SUB_S_GAME_END, 99, {98, 100}, {}, 6, true},
    {SUB_S_CHESS_MANUAL, 5, {1, 4, 6}, {2, 8}, 6, true},
    {SUB_S_CANCEL_REQ, 4, {3}, {5}, 6, true},
    {SUB_S_CANCEL_ANSWER, 2, {1}, {3}, 6, true},
    {SUB_S_GAME_CANCEL, 4, {3, 5}, {}, 6, true},
    {SUB_S_RULE_REQUEST, 115, {114, 116}, {}, 6, true},
    {SUB_S_GAME_TIME_CHECK, 10, {9, 11}, {}, 6, true},
    {SUB_S_BYOYOMI_CHECK, 16, {15, 17}, {}, 6, true},
    {SUB_S_REFRESH_CHESS_MANUAL, 5, {1, 4, 6}, {2, 8}, 6, true},
    // The betting messages are accepted; what they do belongs to the bet window.
    {SUB_S_BET_START_1, 2, {1, 3}, {}, 6, false},
    {SUB_S_BET_START_2, 2, {1, 3}, {}, 6, false},
    {SUB_S_BET_PAUSE, 2, {1, 3}, {}, 6, false},
    {SUB_S_BET_DISMISS, 2, {1, 3}, {}, 6, false},
    {SUB_S_BET_END, 2, {1, 3}, {}, 6, false},
    {SUB_S_BET_USER_LIST, 34, {1, 33, 35}, {2, 66}, 6, false},
    {SUB_S_USER_BET, 40, {39, 41}, {}, 6, false},
};

// A player on chair 0 in a running game of the row's mode.
std::unique_ptr<GameTable> RunningTable(BYTE mode) {
  // A new table is built for each size tried, so no record can hide or cause the effect of
  // another. The rule used here differs from the one in the rule request record, which is what
  // makes that request visible.
  auto table = std::make_unique<GameTable>();
  table->Game(SUB_S_GAME_START, MakeStart(MakeRule(mode, 7, TIME_MODE_BYOYOMI, 1)));
  return table;
}

TEST(ServerMessageSize, EverySubCommandKeepsItsSizeRule) {
  for (const SizeCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "sub " << c.sub);
    for (std::size_t size : c.refused) {
      // The wrong size is refused for another table's ID too, so a record can't pass as "not for
      // us" before its size has been checked.
      for (WORD table : {kTable, kOtherTable}) {
        auto game = RunningTable(c.mode);
        const Snapshot before = Take(*game);
        const auto record = Record(c.sub, size, table);
        EXPECT_FALSE(game->Game(c.sub, record.data(), record.size())) << "size " << size;
        EXPECT_TRUE(Take(*game) == before) << "size " << size;
      }
    }
    {
      auto game = RunningTable(c.mode);
      const Snapshot before = Take(*game);
      const auto record = Record(c.sub, c.accepted, kOtherTable);
      EXPECT_TRUE(game->Game(c.sub, record.data(), record.size()));
      // Taken but ignored: the call returns true and the snapshot stays as it was.
      EXPECT_TRUE(Take(*game) == before) << "another table changed something";
    }
    for (std::size_t size : std::vector<std::size_t>{c.accepted}) {
      auto game = RunningTable(c.mode);
      const Snapshot before = Take(*game);
      const auto record = Record(c.sub, size, kTable);
      EXPECT_TRUE(game->Game(c.sub, record.data(), record.size()));
      // Compares "something changed" with the row's flag, so a betting message that touches the
      // game fails just as a move without effect does.
      EXPECT_EQ(!(Take(*game) == before), c.effect);
    }
    for (std::size_t size : c.alsoAccepted) {
      auto game = RunningTable(c.mode);
      const auto record = Record(c.sub, size, kTable);
      EXPECT_TRUE(game->Game(c.sub, record.data(), record.size())) << "size " << size;
    }
  }
}

TEST(ServerMessageSize, ScenesKeepTheirSizeRules) {
  const tagGameRuleInfo rule = MakeRule(6, 0, 2, 10);
  {
    GameTable table;
    tagGameFreeScene scene{kTable, rule};
    auto bytes = Bytes(&scene, sizeof(scene));
    // Resizing cuts the last byte off the valid 115-byte record or adds a zero to it.
    for (std::size_t size : {std::size_t{114}, std::size_t{116}}) {
      std::vector<BYTE> record = bytes;
      record.resize(size);
      // The engine is called directly, because the length passed here has to differ from that of a
      // complete scene.
      EXPECT_FALSE(table.Engine().OnEventSceneFreeMessage(0, false, record.data(), static_cast<WORD>(size)));
    }
    EXPECT_TRUE(table.FreeScene(rule, kOtherTable));
    // The plus turns the byte into an int, so a failure prints a number and not a character.
    EXPECT_EQ(+table.Engine().GetGameRuleInfo().cbRuleType, RULE_TYPE_NOT_SET);
    EXPECT_TRUE(table.FreeScene(rule));
    EXPECT_EQ(+table.Engine().GetGameRuleInfo().cbRuleType, 0);
  }
  struct PlayCase {
    std::size_t size;
    bool accepted;
    int alternatives;
  };
  // A play scene is 335 bytes plus two for each alternative. 339 holds two of them, since 335 + 2
  // * 2 = 339. 336 and 338 end in the middle of a pair, and 334 is a byte short of the fixed part.
  for (const PlayCase& c : {PlayCase{334, false, 0}, PlayCase{336, false, 0}, PlayCase{335, true, 0},
                            PlayCase{339, true, 2}, PlayCase{338, false, 0}}) {
    GameTable table;
    std::vector<BYTE> scene(c.size, 0);
    // Only the low byte of the table ID is written, so kTable has to stay below 256.
    scene[0] = kTable;
    std::memcpy(scene.data() + 2, &rule, sizeof(rule));
    scene[144] = GS_PLAYING;
    // Writes whole pairs only. At size 339 the points become 5, 7 and 7, 7, two different ones,
    // while a lone last byte stays zero.
    for (std::size_t at = 335; at + 1 < c.size; at += 2) {
      scene[at] = static_cast<BYTE>(at - 330);
      scene[at + 1] = 7;
    }
    EXPECT_EQ(table.PlayScene(scene), c.accepted) << c.size;
    // A refused scene must leave the engine free, not half way into the game.
    EXPECT_EQ(table.Engine().GetGameStatus(), c.accepted ? GS_PLAYING : GS_FREE) << c.size;
    EXPECT_EQ(table.Engine().GetGameLogic().GetAlterations()->m_nElementCount, c.alternatives) << c.size;
  }
}

}  // namespace
