// What the room's side panels ask of it: the user rule that the room
// honours when users sit down, the titles users earn and wear, the online
// gifts of the day and the rated-game search that pairs players of near
// ratings.
#include <algorithm>
#include <cstring>

#include "protocol/GameServerRecords.h"
#include "protocol/RoomPanelRecords.h"
#include "protocol/SeatRecords.h"
#include "protocol/TableStatusRecord.h"
#include "protocol/UserRuleRecords.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"
#include "service/RecordFields.h"

namespace {

// OnRatedSearch compares a member's status with >=, so this and each higher status keep him out of
// the search.
constexpr BYTE US_PLAYING = 4;
constexpr std::size_t RULE_PASSWORD_CHARS = 32;
// Titles the service gives by a player's record: 100 wins, 1000 games.
constexpr BYTE TITLE_HUNDRED_WINS = 1;
// A title's number is also its bit position in titleMask: this one is bit 2, value 4. Number 0
// stands for no title worn, so OnWearTitle never looks for bit 0.
constexpr BYTE TITLE_THOUSAND_GAMES = 2;
// Two searchers are paired when their ratings differ by at most this.
constexpr LONG RATED_PAIR_SPAN = 300;

// Wins over all games, in thousandths; 0 before the first game.
DWORD WinRateThousandths(const tagServiceAccount& account) {
  // 30 wins, 15 losses and 5 draws make 50 games and give 600; one win in three games gives 333,
  // as the division rounds down.
  const DWORD games = account.wins + account.losses + account.draws;
  // The product is taken in 64 bits because wins * 1000 passes the DWORD range from 4,294,968 wins
  // on.
  return games == 0 ? 0 : DWORD(std::uint64_t(account.wins) * 1000 / games);
}

std::u16string Bracketed(const std::u16string& nickname) { return u"[ " + nickname + u" ]"; }

}  // namespace

// The user rule.

bool CGameRoom::OnUserRule(tagMember& member, const std::vector<BYTE>& data) {
  // The request is a fixed head followed by items, each a size word, a type word and that many
  // bytes, low byte first. Nothing is stored in the member until the whole request is read, so a
  // malformed one leaves his earlier rule as it was.
  CMD_GR_UserRule head{};
  if (data.size() < sizeof head) return false;
  std::memcpy(&head, data.data(), sizeof head);
  std::u16string password;
  for (std::size_t at = sizeof head; at < data.size();) {
    if (at + 4 > data.size()) return false;
    const WORD size = WORD(data[at] | (data[at + 1] << 8)), type = WORD(data[at + 2] | (data[at + 3] << 8));
    at += 4;
    if (at + size > data.size()) return false;
    // Items of another type, or a password of odd length, are stepped over by their size and do
    // not fail the request.
    if (type == USER_RULE_ITEM_PASSWORD && size % 2 == 0) {
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = char16_t(data[at + i] | (data[at + i + 1] << 8));
        if (c == 0) break;
        password.push_back(c);
      }
    }
    at += size;
  }
  // A password longer than a table takes is no password.
  if (password.size() > RULE_PASSWORD_CHARS) password.clear();
  member.ruleFlags = head.cbRuleFlags;
  member.minWinRate = head.wMinWinRate;
  member.maxScore = head.lMaxScore;
  member.minScore = head.lMinScore;
  // In a room that allows no table lock the password is dropped here, while the other conditions
  // still apply.
  member.rulePassword = (m_Settings.serverRule & RoomKinds::RULE_NO_TABLE_LOCK) == 0 ? password : std::u16string();
  return true;
}

// Checks both directions against each player seated at the table: his conditions on them and
// theirs on him. The first failed condition is sent as the refusal and ends the check; an empty
// table lets him in. Members with a master order skip it all.
bool CGameRoom::UserRulesLetIn(const tagMember& member, WORD table) {
  if (member.standing.masterOrder != 0) return true;
  const tagServiceAccount& mine = member.account;
  for (DWORD userId : m_Tables[table]->users) {
    const auto found = m_Members.find(userId);
    if (userId == 0 || userId == mine.userId || found == m_Members.end()) continue;
    const tagMember& player = *found->second;
    const tagServiceAccount& theirs = player.account;
    std::u16string refusal;
    // The newcomer's own conditions on the player.
    if ((member.ruleFlags & USER_RULE_WIN_RATE) != 0 && WinRateThousandths(theirs) < member.minWinRate)
      refusal = Bracketed(theirs.nickname) + u" 的胜率太低了，与您的设置不符！";
    else if ((member.ruleFlags & USER_RULE_SCORE) != 0 && theirs.rating > member.maxScore)
      refusal = Bracketed(theirs.nickname) + u" 的积分太高了，与您的设置不符！";
    else if ((member.ruleFlags & USER_RULE_SCORE) != 0 && theirs.rating < member.minScore)
      refusal = Bracketed(theirs.nickname) + u" 的积分太低了，与您的设置不符！";
    // The player's conditions on the newcomer.
    else if ((player.ruleFlags & USER_RULE_WIN_RATE) != 0 && WinRateThousandths(mine) < player.minWinRate)
      refusal = u"抱歉，您的胜率不符合 " + Bracketed(theirs.nickname) + u" 设置的入座条件！";
    else if ((player.ruleFlags & USER_RULE_SCORE) != 0 && (mine.rating > player.maxScore || mine.rating < player.minScore))
      refusal = u"抱歉，您的积分不符合 " + Bracketed(theirs.nickname) + u" 设置的入座条件！";
    if (!refusal.empty()) {
      Refuse(member, refusal);
      return false;
    }
  }
  return true;
}

// Titles.

void CGameRoom::SendTitles(CPeerSession& to, const tagMember& member) {
  // A member with neither earned nor worn title costs no message.
  if (member.standing.titleMask == 0 && member.standing.wornTitle == 0) return;
  const tagUserTitleRecord record{member.account.userId, member.standing.titleMask, member.standing.wornTitle};
  to.SendUnit(MDM_GR_USER, SUB_GR_USER_TITLE, &record, sizeof record);
}

bool CGameRoom::OnWearTitle(tagMember& member, const std::vector<BYTE>& data) {
  tagUserTitleChoice choice{};
  if (!ReadExact(data, choice)) return false;
  // A user chooses only his own title, and only one he earned.
  if (choice.dwUserID != member.account.userId) return true;
  const BYTE title = choice.cbTitleID;
  // The range test comes before the shift, so a large title number from the request never becomes
  // a shift count. Title 0 passes both tests and takes the worn title off.
  if (title != 0 && (title >= USER_TITLE_COUNT || (member.standing.titleMask & (1u << title)) == 0)) {
    Refuse(member, u"您尚未获得这个称号！");
    return true;
  }
  // The store is changed first; if that fails, the member and the room keep showing the old title.
  if (!m_Standing.SetWornTitle(member.account.userId, title)) return true;
  member.standing.wornTitle = title;
  const tagUserTitleRecord record{member.account.userId, member.standing.titleMask, title};
  SendToAll(MDM_GR_USER, SUB_GR_USER_TITLE, &record, sizeof record);
  return true;
}

void CGameRoom::AwardTitles(tagMember& member) {
  const tagServiceAccount& account = member.account;
  DWORD mask = member.standing.titleMask;
  if (account.wins >= 100) mask |= 1u << TITLE_HUNDRED_WINS;
  if (account.wins + account.losses + account.draws >= 1000) mask |= 1u << TITLE_THOUSAND_GAMES;
  // Bits are only added, so a title once earned stays. When the store refuses the new mask, the
  // member keeps the old one and the next call tries again.
  if (mask == member.standing.titleMask || !m_Standing.SetTitleMask(account.userId, mask)) return;
  member.standing.titleMask = mask;
  const tagUserTitleRecord record{account.userId, mask, member.standing.wornTitle};
  SendToAll(MDM_GR_USER, SUB_GR_USER_TITLE, &record, sizeof record);
}

// Online gifts.

DWORD CGameRoom::GiftSeconds(tagMember& member) {
  const DWORD now = RoomClockMs();
  const std::int64_t today = GiftDay();
  // On a new day both the collected stages and the seconds start from zero, and the stretch since
  // the last count is not carried over. Time without a session does not count, which is why
  // GoOffline saves the gifts before it clears the session.
  if (member.gifts.day != today) member.gifts = tagGiftProgress{today, 0, 0};
  else if (member.session != nullptr) member.gifts.onlineSeconds += (now - member.onlineFrom) / 1000;
  // The part of a second not counted yet stays in the stretch.
  member.onlineFrom = now - (now - member.onlineFrom) % 1000;
  // With 2700 ms since the last count, 2 seconds are added and the start moves to 700 ms ago, so
  // frequent calls lose no time.
  return member.gifts.onlineSeconds;
}

void CGameRoom::SaveGifts(tagMember& member) {
  GiftSeconds(member);
  m_Standing.SaveGifts(member.account.userId, member.gifts);
}

bool CGameRoom::OnPresentQuery(tagMember& member, const std::vector<BYTE>& data) {
  if (!data.empty()) return false;
  const DWORD online = GiftSeconds(member);
  tagOnlinePresentInfo info{};
  for (BYTE stage = 0; stage < PRESENT_STAGE_COUNT; ++stage) {
    info.wStageTime[stage] = PRESENT_STAGE_TIME[stage];
    info.lStageSilver[stage] = PRESENT_STAGE_SILVER[stage];
    // Stages are collected in order, so the count of collected ones is also the index of the next.
    // Only that stage counts down; later ones show their full time.
    const bool collected = stage < member.gifts.collected;
    info.cbStageState[stage] = collected ? PRESENT_STATE_COLLECTED : PRESENT_STATE_OPEN;
    if (collected) info.wRemainTime[stage] = 0;
    else if (stage == member.gifts.collected)
      info.wRemainTime[stage] = WORD(online >= PRESENT_STAGE_TIME[stage] ? 0 : PRESENT_STAGE_TIME[stage] - online);
    else info.wRemainTime[stage] = PRESENT_STAGE_TIME[stage];
  }
  member.session->SendUnit(MDM_GR_USER, SUB_GR_PRESENT_QUERY, &info, sizeof info);
  return true;
}

bool CGameRoom::OnPresentReceive(tagMember& member, const std::vector<BYTE>& data) {
  BYTE stage = 0;
  if (!ReadExact(data, stage)) return false;
  const DWORD online = GiftSeconds(member);
  std::u16string refusal;
  if (member.gifts.collected >= PRESENT_STAGE_COUNT) refusal = u"今日的在线礼包已全部领取！";
  else if (stage != member.gifts.collected || online < PRESENT_STAGE_TIME[stage]) refusal = u"领取时间未到，请继续在线！";
  // The stage comes from the request and may be out of range when all stages are collected, so the
  // modulo keeps the index valid. The amount is used only if no refusal was set.
  const LONGLONG silver =
      PresentSilver(PRESENT_STAGE_SILVER[stage % PRESENT_STAGE_COUNT], GameLevel(member.account), 0);
  // Progress moves on only after the silver is credited, so a failed credit leaves the stage open
  // for another try.
  if (refusal.empty() && !m_Accounts.ChangeSilver(member.account.userId, silver)) refusal = u"礼包领取失败，请稍后再试！";
  if (!refusal.empty()) {
    tagPresentRefused record{};
    SET_RECORD_TEXT(record, szMessage, refusal);
    member.session->SendUnit(MDM_GR_USER, SUB_GR_PRESENT_REFUSED, &record, sizeof record);
    return true;
  }
  ++member.gifts.collected;
  // Each stage needs its own full time: seconds beyond the one just collected do not count towards
  // the next.
  member.gifts.onlineSeconds = 0;
  m_Standing.SaveGifts(member.account.userId, member.gifts);
  const tagPresentReceived received{stage, silver, 0};
  member.session->SendUnit(MDM_GR_USER, SUB_GR_PRESENT_RECEIVED, &received, sizeof received);
  SendSilver(member.account.userId);
  return true;
}

// Rated games.

bool CGameRoom::OnRatedSearch(tagMember& member, WORD sub, const std::vector<BYTE>& data) {
  if (!data.empty()) return false;
  const DWORD userId = member.account.userId;
  // Leaving the list first serves the cancel and also keeps a user from being listed twice and
  // paired with himself. A repeated search puts him at the end.
  std::erase(m_RatedSearchers, userId);
  if (sub == SUB_GR_RATED_CANCEL) return true;
  if (member.status >= US_PLAYING) return true;
  if (IsMatchRoom()) {
    Refuse(member, u"比赛房间不能申请段位竞技！");
    return true;
  }
  // The right works as a denial: the bit set means that the user may not play.
  if ((member.standing.userRight & USER_RIGHT_PLAY) != 0) {
    Refuse(member, u"抱歉，您暂时没有加入游戏的权限！");
    return true;
  }
  m_RatedSearchers.push_back(userId);
  PairSearchers();
  return true;
}

// Takes the longest waiting searcher who has a partner in range, and the earliest such partner.
// With ratings 1500, 1900 and 1700 in that order, the first pairs with the third. A call seats at
// most one pair.
void CGameRoom::PairSearchers() {
  for (std::size_t i = 0; i < m_RatedSearchers.size(); ++i)
    for (std::size_t j = i + 1; j < m_RatedSearchers.size(); ++j) {
      // The lookup throws for an id that is not in the room, so whoever leaves the room or goes
      // offline must be off the list.
      tagMember& first = *m_Members.at(m_RatedSearchers[i]);
      tagMember& second = *m_Members.at(m_RatedSearchers[j]);
      const LONG span = first.account.rating - second.account.rating;
      if (span > RATED_PAIR_SPAN || -span > RATED_PAIR_SPAN) continue;
      WORD table = tagMember::NO_SEAT;
      // An empty table for the two of them.
      for (WORD t = 0; t < TABLE_COUNT && table == tagMember::NO_SEAT; ++t) {
        const tagTable& candidate = *m_Tables[t];
        // A table with a password or a published game is passed over even when both chairs are
        // empty.
        if (candidate.gameState == TABLE_STATE_FREE && candidate.users[0] == 0 && candidate.users[1] == 0 &&
            candidate.password.empty() && !candidate.published)
          table = t;
      }
      // Without a free table the search ends and both stay listed for a later call.
      if (table == tagMember::NO_SEAT) return;
      tagTable& rated = *m_Tables[table];
      // Starting from the room's default clears whatever rule the table had before; the mode and
      // the fee fields are then set on top.
      rated.rule = DefaultRule();
      rated.rule.cbGameMode = GAME_MODE_RATED;
      rated.rule.cbFeeKind = FEE_KIND_NONE;
      rated.rule.wPayChair = PAY_CHAIR_NONE;
      // The one who has waited longer gets chair 0.
      Seat(first, table, 0);
      Seat(second, table, 1);
      return;
    }
}
