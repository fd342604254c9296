#include "service/CServiceDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/win32/AtomicFile.h"
#include "service/CSqlStatement.h"
#include "service/CStatementCache.h"

namespace {

// Step n makes version n from version n - 1.
const char* const kSchemaSteps[] = {
    // 1: accounts, societies, mail and the games played.
    "CREATE TABLE accounts ("
    "  user_id INTEGER PRIMARY KEY,"
    "  account TEXT NOT NULL UNIQUE,"
    "  password_hash TEXT NOT NULL,"
    "  nickname TEXT NOT NULL,"
    "  face_id INTEGER NOT NULL DEFAULT 0,"
    "  gender INTEGER NOT NULL DEFAULT 1,"
    "  country INTEGER NOT NULL DEFAULT 0,"
    "  province INTEGER NOT NULL DEFAULT 0,"
    "  email TEXT NOT NULL DEFAULT '',"
    "  rating INTEGER NOT NULL DEFAULT 1500,"
    "  experience INTEGER NOT NULL DEFAULT 0,"
    "  silver INTEGER NOT NULL DEFAULT 0,"
    "  ingots INTEGER NOT NULL DEFAULT 0,"
    "  wins INTEGER NOT NULL DEFAULT 0,"
    "  losses INTEGER NOT NULL DEFAULT 0,"
    "  draws INTEGER NOT NULL DEFAULT 0,"
    "  society_id INTEGER NOT NULL DEFAULT 0,"
    "  society_role INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE societies ("
    "  society_id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL UNIQUE,"
    "  chief_id INTEGER NOT NULL,"
    "  notice TEXT NOT NULL DEFAULT '',"
    "  created INTEGER NOT NULL);"
    "CREATE TABLE mail ("
    "  mail_id INTEGER PRIMARY KEY,"
    "  to_user INTEGER NOT NULL,"
    "  from_user INTEGER NOT NULL,"
    "  from_name TEXT NOT NULL,"
    "  title TEXT NOT NULL,"
    "  body TEXT NOT NULL,"
    "  sent INTEGER NOT NULL,"
    "  read INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX mail_by_user ON mail(to_user);"
    "CREATE TABLE games ("
    "  game_id INTEGER PRIMARY KEY,"
    "  server_id INTEGER NOT NULL,"
    "  table_id INTEGER NOT NULL,"
    "  rule_type INTEGER NOT NULL,"
    "  black_id INTEGER NOT NULL,"
    "  white_id INTEGER NOT NULL,"
    "  started INTEGER NOT NULL,"
    "  ended INTEGER NOT NULL DEFAULT 0,"
    "  result TEXT NOT NULL DEFAULT 'running',"
    "  end_reason INTEGER NOT NULL DEFAULT 0,"
    "  moves BLOB NOT NULL DEFAULT x'');",
    // 2: what societies keep beyond their name, applications to join and
    // the society funds' book; the store's goods, the props each account
    // owns, and its purchases.
    "ALTER TABLE societies ADD COLUMN founder_id INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE societies ADD COLUMN declaration TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE societies ADD COLUMN level INTEGER NOT NULL DEFAULT 1;"
    "ALTER TABLE societies ADD COLUMN member_limit INTEGER NOT NULL DEFAULT 50;"
    "ALTER TABLE societies ADD COLUMN honour INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE societies ADD COLUMN fund INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE accounts ADD COLUMN society_joined INTEGER NOT NULL DEFAULT 0;"
    "CREATE TABLE society_applications ("
    "  user_id INTEGER NOT NULL,"
    "  society_id INTEGER NOT NULL,"
    "  applied INTEGER NOT NULL,"
    "  PRIMARY KEY (user_id, society_id));"
    "CREATE TABLE society_funds ("
    "  entry_id INTEGER PRIMARY KEY,"
    "  society_id INTEGER NOT NULL,"
    "  user_id INTEGER NOT NULL,"
    "  change INTEGER NOT NULL,"
    "  at INTEGER NOT NULL);"
    "CREATE INDEX society_funds_by_society ON society_funds(society_id);"
    "CREATE TABLE goods ("
    "  property_id INTEGER PRIMARY KEY,"
    "  price_kind INTEGER NOT NULL,"
    "  price INTEGER NOT NULL,"
    "  offered INTEGER NOT NULL DEFAULT 1);"
    "INSERT INTO goods (property_id, price_kind, price) VALUES"
    "  (1, 0, 10), (2, 0, 30), (3, 0, 20), (4, 0, 60), (5, 0, 500),"
    "  (11, 1, 1000), (12, 1, 3000), (13, 0, 5), (14, 0, 20), (17, 1, 100),"
    "  (18, 0, 1), (19, 0, 5), (30, 1, 500), (40, 0, 10), (50, 0, 50),"
    "  (60, 0, 10), (70, 1, 1000);"
    "CREATE TABLE packages ("
    "  user_id INTEGER NOT NULL,"
    "  property_id INTEGER NOT NULL,"
    "  count INTEGER NOT NULL,"
    "  PRIMARY KEY (user_id, property_id));"
    "CREATE TABLE purchases ("
    "  purchase_id INTEGER PRIMARY KEY,"
    "  user_id INTEGER NOT NULL,"
    "  property_id INTEGER NOT NULL,"
    "  count INTEGER NOT NULL,"
    "  price INTEGER NOT NULL,"
    "  price_kind INTEGER NOT NULL,"
    "  bought INTEGER NOT NULL);",
    // 3: the signature, the custom face and its pixels.
    "ALTER TABLE accounts ADD COLUMN signature TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE accounts ADD COLUMN custom_face_id INTEGER NOT NULL DEFAULT 0;"
    "CREATE TABLE faces ("
    "  user_id INTEGER PRIMARY KEY,"
    "  pixels BLOB NOT NULL);",
    // 4: what the game rooms keep of a user (titles, administration,
    // rights), the online gifts of the day, and each room's options.
    "CREATE TABLE room_standing ("
    "  user_id INTEGER PRIMARY KEY,"
    "  title_mask INTEGER NOT NULL DEFAULT 0,"
    "  worn_title INTEGER NOT NULL DEFAULT 0,"
    "  master_order INTEGER NOT NULL DEFAULT 0,"
    "  master_right INTEGER NOT NULL DEFAULT 0,"
    "  user_right INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE online_gifts ("
    "  user_id INTEGER PRIMARY KEY,"
    "  day INTEGER NOT NULL,"
    "  collected INTEGER NOT NULL DEFAULT 0,"
    "  online_seconds INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE room_options ("
    "  server_id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL,"
    "  server_rule INTEGER NOT NULL,"
    "  min_sit_score INTEGER NOT NULL,"
    "  min_enter_score INTEGER NOT NULL,"
    "  max_enter_score INTEGER NOT NULL,"
    "  attach_type INTEGER NOT NULL,"
    "  attach_node INTEGER NOT NULL,"
    "  sort_id INTEGER NOT NULL);",
    // 5: match points; matches with their players, and the rooms'
    // lectures (a match or a lecture keeps the record its manager sent; its
    // id and counts come from these tables); a member's board in his
    // society's matches; the society's logo and the society that invites
    // it to merge; who receives a payment from the fund, and why.
    "ALTER TABLE accounts ADD COLUMN match_points INTEGER NOT NULL DEFAULT 0;"
    "CREATE TABLE matches ("
    "  match_id INTEGER PRIMARY KEY,"
    "  info BLOB NOT NULL,"
    "  created_by INTEGER NOT NULL,"
    "  created INTEGER NOT NULL);"
    "CREATE TABLE match_players ("
    "  match_id INTEGER NOT NULL,"
    "  user_id INTEGER NOT NULL,"
    "  signed_up INTEGER NOT NULL,"
    "  fee INTEGER NOT NULL DEFAULT 0,"
    "  place_state INTEGER NOT NULL DEFAULT 0,"
    "  flowers INTEGER NOT NULL DEFAULT 0,"
    "  rewarded INTEGER NOT NULL DEFAULT 0,"
    "  PRIMARY KEY (match_id, user_id));"
    "CREATE TABLE lectures ("
    "  lecture_id INTEGER PRIMARY KEY,"
    "  info BLOB NOT NULL,"
    "  created_by INTEGER NOT NULL,"
    "  created INTEGER NOT NULL);"
    "ALTER TABLE accounts ADD COLUMN society_board INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE societies ADD COLUMN logo_id INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE societies ADD COLUMN merge_inviter INTEGER NOT NULL DEFAULT 0;"
    "CREATE TABLE society_logos ("
    "  society_id INTEGER PRIMARY KEY,"
    "  pixels BLOB NOT NULL);"
    "ALTER TABLE society_funds ADD COLUMN receiver_id INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE society_funds ADD COLUMN reason TEXT NOT NULL DEFAULT '';",
    // 6: the 13 institutes with their resident society, daily gains, fee
    // and state (1 takes applications); the offers to challenge them
    // (outcome 0 leads, 1 outbid and refunded, 2 moved in, 3 withdrawn
    // and refunded); and the boards of each institute's last challenge.
    "CREATE TABLE institutes ("
    "  institute_id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL,"
    "  level INTEGER NOT NULL,"
    "  state INTEGER NOT NULL DEFAULT 1,"
    "  daily_fund INTEGER NOT NULL,"
    "  daily_honour INTEGER NOT NULL,"
    "  base_fee INTEGER NOT NULL,"
    "  resident_id INTEGER NOT NULL DEFAULT 0,"
    "  resident_since INTEGER NOT NULL DEFAULT 0,"
    "  paid_days INTEGER NOT NULL DEFAULT 0,"
    "  last_resident_id INTEGER NOT NULL DEFAULT 0,"
    "  last_challenger_id INTEGER NOT NULL DEFAULT 0,"
    "  last_match_id INTEGER NOT NULL DEFAULT 0);"
    "INSERT INTO institutes (institute_id, name, level, daily_fund, daily_honour, base_fee) VALUES"
    "  (1, '岳麓棋院', 2, 500, 20, 3000), (2, '白鹿洞棋院', 2, 500, 20, 3000),"
    "  (3, '应天棋院', 2, 500, 20, 3000), (4, '嵩阳棋院', 2, 500, 20, 3000),"
    "  (5, '岭南棋院', 1, 200, 10, 1000), (6, '徂徕棋院', 1, 200, 10, 1000),"
    "  (7, '华山棋院', 1, 200, 10, 1000), (8, '蜀山棋院', 1, 200, 10, 1000),"
    "  (9, '长白棋院', 1, 200, 10, 1000), (10, '丽江棋院', 1, 200, 10, 1000),"
    "  (11, '京城棋院', 1, 200, 10, 1000), (12, '东林棋院', 1, 200, 10, 1000),"
    "  (13, '宝岛棋院', 1, 200, 10, 1000);"
    "CREATE TABLE institute_applications ("
    "  application_id INTEGER PRIMARY KEY,"
    "  institute_id INTEGER NOT NULL,"
    "  society_id INTEGER NOT NULL,"
    "  user_id INTEGER NOT NULL,"
    "  fund INTEGER NOT NULL,"
    "  game_rule INTEGER NOT NULL,"
    "  applied INTEGER NOT NULL,"
    "  outcome INTEGER NOT NULL DEFAULT 0);"
    "CREATE UNIQUE INDEX institute_leader ON institute_applications(institute_id) WHERE outcome = 0;"
    "CREATE UNIQUE INDEX institute_applicant ON institute_applications(society_id) WHERE outcome = 0;"
    "CREATE TABLE institute_boards ("
    "  institute_id INTEGER NOT NULL,"
    "  board INTEGER NOT NULL,"
    "  resident_player TEXT NOT NULL,"
    "  challenger_player TEXT NOT NULL,"
    "  result INTEGER NOT NULL,"
    "  PRIMARY KEY (institute_id, board));",
    // 7: the bets whose stakes were taken and that no settlement closed
    // yet; a leftover is one from an earlier run of the service.
    "CREATE TABLE open_bets ("
    "  bet_id INTEGER PRIMARY KEY,"
    "  server_id INTEGER NOT NULL,"
    "  table_id INTEGER NOT NULL,"
    "  user_id INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  stage INTEGER NOT NULL,"
    "  side INTEGER NOT NULL,"
    "  amount INTEGER NOT NULL,"
    "  leftover INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX open_bets_by_table ON open_bets(server_id, table_id);",
    // 8: the logon server's session tickets, by digest.
    "CREATE TABLE session_tickets ("
    "  digest BLOB PRIMARY KEY,"
    "  user_id INTEGER NOT NULL,"
    "  issued INTEGER NOT NULL);"
    "CREATE INDEX session_tickets_by_user ON session_tickets(user_id);",
    // 9: the societies' exchange matches: the settings the two sides agreed
    // or last proposed, the state, and each board's result (4: not played).
    "CREATE TABLE society_exchanges ("
    "  exchange_id INTEGER PRIMARY KEY,"
    "  invite_society INTEGER NOT NULL,"
    "  invited_society INTEGER NOT NULL,"
    "  match_day INTEGER NOT NULL,"
    "  player_count INTEGER NOT NULL,"
    "  game_rule INTEGER NOT NULL,"
    "  flags INTEGER NOT NULL,"
    "  state INTEGER NOT NULL DEFAULT 0,"
    "  results BLOB NOT NULL DEFAULT x'0404040404040404',"
    "  created INTEGER NOT NULL);",
    // 10: the players' stakes that a running game holds.
    "CREATE TABLE held_stakes ("
    "  server_id INTEGER NOT NULL,"
    "  table_id INTEGER NOT NULL,"
    "  user_id INTEGER NOT NULL,"
    "  amount INTEGER NOT NULL,"
    "  PRIMARY KEY (server_id, table_id, user_id));",
    // 11: what used props leave behind: a membership until its end (seconds
    // since the epoch), the charm of flowers and the flags of gift packs.
    "CREATE TABLE lasting_props ("
    "  user_id INTEGER PRIMARY KEY,"
    "  member_order INTEGER NOT NULL DEFAULT 0,"
    "  member_until INTEGER NOT NULL DEFAULT 0,"
    "  charm INTEGER NOT NULL DEFAULT 0,"
    "  flags INTEGER NOT NULL DEFAULT 0);",
    // 12: the journal's games that decided a knock-out's pairings, by the
    // bracket's game number.
    "CREATE TABLE match_games ("
    "  match_id INTEGER NOT NULL,"
    "  game_number INTEGER NOT NULL,"
    "  game_id INTEGER NOT NULL,"
    "  PRIMARY KEY (match_id, game_number));",
};
static_assert(sizeof kSchemaSteps / sizeof kSchemaSteps[0] == CServiceDatabase::SCHEMA_VERSION);

// Makes the folder and its missing parents (mode 0700); its journals are
// made beside the database, so it must take new files.
bool MakeFolder(const std::string& folder, std::string& failure) {
  if (!MakePrivateFolders(folder)) {
    failure = "cannot make the data folder " + folder +
              " with its parents (a file stands in the way, or this user may not write there); make it yourself, "
              "or give a data folder that this user can write";
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    failure = "the data folder " + folder + " is not writable (" + std::strerror(errno) +
              "): the database's journal files cannot be made there";
    return false;
  }
  return true;
}

// The open databases by connection, for the failures their statements meet.
std::mutex g_OpenLock;
std::map<sqlite3*, CServiceDatabase*> g_Open;

bool IsDamage(int code) { return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB; }

}  // namespace

CServiceDatabase::CServiceDatabase() = default;

CServiceDatabase::~CServiceDatabase() {
  {
    std::lock_guard<std::mutex> guard(g_OpenLock);
    g_Open.erase(m_pDb);
  }
  // Kept statements would hold the connection open.
  m_pStatements.reset();
  sqlite3_close(m_pDb);
}

CStatementCache* CServiceDatabase::StatementsOf(sqlite3* db) {
  std::lock_guard<std::mutex> guard(g_OpenLock);
  const auto found = g_Open.find(db);
  return found != g_Open.end() ? found->second->m_pStatements.get() : nullptr;
}

void CServiceDatabase::NoteFailure(sqlite3* db) {
  if (db == nullptr || !IsDamage(sqlite3_extended_errcode(db))) return;
  std::lock_guard<std::mutex> guard(g_OpenLock);
  const auto found = g_Open.find(db);
  if (found == g_Open.end() || found->second->m_bDamaged.exchange(true)) return;
  std::fprintf(stderr, "kestrimo-service: the database %s is damaged (%s); the service stops serving\n",
               sqlite3_db_filename(db, "main"), sqlite3_errmsg(db));
}

bool CServiceDatabase::OpenFolder(const std::string& folder, std::string& failure) {
  if (!MakeFolder(folder, failure)) return false;
  const std::string path = folder + "/" + FILE_NAME;
  // Made with mode 0600 before SQLite opens it; its journals take the
  // file's mode.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  const bool made = fd >= 0;
  if (!made && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    failure = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info{};
  const bool narrowed = ::fchmod(fd, 0600) == 0 && ::fstat(fd, &info) == 0;
  ::close(fd);
  if (!narrowed) {
    failure = "cannot set the mode of " + path;
    return false;
  }
  // NOTE: an empty file would open as a new, empty database, in which
  // every old user would be unknown.
  if (!made && info.st_size == 0) {
    failure = "the database " + path + " is empty although it was there; restore it, or remove it to start anew";
    return false;
  }
  return OpenPath(path, failure);
}

bool CServiceDatabase::OpenInMemory(std::string& failure) { return OpenPath(":memory:", failure); }

bool CServiceDatabase::OpenPath(const std::string& path, std::string& failure) {
  if (sqlite3_open_v2(path.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    failure = "cannot open " + path + ": " + (m_pDb != nullptr ? sqlite3_errmsg(m_pDb) : "out of memory");
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    return false;
  }
  m_pStatements = std::make_unique<CStatementCache>(m_pDb);
  {
    std::lock_guard<std::mutex> guard(g_OpenLock);
    g_Open[m_pDb] = this;
  }
  sqlite3_busy_timeout(m_pDb, 5000);
  if (!CheckIntegrity(failure)) {
    failure = "the database " + path + " is damaged (" + failure + "); restore it from a copy";
    return false;
  }
  std::string mode;
  {
    CSqlStatement journal(m_pDb, "PRAGMA journal_mode = WAL");
    if (journal.Step()) mode = journal.Text(0);
  }
  if (mode != "wal" && path != ":memory:") {
    failure = "cannot keep the write-ahead journal of " + path + ": " + (mode.empty() ? sqlite3_errmsg(m_pDb) : mode);
    return false;
  }
  Execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL;");
  return Upgrade(failure);
}

bool CServiceDatabase::CheckIntegrity(std::string& failure) {
  CSqlStatement check(m_pDb, "PRAGMA quick_check(1)");
  const std::string verdict = check.Step() ? check.Text(0) : std::string();
  if (verdict == "ok") return true;
  failure = verdict.empty() ? sqlite3_errmsg(m_pDb) : verdict;
  return false;
}

bool CServiceDatabase::Execute(const char* sql) {
  if (m_pDb == nullptr) return false;
  if (sqlite3_exec(m_pDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  NoteFailure(m_pDb);
  return false;
}

int CServiceDatabase::Changes() const { return m_pDb != nullptr ? sqlite3_changes(m_pDb) : 0; }

std::int64_t CServiceDatabase::LastInsertId() const { return m_pDb != nullptr ? sqlite3_last_insert_rowid(m_pDb) : 0; }

int CServiceDatabase::SchemaVersion() {
  CSqlStatement version(m_pDb, "PRAGMA user_version");
  return version.Step() ? int(version.Integer(0)) : -1;
}

bool CServiceDatabase::Upgrade(std::string& failure) {
  const int found = SchemaVersion();
  if (found < 0 || found > SCHEMA_VERSION) {
    failure = found < 0 ? "the database cannot be read" : "the database was made by a newer service";
    return false;
  }
  for (int version = found + 1; version <= SCHEMA_VERSION; ++version) {
    const std::string step = std::string("BEGIN;") + kSchemaSteps[version - 1] +
                             "PRAGMA user_version = " + std::to_string(version) + ";COMMIT;";
    if (!Execute(step.c_str())) {
      failure = std::string("cannot upgrade the database to version ") + std::to_string(version) + ": " +
                sqlite3_errmsg(m_pDb);
      Execute("ROLLBACK;");
      return false;
    }
  }
  return true;
}
