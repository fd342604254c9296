/*
 * Stores the conditions a user sets on his fellow players and checks them before he sits.
 * OnUserRule reads a fixed head and a chain of items, and writes to the member only after the
 * whole chain has been read, so a malformed packet changes nothing. UserRulesLetIn later compares
 * the stored conditions both ways: the newcomer's with each seated player's account, and each
 * player's with the newcomer's.
 */
#include "service/CRoomUserRuleDesk.h"

#include <cstring>

#include "protocol/UserRuleRecords.h"

namespace {

constexpr std::size_t RULE_PASSWORD_CHARS = 32;

// Wins over all games, in thousandths; 0 before the first game.
DWORD WinRateThousandths(const tagServiceAccount& account) {
  const DWORD games = account.wins + account.losses + account.draws;
  // The product is made in 64 bits, since wins * 1000 no longer fits 32 bits from 4,294,968 wins
  // on. The division rounds down: 2 wins in 3 games give 666.
  return games == 0 ? 0 : DWORD(std::uint64_t(account.wins) * 1000 / games);
}

std::u16string Bracketed(const std::u16string& nickname) { return u"[ " + nickname + u" ]"; }

}  // namespace

bool CRoomUserRuleDesk::OnUserRule(tagRoomMember& member, const std::vector<BYTE>& data) {
  CMD_GR_UserRule head{};
  if (data.size() < sizeof head) return false;
  std::memcpy(&head, data.data(), sizeof head);
  std::u16string password;
  for (std::size_t at = sizeof head; at < data.size();) {
    if (at + 4 > data.size()) return false;
    // Size and type are stored low byte first, so the bytes 10 00 (hex) give a size of 16, which
    // is eight characters. The size leaves out these 4 header bytes.
    const WORD size = WORD(data[at] | (data[at + 1] << 8)), type = WORD(data[at + 2] | (data[at + 3] << 8));
    at += 4;
    if (at + size > data.size()) return false;
    if (type == USER_RULE_ITEM_PASSWORD && size % 2 == 0) {
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = char16_t(data[at + i] | (data[at + i + 1] << 8));
        if (c == 0) break;
        password.push_back(c);
      }
    }
    // Steps over the content by its stated size, which also passes items of other types and a
    // password of odd size.
    at += size;
  }
  // A password longer than a table takes is no password.
  if (password.size() > RULE_PASSWORD_CHARS) password.clear();
  member.ruleFlags = head.cbRuleFlags;
  member.minWinRate = head.wMinWinRate;
  member.maxScore = head.lMaxScore;
  member.minScore = head.lMinScore;
  // In a room with this rule the password is dropped, while the other conditions are kept.
  member.rulePassword = !m_Room.HasRule(RoomKinds::RULE_NO_TABLE_LOCK) ? password : std::u16string();
  return true;
}

bool CRoomUserRuleDesk::UserRulesLetIn(const tagRoomMember& member, WORD table) {
  // A member with a master order sits down unchecked, even against the players' own conditions.
  if (member.standing.masterOrder != 0) return true;
  const tagServiceAccount& mine = member.account;
  for (DWORD userId : m_Room.Table(table).users) {
    const tagRoomMember* found = m_Room.Find(userId);
    // Passes over id 0, the newcomer himself and users the room no longer finds.
    if (userId == 0 || userId == mine.userId || found == nullptr) continue;
    const tagRoomMember& player = *found;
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
      // The first failed condition ends the check, so the newcomer gets one message even when
      // several players would keep him out.
      m_Out.Refuse(member, refusal);
      return false;
    }
  }
  return true;
}
