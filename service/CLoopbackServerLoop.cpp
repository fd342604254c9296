// The event loop of a server whose links a handler serves: one epoll set
// holds the listener, the stop and resume wakes and every link, each link
// watched edge-triggered for input and for room to write.
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cstdint>

#include "platform/win32/Clock.h"
#include "service/CLoopbackServer.h"

namespace {

// How often the links' deadlines and quiet are looked at.
constexpr ULONGLONG LOOK_EVERY_MS = 1000;
// The most events one epoll_wait returns; further ready descriptors are reported by the next call.
constexpr int EVENTS_AT_ONCE = 256;

// Tags of the loop's own descriptors in the epoll set; links carry their
// entry.
char g_ListenTag, g_StopTag, g_ResumeTag;

void Watch(int epollFd, int fd, void* tag, std::uint32_t events) {
  epoll_event event{};
  event.events = events;
  event.data.ptr = tag;
  epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event);
}

// Reading an eventfd sets its counter back to zero, so one read takes all wakes written so far.
void TakeWake(int fd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(fd, &count, sizeof count);
}

}  // namespace

void CLoopbackServer::QueueResume(tagSessionThread* entry, bool go) {
  // The wake is written under the lock: once the loop took the verdict, it
  // may end and close the descriptor.
  std::lock_guard<std::mutex> lock(m_ResumeLock);
  m_Resumed.push_back({entry, go});
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_nResumeFd, &one, sizeof one);
}

// Runs on the loop's thread. The resume callback is set before the handler sees the session, since
// a unit may be held as soon as ServeLink runs.
void CLoopbackServer::AddServed(int fd, const std::string& address, const std::string& host) {
  tagSessionThread* entry = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    entry = &m_Sessions.emplace_back();
    entry->address = host;
    entry->peer = address;
    entry->served = std::make_unique<CPeerSession>(fd, m_bStopping, ClockNowMs(), CPeerSession::Reader::EventLoop);
    entry->session = entry->served.get();
    m_Waiting.push_back(entry);
  }
  entry->served->SetUnitsPerSecond(m_nUnitsPerSecond);
  entry->served->SetResume([this, entry](bool go) { QueueResume(entry, go); });
  Watch(m_nEpollFd, fd, entry, EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET);
  m_pHandler->OnOpen(*entry->served);
  // Serves what arrived before the link was watched, without waiting for an event.
  ServeLink(*entry);
}

// Returns at once for a held or ending link. An edge that comes during a hold is not lost: the
// resume calls this again, and with readDry false it reads the socket anew.
void CLoopbackServer::ServeLink(tagSessionThread& entry) {
  CPeerSession& session = *entry.served;
  tagPeerUnit unit;
  bool open = true, readDry = false;
  while (!entry.held && !entry.ending) {
    const CPeerSession::Take take = session.TakeUnit(unit);
    if (take == CPeerSession::Take::Ended) return EndLink(entry, false);
    if (take == CPeerSession::Take::NeedMore) {
      // Units that came before a close are served first.
      if (!open) return EndLink(entry, false);
      // The edges tell only of what is new: the socket is read dry.
      if (readDry) return;
      open = session.ReceiveAvailable(readDry);
      continue;
    }
    switch (m_pHandler->OnUnit(session, unit)) {
      case CLinkHandler::Verdict::Go: break;
      case CLinkHandler::Verdict::Refuse:
        session.NoteRefusal(unit.head);
        return EndLink(entry, true);
      // A verdict queued from another thread before this line is still handled after it, because
      // only this loop's thread takes verdicts.
      case CLinkHandler::Verdict::Hold: entry.held = true; break;
    }
  }
}

void CLoopbackServer::EndLink(tagSessionThread& entry, bool refused) {
  if (entry.ending) return;
  // Set before OnEnd, so the handler hears of the end once however often EndLink is called.
  entry.ending = true;
  m_pHandler->OnEnd(*entry.served, refused);
  CloseWhenPassed(entry);
}

// Called again on later events and looks until TryClose succeeds. Resetting served marks the entry
// as finished for the loop, and done lets Reap destroy it.
void CLoopbackServer::CloseWhenPassed(tagSessionThread& entry) {
  if (!entry.served->TryClose()) return;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    entry.session = nullptr;
  }
  NoteEnded(*entry.served, entry.peer);
  entry.served.reset();
  entry.done = true;
}

// Pointers are collected first because ending a link takes m_Lock itself. They stay valid, as Reap
// runs on this same thread and only afterwards.
void CLoopbackServer::LookAtLinks() {
  const ULONGLONG now = ClockNowMs();
  std::vector<tagSessionThread*> entries;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (tagSessionThread& entry : m_Sessions)
      if (entry.served) entries.push_back(&entry);
  }
  for (tagSessionThread* entry : entries) {
    CPeerSession& session = *entry->served;
    if (entry->ending) CloseWhenPassed(*entry);
    else if (entry->held) continue;
    else if (!session.StillKept()) EndLink(*entry, false);
    else if (!m_pHandler->OnQuiet(session, now - session.LastUnitAt())) {
      session.EndFor(CPeerSession::End::Idle);
      EndLink(*entry, false);
    }
  }
}

// The three descriptors of the loop itself are watched level-triggered, so a listener with links
// left is reported again. The stop wake is never read here, which keeps it readable for others
// that wait on it.
void CLoopbackServer::ServeLoop() {
  Watch(m_nEpollFd, m_nListenFd, &g_ListenTag, EPOLLIN);
  Watch(m_nEpollFd, m_nStopFd, &g_StopTag, EPOLLIN);
  Watch(m_nEpollFd, m_nResumeFd, &g_ResumeTag, EPOLLIN);
  ULONGLONG lookedAt = ClockNowMs();
  epoll_event events[EVENTS_AT_ONCE];
  bool stopping = false;
  for (;;) {
    const int count = epoll_wait(m_nEpollFd, events, EVENTS_AT_ONCE, int(LOOK_EVERY_MS));
    for (int i = 0; i < count; ++i) {
      void* tag = events[i].data.ptr;
      if (tag == &g_StopTag) stopping = true;
      if (tag == &g_StopTag || stopping) continue;
      if (tag == &g_ListenTag) {
        std::string address, host;
        for (int fd; (fd = AcceptOne(address, host)) >= 0;)
          if (Admit(fd, address, host)) AddServed(fd, address, host);
        continue;
      }
      if (tag == &g_ResumeTag) {
        // The wake is taken before the verdicts. In the other order, a verdict queued in between
        // would lose its wake and lie until the next one.
        TakeWake(m_nResumeFd);
        std::vector<tagResumed> resumed;
        {
          std::lock_guard<std::mutex> lock(m_ResumeLock);
          resumed.swap(m_Resumed);
        }
        for (const tagResumed& verdict : resumed) {
          verdict.entry->held = false;
          if (verdict.go) ServeLink(*verdict.entry);
          else EndLink(*verdict.entry, true);
        }
        continue;
      }
      tagSessionThread& entry = *static_cast<tagSessionThread*>(tag);
      // An earlier event of the same batch may have closed this link. Its entry still exists,
      // because Reap runs only after the batch.
      if (!entry.served) continue;
      if (entry.ending) CloseWhenPassed(entry);
      else if ((events[i].events & EPOLLOUT) != 0 && !entry.served->StillKept()) EndLink(entry, false);
      else if ((events[i].events & ~std::uint32_t(EPOLLOUT)) != 0) ServeLink(entry);
    }
    if (stopping) break;
    // Checked by the clock as well as by the wait's timeout, so steady traffic cannot put off the
    // look at the links.
    if (ClockNowMs() - lookedAt >= LOOK_EVERY_MS) {
      lookedAt = ClockNowMs();
      LookAtLinks();
      Reap();
    }
  }
  // Every link ends; those whose unit is held end when its verdict comes.
  std::list<tagSessionThread*> open;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (tagSessionThread& entry : m_Sessions)
      if (entry.served) open.push_back(&entry);
  }
  // Entries with a held unit must outlive their verdict, which carries a plain pointer to them.
  // The loop therefore waits for it, however long it takes.
  while (!open.empty()) {
    std::erase_if(open, [this](tagSessionThread* entry) {
      if (entry->held) return false;
      EndLink(*entry, false);
      if (entry->served) CloseWhenPassed(*entry);
      return true;
    });
    if (open.empty()) break;
    pollfd wake{m_nResumeFd, POLLIN, 0};
    poll(&wake, 1, int(LOOK_EVERY_MS));
    TakeWake(m_nResumeFd);
    std::lock_guard<std::mutex> lock(m_ResumeLock);
    // Whether the verdict was go or refuse no longer matters, as the link ends either way.
    for (const tagResumed& verdict : m_Resumed) verdict.entry->held = false;
    m_Resumed.clear();
  }
}
