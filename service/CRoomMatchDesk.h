#pragma once
// The match requests that travel on a room's connection (main 8): match
// managers (master order 4 and above) create, change and cancel matches
// and make the room a match's room; players give flowers to the players
// of a match. Every right is the room user's own (his master order in the
// rooms' standing): the user ids that the records carry are not trusted.

#include <optional>
#include <string>
#include <vector>

#include "service/CAccountBook.h"
#include "service/CMatchBook.h"

class CPeerSession;

class CRoomMatchDesk {
public:
  static constexpr BYTE MANAGER_ORDER = 4;

  CRoomMatchDesk(CServiceDatabase& database, std::u16string roomName)
      : m_Database(database), m_Book(database), m_strRoomName(std::move(roomName)) {}
  // A request of the room user; false when it is malformed.
  bool Handle(CPeerSession& session, const tagServiceAccount& user, WORD sub, const std::vector<BYTE>& data);
  // The match made this room's, newest first, while it is neither finished
  // nor cancelled.
  std::optional<tagMatchInfo> HostedMatch() const;

private:
  bool OnCreate(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data);
  bool OnModify(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data);
  bool OnCancel(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data);
  bool OnMatchRoom(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data);
  bool OnFlowers(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data);

  // The master order as the database holds it now.
  bool IsManager(const tagServiceAccount& user) const;

  CServiceDatabase& m_Database;
  CMatchBook m_Book;
  std::u16string m_strRoomName;
};
