/*
 * Issues and redeems recovery codes against one record per account. No timer runs: Issue and
 * Redeem each take the lock and call Current, which first clears whatever has run out by the
 * clock, and only then judge the request. A code of 0 means that none stands.
 */
#include "service/CRecoveryCodes.h"

#include <sodium.h>

#include <iterator>

namespace {

constexpr std::int64_t HOUR = 60 * 60;

}  // namespace

bool CRecoveryCodes::IsPaused(const tagRecovery& recovery) { return recovery.wrongCodes >= WRONG_CODES_BEFORE_PAUSE; }

// True when dropping the record changes no later answer. The last application is the newest, so if
// it is an hour old all are.
bool CRecoveryCodes::HoldsNothing(const tagRecovery& recovery, std::int64_t now) {
  return recovery.code == 0 && recovery.wrongCodes == 0 &&
         (recovery.applications.empty() || now - recovery.applications.back() >= HOUR);
}

CRecoveryCodes::tagRecovery& CRecoveryCodes::Current(const std::u16string& account, std::int64_t now) {
  // The sweep runs only when a new account meets a full map.
  if (m_Accounts.size() >= MAX_FOLLOWED && m_Accounts.find(account) == m_Accounts.end())
    for (auto at = m_Accounts.begin(); at != m_Accounts.end();)
      at = HoldsNothing(at->second, now) ? m_Accounts.erase(at) : std::next(at);
  tagRecovery& recovery = m_Accounts[account];
  if (recovery.code != 0 && now - recovery.issued >= LIFETIME_SECONDS) recovery.code = 0;
  while (!recovery.applications.empty() && now - recovery.applications.front() >= HOUR) recovery.applications.pop_front();
  if (recovery.wrongCodes > 0 && now - recovery.lastWrong >= PAUSE_SECONDS) recovery.wrongCodes = 0;
  return recovery;
}

CRecoveryCodes::Answer CRecoveryCodes::Issue(const std::u16string& account, DWORD& code) {
  const std::int64_t now = m_Clock();
  std::lock_guard<std::mutex> guard(m_Lock);
  tagRecovery& recovery = Current(account, now);
  if (IsPaused(recovery)) return Answer::Paused;
  if (int(recovery.applications.size()) >= APPLICATIONS_PER_HOUR) return Answer::TooManyApplications;
  recovery.applications.push_back(now);
  // The random part is 0 to 899999, so codes run from 100000 to 999999 and never equal the 0 for
  // none.
  recovery.code = code = 100000 + randombytes_uniform(900000);
  recovery.issued = now;
  return Answer::Issued;
}

CRecoveryCodes::Answer CRecoveryCodes::Redeem(const std::u16string& account, DWORD code) {
  const std::int64_t now = m_Clock();
  std::lock_guard<std::mutex> guard(m_Lock);
  tagRecovery& recovery = Current(account, now);
  if (IsPaused(recovery)) return Answer::Paused;
  if (recovery.code != 0 && recovery.code == code) {
    recovery.code = 0;
    recovery.wrongCodes = 0;
    return Answer::Right;
  }
  // A try while no code stands counts alike.
  ++recovery.wrongCodes;
  // Tries during a pause return earlier and do not reach this line, so they cannot lengthen it.
  recovery.lastWrong = now;
  // The fifth wrong code also ends the standing one.
  if (IsPaused(recovery)) recovery.code = 0;
  return Answer::Wrong;
}
