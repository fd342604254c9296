#pragma once
// The codes that password recovery mails, by account. A code lasts half an
// hour; a new application replaces it, and an account takes at most
// APPLICATIONS_PER_HOUR applications an hour. Wrong codes are counted for
// the account, over all its applications: the WRONG_CODES_BEFORE_PAUSE-th
// pauses its recovery for PAUSE_SECONDS (its password logon is not
// touched), and the count is forgotten PAUSE_SECONDS after the last wrong
// code. One wrong code from somebody else leaves the owner's code standing;
// the right one is used up and clears the count. Thread-safe.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/WinTypes.h"
#include "service/ServiceClock.h"

class CRecoveryCodes {
public:
  static constexpr std::int64_t LIFETIME_SECONDS = 30 * 60;
  static constexpr int APPLICATIONS_PER_HOUR = 3;
  static constexpr int WRONG_CODES_BEFORE_PAUSE = 5;
  static constexpr std::int64_t PAUSE_SECONDS = 24 * 60 * 60;
  // Accounts followed before those with nothing standing are forgotten.
  static constexpr std::size_t MAX_FOLLOWED = 10000;

  enum class Answer { Issued, TooManyApplications, Paused, Right, Wrong };

  void SetClock(SecondsClock clock) { m_Clock = std::move(clock); }
  // A new six-digit code for the account (Issued), or why there is none.
  Answer Issue(const std::u16string& account, DWORD& code);
  // Right when the code is the account's standing one, which is used up;
  // Wrong (counted) or Paused otherwise.
  Answer Redeem(const std::u16string& account, DWORD code);

private:
  struct tagRecovery {
    DWORD code = 0;
    std::int64_t issued = 0;
    std::deque<std::int64_t> applications;
    int wrongCodes = 0;
    std::int64_t lastWrong = 0;
  };

  // The account's record with what is over forgotten.
  tagRecovery& Current(const std::u16string& account, std::int64_t now);
  static bool IsPaused(const tagRecovery& recovery);
  static bool HoldsNothing(const tagRecovery& recovery, std::int64_t now);

  std::mutex m_Lock;
  std::map<std::u16string, tagRecovery> m_Accounts;
  SecondsClock m_Clock = SystemSeconds;
};
