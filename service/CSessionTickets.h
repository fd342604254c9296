#pragma once
// The logon server's session tickets: random, handed to the client after a
// logon, and shown by it first on every later link, so that a request is
// served only for the user who logged on. Tickets live as long as the
// service; a user keeps his last few (one per copy of the program).

#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "platform/cordwain/MissionControl.h"

using MissionTicket = std::array<BYTE, MISSION_TICKET_SIZE>;

class CSessionTickets {
public:
  static constexpr std::size_t TICKETS_PER_USER = 4;

  MissionTicket Issue(DWORD userId);
  std::optional<DWORD> UserOf(const MissionTicket& ticket) const;

private:
  mutable std::mutex m_Lock;
  std::map<MissionTicket, DWORD> m_Users;
  // Each user's tickets, the oldest first.
  std::map<DWORD, std::deque<MissionTicket>> m_Issued;
};
