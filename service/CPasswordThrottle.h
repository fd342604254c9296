#pragma once
// Password checks by where they come from, each link and each address, so
// that a stranger's guesses hold up his own link and address and never an
// account: the owner's right password from elsewhere always gets through.
// A check counts as a failure from the moment it starts until it passes.
// After a failure a link waits 1 s before its next check, then 2, 4 ... up
// to LONGEST_WAIT; an address has ADDRESS_FREE_FAILURES failures free
// before it waits alike. One failure is forgiven for every FORGIVE_SECONDS
// without a check from the source. A check that must wait is refused at once and costs no
// hash, so one source spraying guesses over many accounts makes a few
// hashes a minute. A link acting for the checked user (his logon or ticket
// on it) is not held up by its address. A source that has to wait is never
// forgotten, however many are followed. Thread-safe.

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "service/ServiceClock.h"

class CPeerSession;

struct tagPasswordSource {
  // The peer's address, and its address with its port for the link.
  std::string address;
  std::string link;
  // The link acts for the user whose password is checked.
  bool trusted = false;
  // Tells apart links that came one after another from one address and port.
  std::uint64_t linkNumber = 0;
};

// The source of a check made on the session's link.
tagPasswordSource PasswordSourceOf(const CPeerSession& session, bool trusted);
// A wait as the refusal texts put it ("4秒").
std::u16string WaitInWords(std::int64_t seconds);

class CPasswordThrottle {
public:
  static constexpr int ADDRESS_FREE_FAILURES = 30;
  static constexpr std::int64_t FORGIVE_SECONDS = 60;
  static constexpr std::int64_t LONGEST_WAIT = 60;
  // Sources followed before those without a wait are forgotten.
  static constexpr std::size_t MAX_FOLLOWED = 10000;

  void SetClock(SecondsClock clock) { m_Clock = std::move(clock); }
  // 0 when the source may check now (the check then counts as a failure
  // until Passed), else the seconds it has to wait.
  std::int64_t Begin(const tagPasswordSource& source);
  // The check that Begin let through passed.
  void Passed(const tagPasswordSource& source);

private:
  struct tagFailures {
    int count = 0;
    std::int64_t lastAttempt = 0;
    // Failures are forgiven from here on.
    std::int64_t forgivenAt = 0;
  };
  // The sources of one kind, found by key, in the order of their last
  // checks (the oldest first).
  struct tagFollowed {
    struct tagSource {
      tagFailures failures;
      std::list<const std::string*>::iterator order;
    };
    std::unordered_map<std::string, tagSource> sources;
    std::list<const std::string*> order;

    void Forget(const std::string& key);
    // The source's check began now: it goes last.
    void Touch(tagSource& source);
  };

  // The source's failures with those due forgiven; a new entry when it has
  // none, with room made by forgetting the oldest sources that need not
  // wait.
  static tagFollowed::tagSource& Current(tagFollowed& followed, const std::string& key, int freeFailures,
                                         std::int64_t now);
  static std::int64_t WaitOf(const tagFailures& failures, int freeFailures, std::int64_t now);

  std::mutex m_Lock;
  tagFollowed m_Links;
  tagFollowed m_Addresses;
  SecondsClock m_Clock = SystemSeconds;
};
