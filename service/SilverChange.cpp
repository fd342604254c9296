/*
 * Tests and changes the balance in one UPDATE: silver 50 with delta -60 matches no row, so the
 * change count gives false.
 */
#include "service/SilverChange.h"

#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"

bool ChangeSilverInTransaction(CServiceDatabase& database, DWORD userId, INT64 delta) {
  CSqlStatement change(database.Handle(),
                       "UPDATE accounts SET silver = silver + ?2 WHERE user_id = ?1 AND silver + ?2 >= 0");
  return change.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(delta)).Run() && database.Changes() == 1;
}
