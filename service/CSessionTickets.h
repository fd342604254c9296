#pragma once
// The logon server's session tickets: random, handed to the client after a
// logon, and shown by it first on every later link, so that a request is
// served only for the user who logged on. The database keeps only a digest
// of each ticket, so tickets outlast a restart of the service; a user keeps
// his last few (one per copy of the program), each for a week at most, and
// a new password withdraws them all (`CAccountBook::SetDigest`).

#include <array>
#include <optional>

#include "platform/cordwain/MissionControl.h"
#include "service/ServiceClock.h"

class CPeerSession;
class CServiceDatabase;

using MissionTicket = std::array<BYTE, MISSION_TICKET_SIZE>;

class CSessionTickets {
public:
  static constexpr int TICKETS_PER_USER = 4;
  static constexpr std::int64_t LIFETIME_SECONDS = 7 * 24 * 60 * 60;

  explicit CSessionTickets(CServiceDatabase& database) : m_Database(database) {}
  void SetClock(SecondsClock clock) { m_Clock = std::move(clock); }

  // A new ticket for the user; empty when it cannot be kept.
  std::optional<MissionTicket> Issue(DWORD userId);
  // Issues one and sends it on the link (main 0, sub 2).
  void HandOut(CPeerSession& session, DWORD userId);
  // The user of a ticket that is neither withdrawn nor past its lifetime.
  std::optional<DWORD> UserOf(const MissionTicket& ticket) const;

private:
  CServiceDatabase& m_Database;
  SecondsClock m_Clock = SystemSeconds;
};
