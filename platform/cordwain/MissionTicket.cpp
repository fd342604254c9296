/*
 * Keeps a mutex-guarded map from server address to ticket, which the three functions reach through
 * Store().
 */
#include "platform/cordwain/MissionTicket.h"

#include <map>
#include <mutex>

namespace {

struct TicketStore {
  std::mutex lock;
  std::map<std::u16string, std::vector<BYTE>> tickets;
};

TicketStore& Store() {
  static TicketStore store;
  return store;
}

}  // namespace

void KeepMissionTicket(const std::u16string& server, std::vector<BYTE> ticket) {
  TicketStore& store = Store();
  std::lock_guard<std::mutex> guard(store.lock);
  // A newer ticket for the same server replaces the older one.
  store.tickets[server] = std::move(ticket);
}

void ForgetMissionTickets() {
  TicketStore& store = Store();
  std::lock_guard<std::mutex> guard(store.lock);
  store.tickets.clear();
}

std::optional<std::vector<BYTE>> MissionTicketOf(const std::u16string& server) {
  TicketStore& store = Store();
  std::lock_guard<std::mutex> guard(store.lock);
  const auto found = store.tickets.find(server);
  if (found == store.tickets.end()) return std::nullopt;
  // The copy is made before the guard unlocks, so later changes to the store cannot touch it.
  return found->second;
}
