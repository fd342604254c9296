/*
 * Callers copy bytes onto the queues of links and note those links in m_Waiting; the Run thread
 * swaps that set out, lays it into m_Pass and calls PassOn on the links, alone or together with
 * the helper threads. m_Lock guards what gathers, m_PassLock covers the writing of a pass, and
 * m_HelpLock guards the hand-over to the helpers. Where two of them are held together, m_PassLock
 * is taken first.
 */
#include "service/CRoomFanOut.h"

#include <algorithm>

namespace {

// Links a writer takes from the pass at a time.
constexpr std::size_t SLICE = 32;

}  // namespace

CRoomFanOut::CRoomFanOut() {
  for (int i = 1; i < WRITERS; ++i) m_Helpers.emplace_back([this]() { Help(); });
  m_Thread = std::thread([this]() { Run(); });
}

// The Run thread is joined before the helpers are told to stop, because a shared pass under way
// waits for them to finish their part.
CRoomFanOut::~CRoomFanOut() {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bStopping = true;
  }
  m_Wake.notify_all();
  m_Thread.join();
  {
    std::lock_guard<std::mutex> lock(m_HelpLock);
    m_bHelpersStopping = true;
  }
  m_HelpWake.notify_all();
  for (std::thread& helper : m_Helpers) helper.join();
}

bool CRoomFanOut::NoteWaitingLocked(CPeerSession* session, Pace pace) {
  if (m_Waiting.empty()) m_WaitingSince = std::chrono::steady_clock::now();
  // A wake is needed for the first waiting link and for the first record that cannot wait; later
  // links find the thread awake or already timed.
  const bool wake = m_Waiting.empty() || (pace == Pace::AtOnce && !m_bAtOnce);
  m_bAtOnce = m_bAtOnce || pace == Pace::AtOnce;
  m_Waiting.insert(session);
  return wake;
}

std::chrono::steady_clock::time_point CRoomFanOut::GatheredUntilLocked() const {
  // 100 links would give 4 ms and are raised to 25, 1000 links give 40 ms, and from 2500 on it
  // stays at 100.
  const auto gather = std::clamp<std::chrono::steady_clock::duration>(GATHER_A_LINK * m_Waiting.size(), GATHER, MOST_GATHER);
  return m_WaitingSince + gather;
}

void CRoomFanOut::QueueToEach(const std::vector<CPeerSession*>& to, const std::vector<BYTE>& units, Pace pace) {
  if (units.empty()) return;
  std::vector<CPeerSession*> queued;
  queued.reserve(to.size());
  for (CPeerSession* session : to)
    if (session->QueueRaw(units.data(), units.size())) queued.push_back(session);
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (CPeerSession* session : queued) wake = NoteWaitingLocked(session, pace) || wake;
    if (!queued.empty() && ++m_nGathered == MOST_GATHERED) wake = true;
  }
  if (wake) m_Wake.notify_one();
}

void CRoomFanOut::Forget(CPeerSession& session) {
  // Run swaps out the waiting links under this lock too, so the link is either still in m_Waiting
  // or its write is over.
  std::lock_guard<std::mutex> pass(m_PassLock);
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Waiting.erase(&session);
}

void CRoomFanOut::WriteShare() {
  for (;;) {
    // Claims the slice atomically: of 70 links the claims start at 0, 32 and 64, and the next one,
    // 96, ends the loop.
    const std::size_t from = m_nNext.fetch_add(SLICE);
    if (from >= m_Pass.size()) return;
    const std::size_t to = std::min(m_Pass.size(), from + SLICE);
    for (std::size_t i = from; i < to; ++i) m_Pass[i]->PassOn();
  }
}

void CRoomFanOut::Help() {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_HelpLock);
      // Comparing pass numbers keeps a stray wake from joining the same pass twice.
      m_HelpWake.wait(lock, [&]() { return m_bHelpersStopping || m_nPassNumber != seen; });
      if (m_bHelpersStopping) return;
      seen = m_nPassNumber;
    }
    WriteShare();
    {
      std::lock_guard<std::mutex> lock(m_HelpLock);
      --m_nHelping;
    }
    m_HelpDone.notify_one();
  }
}

void CRoomFanOut::Run() {
  std::unordered_set<CPeerSession*> taken;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_Lock);
      m_Wake.wait(lock, [this]() { return m_bStopping || !m_Waiting.empty(); });
      // The links waiting grow meanwhile, and with them the gathering.
      while (!m_bStopping && !m_bAtOnce && m_nGathered < MOST_GATHERED &&
             std::chrono::steady_clock::now() < GatheredUntilLocked())
        m_Wake.wait_until(lock, GatheredUntilLocked());
      if (m_bStopping) return;
    }
    std::lock_guard<std::mutex> pass(m_PassLock);
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      taken.swap(m_Waiting);
      m_bAtOnce = false;
      m_nGathered = 0;
    }
    m_Pass.assign(taken.begin(), taken.end());
    taken.clear();
    m_nNext = 0;
    if (m_Pass.size() < SHARED_FROM || m_Helpers.empty()) {
      WriteShare();
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(m_HelpLock);
      ++m_nPassNumber;
      m_nHelping = int(m_Helpers.size());
    }
    m_HelpWake.notify_all();
    WriteShare();
    std::unique_lock<std::mutex> lock(m_HelpLock);
    // m_Pass and m_nNext may be set anew only after the last helper has left WriteShare.
    m_HelpDone.wait(lock, [this]() { return m_nHelping == 0; });
  }
}
