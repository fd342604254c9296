/*
 * Gives titles by a player's results, lets him wear one he holds and tells the room. A title is a
 * bit in the member's mask, numbered by its id. Changes go to the database first; the member and
 * the room follow only when that succeeded.
 */
#include "service/CRoomTitleDesk.h"

#include "protocol/GameServerRecords.h"
#include "protocol/RoomPanelRecords.h"
#include "service/RecordFields.h"

namespace {

// Titles the service gives by a player's record: 100 wins, 1000 games.
constexpr BYTE TITLE_HUNDRED_WINS = 1;
constexpr BYTE TITLE_THOUSAND_GAMES = 2;

}  // namespace

std::vector<BYTE> CRoomTitleDesk::TitleUnit(const tagRoomMember& member) {
  // With no title earned or worn there is nothing to tell, and the result is empty.
  if (member.standing.titleMask == 0 && member.standing.wornTitle == 0) return {};
  const tagUserTitleRecord record{member.account.userId, member.standing.titleMask, member.standing.wornTitle};
  return CRoomServerOutput::Unit(MDM_GR_USER, SUB_GR_USER_TITLE, &record, sizeof record);
}

bool CRoomTitleDesk::OnWearTitle(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagUserTitleChoice choice{};
  if (!ReadExact(data, choice)) return false;
  // A user chooses only his own title, and only one he earned.
  if (choice.dwUserID != member.account.userId) return true;
  const BYTE title = choice.cbTitleID;
  // 0 takes the title off. The range test precedes the shift; title 2 needs bit 4, so mask 6
  // allows it and mask 2 does not.
  if (title != 0 && (title >= USER_TITLE_COUNT || (member.standing.titleMask & (1u << title)) == 0)) {
    m_Out.Refuse(member, u"您尚未获得这个称号！");
    return true;
  }
  if (!m_Standing.SetWornTitle(member.account.userId, title)) return true;
  member.standing.wornTitle = title;
  member.listing.clear();
  const tagUserTitleRecord record{member.account.userId, member.standing.titleMask, title};
  m_Out.SendToAll(MDM_GR_USER, SUB_GR_USER_TITLE, &record, sizeof record);
  return true;
}

void CRoomTitleDesk::AwardTitles(tagRoomMember& member) {
  const tagServiceAccount& account = member.account;
  // Starts from the titles held, so none is lost here. 100 wins in 999 games add 2; the 1000th
  // game adds 4.
  DWORD mask = member.standing.titleMask;
  if (account.wins >= 100) mask |= 1u << TITLE_HUNDRED_WINS;
  if (account.wins + account.losses + account.draws >= 1000) mask |= 1u << TITLE_THOUSAND_GAMES;
  // An unchanged mask costs no write and no broadcast.
  if (mask == member.standing.titleMask || !m_Standing.SetTitleMask(account.userId, mask)) return;
  member.standing.titleMask = mask;
  member.listing.clear();
  const tagUserTitleRecord record{account.userId, mask, member.standing.wornTitle};
  m_Out.SendToAll(MDM_GR_USER, SUB_GR_USER_TITLE, &record, sizeof record);
}
