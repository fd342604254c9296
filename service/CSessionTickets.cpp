#include "service/CSessionTickets.h"

#include <sodium.h>

#include <ctime>
#include <vector>

#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"

namespace {

std::vector<unsigned char> DigestOf(const MissionTicket& ticket) {
  std::vector<unsigned char> digest(crypto_generichash_BYTES);
  crypto_generichash(digest.data(), digest.size(), ticket.data(), ticket.size(), nullptr, 0);
  return digest;
}

}  // namespace

std::optional<MissionTicket> CSessionTickets::Issue(DWORD userId) {
  MissionTicket ticket{};
  randombytes_buf(ticket.data(), ticket.size());
  const auto lock = m_Database.Lock();
  CSqlStatement keep(m_Database.Handle(), "INSERT INTO session_tickets (digest, user_id, issued) VALUES (?1, ?2, ?3)");
  if (!keep.BindBlob(1, DigestOf(ticket)).Bind(2, std::int64_t(userId)).Bind(3, std::int64_t(std::time(nullptr))).Run())
    return std::nullopt;
  CSqlStatement(m_Database.Handle(),
                "DELETE FROM session_tickets WHERE user_id = ?1 AND rowid NOT IN"
                " (SELECT rowid FROM session_tickets WHERE user_id = ?1 ORDER BY rowid DESC LIMIT ?2)")
      .Bind(1, std::int64_t(userId))
      .Bind(2, TICKETS_PER_USER)
      .Run();
  return ticket;
}

std::optional<DWORD> CSessionTickets::UserOf(const MissionTicket& ticket) const {
  const auto lock = m_Database.Lock();
  CSqlStatement find(m_Database.Handle(), "SELECT user_id FROM session_tickets WHERE digest = ?1");
  if (!find.BindBlob(1, DigestOf(ticket)).Step()) return std::nullopt;
  return DWORD(find.Integer(0));
}
