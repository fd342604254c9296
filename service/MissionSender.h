#pragma once
// Who sends a logon-server request. Most requests name their sender; the
// service serves such a request only on a link where that user logged on
// or showed his session ticket.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/win32/WinTypes.h"

// True for the lobby services' requests, which a client sends only once
// logged on; false for logon, registration, password recovery and the game
// list.
bool NeedsSession(WORD main, WORD sub);
// Where the request keeps its sender's user id, when it names him.
std::optional<std::size_t> SenderOffsetOf(WORD main, WORD sub);
// The user the request names as its sender; none when it names nobody or
// is too short to hold the field (its own handler then refuses it).
std::optional<DWORD> NamedSenderOf(WORD main, WORD sub, const std::vector<BYTE>& data);
