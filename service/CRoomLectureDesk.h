#pragma once
// The lectures of the rooms (main 9 of a room's connection), kept in the
// service's database: anybody in a room lists them; administrators of
// master order 4 and above announce, change and cancel them. The right is
// the room user's own, never the user id that a record carries.

#include <vector>

#include "service/CAccountBook.h"

class CPeerSession;
class CServiceDatabase;

class CRoomLectureDesk {
public:
  static constexpr BYTE MANAGER_ORDER = 4;

  explicit CRoomLectureDesk(CServiceDatabase& database) : m_Database(database) {}
  // A request of the room user; false when it is malformed.
  bool Handle(CPeerSession& session, const tagServiceAccount& user, WORD sub, const std::vector<BYTE>& data);

private:
  // Announces a new lecture (create) or replaces the record of one (modify).
  bool OnSave(CPeerSession& session, const tagServiceAccount& user, WORD sub, const std::vector<BYTE>& data);
  bool OnCancel(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data);
  bool OnList(CPeerSession& session, const std::vector<BYTE>& data);

  // The master order as the database holds it now.
  bool IsManager(const tagServiceAccount& user) const;

  CServiceDatabase& m_Database;
};
