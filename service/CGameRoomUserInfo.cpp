// Users' full records, on request and after a change of society, and the
// user flags each user sets for himself.
#include <cstring>

#include "protocol/GameServerRecords.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/RecordFields.h"

namespace {

// One text item of the user records, with no NUL.
void AppendTextItem(std::vector<BYTE>& record, WORD type, const std::u16string& text) {
  const WORD textBytes = WORD(text.size() * 2);
  record.insert(record.end(), {BYTE(textBytes), BYTE(textBytes >> 8), BYTE(type), BYTE(type >> 8)});
  for (char16_t c : text) record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
}

}  // namespace

void CGameRoom::AppendNameItems(std::vector<BYTE>& record, const tagServiceAccount& account) {
  AppendTextItem(record, DTP_USER_NICKNAME, account.nickname);
  // A society's name fits the records' item; none is sent without a society.
  if (account.societyId != 0 && !account.societyName.empty())
    AppendTextItem(record, DTP_USER_SECOND_TEXT, account.societyName.substr(0, LEN_USER_SOCIETY - 1));
}

std::vector<BYTE> CGameRoom::FullUserRecord(const tagMember& member) {
  const tagServiceAccount& account = member.account;
  tagUserInfoHead head{};
  head.dwUserID = account.userId;
  head.wFaceID = account.faceId;
  // As the short record gives it.
  head.cbFaceByte = account.faceId < 6 ? 1 : 0;
  head.dwCustomFaceID = account.customFaceId;
  head.cbOrders[MASTER_ORDER_AT] = member.standing.masterOrder;
  head.cbOrders[MEMBER_ORDER_AT] = member.lasting.memberOrder;
  head.dwSocietyID = account.societyId;
  head.cbSocietyRole = account.societyRole;
  FillScore(head.Score, account, member.lasting);
  head.wTableID = member.table;
  head.wChairID = member.chair;
  head.cbUserStatus = member.status;
  head.dwUserFlags = member.flags;
  std::vector<BYTE> record(sizeof head);
  std::memcpy(record.data(), &head, sizeof head);
  AppendNameItems(record, account);
  return record;
}

bool CGameRoom::OnUserInfoRequest(tagMember& member, const std::vector<BYTE>& data) {
  DWORD userId = 0;
  if (!ReadExact(data, userId)) return false;
  const auto found = m_Members.find(userId);
  if (found == m_Members.end()) return true;
  const std::vector<BYTE> record = FullUserRecord(*found->second);
  member.session->SendUnit(MDM_GR_USER, SUB_GR_USER_INFO, record.data(), record.size());
  return true;
}

void CGameRoom::ReloadSociety(tagMember& member) {
  const auto account = m_Accounts.FindByUserId(member.account.userId);
  if (!account) return;
  member.account.societyId = account->societyId;
  member.account.societyName = account->societyName;
  member.account.societyRole = account->societyRole;
}

void CGameRoom::FollowSocieties(const std::vector<DWORD>& userIds) {
  std::lock_guard<std::mutex> lock(m_Lock);
  for (DWORD userId : userIds) {
    const auto found = m_Members.find(userId);
    if (found == m_Members.end()) continue;
    ReloadSociety(*found->second);
    SendFreshRecord(*found->second);
  }
}

void CGameRoom::SendFreshRecord(const tagMember& member) {
  const std::vector<BYTE> record = FullUserRecord(member);
  SendToAll(MDM_GR_USER, SUB_GR_USER_INFO, record.data(), record.size());
  // The score record, unchanged, makes the clients redraw the user's row.
  for (const auto& [id, other] : m_Members)
    if (other->session != nullptr) SendUserScore(*other->session, member);
}

bool CGameRoom::OnUserFlags(tagMember& member, const std::vector<BYTE>& data) {
  DWORD flags = 0;
  if (!ReadExact(data, flags)) return false;
  // Only the status buttons' bits; busy and no invitations exclude each other.
  if ((flags & ~(USER_FLAG_NO_INVITE | USER_FLAG_NO_WHISPER | USER_FLAG_BUSY)) != 0 ||
      (flags & (USER_FLAG_NO_INVITE | USER_FLAG_BUSY)) == (USER_FLAG_NO_INVITE | USER_FLAG_BUSY))
    return true;
  member.flags = flags;
  const tagUserFlagsRecord record{member.account.userId, flags};
  SendToAll(MDM_GR_USER, SUB_GR_USER_FLAGS, &record, sizeof record);
  return true;
}
