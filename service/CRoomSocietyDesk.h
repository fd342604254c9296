#pragma once
// Invitations into a society (3,201) and their answers (3,202): its chief
// or a manager invites a user of the room who belongs to no society; the
// user's yes makes him a member. The inviter's role and both users'
// societies are read from the database, never from the records.

#include <vector>

#include "service/CAccountBook.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"
#include "service/CRoomUserInfoDesk.h"

class CRoomSocietyDesk {
public:
  CRoomSocietyDesk(CRoomServerState& room, CRoomServerOutput& out, CAccountBook& accounts, CRoomUserInfoDesk& userInfo)
      : m_Room(room), m_Out(out), m_Accounts(accounts), m_UserInfo(userInfo) {}

  bool OnSocietyInvite(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnSocietyInviteAnswer(tagRoomMember& member, const std::vector<BYTE>& data);

private:
  // The member joins the inviter's society when it still may be done.
  bool JoinSociety(tagRoomMember& member, const tagSocietyInvitation& invitation);

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CAccountBook& m_Accounts;
  CRoomUserInfoDesk& m_UserInfo;
};
