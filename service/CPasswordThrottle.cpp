/*
 * Counts password failures by link and by address and turns the counts into waits. Begin looks up
 * both entries through Current, which first takes off what time has forgiven, then either returns
 * the longer wait or books a failure on each. Passed takes that failure back, so it belongs after
 * a Begin that returned 0 for the same source. Both work under m_Lock.
 */
#include "service/CPasswordThrottle.h"

#include <algorithm>

#include "service/CPeerSession.h"

namespace {

// A link waits after its first failure.
constexpr int LINK_FREE_FAILURES = 1;

std::string LinkKey(const tagPasswordSource& source) { return source.link + "#" + std::to_string(source.linkNumber); }

// One failure for every quiet period since the last attempt.
void Forgive(auto& failures, std::int64_t now, std::int64_t every) {
  // Whole periods only: after 150 s with a period of 60, two failures go and forgivenAt moves on
  // by 120, so the 30 s left count towards the next.
  const std::int64_t due = (now - failures.forgivenAt) / every;
  if (due <= 0) return;
  failures.count = int(std::max<std::int64_t>(0, failures.count - due));
  failures.forgivenAt += due * every;
}

}  // namespace

tagPasswordSource PasswordSourceOf(const CPeerSession& session, bool trusted) {
  const std::string link = session.PeerName();
  return {link.substr(0, link.rfind(':')), link, trusted, session.LinkNumber()};
}

std::u16string WaitInWords(std::int64_t seconds) {
  std::u16string words;
  for (const char c : std::to_string(seconds)) words.push_back(char16_t(c));
  return words + u"秒";
}

std::int64_t CPasswordThrottle::WaitOf(const tagFailures& failures, int freeFailures, std::int64_t now) {
  if (failures.count < freeFailures) return 0;
  // A link's first failure gives 1 << 0 = 1 s, its fourth 8 s, its seventh 64, cut to 60. The cap
  // at 16 keeps the shift in range for any count.
  const int over = std::min(failures.count - freeFailures, 16);
  const std::int64_t wait = std::min<std::int64_t>(LONGEST_WAIT, std::int64_t(1) << over);
  return std::max<std::int64_t>(0, failures.lastAttempt + wait - now);
}

void CPasswordThrottle::tagFollowed::Forget(const std::string& key) {
  const auto found = sources.find(key);
  if (found == sources.end()) return;
  order.erase(found->second.order);
  sources.erase(found);
}

void CPasswordThrottle::tagFollowed::Touch(tagSource& source) { order.splice(order.end(), order, source.order); }

CPasswordThrottle::tagFollowed::tagSource& CPasswordThrottle::Current(tagFollowed& followed, const std::string& key,
                                                                      int freeFailures, std::int64_t now) {
  auto found = followed.sources.find(key);
  if (found == followed.sources.end()) {
    // The oldest go while they need not wait; behind one that must, the
    // followed sources grow rather than let it go.
    while (followed.sources.size() >= MAX_FOLLOWED) {
      tagFailures& oldest = followed.sources.find(*followed.order.front())->second.failures;
      Forgive(oldest, now, FORGIVE_SECONDS);
      if (WaitOf(oldest, freeFailures, now) > 0) break;
      followed.Forget(*followed.order.front());
    }
    found = followed.sources.emplace(key, tagFollowed::tagSource{tagFailures{0, now, now}, {}}).first;
    // The order points at the key inside the map's node, which stays put when the map rehashes.
    found->second.order = followed.order.insert(followed.order.end(), &found->first);
  }
  tagFailures& failures = found->second.failures;
  Forgive(failures, now, FORGIVE_SECONDS);
  // With nothing to forgive, quiet time is not saved up against later failures.
  if (failures.count == 0) failures.forgivenAt = now;
  return found->second;
}

std::int64_t CPasswordThrottle::Begin(const tagPasswordSource& source) {
  const std::int64_t now = m_Clock();
  std::lock_guard<std::mutex> guard(m_Lock);
  tagFollowed::tagSource& link = Current(m_Links, LinkKey(source), LINK_FREE_FAILURES, now);
  tagFollowed::tagSource* address =
      source.trusted ? nullptr : &Current(m_Addresses, source.address, ADDRESS_FREE_FAILURES, now);
  const std::int64_t wait = std::max(WaitOf(link.failures, LINK_FREE_FAILURES, now),
                                     address != nullptr ? WaitOf(address->failures, ADDRESS_FREE_FAILURES, now) : 0);
  // A refused check is neither counted nor moved to the end, so asking again does not lengthen the
  // wait.
  if (wait > 0) return wait;
  m_Links.Touch(link);
  if (address != nullptr) m_Addresses.Touch(*address);
  for (tagFollowed::tagSource* followed : {&link, address})
    if (followed != nullptr) {
      ++followed->failures.count;
      followed->failures.lastAttempt = followed->failures.forgivenAt = now;
    }
  return 0;
}

void CPasswordThrottle::Passed(const tagPasswordSource& source) {
  std::lock_guard<std::mutex> guard(m_Lock);
  m_Links.Forget(LinkKey(source));
  if (source.trusted) return;
  const auto address = m_Addresses.sources.find(source.address);
  // Only the one failure that Begin booked is taken back; the address's other failures stay. The
  // entry may have been forgotten or forgiven meanwhile, hence both tests.
  if (address != m_Addresses.sources.end() && address->second.failures.count > 0) --address->second.failures.count;
}
