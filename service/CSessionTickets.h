#pragma once
// The logon server's session tickets: random, handed to the client after a
// logon, and shown by it first on every later link, so that a request is
// served only for the user who logged on. The database keeps only a digest
// of each ticket, so tickets outlast a restart of the service; a user keeps
// his last few (one per copy of the program).

#include <array>
#include <optional>

#include "platform/cordwain/MissionControl.h"

class CServiceDatabase;

using MissionTicket = std::array<BYTE, MISSION_TICKET_SIZE>;

class CSessionTickets {
public:
  static constexpr int TICKETS_PER_USER = 4;

  explicit CSessionTickets(CServiceDatabase& database) : m_Database(database) {}

  // A new ticket for the user; empty when it cannot be kept.
  std::optional<MissionTicket> Issue(DWORD userId);
  std::optional<DWORD> UserOf(const MissionTicket& ticket) const;

private:
  CServiceDatabase& m_Database;
};
