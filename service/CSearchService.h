#pragma once
// The remote user search of the logon server (main 20): finds the users
// who are in the service's rooms, by user id or by a part of the nickname
// (without regard to case), and names the room each is in.

#include <functional>
#include <string>
#include <vector>

#include "service/CAccountBook.h"

class CPeerSession;
class CServiceDatabase;
struct tagRemoteSearchRecord;

class CSearchService {
public:
  // The accounts of the users present in a room now.
  using Roster = std::function<std::vector<tagServiceAccount>()>;

  CSearchService(CServiceDatabase& database, WORD kindId) : m_Database(database), m_wKindID(kindId) {}
  // A room whose users are found. Rooms are added before the service serves.
  void AddRoom(WORD serverId, std::u16string name, Roster roster);
  // False when the request is malformed: the link is then ended.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

private:
  struct tagSearchedRoom {
    WORD serverId;
    std::u16string name;
    Roster roster;
  };

  bool OnSearch(CPeerSession& session, const std::vector<BYTE>& data) const;
  static bool SendFound(CPeerSession& session, const std::vector<tagRemoteSearchRecord>& found);

  CServiceDatabase& m_Database;
  WORD m_wKindID;
  std::vector<tagSearchedRoom> m_Rooms;
};
