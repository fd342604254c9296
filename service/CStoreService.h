#pragma once
// The store of the logon server (main 14): the goods on offer, an account's
// package, purchases paid in ingots or silver, and using what is owned.
// Goods, packages and purchases live in the database.

#include <vector>

#include "platform/win32/WinTypes.h"

class CPeerSession;
class CServiceDatabase;

class CStoreService {
public:
  // The most of one item bought at once (as the store offers).
  static constexpr WORD MOST_PER_PURCHASE = 10;

  explicit CStoreService(CServiceDatabase& database) : m_Database(database) {}
  // False when the request is malformed: the link is then ended.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

private:
  bool OnList(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnPackage(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnBuy(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnUse(CPeerSession& session, const std::vector<BYTE>& data) const;

  CServiceDatabase& m_Database;
};
