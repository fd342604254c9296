#pragma once
// Failed password checks, per account: after MAX_FAILURES failures in a
// row an account takes no password for LOCK_SECONDS, whoever tries it and
// on whichever link. Unknown accounts are counted alike, so a refusal never
// tells whether an account exists. Thread-safe.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "service/ServiceClock.h"

class CPasswordThrottle {
public:
  static constexpr int MAX_FAILURES = 5;
  static constexpr std::int64_t LOCK_SECONDS = 60;
  // Accounts followed at once; past it, those not locked are forgotten.
  static constexpr std::size_t MAX_FOLLOWED = 10000;

  void SetClock(SecondsClock clock) { m_Clock = std::move(clock); }
  bool IsLocked(const std::u16string& key) const;
  void NoteFailure(const std::u16string& key);
  void NoteSuccess(const std::u16string& key);

private:
  struct tagFailures {
    int count = 0;
    std::int64_t lockedUntil = 0;
  };

  mutable std::mutex m_Lock;
  std::map<std::u16string, tagFailures> m_Failures;
  SecondsClock m_Clock = SystemSeconds;
};
