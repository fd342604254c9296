#pragma once
// The session tickets the logon servers handed out, one per server address,
// for the whole process: every mission manager that links to a server
// shows its ticket first.

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

void KeepMissionTicket(const std::u16string& server, std::vector<BYTE> ticket);
std::optional<std::vector<BYTE>> MissionTicketOf(const std::u16string& server);
// The user logged off: no later link shows his tickets.
void ForgetMissionTickets();
