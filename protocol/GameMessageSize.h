#pragma once
// The size rule of every server game sub-command, checked before any byte
// of a record is read.

#include "platform/win32/WinTypes.h"

enum class SizeRule : BYTE {
  Exact,        // exactly size
  AtLeast,      // size or more
  AtLeastEven,  // size or more, and even
  Trailer,      // size plus whole units
};

struct tagMessageSizeRule {
  WORD sub;
  SizeRule rule;
  WORD size;
  WORD unit;  // Trailer only
};

// The rule of a server sub-command, null for a sub-command the game does
// not know.
const tagMessageSizeRule* FindServerSizeRule(WORD sub);
bool IsSizeAllowed(const tagMessageSizeRule& rule, WORD size);
