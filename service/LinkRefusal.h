#pragma once
// The unit a server sends a link it cannot take (CLoopbackServer::SetRefusal):
// its logon failure record, whose text the client shows.

#include <vector>

#include "platform/win32/WinTypes.h"

std::vector<BYTE> LinkRefusalUnit(WORD main, WORD sub);
