#pragma once
// The service's accounts, in the service database. A password is kept only
// as a salted slow hash of its digest (PasswordHash.h). Accounts are read
// as copies, so sessions on other threads never share an entry.

#include <memory>
#include <optional>
#include <string>

#include "platform/win32/WinTypes.h"
#include "service/CPasswordThrottle.h"

class CLinkLog;
class CServiceDatabase;

struct tagServiceAccount {
  DWORD userId = 0;
  std::u16string account;
  std::u16string nickname;
  WORD faceId = 0;
  // The custom face's id, 0 without one.
  DWORD customFaceId = 0;
  std::u16string signature;
  BYTE gender = 1;
  BYTE country = 0;
  BYTE province = 0;
  std::u16string email;
  LONG rating = 1500;
  DWORD experience = 0;
  LONGLONG silver = 0;
  DWORD ingots = 0;
  DWORD wins = 0;
  DWORD losses = 0;
  DWORD draws = 0;
  DWORD societyId = 0;
  std::u16string societyName;
  BYTE societyRole = 0;
  DWORD unreadMail = 0;
  DWORD matchPoints = 0;
};

// The outcome of a password check. A refused check, one its source has to
// wait for (CPasswordThrottle.h) and one the database could not answer are
// told apart, so damage is never taken for a wrong password.
struct tagAccountCheck {
  enum class Outcome { Passed, Refused, Delayed, Unreadable };
  Outcome outcome = Outcome::Refused;
  std::optional<tagServiceAccount> account;
  // How long a delayed check's source has to wait.
  std::int64_t waitSeconds = 0;

  explicit operator bool() const { return account.has_value(); }
  const tagServiceAccount* operator->() const { return &*account; }
};

class CAccountBook {
public:
  static constexpr DWORD FIRST_USER_ID = 1000;

  // A book over the service's database.
  explicit CAccountBook(CServiceDatabase& database);
  // A book over a database of its own in memory.
  CAccountBook();
  ~CAccountBook();
  CAccountBook(const CAccountBook&) = delete;
  CAccountBook& operator=(const CAccountBook&) = delete;

  CServiceDatabase& Database() { return m_Database; }

  // Adds an account or gives an existing one a new password and nickname;
  // empty for an account or a nickname with a hidden character, or a
  // nickname like another account's (NicknameRefusal).
  std::optional<tagServiceAccount> SetAccount(const std::u16string& account, const std::u16string& password,
                                              const std::u16string& nickname);
  // The account when the digest is its password's (hex, any case). A
  // source that failed checks waits a while before its next one
  // (CPasswordThrottle.h); checks without a source, the service's own
  // tools', never wait.
  tagAccountCheck Check(const std::u16string& account, const std::u16string& digest,
                        const std::optional<tagPasswordSource>& source = std::nullopt) const;
  tagAccountCheck CheckUserId(DWORD userId, const std::u16string& digest,
                              const std::optional<tagPasswordSource>& source = std::nullopt) const;
  // The clock of the sources' waits (tests set a virtual one).
  void SetClock(SecondsClock clock) { m_Throttle.SetClock(std::move(clock)); }
  // The log of refused and delayed checks (account and source, never a
  // password); set before the service serves.
  void SetLog(CLinkLog* log) { m_pLog = log; }
  std::optional<tagServiceAccount> FindByUserId(DWORD userId) const;
  // A new account from a registration, with the next free user id. Empty
  // with the reason when the account is taken or unfit, the nickname
  // refused (NicknameRefusal), or it cannot be saved.
  std::optional<tagServiceAccount> Register(const tagServiceAccount& entry, const std::u16string& digest,
                                            std::u16string& failure);
  // A new password; it withdraws the account's session tickets.
  bool SetDigest(const std::u16string& account, const std::u16string& digest);
  // An account name holds no hidden character (LookAlikeNames.h).
  static bool IsFitAccount(const std::u16string& account);
  // Why the user (0 for a new account) may not take the nickname, or
  // empty: under two characters, with a space or a hidden character, or
  // alike, once folded (LookAlikeNames.h), to another account's nickname.
  // Keeping his own nickname is always allowed, so that names stored before
  // these rules stay usable. Call under the database's lock.
  std::u16string NicknameRefusal(const std::u16string& nickname, DWORD userId) const;
  // Adds delta (negative to take) to the user's silver; false, with
  // nothing changed, when that would leave less than none.
  bool ChangeSilver(DWORD userId, LONGLONG delta);
  // Takes one item of a kind from the user's package; false when it holds
  // none.
  bool TakeProperty(DWORD userId, WORD propertyId);
  // The account's e-mail, or empty.
  std::u16string GetEmail(const std::u16string& account) const;

private:
  std::optional<tagServiceAccount> Find(const char* where, const std::u16string& key, DWORD id) const;
  // Checks the digest against the row found by where (its key or id),
  // after the source's wait; logs refusals.
  tagAccountCheck CheckStored(const char* where, const std::u16string& key, DWORD id, const std::u16string& digest,
                              const std::optional<tagPasswordSource>& source) const;
  void Log(const std::string& line) const;
  // Whether an account other than userId's holds a nickname that folds
  // alike; under the database's lock.
  bool LooksLikeAnother(const std::u16string& nickname, DWORD userId) const;

  std::unique_ptr<CServiceDatabase> m_pOwned;
  CServiceDatabase& m_Database;
  mutable CPasswordThrottle m_Throttle;
  CLinkLog* m_pLog = nullptr;
};
