#pragma once
// The network code's door to the UI thread's message loop: posted tasks and
// descriptor watchers, both run on the UI thread by the loop.
// NOTE: until the window system's loop offers these, the bridge runs its own
// small poll loop, pumped by RunOnce(); the calls stay the same afterwards.

#include <functional>

#include "platform/win32/WinTypes.h"

class CLoopBridge {
public:
  using Task = std::function<void()>;
  // Called with the poll events seen (POLLIN, POLLOUT, POLLERR, POLLHUP).
  using Watcher = std::function<void(short revents)>;

  // Thread-safe: runs task on the UI thread at a later loop turn, in order.
  static void Post(Task task);
  // Watches fd for events (POLLIN and/or POLLOUT); returns a non-zero id.
  static UINT_PTR Watch(int fd, short events, Watcher watcher);
  // Changes the events of a watch.
  static void Rewatch(UINT_PTR id, short events);
  // Stops a watch; a watcher never runs after its Unwatch returns.
  static void Unwatch(UINT_PTR id);

  // One loop turn: waits up to timeoutMs for a task or an event, then runs
  // what is ready. True when something ran.
  static bool RunOnce(int timeoutMs);
  // Runs turns until done() holds or timeoutMs of real time passed.
  static bool RunUntil(const std::function<bool()>& done, int timeoutMs);
};
