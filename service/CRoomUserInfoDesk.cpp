/*
 * Sends a user's full record to one asker or to the whole room, and takes in the status flags a
 * user sets. When accounts change, FollowAccounts first refreshes the room's member from the
 * account book and then sends his record, because the record is built from the member and not from
 * the database. The request handlers return false only for data that ReadExact turns down; a
 * request that is merely unfit returns true and gets no answer.
 */
#include "service/CRoomUserInfoDesk.h"

#include "protocol/GameServerRecords.h"
#include "service/RecordFields.h"
#include "service/RoomUserRecords.h"

bool CRoomUserInfoDesk::OnUserInfoRequest(tagRoomMember& member, const std::vector<BYTE>& data) {
  DWORD userId = 0;
  if (!ReadExact(data, userId)) return false;
  const tagRoomMember* found = m_Room.Find(userId);
  if (found == nullptr) return true;
  const std::vector<BYTE> record = FullUserRecord(*found);
  member.session->SendUnit(MDM_GR_USER, SUB_GR_USER_INFO, record.data(), record.size());
  return true;
}

void CRoomUserInfoDesk::ReloadAccount(tagRoomMember& member) {
  const auto account = m_Accounts.FindByUserId(member.account.userId);
  // Without an account the member keeps his old fields. With one, only the four below are taken:
  // his rating and game counts stay as the room holds them.
  if (!account) return;
  member.account.nickname = account->nickname;
  member.account.societyId = account->societyId;
  member.account.societyName = account->societyName;
  member.account.societyRole = account->societyRole;
}

void CRoomUserInfoDesk::FollowAccounts(const std::vector<DWORD>& userIds) {
  for (DWORD userId : userIds) {
    tagRoomMember* found = m_Room.Find(userId);
    if (found == nullptr) continue;
    ReloadAccount(*found);
    SendFreshRecord(*found);
  }
}

void CRoomUserInfoDesk::SendFreshRecord(const tagRoomMember& member) {
  const std::vector<BYTE> record = FullUserRecord(member);
  m_Out.SendToAll(MDM_GR_USER, SUB_GR_USER_INFO, record.data(), record.size());
  // The score record, unchanged, makes the clients redraw the user's row.
  m_Out.SendScoreToAll(member);
}

bool CRoomUserInfoDesk::OnUserFlags(tagRoomMember& member, const std::vector<BYTE>& data) {
  DWORD flags = 0;
  if (!ReadExact(data, flags)) return false;
  // Only the status buttons' bits; busy and no invitations exclude each other.
  if ((flags & ~(USER_FLAG_NO_INVITE | USER_FLAG_NO_WHISPER | USER_FLAG_BUSY)) != 0 ||
      (flags & (USER_FLAG_NO_INVITE | USER_FLAG_BUSY)) == (USER_FLAG_NO_INVITE | USER_FLAG_BUSY))
    return true;
  // The new flags replace the whole set, so a bit left out is switched off and 0 clears them all.
  member.flags = flags;
  member.listing.clear();
  const tagUserFlagsRecord record{member.account.userId, flags};
  m_Out.SendToAll(MDM_GR_USER, SUB_GR_USER_FLAGS, &record, sizeof record);
  return true;
}
