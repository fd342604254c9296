/*
 * Turns the match named by m_Source into the room's default rule and spreads it when it differs
 * from the present one. FollowHostedMatch does the comparing and sending; it runs when the source
 * is set and again after a win that the match book accepts. Without a source nothing happens.
 */
#include "service/CRoomHostedMatch.h"

#include <cstring>

#include "protocol/GameServerRecords.h"
#include "service/RecordFields.h"

namespace {

// The match flags that are rule flags as well (bit for bit).
constexpr DWORD RULE_FLAGS_OF_MATCH =
    MATCH_FLAG_SOFTWARE_CHECK | MATCH_FLAG_NO_HALL_CHAT | MATCH_FLAG_NO_BETTING | MATCH_FLAG_NO_GUESS;

}  // namespace

void CRoomHostedMatch::SetSource(Source source) {
  m_Source = std::move(source);
  FollowHostedMatch();
}

// Starts from the room's own default, so a value the match does not set or that is out of range
// keeps the room's; the clamp comes last, over the copied timing.
tagGameRuleInfo CRoomHostedMatch::HostedRule(const tagMatchInfo& match) const {
  tagGameRuleInfo rule = RoomDefaultRule();
  SET_RECORD_TEXT(rule, szDescription, RECORD_TEXT(match, szMatchName));
  rule.cbGameMode = GAME_MODE_MATCH;
  // "Other rules" and the society matches' rule choices leave the room's own.
  rule.cbRuleType = match.cbMatchRule < RULE_TYPE_COUNT ? match.cbMatchRule : m_Room.Kind().defaultRuleType;
  if (match.cbTimeMode <= TIME_MODE_INCREMENT) rule.cbTimeMode = match.cbTimeMode;
  rule.wBaseMinutes = match.wBaseTime;
  rule.wPeriodMinutes = match.wByoYomiMinutes;
  rule.wPeriodMoves = match.wByoYomiMoves;
  rule.wAddSeconds = match.wAddSeconds;
  rule.dwRuleFlags = match.dwMatchFlags & RULE_FLAGS_OF_MATCH;
  GameRule::ClampToRanges(rule);
  return rule;
}

void CRoomHostedMatch::FollowHostedMatch() {
  if (!m_Source) return;
  const std::optional<tagMatchInfo> match = m_Source();
  std::optional<tagGameRuleInfo> rule;
  if (match) rule = HostedRule(*match);
  const auto same = [](const std::optional<tagGameRuleInfo>& a, const std::optional<tagGameRuleInfo>& b) {
    return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof *a) == 0);
  };
  // Compared byte for byte, so a call that finds nothing new neither touches the tables nor sends
  // anything.
  if (same(rule, m_Room.HostedRule())) return;
  m_Room.SetHostedRule(rule);
  // Tables at which nobody sits take the new rule; seated players agree on
  // theirs when they start.
  for (WORD t = 0; t < CRoomServerState::TABLE_COUNT; ++t) {
    tagRoomTable& table = m_Room.Table(t);
    // A published game keeps its rule even while its table is empty.
    if (table.Empty() && !table.published) table.rule = m_Room.DefaultRule();
  }
  const tagRoomDefaultRule defaultRule{m_Room.DefaultRule(), BYTE(m_Room.IsMatchRoom() ? 1 : 0)};
  m_Out.SendToAll(MDM_GR_STATUS, SUB_GR_ROOM_RULE, &defaultRule, sizeof defaultRule);
}

void CRoomHostedMatch::RecordWin(DWORD winnerId, DWORD loserId, std::int64_t gameId) {
  // The match is asked for at the time of the win, and only a game that RecordGame accepts can
  // change the room's rule.
  if (const auto hosted = m_Source ? m_Source() : std::nullopt;
      hosted && m_Matches.RecordGame(hosted->dwMatchID, winnerId, loserId, gameId))
    FollowHostedMatch();
}
