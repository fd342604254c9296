#pragma once
// Where each game sub-command of the server and each engine message goes:
// one table each, from the number to the part of the engine that handles it.

#include "platform/win32/WinTypes.h"

class CGameEngineParts;

struct tagGameMessageRoute {
  WORD sub;
  bool (*handler)(CGameEngineParts& parts, const void* data, WORD size);
};

struct tagEngineMessageRoute {
  UINT message;
  LRESULT (*handler)(CGameEngineParts& parts, WPARAM wParam, LPARAM lParam);
};

// Null for a sub-command that no part handles.
const tagGameMessageRoute* FindGameMessageRoute(WORD sub);
// Null for a message that no part handles.
const tagEngineMessageRoute* FindEngineMessageRoute(UINT message);
