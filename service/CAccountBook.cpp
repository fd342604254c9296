/*
 * Reads and changes account rows through SQL, with the database's lock held around the statements.
 * Lookups end in Find, which copies a row out before the lock is released. Password checks end in
 * CheckStored, which reads the stored hash, asks the throttle, verifies the digest and then reads
 * the account afresh. SetAccount and Register hash the password first, test the names and write
 * the row under one lock, and return what Find reads back. The nickname helpers take no lock
 * themselves and rely on their caller's.
 */
#include "service/CAccountBook.h"

#include "platform/quilstone/CMD5.h"
#include "service/CLinkLog.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/LookAlikeNames.h"
#include "service/PasswordHash.h"

namespace {

std::unique_ptr<CServiceDatabase> InMemoryDatabase() {
  auto database = std::make_unique<CServiceDatabase>();
  std::string failure;
  database->OpenInMemory(failure);
  return database;
}

// ReadAccount takes these columns by number, so a change in their order must be made there as
// well. The LEFT JOIN keeps accounts without a society, whose name then comes out empty. The text
// ends in a space because Find appends its WHERE clause, which has to use the alias a.
constexpr const char* kAccountColumns =
    "SELECT a.user_id, a.account, a.nickname, a.face_id, a.gender, a.country, a.province, a.email, a.rating,"
    " a.experience, a.silver, a.ingots, a.wins, a.losses, a.draws, a.society_id, COALESCE(s.name, ''),"
    " a.society_role, (SELECT COUNT(*) FROM mail m WHERE m.to_user = a.user_id AND m.read = 0),"
    " a.custom_face_id, a.signature, a.match_points"
    " FROM accounts a LEFT JOIN societies s ON s.society_id = a.society_id ";

tagServiceAccount ReadAccount(const CSqlStatement& row) {
  tagServiceAccount entry;
  entry.userId = DWORD(row.Integer(0));
  entry.account = row.Text16(1);
  entry.nickname = row.Text16(2);
  entry.faceId = WORD(row.Integer(3));
  entry.gender = BYTE(row.Integer(4));
  entry.country = BYTE(row.Integer(5));
  entry.province = BYTE(row.Integer(6));
  entry.email = row.Text16(7);
  entry.rating = LONG(row.Integer(8));
  entry.experience = DWORD(row.Integer(9));
  entry.silver = row.Integer(10);
  entry.ingots = DWORD(row.Integer(11));
  entry.wins = DWORD(row.Integer(12));
  entry.losses = DWORD(row.Integer(13));
  entry.draws = DWORD(row.Integer(14));
  entry.societyId = DWORD(row.Integer(15));
  entry.societyName = row.Text16(16);
  entry.societyRole = BYTE(row.Integer(17));
  entry.unreadMail = DWORD(row.Integer(18));
  entry.customFaceId = DWORD(row.Integer(19));
  entry.signature = row.Text16(20);
  entry.matchPoints = DWORD(row.Integer(21));
  return entry;
}

}  // namespace

CAccountBook::CAccountBook(CServiceDatabase& database) : m_Database(database) {}

// m_pOwned is declared before m_Database and so is initialized first; the reference depends on
// that order.
CAccountBook::CAccountBook() : m_pOwned(InMemoryDatabase()), m_Database(*m_pOwned) {}

// Defined here because the unique_ptr needs the complete CServiceDatabase, which the header only
// declares.
CAccountBook::~CAccountBook() = default;

// The clause has one parameter, ?1. An empty key means that it is the id, otherwise the key is
// bound. The statement is destroyed before the lock, being declared after it.
std::optional<tagServiceAccount> CAccountBook::Find(const char* where, const std::u16string& key, DWORD id) const {
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(), (std::string(kAccountColumns) + where).c_str());
  if (key.empty()) query.Bind(1, std::int64_t(id));
  else query.Bind(1, key);
  if (!query.Step()) return std::nullopt;
  return ReadAccount(query);
}

void CAccountBook::Log(const std::string& line) const {
  if (m_pLog != nullptr) m_pLog->Write(line);
}

// The clause, key and id work as in Find. An account that is not found is not reported at once: it
// goes through the same wait and the same Verify call as a wrong password.
tagAccountCheck CAccountBook::CheckStored(const char* where, const std::u16string& key, DWORD id,
                                          const std::u16string& digest,
                                          const std::optional<tagPasswordSource>& source) const {
  using Outcome = tagAccountCheck::Outcome;
  std::string stored;
  std::int64_t userId = 0;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement query(m_Database.Handle(), (std::string("SELECT password_hash, user_id FROM accounts ") + where).c_str());
    if (key.empty()) query.Bind(1, std::int64_t(id));
    else query.Bind(1, key);
    if (query.Step()) {
      stored = query.Text(0);
      userId = query.Integer(1);
    }
    // Step gives no row both for a missing account and for a failed query; only Failed tells them
    // apart.
    if (query.Failed()) return {Outcome::Unreadable, std::nullopt};
  }
  // Uses source without a test, so it may be called only where a source is given.
  const auto named = [&]() {
    return (key.empty() ? "user " + std::to_string(id) : "account " + LookAlikeNames::Quoted(key)) + " from " + source->link;
  };
  // Asked before the hash is computed, so a delayed check costs no hashing and does not learn
  // whether the digest was right.
  if (source)
    if (const std::int64_t wait = m_Throttle.Begin(*source); wait > 0) {
      Log("password check for " + named() + " put off: " + std::to_string(wait) + " s to wait");
      return {Outcome::Delayed, std::nullopt, wait};
    }
  // The slow hash is checked outside the database's lock.
  if (!PasswordHash::Verify(stored, digest)) {
    if (source) Log("wrong password for " + named());
    return {Outcome::Refused, std::nullopt};
  }
  if (source) m_Throttle.Passed(*source);
  // Read only now, so the caller gets the account as it stands after the slow check. If the row
  // cannot be read any more, the result is Unreadable, not a wrong password.
  auto found = FindByUserId(DWORD(userId));
  if (!found) return {Outcome::Unreadable, std::nullopt};
  return {Outcome::Passed, std::move(found)};
}

std::optional<tagServiceAccount> CAccountBook::FindByUserId(DWORD userId) const {
  return Find("WHERE a.user_id = ?1", u"", userId);
}

// The test and the change are one statement, so no other change can come between them. With 50
// silver and a delta of -80 the condition sees -30, no row matches, Changes gives 0 and the result
// is false. An unknown user ends the same way.
bool CAccountBook::ChangeSilver(DWORD userId, LONGLONG delta) {
  const auto lock = m_Database.Lock();
  CSqlStatement change(m_Database.Handle(), "UPDATE accounts SET silver = silver + ?2 WHERE user_id = ?1 AND silver + ?2 >= 0");
  return change.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(delta)).Run() && m_Database.Changes() == 1;
}

bool CAccountBook::TakeProperty(DWORD userId, WORD propertyId) {
  const auto lock = m_Database.Lock();
  CSqlStatement take(m_Database.Handle(),
                     "UPDATE packages SET count = count - 1 WHERE user_id = ?1 AND property_id = ?2 AND count > 0");
  // Changes has to be read before the DELETE below runs, as it tells about the latest statement.
  if (!take.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(propertyId)).Run() || m_Database.Changes() != 1) return false;
  // Taking the last item leaves a count of 0, and that row is removed here. The item is already
  // taken by then, so the result stays true whatever the DELETE does.
  CSqlStatement prune(m_Database.Handle(), "DELETE FROM packages WHERE user_id = ?1 AND property_id = ?2 AND count <= 0");
  prune.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(propertyId)).Run();
  return true;
}

tagAccountCheck CAccountBook::Check(const std::u16string& account, const std::u16string& digest,
                                    const std::optional<tagPasswordSource>& source) const {
  // CheckStored would take an empty key as a request to look up by user id, so an empty name is
  // refused here.
  if (account.empty()) return {};
  return CheckStored("WHERE account = ?1", account, 0, digest, source);
}

tagAccountCheck CAccountBook::CheckUserId(DWORD userId, const std::u16string& digest,
                                          const std::optional<tagPasswordSource>& source) const {
  return CheckStored("WHERE user_id = ?1", u"", userId, digest, source);
}

std::optional<tagServiceAccount> CAccountBook::SetAccount(const std::u16string& account, const std::u16string& password,
                                                          const std::u16string& nickname) {
  // Hashing is slow, so it is done before the lock is taken. Register and SetDigest do the same,
  // but are handed the digest and not the password.
  const std::string hash = PasswordHash::Make(CMD5::PasswordDigest(password));
  if (account.empty() || !IsFitAccount(account) || hash.empty()) return std::nullopt;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement owner(m_Database.Handle(), "SELECT user_id FROM accounts WHERE account = ?1");
    // 0 stands for a new account, so its nickname is compared with all stored ones; an existing
    // account is not compared with itself.
    const DWORD userId = owner.Bind(1, account).Step() ? DWORD(owner.Integer(0)) : 0;
    // The tools' names need not be fit for a user to choose, but may not
    // hide characters or look like another's.
    if (LookAlikeNames::HasHiddenCharacters(nickname) || LooksLikeAnother(nickname, userId)) return std::nullopt;
    // A new id is one above the highest, but at least FIRST_USER_ID: an empty table gives 1000, a
    // highest id of 1004 gives 1005. For an account that exists, only the hash and the nickname
    // change, and its id stays.
    CSqlStatement upsert(m_Database.Handle(),
                         "INSERT INTO accounts (user_id, account, password_hash, nickname)"
                         " VALUES (MAX(?4, COALESCE((SELECT MAX(user_id) + 1 FROM accounts), ?4)), ?1, ?2, ?3)"
                         " ON CONFLICT(account) DO UPDATE SET password_hash = excluded.password_hash,"
                         " nickname = excluded.nickname");
    if (!upsert.Bind(1, account).Bind(2, hash).Bind(3, nickname).Bind(4, std::int64_t(FIRST_USER_ID)).Run())
      return std::nullopt;
  }
  return Find("WHERE a.account = ?1", account, 0);
}

std::optional<tagServiceAccount> CAccountBook::Register(const tagServiceAccount& entry, const std::u16string& digest,
                                                        std::u16string& failure) {
  const std::string hash = PasswordHash::Make(digest);
  if (entry.account.empty() || hash.empty()) {
    failure = u"注册资料不完整，请重新填写！";
    return std::nullopt;
  }
  if (!IsFitAccount(entry.account)) {
    failure = u"帐号名字含有不能使用的字符，请重新输入！";
    return std::nullopt;
  }
  {
    // One lock covers the name tests and the insert, so another thread that takes this lock cannot
    // claim the account or nickname in between.
    const auto lock = m_Database.Lock();
    CSqlStatement taken(m_Database.Handle(), "SELECT 1 FROM accounts WHERE account = ?1");
    if (taken.Bind(1, entry.account).Step()) {
      failure = u"此帐号已被注册，请换另一个帐号名字再试！";
      return std::nullopt;
    }
    // The answer is empty when the nickname may be taken, which also clears any old text in
    // failure.
    failure = NicknameRefusal(entry.nickname, 0);
    if (!failure.empty()) return std::nullopt;
    // Only these columns come from the entry; its rating, silver and other counts are not stored.
    // The id is chosen as in SetAccount.
    CSqlStatement insert(m_Database.Handle(),
                         "INSERT INTO accounts (user_id, account, password_hash, nickname, face_id, gender, country,"
                         " province, email) VALUES (MAX(?9, COALESCE((SELECT MAX(user_id) + 1 FROM accounts), ?9)),"
                         " ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.Bind(1, entry.account).Bind(2, hash).Bind(3, entry.nickname).Bind(4, entry.faceId).Bind(5, entry.gender);
    insert.Bind(6, entry.country).Bind(7, entry.province).Bind(8, entry.email).Bind(9, std::int64_t(FIRST_USER_ID));
    if (!insert.Run()) {
      failure = u"服务器保存帐号失败，请稍后再试！";
      return std::nullopt;
    }
  }
  return Find("WHERE a.account = ?1", entry.account, 0);
}

bool CAccountBook::SetDigest(const std::u16string& account, const std::u16string& digest) {
  const std::string hash = PasswordHash::Make(digest);
  if (hash.empty()) return false;
  const auto lock = m_Database.Lock();
  // One transaction holds both statements, so the new password and the removal of the tickets take
  // effect together or not at all.
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return false;
  CSqlStatement update(m_Database.Handle(), "UPDATE accounts SET password_hash = ?2 WHERE account = ?1");
  CSqlStatement withdraw(m_Database.Handle(),
                         "DELETE FROM session_tickets WHERE user_id = (SELECT user_id FROM accounts WHERE account = ?1)");
  // Changes is read between the two statements so that it counts the update. An unknown account
  // gives 0, which leads to the rollback.
  const bool done = update.Bind(1, account).Bind(2, hash).Run() && m_Database.Changes() == 1 &&
                    withdraw.Bind(1, account).Run();
  // A rollback that succeeds must still give false, hence the second test of done. A failed commit
  // gives false too.
  return m_Database.Execute(done ? "COMMIT" : "ROLLBACK") && done;
}

bool CAccountBook::IsFitAccount(const std::u16string& account) {
  return !LookAlikeNames::HasHiddenCharacters(account);
}

std::u16string CAccountBook::NicknameRefusal(const std::u16string& nickname, DWORD userId) const {
  CSqlStatement own(m_Database.Handle(), "SELECT 1 FROM accounts WHERE user_id = ?1 AND nickname = ?2");
  // This comes before the rules, so a user's exact present nickname passes even if it breaks them.
  // A new account, with id 0, has none to keep.
  if (userId != 0 && own.Bind(1, std::int64_t(userId)).Bind(2, nickname).Step()) return {};
  constexpr std::size_t kShortest = 2;
  if (nickname.size() < kShortest || nickname.find(u' ') != std::u16string::npos ||
      LookAlikeNames::HasHiddenCharacters(nickname))
    return u"游戏名不合适，请重新输入！";
  if (LooksLikeAnother(nickname, userId)) return u"这个游戏名已经有人使用了，请换一个！";
  return {};
}

bool CAccountBook::LooksLikeAnother(const std::u16string& nickname, DWORD userId) const {
  // Stored names are folded as they are read: the rule holds for names
  // taken from now on, and every stored one counts against them.
  const std::u16string folded = LookAlikeNames::Folded(nickname);
  // Folding is done in code and not in SQL, so the other accounts' names are read one by one until
  // one matches. The time this takes under the lock grows with the number of accounts.
  CSqlStatement others(m_Database.Handle(), "SELECT nickname FROM accounts WHERE user_id <> ?1");
  others.Bind(1, std::int64_t(userId));
  while (others.Step())
    if (LookAlikeNames::Folded(others.Text16(0)) == folded) return true;
  return false;
}

std::u16string CAccountBook::GetEmail(const std::u16string& account) const {
  const auto found = Find("WHERE a.account = ?1", account, 0);
  // An unknown account and one without an address give the same empty text.
  return found ? found->email : std::u16string();
}
