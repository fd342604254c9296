#pragma once
// The matches of the logon server (main 9): the match list, one match's
// record, its players and bracket, signing up, quitting and claiming a
// reward. The requests name the player; what he may do is checked against
// what the database holds for him (sign-up state, silver, society, place).

#include <vector>

#include "service/CMatchBook.h"

class CPeerSession;

class CMatchService {
public:
  explicit CMatchService(CServiceDatabase& database) : m_Book(database) {}
  // False when the request is malformed: the link is then ended.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

private:
  bool OnList(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnInfo(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnPlayers(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnBracket(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnSignUp(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnQuit(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnReward(CPeerSession& session, const std::vector<BYTE>& data) const;

  mutable CMatchBook m_Book;
};
