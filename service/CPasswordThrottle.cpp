#include "service/CPasswordThrottle.h"

#include <algorithm>
#include <iterator>

#include "service/CPeerSession.h"

namespace {

// A link waits after its first failure.
constexpr int LINK_FREE_FAILURES = 1;

// One failure for every quiet period since the last attempt.
void Forgive(auto& failures, std::int64_t now, std::int64_t every) {
  const std::int64_t due = (now - failures.forgivenAt) / every;
  if (due <= 0) return;
  failures.count = int(std::max<std::int64_t>(0, failures.count - due));
  failures.forgivenAt += due * every;
}

}  // namespace

tagPasswordSource PasswordSourceOf(const CPeerSession& session, bool trusted) {
  const std::string link = session.PeerName();
  return {link.substr(0, link.rfind(':')), link, trusted};
}

std::u16string WaitInWords(std::int64_t seconds) {
  std::u16string words;
  for (const char c : std::to_string(seconds)) words.push_back(char16_t(c));
  return words + u"秒";
}

std::int64_t CPasswordThrottle::WaitOf(const tagFailures& failures, int freeFailures, std::int64_t now) {
  if (failures.count < freeFailures) return 0;
  const int over = std::min(failures.count - freeFailures, 16);
  const std::int64_t wait = std::min<std::int64_t>(LONGEST_WAIT, std::int64_t(1) << over);
  return std::max<std::int64_t>(0, failures.lastAttempt + wait - now);
}

CPasswordThrottle::tagFailures& CPasswordThrottle::Current(Followed& followed, const std::string& key, int freeFailures,
                                                           std::int64_t now) {
  auto found = followed.find(key);
  if (found == followed.end()) {
    if (followed.size() >= MAX_FOLLOWED)
      for (auto at = followed.begin(); at != followed.end();) {
        Forgive(at->second, now, FORGIVE_SECONDS);
        at = WaitOf(at->second, freeFailures, now) > 0 ? std::next(at) : followed.erase(at);
      }
    found = followed.emplace(key, tagFailures{0, now, now}).first;
  }
  Forgive(found->second, now, FORGIVE_SECONDS);
  if (found->second.count == 0) found->second.forgivenAt = now;
  return found->second;
}

std::int64_t CPasswordThrottle::Begin(const tagPasswordSource& source) {
  const std::int64_t now = m_Clock();
  std::lock_guard<std::mutex> guard(m_Lock);
  tagFailures& link = Current(m_Links, source.link, LINK_FREE_FAILURES, now);
  tagFailures* address = source.trusted ? nullptr : &Current(m_Addresses, source.address, ADDRESS_FREE_FAILURES, now);
  const std::int64_t wait = std::max(WaitOf(link, LINK_FREE_FAILURES, now),
                                     address != nullptr ? WaitOf(*address, ADDRESS_FREE_FAILURES, now) : 0);
  if (wait > 0) return wait;
  for (tagFailures* failures : {&link, address})
    if (failures != nullptr) {
      ++failures->count;
      failures->lastAttempt = failures->forgivenAt = now;
    }
  return 0;
}

void CPasswordThrottle::Passed(const tagPasswordSource& source) {
  std::lock_guard<std::mutex> guard(m_Lock);
  m_Links.erase(source.link);
  if (source.trusted) return;
  const auto address = m_Addresses.find(source.address);
  if (address != m_Addresses.end() && address->second.count > 0) --address->second.count;
}
