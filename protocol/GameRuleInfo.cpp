/*
 * Builds, adjusts and describes table rule records. A rule starts from a default or from a room's
 * record, and the overlay functions then replace the fields that the room dictates. ClampToRanges
 * limits the numbers, while the remaining functions answer questions about a rule code, a mode or
 * the description. Nothing is kept between calls.
 */
#include "protocol/GameRuleInfo.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace GameRule {

namespace {

// Indexed by rule code, so the order must follow the codes 0 to 10.
constexpr const WCHAR* kRuleNames[RULE_TYPE_COUNT] = {
    u"三手交换五手多打规则", u"索索夫规则",       u"塔拉-山口规则",      u"连换规则",
    u"上海规则",             u"三手交换五手两打规则", u"有禁手规则",       u"无禁手规则",
    u"无禁手一手交换规则",   u"无禁手两次交换规则", u"无禁手连换规则"};

// Indexed by game mode; the null at 5 keeps modes 6 and 7 in their places.
constexpr const WCHAR* kGameModeNames[] = {u"比赛直播", u"习题解谜", u"竞猜娱乐", u"比赛模式",
                                           u"讲解分析", nullptr,     u"练习模式", u"四人联棋"};

// Codes 8 and 9 stand in both families, so membership does not tell whether black has forbidden
// points.
constexpr BYTE kForbiddenFamily[] = {0, 5, 1, 2, 3, 8, 9};
constexpr BYTE kFreeFamily[] = {7, 8, 9};

template <class T>
void Clamp(T& value, T low, T high) {
  value = std::clamp(value, low, high);
}

}  // namespace

tagGameRuleInfo EngineDefault() {
  // The braces zero the description, the reserved word and the flags, which are not set below.
  tagGameRuleInfo rule{};
  rule.cbGameMode = GAME_MODE_PRACTICE;
  rule.cbRuleType = RULE_TYPE_NOT_SET;
  rule.cbTimeMode = TIME_MODE_INCREMENT;
  rule.cbFirstMode = FIRST_MODE_AUTO;
  rule.wBaseMinutes = 30;
  rule.wPeriodMinutes = 5;
  rule.wPeriodMoves = 10;
  rule.wAddSeconds = 30;
  rule.wBlackChair = 0;
  rule.wWhiteChair = 1;
  rule.cbFeeKind = FEE_KIND_NONE;
  rule.wPayChair = PAY_CHAIR_NONE;
  rule.lFeeAmount = 0;
  return rule;
}

tagGameRuleInfo DialogDefault() {
  tagGameRuleInfo rule = EngineDefault();
  rule.cbRuleType = 0;
  rule.lFeeAmount = 100;
  return rule;
}

tagGameRuleInfo MatchRoomRule(const tagGameRuleInfo& room) {
  tagGameRuleInfo rule{};
  // Copies the whole array, so a description of 40 characters without a NUL survives.
  std::memcpy(rule.szDescription, room.szDescription, sizeof(rule.szDescription));
  rule.cbGameMode = GAME_MODE_MATCH;
  rule.cbRuleType = room.cbRuleType;
  rule.cbTimeMode = room.cbTimeMode;
  // The first move follows the room's flag bit 0x20; the room's own cbFirstMode is not consulted.
  rule.cbFirstMode = (room.dwRuleFlags & RULE_FLAG_ROOM_CUSTOM_FIRST) ? FIRST_MODE_CUSTOM : FIRST_MODE_AUTO;
  rule.wBaseMinutes = room.wBaseMinutes;
  rule.wPeriodMinutes = room.wPeriodMinutes;
  rule.wPeriodMoves = room.wPeriodMoves;
  rule.wAddSeconds = room.wAddSeconds;
  rule.wBlackChair = 0;
  rule.wWhiteChair = 1;
  rule.cbFeeKind = FEE_KIND_NONE;
  rule.wPayChair = PAY_CHAIR_NONE;
  rule.lFeeAmount = 0;
  rule.wReserved = 0;
  rule.dwRuleFlags = room.dwRuleFlags;
  return rule;
}

void OverlayMatchProposal(tagGameRuleInfo& proposal, const tagGameRuleInfo& room) {
  proposal.wPayChair = PAY_CHAIR_NONE;
  proposal.cbGameMode = GAME_MODE_MATCH;
  proposal.cbFeeKind = FEE_KIND_NONE;
  proposal.lFeeAmount = 0;
  proposal.wReserved = 0;
  proposal.dwRuleFlags = room.dwRuleFlags;
  std::memcpy(proposal.szDescription, room.szDescription, sizeof(proposal.szDescription));
}

void OverlayFourPlayerRoom(tagGameRuleInfo& rule, const tagGameRuleInfo& room) {
  rule.cbGameMode = GAME_MODE_FOUR_PLAYER;
  // Any room code but 7 gives 0, so a room with code 8 plays code 0.
  rule.cbRuleType = room.cbRuleType == 7 ? 7 : 0;
}

void ClampToRanges(tagGameRuleInfo& rule) {
  // Clamp takes a reference, and packed fields can be unaligned (lFeeAmount starts at byte 99), so
  // the work is done on locals and written back.
  WORD base = rule.wBaseMinutes, period = rule.wPeriodMinutes;
  WORD moves = rule.wPeriodMoves, add = rule.wAddSeconds;
  Clamp<WORD>(base, 1, 300);
  Clamp<WORD>(period, 1, 99);
  Clamp<WORD>(moves, 1, 99);
  Clamp<WORD>(add, 1, 300);
  rule.wBaseMinutes = base;
  rule.wPeriodMinutes = period;
  rule.wPeriodMoves = moves;
  rule.wAddSeconds = add;
  if (rule.cbGameMode != GAME_MODE_PRACTICE) return;
  LONGLONG fee = rule.lFeeAmount;
  // Stakes of 50 become 100; a guidance fee of 500 becomes 200. With no fee kind the amount stays
  // as it is.
  if (rule.cbFeeKind == FEE_KIND_STAKES) Clamp<LONGLONG>(fee, 100, 1000);
  if (rule.cbFeeKind == FEE_KIND_GUIDANCE) Clamp<LONGLONG>(fee, 50, 200);
  rule.lFeeAmount = fee;
}

// RULE_TYPE_NOT_SET, 11, counts as having forbidden points.
bool HasForbiddenPoints(BYTE ruleType) { return ruleType < 7 || ruleType > 10; }

BYTE OpeningMoves(BYTE ruleType) { return (ruleType == 3 || ruleType == 10) ? 6 : 5; }

const WCHAR* RuleName(BYTE ruleType) { return ruleType < RULE_TYPE_COUNT ? kRuleNames[ruleType] : nullptr; }

const WCHAR* GameModeName(BYTE gameMode) {
  return gameMode < CountArray(kGameModeNames) ? kGameModeNames[gameMode] : nullptr;
}

std::vector<BYTE> RuleFamily(BYTE roomRuleType) {
  std::vector<BYTE> codes = roomRuleType == 0 ? std::vector<BYTE>(std::begin(kForbiddenFamily), std::end(kForbiddenFamily))
                                              : std::vector<BYTE>(std::begin(kFreeFamily), std::end(kFreeFamily));
  // Room code 4 gives 4, 7, 8, 9; room code 8 is already listed and adds nothing. Code 11 is never
  // put in.
  if (roomRuleType < RULE_TYPE_COUNT && std::find(codes.begin(), codes.end(), roomRuleType) == codes.end())
    codes.insert(codes.begin(), roomRuleType);
  return codes;
}

int DescriptionLength(const tagGameRuleInfo& rule) {
  int length = 0;
  while (length < 40 && rule.szDescription[length] != 0) ++length;
  return length;
}

}  // namespace GameRule
