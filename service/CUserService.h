#pragma once
// The user services of the logon server (main 3): the profile (security
// e-mail, gender, country, province, signature), the signature alone, a
// new nickname, the security e-mail and the logon password, which changes
// only for the right old one and is kept as the account book keeps it; the
// link that changed it gets a new session ticket, as the old ones go. A new
// nickname is told to the change sink, so that the rooms show it.

#include <functional>
#include <vector>

#include "platform/win32/WinTypes.h"

class CAccountBook;
class CPeerSession;
class CSessionTickets;

class CUserService {
public:
  CUserService(CAccountBook& accounts, CSessionTickets& tickets) : m_Accounts(accounts), m_Tickets(tickets) {}
  using ChangeSink = std::function<void(const std::vector<DWORD>& userIds)>;
  void SetChangeSink(ChangeSink sink) { m_ChangeSink = std::move(sink); }
  // False when the request is malformed: the link is then ended.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

private:
  bool OnChangePassword(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnQueryProfile(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnChangeProfile(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnChangeSignature(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnChangeNickname(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnChangeEmail(CPeerSession& session, const std::vector<BYTE>& data) const;

  CAccountBook& m_Accounts;
  CSessionTickets& m_Tickets;
  ChangeSink m_ChangeSink;
};
