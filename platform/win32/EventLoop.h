#pragma once
// Where GetMessage and PeekMessage find their next message: destroyed
// windows are collected, due timers post, tasks and descriptor callbacks
// run, then posted messages, quit, painting and presenting, and when nothing
// is ready the thread sleeps in poll() until a timer, a post, the display or
// a watched descriptor wakes it.

#include <functional>
#include <map>

#include "platform/win32/MessageLoop.h"

class EventLoop {
public:
  static EventLoop& Instance();

  bool Next(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, bool wait);
  LRESULT Dispatch(const MSG& msg);
  void Quit(int code);
  bool Filter(MSG& msg) const { return m_filter && m_filter(msg); }
  void SetFilter(std::function<bool(MSG&)> filter) { m_filter = std::move(filter); }

  int Watch(int fd, short events, FdCallback callback);
  void SetEvents(int id, short events);
  void Unwatch(int id);

  // Sends WM_PAINT, in painting order, to every window of hwnd's top-level
  // window that has something to paint.
  void PaintNow(HWND hwnd);
  void PresentAll();

private:
  EventLoop() = default;
  bool PaintMessage(MSG& msg, HWND hwnd);
  // Sleeps (when allowed) and runs descriptor callbacks; true if any ran.
  bool PollOnce(bool wait);
  int TimeoutMs() const;

  struct Watched {
    int fd;
    short events;
    FdCallback callback;
  };
  std::map<int, Watched> m_watched;
  int m_nextWatchId = 1;
  bool m_quit = false;
  int m_quitCode = 0;
  std::function<bool(MSG&)> m_filter;
};
