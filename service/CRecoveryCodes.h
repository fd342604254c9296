#pragma once
// The codes that password recovery mails, by account: a code lasts half an
// hour and takes a few wrong tries before it is void, so that one wrong try
// from somebody else leaves the owner's code standing. A new application
// replaces the account's code; the right one is used up. Thread-safe.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/WinTypes.h"
#include "service/ServiceClock.h"

class CRecoveryCodes {
public:
  static constexpr std::int64_t LIFETIME_SECONDS = 30 * 60;
  static constexpr int TRIES_PER_CODE = 5;

  void SetClock(SecondsClock clock) { m_Clock = std::move(clock); }
  // A new six-digit code for the account.
  DWORD Issue(const std::u16string& account);
  // Whether the code is the account's standing one; the right code is used
  // up, a wrong one counts as a try.
  bool Redeem(const std::u16string& account, DWORD code);

private:
  struct tagCode {
    DWORD code = 0;
    std::int64_t issued = 0;
    int wrongTries = 0;
  };

  std::mutex m_Lock;
  std::map<std::u16string, tagCode> m_Codes;
  SecondsClock m_Clock = SystemSeconds;
};
