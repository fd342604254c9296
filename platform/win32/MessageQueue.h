#pragma once
// The posted-message queue of the UI thread. Any thread may post; the UI
// thread takes. Posting wakes a sleeping loop through an eventfd.

#include <deque>
#include <functional>
#include <mutex>

#include "platform/win32/WinUser.h"

class MessageQueue {
public:
  struct Entry {
    MSG msg{};
    std::function<void()> task;  // set for a task posted to the UI thread
  };

  static MessageQueue& Instance();

  void Post(const MSG& msg);
  // Ahead of everything queued: characters made from the key just taken.
  void PostNext(const MSG& msg);
  void PostTask(std::function<void()> task);
  // The first entry matching the filter (hwnd nullptr and 0, 0 take any).
  // Tasks always match and are always removed; messages for windows that
  // are not alive any more are dropped on the way.
  bool Take(Entry& out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove,
            const std::function<bool(HWND)>& alive);
  bool HasMessage(UINT message, HWND hwnd, WPARAM wParam) const;

  int WakeFd() const { return m_wakeFd; }
  void Wake();
  void ClearWake();

private:
  MessageQueue();
  ~MessageQueue();

  mutable std::mutex m_mutex;
  std::deque<Entry> m_entries;
  int m_wakeFd = -1;
};
