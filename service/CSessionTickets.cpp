#include "service/CSessionTickets.h"

#include <sodium.h>

MissionTicket CSessionTickets::Issue(DWORD userId) {
  MissionTicket ticket{};
  randombytes_buf(ticket.data(), ticket.size());
  std::lock_guard<std::mutex> guard(m_Lock);
  std::deque<MissionTicket>& issued = m_Issued[userId];
  if (issued.size() == TICKETS_PER_USER) {
    m_Users.erase(issued.front());
    issued.pop_front();
  }
  issued.push_back(ticket);
  m_Users[ticket] = userId;
  return ticket;
}

std::optional<DWORD> CSessionTickets::UserOf(const MissionTicket& ticket) const {
  std::lock_guard<std::mutex> guard(m_Lock);
  const auto found = m_Users.find(ticket);
  if (found == m_Users.end()) return std::nullopt;
  return found->second;
}
