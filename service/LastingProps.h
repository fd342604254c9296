#pragma once
// What the props a user used leave behind, kept in the service database: a
// membership (its order until its end), the charm his flowers brought and
// the flags of the gift packs he opened. Both calls run under the
// database's lock, the change inside the caller's transaction.

#include <cstdint>

#include "platform/win32/WinTypes.h"

class CServiceDatabase;

struct tagLastingProps {
  // 0 without a membership, or after its end.
  BYTE memberOrder = 0;
  // Days left of the membership, a day begun counting whole.
  WORD memberDays = 0;
  DWORD charm = 0;
  DWORD flags = 0;
};

// What one use of props adds.
struct tagLastingUse {
  BYTE memberOrder = 0;
  DWORD memberDays = 0;
  DWORD charm = 0;
  DWORD flags = 0;
};

// The user's lasting props at `now` (seconds since the epoch).
tagLastingProps ReadLastingProps(CServiceDatabase& database, DWORD userId, std::int64_t now);
// Adds a use: a membership of a higher order replaces a running one, of the
// same or a lower order it lengthens it; false when the database refuses.
bool AddLastingProps(CServiceDatabase& database, DWORD userId, const tagLastingUse& use, std::int64_t now);
