/*
 * Keeps one row per user, holding the membership's end as a moment and working out the days left
 * at each read. An ended membership stays in the row but reads as order 0, and AddLastingProps
 * builds on that reading.
 */
#include "service/LastingProps.h"

#include <algorithm>

#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"

namespace {

constexpr std::int64_t DAY_SECONDS = 86400;

}  // namespace

tagLastingProps ReadLastingProps(CServiceDatabase& database, DWORD userId, std::int64_t now) {
  CSqlStatement query(database.Handle(),
                      "SELECT member_order, member_until, charm, flags FROM lasting_props WHERE user_id = ?1");
  tagLastingProps props;
  if (!query.Bind(1, std::int64_t(userId)).Step()) return props;
  const std::int64_t left = query.Integer(1) - now;
  if (left > 0) {
    props.memberOrder = BYTE(query.Integer(0));
    // Rounds up: 1 second left gives 1 day, 86401 seconds give 2. The cap keeps a long membership
    // from wrapping in the WORD.
    props.memberDays = WORD(std::min<std::int64_t>((left + DAY_SECONDS - 1) / DAY_SECONDS, 0xFFFF));
  }
  props.charm = DWORD(query.Integer(2));
  props.flags = DWORD(query.Integer(3));
  return props;
}

bool AddLastingProps(CServiceDatabase& database, DWORD userId, const tagLastingUse& use, std::int64_t now) {
  const tagLastingProps held = ReadLastingProps(database, userId, now);
  CSqlStatement until(database.Handle(), "SELECT member_until FROM lasting_props WHERE user_id = ?1");
  // The exact end is read again, since memberDays is rounded up and would lengthen the membership.
  const std::int64_t runningUntil =
      held.memberOrder != 0 && until.Bind(1, std::int64_t(userId)).Step() ? until.Integer(0) : now;
  BYTE order = held.memberOrder;
  std::int64_t end = runningUntil;
  if (use.memberOrder > held.memberOrder) {
    order = use.memberOrder;
    // Time left under the lower order is dropped: with 10 days running, 30 days of a higher order
    // end 30 days from now, while the same order would give 40.
    end = now + std::int64_t(use.memberDays) * DAY_SECONDS;
  } else if (use.memberOrder != 0) {
    end = runningUntil + std::int64_t(use.memberDays) * DAY_SECONDS;
  }
  CSqlStatement write(database.Handle(),
                      "INSERT INTO lasting_props (user_id, member_order, member_until, charm, flags)"
                      " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(user_id) DO UPDATE SET member_order = ?2,"
                      " member_until = ?3, charm = ?4, flags = ?5");
  return write.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(order)).Bind(3, end)
      .Bind(4, std::int64_t(held.charm) + use.charm).Bind(5, std::int64_t(held.flags | use.flags)).Run();
}
