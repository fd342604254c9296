/*
 * Issues random logon tickets, stores them as digests and later turns a shown ticket back into its
 * user. HandOut wraps Issue and sends the result; UserOf hashes what the client shows and looks
 * for that digest. Both sides take the database lock for themselves, so a caller must not already
 * hold it.
 */
#include "service/CSessionTickets.h"

#include <sodium.h>

#include <vector>

#include "service/CPeerSession.h"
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
  const std::int64_t now = m_Clock();
  const auto lock = m_Database.Lock();
  CSqlStatement keep(m_Database.Handle(), "INSERT INTO session_tickets (digest, user_id, issued) VALUES (?1, ?2, ?3)");
  if (!keep.BindBlob(1, DigestOf(ticket)).Bind(2, std::int64_t(userId)).Bind(3, now).Run()) return std::nullopt;
  // Uses the same boundary as UserOf: a ticket issued at second 1000 stops working at 605800, when
  // now minus the lifetime reaches 1000.
  CSqlStatement(m_Database.Handle(), "DELETE FROM session_tickets WHERE issued <= ?1").Bind(1, now - LIFETIME_SECONDS).Run();
  // Runs after the insert, so the new ticket counts among those kept: a fifth one pushes out the
  // user's lowest rowid.
  CSqlStatement(m_Database.Handle(),
                "DELETE FROM session_tickets WHERE user_id = ?1 AND rowid NOT IN"
                " (SELECT rowid FROM session_tickets WHERE user_id = ?1 ORDER BY rowid DESC LIMIT ?2)")
      .Bind(1, std::int64_t(userId))
      .Bind(2, TICKETS_PER_USER)
      .Run();
  return ticket;
}

void CSessionTickets::HandOut(CPeerSession& session, DWORD userId) {
  if (const auto ticket = Issue(userId))
    session.SendUnit(MDM_MISSION_CONTROL, SUB_MISSION_SESSION_TICKET, ticket->data(), ticket->size());
}

std::optional<DWORD> CSessionTickets::UserOf(const MissionTicket& ticket) const {
  const std::int64_t now = m_Clock();
  const auto lock = m_Database.Lock();
  CSqlStatement find(m_Database.Handle(), "SELECT user_id FROM session_tickets WHERE digest = ?1 AND issued > ?2");
  if (!find.BindBlob(1, DigestOf(ticket)).Bind(2, now - LIFETIME_SECONDS).Step()) return std::nullopt;
  return DWORD(find.Integer(0));
}
