#pragma once
// One change of a user's silver inside a transaction the caller holds (with
// the database's lock): false, with nothing changed, when it would make the
// silver negative or there is no such user.

#include "platform/win32/WinTypes.h"

class CServiceDatabase;

bool ChangeSilverInTransaction(CServiceDatabase& database, DWORD userId, INT64 delta);
