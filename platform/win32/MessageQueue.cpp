/*
 * Keeps messages and tasks in one mutex-guarded deque, so both share one order. A post stores its
 * entry first and then raises the eventfd counter, so a loop that wakes finds the entry there.
 * Take scans from the front and leaves the counter alone; resetting it is left to ClearWake.
 */
#include "platform/win32/MessageQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

MessageQueue& MessageQueue::Instance() {
  static MessageQueue queue;
  return queue;
}

MessageQueue::MessageQueue() : m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

MessageQueue::~MessageQueue() {
  if (m_wakeFd >= 0) close(m_wakeFd);
}

void MessageQueue::Post(const MSG& msg) {
  {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(Entry{msg, {}});
  }
  Wake();
}

void MessageQueue::PostNext(const MSG& msg) {
  {
    std::lock_guard lock(m_mutex);
    m_entries.push_front(Entry{msg, {}});
  }
  Wake();
}

void MessageQueue::PostTask(std::function<void()> task) {
  {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(Entry{MSG{}, std::move(task)});
  }
  Wake();
}

// `alive` runs with the mutex held, so it must not call back into this queue: std::mutex is not
// recursive.
bool MessageQueue::Take(Entry& out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove,
                        const std::function<bool(HWND)>& alive) {
  std::lock_guard lock(m_mutex);
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (!it->task && it->msg.hwnd != nullptr && !alive(it->msg.hwnd)) {
      it = m_entries.erase(it);
      continue;
    }
    const bool matches = it->task || ((hwnd == nullptr || it->msg.hwnd == hwnd) &&
                                      ((filterMin == 0 && filterMax == 0) ||
                                       (it->msg.message >= filterMin && it->msg.message <= filterMax)));
    if (!matches) {
      ++it;
      continue;
    }
    // A peek copies a message and leaves it queued, but a task is moved out even then, so it
    // cannot be handed out twice.
    if (remove || it->task) {
      out = std::move(*it);
      m_entries.erase(it);
    } else {
      out = *it;
    }
    return true;
  }
  return false;
}

bool MessageQueue::HasMessage(UINT message, HWND hwnd, WPARAM wParam) const {
  std::lock_guard lock(m_mutex);
  for (const Entry& e : m_entries) {
    if (!e.task && e.msg.message == message && e.msg.hwnd == hwnd && e.msg.wParam == wParam) return true;
  }
  return false;
}

void MessageQueue::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void MessageQueue::ClearWake() {
  std::uint64_t value = 0;
  // One read resets the whole counter: after three posts it drops from 3 to 0. At 0 the
  // non-blocking read fails at once.
  [[maybe_unused]] const ssize_t got = read(m_wakeFd, &value, sizeof value);
}
