/*
 * Pins down the byte layout of the rule record and of the messages around it, and the functions
 * that fill, merge and limit such a record. The layout tests compare offsets and sizes with fixed
 * numbers, since these records are copied to and from raw bytes. The merge tests start from a room
 * rule whose fields mostly differ from the defaults, so each result shows which side a value came
 * from. The remaining tests walk tables of inputs through the range limits, rule codes, names and
 * families.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/mfc/CString.h"
#include "protocol/GameMessages.h"
#include "protocol/GameRuleInfo.h"

namespace {

// The numbers hold only if the record is packed without padding: the eight-byte lFeeAmount starts
// at the odd offset 99 and ends at 107, where wReserved follows at once. Adding, moving or
// resizing a field shifts what comes after it and breaks the exchange with the other side.
TEST(GameRuleInfo, FieldOffsetsMatchTheWireLayout) {
  struct Field {
    std::size_t offset;
    std::size_t expected;
  };
  const Field fields[] = {
      {offsetof(tagGameRuleInfo, cbGameMode), 80},   {offsetof(tagGameRuleInfo, cbRuleType), 81},
      {offsetof(tagGameRuleInfo, cbTimeMode), 82},   {offsetof(tagGameRuleInfo, cbFirstMode), 83},
      {offsetof(tagGameRuleInfo, wBaseMinutes), 84}, {offsetof(tagGameRuleInfo, wPeriodMinutes), 86},
      {offsetof(tagGameRuleInfo, wPeriodMoves), 88}, {offsetof(tagGameRuleInfo, wAddSeconds), 90},
      {offsetof(tagGameRuleInfo, wBlackChair), 92},  {offsetof(tagGameRuleInfo, wWhiteChair), 94},
      {offsetof(tagGameRuleInfo, cbFeeKind), 96},    {offsetof(tagGameRuleInfo, wPayChair), 97},
      {offsetof(tagGameRuleInfo, lFeeAmount), 99},   {offsetof(tagGameRuleInfo, wReserved), 107},
      {offsetof(tagGameRuleInfo, dwRuleFlags), 109},
  };
  for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected);
  // The last field starts at 109 and takes four bytes, so 113 also rules out padding at the end.
  EXPECT_EQ(sizeof(tagGameRuleInfo), 113u);
}

// Fills a raw buffer by hand and copies it over the record, which checks byte order as well as
// position.
TEST(GameRuleInfo, ReadsLittleEndianBytesAtOddOffsets) {
  BYTE bytes[113] = {};
  // The low byte comes first: 0x2C is 44 and 0x01 counts 256, together 300.
  bytes[84] = 0x2C;  // 300 minutes
  bytes[85] = 0x01;
  // Eight bytes of 0xFF give -1 only if the fee is read as a signed 64-bit value.
  for (int i = 0; i < 8; ++i) bytes[99 + i] = 0xFF;  // -1
  bytes[109] = 0x21;
  tagGameRuleInfo rule;
  std::memcpy(&rule, bytes, sizeof(rule));
  // The unary plus turns the field into a plain value. Without it EXPECT_EQ would bind a reference
  // to a packed field that may be misaligned, and BYTE fields would be printed as characters.
  EXPECT_EQ(+rule.wBaseMinutes, 300);
  EXPECT_EQ(+rule.lFeeAmount, -1);
  EXPECT_EQ(+rule.dwRuleFlags, 0x21u);
}

// Here too fields follow each other without gaps: dwUserClock fills bytes 117 to 124 with two
// four-byte clocks, and cbClockStage starts at 125.
TEST(GameRuleInfo, PlaySceneFieldOffsets) {
  EXPECT_EQ(offsetof(tagGamePlayScene, wBlackUser), 115u);
  EXPECT_EQ(offsetof(tagGamePlayScene, dwUserClock), 117u);
  EXPECT_EQ(offsetof(tagGamePlayScene, cbClockStage), 125u);
  EXPECT_EQ(offsetof(tagGamePlayScene, wRequestFlags), 131u);
  EXPECT_EQ(offsetof(tagGamePlayScene, cbAlternativeCount), 139u);
  EXPECT_EQ(offsetof(tagGamePlayScene, wCurrentUser), 142u);
  EXPECT_EQ(offsetof(tagGamePlayScene, cbGameStatus), 144u);
  EXPECT_EQ(offsetof(tagGamePlayScene, wGameScore), 157u);
  EXPECT_EQ(offsetof(tagGamePlayScene, szNickName), 162u);
  EXPECT_EQ(offsetof(tagGamePlayScene, cbPanelKind), 254u);
  EXPECT_EQ(offsetof(tagGamePlayScene, szDescription), 255u);
  EXPECT_EQ(offsetof(CMD_S_GameEnd, lSilverChange), 28u);
  EXPECT_EQ(offsetof(CMD_S_GameEnd, cbEndReason), 93u);
  EXPECT_EQ(offsetof(CMD_S_GameEnd, wGameScore), 95u);
}

// The two sets of defaults differ in two fields: the rule code is 11 for the engine and 0 for the
// dialog, and the fee is 0 against 100.
TEST(GameRuleInfo, DefaultsOfEngineAndDialog) {
  const tagGameRuleInfo engine = GameRule::EngineDefault();
  const tagGameRuleInfo dialog = GameRule::DialogDefault();
  EXPECT_EQ(GameRule::DescriptionLength(engine), 0);
  struct Row {
    // One wide signed type holds the value of every field, from BYTE to the signed fee, so a
    // single table can compare them all.
    long long engineValue, dialogValue, expectedEngine, expectedDialog;
  };
  const Row rows[] = {
      {engine.cbGameMode, dialog.cbGameMode, 6, 6},
      {engine.cbRuleType, dialog.cbRuleType, 11, 0},
      {engine.cbTimeMode, dialog.cbTimeMode, 2, 2},
      {engine.cbFirstMode, dialog.cbFirstMode, 0, 0},
      {engine.wBaseMinutes, dialog.wBaseMinutes, 30, 30},
      {engine.wPeriodMinutes, dialog.wPeriodMinutes, 5, 5},
      {engine.wPeriodMoves, dialog.wPeriodMoves, 10, 10},
      {engine.wAddSeconds, dialog.wAddSeconds, 30, 30},
      {engine.wBlackChair, dialog.wBlackChair, 0, 0},
      {engine.wWhiteChair, dialog.wWhiteChair, 1, 1},
      {engine.cbFeeKind, dialog.cbFeeKind, 0, 0},
      {engine.wPayChair, dialog.wPayChair, 0xFFFF, 0xFFFF},
      {engine.lFeeAmount, dialog.lFeeAmount, 0, 100},
      {engine.wReserved, dialog.wReserved, 0, 0},
      {engine.dwRuleFlags, dialog.dwRuleFlags, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.engineValue, r.expectedEngine);
    EXPECT_EQ(r.dialogValue, r.expectedDialog);
  }
}

// Builds a room rule that can be told from the defaults in nearly every field. cbFirstMode stays
// at its default of 0, so a 1 in a merged rule can't have been copied from that field.
tagGameRuleInfo RoomRule() {
  tagGameRuleInfo room = GameRule::EngineDefault();
  // Copies four characters and the terminator, hence 5.
  std::memcpy(room.szDescription, u"比赛房间", 5 * sizeof(WCHAR));
  room.cbGameMode = 6;
  room.cbRuleType = 1;
  room.cbTimeMode = 1;
  room.wBaseMinutes = 15;
  room.wPeriodMinutes = 2;
  room.wPeriodMoves = 7;
  room.wAddSeconds = 12;
  room.wBlackChair = 1;
  room.wWhiteChair = 0;
  room.cbFeeKind = 1;
  room.wPayChair = 1;
  room.lFeeAmount = 500;
  room.wReserved = 9;
  // 0x25 is binary 100101, so bit 5 is set along with bits 0 and 2.
  room.dwRuleFlags = 0x25;
  return room;
}

// The description, rule code, clock settings and flags come from the room. The mode becomes 3, and
// chairs and fee go back to their default values, whatever the room says.
TEST(GameRuleInfo, MatchRoomRuleTakesTheRoomsClockAndFlags) {
  const tagGameRuleInfo room = RoomRule();
  const tagGameRuleInfo rule = GameRule::MatchRoomRule(room);
  EXPECT_EQ(+rule.cbGameMode, 3);
  EXPECT_EQ(+rule.cbRuleType, 1);
  EXPECT_EQ(+rule.cbTimeMode, 1);
  EXPECT_EQ(+rule.wBaseMinutes, 15);
  EXPECT_EQ(+rule.wPeriodMinutes, 2);
  EXPECT_EQ(+rule.wPeriodMoves, 7);
  EXPECT_EQ(+rule.wAddSeconds, 12);
  EXPECT_EQ(+rule.wBlackChair, 0);
  EXPECT_EQ(+rule.wWhiteChair, 1);
  EXPECT_EQ(+rule.cbFeeKind, 0);
  EXPECT_EQ(+rule.wPayChair, 0xFFFF);
  EXPECT_EQ(+rule.lFeeAmount, 0);
  EXPECT_EQ(+rule.wReserved, 0);
  EXPECT_EQ(+rule.dwRuleFlags, 0x25u);
  EXPECT_EQ(+rule.cbFirstMode, 1);  // bit 5 of the room's flags
  EXPECT_EQ(std::memcmp(rule.szDescription, room.szDescription, sizeof(rule.szDescription)), 0);

  tagGameRuleInfo noCustomFirst = room;
  // 0x01 leaves bit 5 clear, so the first mode has to drop to 0 while the rest of the room stays
  // the same.
  noCustomFirst.dwRuleFlags = 0x01;
  EXPECT_EQ(+GameRule::MatchRoomRule(noCustomFirst).cbFirstMode, 0);
}

// Unlike MatchRoomRule, the overlay changes a rule in place and leaves its code, timing, first
// mode and chairs alone: 45 minutes stay 45 though the room has 15. Mode, fee, reserved field,
// flags and description are overwritten.
TEST(GameRuleInfo, MatchProposalKeepsItsCodeTimingAndChairs) {
  const tagGameRuleInfo room = RoomRule();
  tagGameRuleInfo proposal = GameRule::EngineDefault();
  proposal.cbGameMode = 6;
  proposal.cbRuleType = 9;
  proposal.cbTimeMode = 2;
  proposal.cbFirstMode = 1;
  proposal.wBaseMinutes = 45;
  proposal.wBlackChair = 1;
  proposal.wWhiteChair = 0;
  proposal.cbFeeKind = 2;
  proposal.wPayChair = 0;
  proposal.lFeeAmount = 80;
  proposal.wReserved = 3;
  GameRule::OverlayMatchProposal(proposal, room);
  EXPECT_EQ(+proposal.cbGameMode, 3);
  EXPECT_EQ(+proposal.cbRuleType, 9);
  EXPECT_EQ(+proposal.cbTimeMode, 2);
  EXPECT_EQ(+proposal.cbFirstMode, 1);
  EXPECT_EQ(+proposal.wBaseMinutes, 45);
  EXPECT_EQ(+proposal.wBlackChair, 1);
  EXPECT_EQ(+proposal.cbFeeKind, 0);
  EXPECT_EQ(+proposal.wPayChair, 0xFFFF);
  EXPECT_EQ(+proposal.lFeeAmount, 0);
  EXPECT_EQ(+proposal.wReserved, 0);
  EXPECT_EQ(+proposal.dwRuleFlags, 0x25u);
  EXPECT_EQ(std::memcmp(proposal.szDescription, room.szDescription, sizeof(room.szDescription)), 0);
}

TEST(GameRuleInfo, FourPlayerRoomPlaysModeSevenWithCodeSevenOrZero) {
  // 8 and 11 are included to show that other codes, high ones too, end up as 0 and not as 7.
  for (BYTE roomCode : {0, 1, 7, 8, 11}) {
    tagGameRuleInfo room = GameRule::EngineDefault();
    room.cbRuleType = roomCode;
    tagGameRuleInfo rule = GameRule::EngineDefault();
    // The rule's own code 5 must not survive in any row; the result depends on the room's code
    // alone.
    rule.cbRuleType = 5;
    GameRule::OverlayFourPlayerRoom(rule, room);
    EXPECT_EQ(+rule.cbGameMode, 7);
    EXPECT_EQ(+rule.cbRuleType, roomCode == 7 ? 7 : 0) << int(roomCode);
  }
}

TEST(GameRuleInfo, ClampBringsTimesAndFeesIntoRange) {
  struct Row {
    WORD base, period, moves, add;
    BYTE mode, feeKind;
    LONGLONG fee;
    WORD expBase, expPeriod, expMoves, expAdd;
    LONGLONG expFee;
  };
  // Times are held to 1 to 300 for base and added seconds and 1 to 99 for period and moves. In
  // mode 6 a fee of kind 1 is held to 100 to 1000 and one of kind 2 to 50 to 200, so -7 becomes
  // 100 and 201 becomes 200. Kind 0 keeps even -5, and mode 3 keeps a fee of 5 that mode 6 would
  // raise to 100.
  const Row rows[] = {
      {0, 0, 0, 0, 6, 0, -5, 1, 1, 1, 1, -5},
      {301, 100, 100, 301, 6, 1, 1001, 300, 99, 99, 300, 1000},
      {300, 99, 99, 300, 6, 1, -7, 300, 99, 99, 300, 100},
      {1, 1, 1, 1, 6, 2, 49, 1, 1, 1, 1, 50},
      {30, 5, 10, 30, 6, 2, 201, 30, 5, 10, 30, 200},
      {30, 5, 10, 30, 3, 1, 5, 30, 5, 10, 30, 5},
  };
  for (const Row& r : rows) {
    tagGameRuleInfo rule = GameRule::EngineDefault();
    rule.wBaseMinutes = r.base;
    rule.wPeriodMinutes = r.period;
    rule.wPeriodMoves = r.moves;
    rule.wAddSeconds = r.add;
    rule.cbGameMode = r.mode;
    rule.cbFeeKind = r.feeKind;
    rule.lFeeAmount = r.fee;
    GameRule::ClampToRanges(rule);
    EXPECT_EQ(+rule.wBaseMinutes, r.expBase);
    EXPECT_EQ(+rule.wPeriodMinutes, r.expPeriod);
    EXPECT_EQ(+rule.wPeriodMoves, r.expMoves);
    EXPECT_EQ(+rule.wAddSeconds, r.expAdd);
    EXPECT_EQ(+rule.lFeeAmount, r.expFee);
  }
}

TEST(GameRuleInfo, CodesNamesAndFamilies) {
  // The loop runs to 11, one past the last code with a name, because 11 still has to give answers:
  // it has forbidden points and five opening moves, but RuleName returns null.
  for (BYTE code = 0; code <= 11; ++code) {
    EXPECT_EQ(GameRule::HasForbiddenPoints(code), code < 7 || code == 11) << int(code);
    EXPECT_EQ(GameRule::OpeningMoves(code), (code == 3 || code == 10) ? 6 : 5) << int(code);
    EXPECT_EQ(GameRule::RuleName(code) != nullptr, code <= 10);
  }
  EXPECT_EQ(CString(GameRule::RuleName(0)), CString(u"三手交换五手多打规则"));
  EXPECT_EQ(CString(GameRule::RuleName(10)), CString(u"无禁手连换规则"));
  EXPECT_EQ(CString(GameRule::GameModeName(7)), CString(u"四人联棋"));
  EXPECT_EQ(GameRule::GameModeName(5), nullptr);
  EXPECT_EQ(GameRule::GameModeName(127), nullptr);
  // The order is part of the contract: the vectors are compared element by element, and the list
  // starts with the room's own code.
  EXPECT_EQ(GameRule::RuleFamily(0), (std::vector<BYTE>{0, 5, 1, 2, 3, 8, 9}));
  EXPECT_EQ(GameRule::RuleFamily(7), (std::vector<BYTE>{7, 8, 9}));
  // A room's own rule outside its family leads the list.
  EXPECT_EQ(GameRule::RuleFamily(6), (std::vector<BYTE>{6, 7, 8, 9}));
  // With no rule set, the list is that of code 7 with nothing put in front.
  EXPECT_EQ(GameRule::RuleFamily(RULE_TYPE_NOT_SET), (std::vector<BYTE>{7, 8, 9}));
}

// A full description uses all 40 places and leaves no room for a zero, so its length must come
// from a bounded search; reading on to a terminator would run into the fields behind it.
TEST(GameRuleInfo, DescriptionOfFortyCharactersHasNoTerminator) {
  tagGameRuleInfo rule = GameRule::EngineDefault();
  for (int i = 0; i < 40; ++i) rule.szDescription[i] = u'棋';
  EXPECT_EQ(GameRule::DescriptionLength(rule), 40);
  // The first zero ends the text, although characters still follow it.
  rule.szDescription[3] = 0;
  EXPECT_EQ(GameRule::DescriptionLength(rule), 3);
}

}  // namespace
