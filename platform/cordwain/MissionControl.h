#pragma once
// The units a logon server and the mission manager exchange beside the
// missions' own records (main command 0).

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_MISSION_CONTROL = 0;
// S2C: the server status byte (1 = under maintenance), unasked.
constexpr WORD SUB_MISSION_SERVER_STATUS = 1;
// S2C after a logon: the session ticket. C2S first on every later link to
// that server: the ticket, so the server knows whose requests follow.
constexpr WORD SUB_MISSION_SESSION_TICKET = 2;
constexpr WORD MISSION_TICKET_SIZE = 32;
