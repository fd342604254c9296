/*
 * Decides whether a server game message has an acceptable length. A caller looks up the
 * sub-command with FindServerSizeRule and, when that finds a rule, passes it with the received
 * byte count to IsSizeAllowed. The rules sit in one constant table, so a new message needs a row
 * there to be known.
 */
#include "protocol/GameMessageSize.h"

#include "protocol/GameMessages.h"
#include "protocol/StoneRecords.h"

namespace {

// Most sizes come from sizeof on the packed records, so a changed record changes its rule with it.
// The last column is 0 outside Trailer rows and must not be 0 in them, because IsSizeAllowed
// divides by it.
constexpr tagMessageSizeRule kServerRules[] = {
    {SUB_S_TABLE_PASSWORD, SizeRule::Exact, sizeof(CMD_S_TablePassword), 0},
    {SUB_S_GAME_DESCRIPTION, SizeRule::Exact, sizeof(CMD_S_GameDescription), 0},
    {SUB_S_GAME_START, SizeRule::Exact, sizeof(CMD_S_GameStart), 0},
    {SUB_S_PLACE_STONE, SizeRule::Exact, sizeof(CMD_S_PlaceStone), 0},
    {SUB_S_CONTINUE_2_STONES, SizeRule::Exact, sizeof(CMD_S_Continue2Stones), 0},
    {SUB_S_CONTINUE_3_STONES, SizeRule::Exact, sizeof(CMD_S_Continue3Stones), 0},
    {SUB_S_ALTERNATIVE_STONES, SizeRule::AtLeastEven, sizeof(tagMoveHead), 0},
    {SUB_S_CHOOSE_ALTERNATION, SizeRule::Exact, sizeof(CMD_S_ChooseAlternation), 0},
    {SUB_S_STONE_AND_ALTERNATION_COUNT, SizeRule::Exact, sizeof(CMD_S_StoneAndAlternationCount), 0},
    {SUB_S_SET_BOARD_FLAG, SizeRule::Exact, sizeof(CMD_S_SetBoardFlag), 0},
    {SUB_S_ADD_TIME, SizeRule::Exact, sizeof(CMD_S_AddTime), 0},
    {SUB_S_UNDO_REQ, SizeRule::AtLeast, sizeof(CMD_S_UndoReq), 0},
    {SUB_S_UNDO_FAILED, SizeRule::Exact, sizeof(CMD_S_UndoFailed), 0},
    {SUB_S_UNDO_RESULT, SizeRule::Exact, sizeof(CMD_S_UndoResult), 0},
    {SUB_S_DRAW_REQ, SizeRule::AtLeast, sizeof(CMD_S_RequestChair), 0},
    {SUB_S_DRAW_ANSWER, SizeRule::AtLeast, sizeof(WORD), 0},
    {SUB_S_SWAP, SizeRule::Exact, sizeof(CMD_S_Swap), 0},
    {SUB_S_GAME_END, SizeRule::Exact, sizeof(CMD_S_GameEnd), 0},
    {SUB_S_CHESS_MANUAL, SizeRule::Trailer, sizeof(WORD), sizeof(tagStoneInfo)},
    {SUB_S_CANCEL_REQ, SizeRule::AtLeast, sizeof(CMD_S_RequestChair), 0},
    {SUB_S_CANCEL_ANSWER, SizeRule::AtLeast, sizeof(WORD), 0},
    {SUB_S_GAME_CANCEL, SizeRule::Exact, sizeof(CMD_S_GameCancel), 0},
    {SUB_S_RULE_REQUEST, SizeRule::Exact, sizeof(CMD_S_RuleRequest), 0},
    {SUB_S_GAME_TIME_CHECK, SizeRule::Exact, sizeof(CMD_S_GameTimeCheck), 0},
    {SUB_S_BYOYOMI_CHECK, SizeRule::Exact, sizeof(CMD_S_ByoYomiCheck), 0},
    {SUB_S_REFRESH_CHESS_MANUAL, SizeRule::Trailer, sizeof(WORD), sizeof(tagStoneInfo)},
    {SUB_S_BET_START_1, SizeRule::Exact, sizeof(WORD), 0},
    {SUB_S_BET_START_2, SizeRule::Exact, sizeof(WORD), 0},
    {SUB_S_BET_PAUSE, SizeRule::Exact, sizeof(WORD), 0},
    {SUB_S_BET_DISMISS, SizeRule::Exact, sizeof(WORD), 0},
    {SUB_S_BET_END, SizeRule::Exact, sizeof(WORD), 0},
    {SUB_S_BET_USER_LIST, SizeRule::Trailer, sizeof(WORD), 32},
    {SUB_S_USER_BET, SizeRule::Exact, sizeof(CMD_S_UserBet), 0},
};

}  // namespace

// Scans in table order, so the first of two rows with one sub-command would win. The pointer
// refers to static storage and is not to be freed.
const tagMessageSizeRule* FindServerSizeRule(WORD sub) {
  for (const tagMessageSizeRule& rule : kServerRules) {
    if (rule.sub == sub) return &rule;
  }
  return nullptr;
}

bool IsSizeAllowed(const tagMessageSizeRule& rule, WORD size) {
  switch (rule.rule) {
    case SizeRule::Exact:
      return size == rule.size;
    case SizeRule::AtLeast:
      return size >= rule.size;
    case SizeRule::AtLeastEven:
      // Sub 104 has an 18-byte head: 18, 20 and 22 pass, 19 fails on parity and 16 on the minimum.
      return size >= rule.size && size % 2 == 0;
    case SizeRule::Trailer:
      // The minimum is tested first, so the subtraction cannot go negative. Sub 145 has a 2-byte
      // head and 32-byte units: 2 and 66 pass, 50 leaves a remainder of 16 and fails.
      return size >= rule.size && (size - rule.size) % rule.unit == 0;
  }
  return false;
}
