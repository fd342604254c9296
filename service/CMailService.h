#pragma once
// The mailbox of the logon server (main 7): the list of a user's mails, one
// mail read, sending, deleting one and deleting all. Mails live in the
// service database.
// NOTE: the client's mail requests carry no credentials (a nickname, a user
// id or a mail id only, on a link without a logon), so the service cannot
// tell who asks; it serves what the protocol names.

#include <vector>

#include "platform/win32/WinTypes.h"

class CPeerSession;
class CServiceDatabase;

class CMailService {
public:
  // The mails one box holds, all of which its list shows; a full box takes
  // no more until its owner deletes some.
  static constexpr int MAILBOX_SIZE = 100;

  explicit CMailService(CServiceDatabase& database);
  // One request of main 7; false for a record of the wrong size.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

private:
  bool OnList(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnRead(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnSend(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnDelete(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnDeleteAll(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool SendFailure(CPeerSession& session, const char16_t* text) const;

  CServiceDatabase& m_Database;
};
