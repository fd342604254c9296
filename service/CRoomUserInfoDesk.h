#pragma once
// Users' full records, on request (3,14) and after a change of nickname or
// society, and the user flags (3,110) each user sets for himself.

#include <vector>

#include "service/CAccountBook.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"

class CRoomUserInfoDesk {
public:
  CRoomUserInfoDesk(CRoomServerState& room, CRoomServerOutput& out, CAccountBook& accounts) : m_Room(room), m_Out(out), m_Accounts(accounts) {}

  bool OnUserInfoRequest(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnUserFlags(tagRoomMember& member, const std::vector<BYTE>& data);
  // The users' nickname, society, role or society name changed in the
  // database: the room learns the fresh full record of each of them who is
  // present.
  void FollowAccounts(const std::vector<DWORD>& userIds);
  // Takes the member's nickname and society fields from the database.
  void ReloadAccount(tagRoomMember& member);
  // The member's full record and then his score record to everybody.
  void SendFreshRecord(const tagRoomMember& member);

private:
  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CAccountBook& m_Accounts;
};
