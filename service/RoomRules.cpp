/*
 * Builds each room's rule from one base: the match kind overrides only the description, mode and
 * time settings, so chairs and fees stay common to both.
 */
#include "service/RoomRules.h"

#include "service/RecordFields.h"

tagGameRuleInfo RoomDefaultRule() {
  // Fields not set below stay zero.
  tagGameRuleInfo rule{};
  SET_RECORD_TEXT(rule, szDescription, u"本机房间");
  rule.cbGameMode = GAME_MODE_PRACTICE;
  rule.cbRuleType = 6;
  rule.cbTimeMode = TIME_MODE_ABSOLUTE;
  rule.cbFirstMode = FIRST_MODE_AUTO;
  rule.wBaseMinutes = 20;
  rule.wBlackChair = 0;
  rule.wWhiteChair = 1;
  rule.cbFeeKind = FEE_KIND_NONE;
  rule.wPayChair = PAY_CHAIR_NONE;
  return rule;
}

tagGameRuleInfo KindDefaultRule(const tagRoomKind& kind) {
  tagGameRuleInfo rule = RoomDefaultRule();
  // Set for every kind, match rooms included.
  rule.cbRuleType = kind.defaultRuleType;
  if (kind.matchRoom != 0) {
    SET_RECORD_TEXT(rule, szDescription, u"本机比赛房间");
    rule.cbGameMode = GAME_MODE_MATCH;
    rule.cbTimeMode = TIME_MODE_BYOYOMI;
    rule.wBaseMinutes = 10;
    rule.wPeriodMinutes = 1;
    rule.wPeriodMoves = 1;
  }
  return rule;
}
