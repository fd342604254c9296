// Hosted matches: a match manager makes a room the match's room, and from
// then on, until he clears it or the match is over, the room is a match room
// whose default rule is the match's: its opening rule, timing and flags, in
// match mode. The match book keeps which room hosts a match, so the room
// follows it across restarts.
#include <cstring>

#include "protocol/GameServerRecords.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"
#include "service/RecordFields.h"

namespace {

// The match flags that are rule flags as well (bit for bit).
constexpr DWORD RULE_FLAGS_OF_MATCH =
    MATCH_FLAG_SOFTWARE_CHECK | MATCH_FLAG_NO_HALL_CHAT | MATCH_FLAG_NO_BETTING | MATCH_FLAG_NO_GUESS;

}  // namespace

void CGameRoom::SetHostedMatchSource(HostedMatchSource source) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_HostedMatchSource = std::move(source);
  FollowHostedMatch();
}

tagGameRuleInfo CGameRoom::HostedRule(const tagMatchInfo& match) const {
  tagGameRuleInfo rule = RoomDefaultRule();
  SET_RECORD_TEXT(rule, szDescription, RECORD_TEXT(match, szMatchName));
  rule.cbGameMode = GAME_MODE_MATCH;
  // "Other rules" and the society matches' rule choices leave the room's own.
  rule.cbRuleType = match.cbMatchRule < RULE_TYPE_COUNT ? match.cbMatchRule : m_Kind.defaultRuleType;
  if (match.cbTimeMode <= TIME_MODE_INCREMENT) rule.cbTimeMode = match.cbTimeMode;
  rule.wBaseMinutes = match.wBaseTime;
  rule.wPeriodMinutes = match.wByoYomiMinutes;
  rule.wPeriodMoves = match.wByoYomiMoves;
  rule.wAddSeconds = match.wAddSeconds;
  rule.dwRuleFlags = match.dwMatchFlags & RULE_FLAGS_OF_MATCH;
  GameRule::ClampToRanges(rule);
  return rule;
}

void CGameRoom::FollowHostedMatch() {
  if (!m_HostedMatchSource) return;
  const std::optional<tagMatchInfo> match = m_HostedMatchSource();
  std::optional<tagGameRuleInfo> rule;
  if (match) rule = HostedRule(*match);
  const auto same = [](const std::optional<tagGameRuleInfo>& a, const std::optional<tagGameRuleInfo>& b) {
    return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof *a) == 0);
  };
  if (same(rule, m_HostedRule)) return;
  m_HostedRule = rule;
  // Tables at which nobody sits take the new rule; seated players agree on
  // theirs when they start.
  for (const auto& table : m_Tables) {
    if (table->users[0] == 0 && table->users[1] == 0 && !table->published) table->rule = DefaultRule();
  }
  const tagRoomDefaultRule defaultRule{DefaultRule(), BYTE(IsMatchRoom() ? 1 : 0)};
  for (const auto& [id, member] : m_Members) {
    if (member->session != nullptr) member->session->SendUnit(MDM_GR_STATUS, SUB_GR_ROOM_RULE, &defaultRule, sizeof defaultRule);
  }
}
