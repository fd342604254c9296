// Users' full records on request, and the user flags each user sets for
// himself.
#include <cstring>

#include "lobby/room/GameServerRecords.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/RecordFields.h"

bool CGameRoom::OnUserInfoRequest(tagMember& member, const std::vector<BYTE>& data) {
  DWORD userId = 0;
  if (!ReadExact(data, userId)) return false;
  const auto found = m_Members.find(userId);
  if (found == m_Members.end()) return true;
  const tagMember& other = *found->second;
  const tagServiceAccount& account = other.account;
  tagUserInfoHead head{};
  head.dwUserID = account.userId;
  head.wFaceID = account.faceId;
  head.dwSocietyID = account.societyId;
  head.cbSocietyRole = account.societyRole;
  FillScore(head.Score, account);
  head.wTableID = other.table;
  head.wChairID = other.chair;
  head.cbUserStatus = other.status;
  head.dwUserFlags = other.flags;
  std::vector<BYTE> record(sizeof head);
  std::memcpy(record.data(), &head, sizeof head);
  AppendNickname(record, account.nickname);
  member.session->SendUnit(MDM_GR_USER, SUB_GR_USER_INFO, record.data(), record.size());
  return true;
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
