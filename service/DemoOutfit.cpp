/*
 * Gives a demo account its start in one database transaction. Equip drives it: each step runs only
 * while done still holds, so the first failure skips the rest and everything is rolled back. The
 * call that really inserts the demo society also seeds the neighbours, institutes and exchanges,
 * so these come once, while later calls only join the society. SeedInstitutes must run before
 * SeedExchanges, which looks up one of its societies by name. The helpers take no lock and open no
 * transaction; they rely on Equip's.
 */
#include "service/DemoOutfit.h"

#include <ctime>
#include <string>

#include "platform/win32/Utf.h"
#include "service/CAccountBook.h"
#include "service/CMatchBook.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"
#include "service/RoomKinds.h"
#include "service/ServiceTime.h"

namespace {

constexpr BYTE kRoleMember = 0;
constexpr BYTE kRoleChief = 5;
// Matches that no manager made.
constexpr std::int64_t kMadeByTheService = 0;
constexpr BYTE kSingleElimination = 1;
constexpr BYTE kRuleWithForbiddenPoints = 6;
constexpr BYTE kByoYomi = 1;

std::u16string Silver(BYTE place) { return Utf16FromUtf8(std::to_string(CMatchBook::RewardOf(place).lSilver)); }

const char16_t* MatchRoomName() {
  for (const tagRoomKind& kind : RoomKinds::ALL)
    if (kind.matchRoom != 0) return kind.name;
  return u"";
}

// A knock-out of 32 under the match room's own rule and times; its
// description (short enough to show whole) names the rewards.
tagMatchInfo DemoMatch(std::int64_t now) {
  // The braces zero the record, so fields not set below are stored as zero. The start takes only
  // its date from the clock, the hour being fixed in the format: an outfit given on 3 March at
  // 15:30 sets 10 March at 20:00.
  tagMatchInfo info{};
  info.cbMatchType = MATCH_TYPE_RAPID;
  info.cbMatchStatus = MATCH_STATUS_SIGN_UP;
  info.cbMatchFormat = kSingleElimination;
  info.cbMatchRule = kRuleWithForbiddenPoints;
  info.wMaxPlayers = MATCH_PLACE_COUNT;
  info.wMinPlayers = 4;
  info.lSignUpFee = DemoOutfit::MATCH_FEE;
  info.cbTimeMode = kByoYomi;
  info.wBaseTime = 10;
  info.wByoYomiMinutes = 1;
  info.wByoYomiMoves = 1;
  info.cbCondition = MATCH_CONDITION_ANYONE;
  SET_RECORD_TEXT(info, szMatchName, std::u16string(DemoOutfit::MATCH_NAME));
  SET_RECORD_TEXT(info, szRoomName, std::u16string(MatchRoomName()));
  // The form the bracket reads its round times from.
  SET_RECORD_TEXT(info, szStartTime,
                  ServiceTimeText(now + std::int64_t(DemoOutfit::MATCH_DAYS_AHEAD) * 24 * 3600, "%Y-%m-%d 20:00"));
  SET_RECORD_TEXT(info, szDescription,
                  u"冠军" + Silver(CMatchBook::CHAMPION) + u"银两，亚军" + Silver(CMatchBook::RUNNER_UP) + u"，四强" +
                      Silver(CMatchBook::TOP_FOUR) + u"，八强" + Silver(CMatchBook::FIRST_REWARD_PLACE));
  return info;
}

constexpr std::int64_t kDay = 24 * 60 * 60;

// The chief of a neighbouring society: an account that nobody can log on
// to (its stored hash verifies no password).
bool SeedChief(CServiceDatabase& database, std::int64_t societyId, const std::u16string& account,
               const std::u16string& nickname, std::int64_t now) {
  // The id is one above the highest, yet never below FIRST_USER_ID: were that 1000, an empty table
  // would give 1000 and a highest id of 1005 would give 1006.
  CSqlStatement chief(database.Handle(),
                      "INSERT INTO accounts (user_id, account, password_hash, nickname, experience, society_id, society_role,"
                      " society_joined) VALUES (MAX(?1, COALESCE((SELECT MAX(user_id) + 1 FROM accounts), ?1)), ?2, '', ?3,"
                      " ?4, ?5, ?6, ?7)");
  if (!chief.Bind(1, std::int64_t(CAccountBook::FIRST_USER_ID)).Bind(2, account).Bind(3, nickname)
           .Bind(4, std::int64_t(DemoOutfit::EXPERIENCE)).Bind(5, societyId).Bind(6, std::int64_t(kRoleChief)).Bind(7, now)
           .Run())
    return false;
  // Each row holds the other's id, so the society is inserted with chief 0 and gets the real one
  // here. LastInsertId() must still be the account's, so no other insert may come between.
  CSqlStatement office(database.Handle(), "UPDATE societies SET chief_id = ?2, founder_id = ?2 WHERE society_id = ?1");
  return office.Bind(1, societyId).Bind(2, database.LastInsertId()).Run();
}

// Two neighbouring societies: one holds 白鹿洞棋院 (2), which the other
// challenges with 5000 fund under rule 1, after a last challenge in which
// the holder beat the demo society 2.5 : 1.5; a third holds 华山棋院 (7).
bool SeedInstitutes(CServiceDatabase& database, std::int64_t demoSociety, std::int64_t now) {
  CSqlStatement rivals(database.Handle(),
                       "INSERT INTO societies (name, chief_id, founder_id, declaration, fund, honour, created) VALUES"
                       " ('邻家棋社', 0, 0, '白鹿洞棋院的主人。', 8000, 240, ?1),"
                       " ('远方棋社', 0, 0, '志在白鹿洞。', 12000, 180, ?1), ('临江棋社', 0, 0, '华山论棋。', 3000, 60, ?1)");
  if (!rivals.Bind(1, now).Run()) return false;
  // One insert adds the three rows in order and LastInsertId() gives the last: if that is 4, the
  // societies are 2, 3 and 4. It is read before SeedChief, whose account inserts change it.
  // Reordering the VALUES above would swap the societies' parts.
  const std::int64_t neighbour = database.LastInsertId() - 2, challenger = neighbour + 1, riverside = neighbour + 2;
  if (!SeedChief(database, neighbour, u"邻家社长", u"青松", now) || !SeedChief(database, challenger, u"远方社长", u"远帆", now) ||
      !SeedChief(database, riverside, u"临江社长", u"江月", now))
    return false;
  // Institutes are updated, not inserted, so their rows must exist beforehand. The holder is its
  // own last resident, as it kept the institute in the last challenge.
  CSqlStatement held(database.Handle(),
                     "UPDATE institutes SET resident_id = ?2, resident_since = ?3, paid_days = ?4, last_resident_id = ?5,"
                     " last_challenger_id = ?6, last_match_id = ?7 WHERE institute_id = ?1");
  CSqlStatement river(database.Handle(),
                      "UPDATE institutes SET resident_id = ?2, resident_since = ?3, paid_days = 3 WHERE institute_id = 7");
  CSqlStatement offer(database.Handle(),
                      "INSERT INTO institute_applications (institute_id, society_id, user_id, fund, game_rule, applied)"
                      " VALUES (2, ?1, 0, 5000, 1, ?2)");
  CSqlStatement boards(database.Handle(),
                       "INSERT INTO institute_boards (institute_id, board, resident_player, challenger_player, result) VALUES"
                       " (2, 1, '青松', '晨星', 0), (2, 2, '白石', '远帆', 5), (2, 3, '流云', '小溪', 2), (2, 4, '晚枫', '明月', 1)");
  return held.Bind(1, 2).Bind(2, neighbour).Bind(3, now - 12 * kDay).Bind(4, 12).Bind(5, neighbour).Bind(6, demoSociety)
             .Bind(7, std::int64_t(DemoOutfit::DEMO_CHALLENGE_MATCH)).Run() &&
         river.Bind(2, riverside).Bind(3, now - 3 * kDay).Run() && offer.Bind(1, challenger).Bind(2, now).Run() &&
         boards.Run();
}

// Two exchange matches with the society by the river: one played last
// week, and its pending invitation for the demo society's officers to
// answer.
bool SeedExchanges(CServiceDatabase& database, std::int64_t demoSociety, std::int64_t now) {
  CSqlStatement partner(database.Handle(), "SELECT society_id FROM societies WHERE name = ?1");
  if (!partner.Bind(1, std::u16string(DemoOutfit::EXCHANGE_SOCIETY_NAME)).Step()) return false;
  CSqlStatement exchanges(database.Handle(),
                          "INSERT INTO society_exchanges (invite_society, invited_society, match_day, player_count, game_rule,"
                          " flags, state, results, created) VALUES (?2, ?1, 7, 3, 0, 0, 4, x'0002050404040404', ?4),"
                          " (?1, ?2, 6, 4, 1, 1, 0, x'0404040404040404', ?3)");
  // ?1 is the society by the river, ?2 the demo one: in the first row, created a week back, the
  // demo society invites; in the second, created now, it is invited.
  return exchanges.Bind(1, partner.Integer(0)).Bind(2, demoSociety).Bind(3, now).Bind(4, now - 7 * kDay).Run();
}

}  // namespace

namespace DemoOutfit {

bool Equip(CServiceDatabase& database, DWORD userId) {
  const auto lock = database.Lock();
  if (!database.Execute("BEGIN")) return false;
  const std::int64_t now = std::time(nullptr);
  CSqlStatement society(database.Handle(),
                        "INSERT INTO societies (name, chief_id, founder_id, notice, fund, created)"
                        " VALUES (?1, ?2, ?2, ?3, ?4, ?5) ON CONFLICT(name) DO NOTHING");
  bool done = society.Bind(1, std::u16string(SOCIETY_NAME)).Bind(2, std::int64_t(userId))
                  .Bind(3, std::u16string(u"欢迎来到本机棋社。")).Bind(4, SOCIETY_FUND).Bind(5, now).Run();
  // A name already taken inserts nothing and is no failure: Changes() is then 0. It must be read
  // before the next statement that writes.
  const bool founded = done && database.Changes() == 1;
  CSqlStatement found(database.Handle(), "SELECT society_id, chief_id FROM societies WHERE name = ?1");
  done = done && found.Bind(1, std::u16string(SOCIETY_NAME)).Step();
  const std::int64_t societyId = done ? found.Integer(0) : 0;
  if (founded) done = done && SeedInstitutes(database, societyId, now) && SeedExchanges(database, societyId, now);
  // The stored chief decides, not founded: an account that still leads the society keeps its role
  // when equipped again, and another one becomes a member. The seeding leaves this society's chief
  // alone, so the row read before it still holds.
  const bool chief = done && found.Integer(1) == std::int64_t(userId);
  // MAX lifts values to the start amount without cutting what was earned: 300 silver become 10000,
  // 25000 stay. Society and role are set outright. An unknown user id updates no row, so the
  // Changes() test fails and all is rolled back.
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
  // A row already there keeps its count, so a user with one flower left is not topped up to three.
  done = done && props.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(SMALL_TRUMPET)).Bind(3, std::int64_t(TRUMPETS))
                     .Bind(4, std::int64_t(FLOWER)).Bind(5, std::int64_t(FLOWERS)).Run();
  // The service's own match, opened once; its id and players come from
  // the tables.
  const tagMatchInfo match = DemoMatch(now);
  // The record is stored as its raw bytes, so a change to the layout of tagMatchInfo no longer
  // fits the rows already stored.
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&match);
  CSqlStatement open(database.Handle(),
                     "INSERT INTO matches (info, created_by, created) SELECT ?1, ?2, ?3"
                     " WHERE NOT EXISTS (SELECT 1 FROM matches WHERE created_by = ?2)");
  done = done && open.BindBlob(1, std::vector<unsigned char>(bytes, bytes + sizeof match))
                     .Bind(2, kMadeByTheService).Bind(3, now).Run();
  // A rollback takes the society back too, so the next call can found it anew and seed its
  // neighbours.
  database.Execute(done ? "COMMIT" : "ROLLBACK");
  return done;
}

}  // namespace DemoOutfit
