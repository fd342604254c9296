#include "service/DemoOutfit.h"

#include <ctime>

#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"

namespace {

constexpr BYTE kRoleMember = 0;
constexpr BYTE kRoleChief = 5;

}  // namespace

namespace DemoOutfit {

bool Equip(CServiceDatabase& database, DWORD userId) {
  const auto lock = database.Lock();
  if (!database.Execute("BEGIN")) return false;
  const std::int64_t now = std::time(nullptr);
  CSqlStatement society(database.Handle(),
                        "INSERT INTO societies (name, chief_id, founder_id, notice, created) VALUES (?1, ?2, ?2, ?3, ?4)"
                        " ON CONFLICT(name) DO NOTHING");
  bool done = society.Bind(1, std::u16string(SOCIETY_NAME)).Bind(2, std::int64_t(userId))
                  .Bind(3, std::u16string(u"欢迎来到本机棋社。")).Bind(4, now).Run();
  CSqlStatement found(database.Handle(), "SELECT society_id, chief_id FROM societies WHERE name = ?1");
  done = done && found.Bind(1, std::u16string(SOCIETY_NAME)).Step();
  const std::int64_t societyId = done ? found.Integer(0) : 0;
  const bool chief = done && found.Integer(1) == std::int64_t(userId);
  CSqlStatement account(database.Handle(),
                        "UPDATE accounts SET experience = MAX(experience, ?2), silver = MAX(silver, ?3),"
                        " ingots = MAX(ingots, ?4), society_id = ?5, society_role = ?6,"
                        " society_joined = MAX(society_joined, ?7) WHERE user_id = ?1");
  done = done && account.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(EXPERIENCE)).Bind(3, SILVER)
                     .Bind(4, std::int64_t(INGOTS)).Bind(5, societyId).Bind(6, chief ? kRoleChief : kRoleMember).Bind(7, now)
                     .Run() && database.Changes() == 1;
  CSqlStatement mail(database.Handle(),
                     "INSERT INTO mail (to_user, from_user, from_name, title, body, sent) VALUES (?1, 0, ?2, ?3, ?4, ?5)");
  done = done && mail.Bind(1, std::int64_t(userId)).Bind(2, std::u16string(u"系统"))
                     .Bind(3, std::u16string(u"欢迎")).Bind(4, std::u16string(u"欢迎使用本机服务，祝您对局愉快！"))
                     .Bind(5, now).Run();
  // A few props in the package, given once.
  CSqlStatement props(database.Handle(),
                      "INSERT INTO packages (user_id, property_id, count) VALUES (?1, ?2, ?3), (?1, ?4, ?5)"
                      " ON CONFLICT(user_id, property_id) DO NOTHING");
  done = done && props.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(SMALL_TRUMPET)).Bind(3, std::int64_t(TRUMPETS))
                     .Bind(4, std::int64_t(FLOWER)).Bind(5, std::int64_t(FLOWERS)).Run();
  database.Execute(done ? "COMMIT" : "ROLLBACK");
  return done;
}

}  // namespace DemoOutfit
