/*
 * Feeds the user interface thread from one place: posted messages and tasks, timers, repaints,
 * display events and watched file descriptors. Next tries these sources in a fixed order and
 * sleeps in poll only when none has work; Dispatch then carries a message to its window. Changes
 * to windows pile up as flags and areas, which PresentAll shows once the queue is empty, so many
 * small changes cost one present. The loop functions at the end fetch and handle messages until
 * they see a quit, an empty queue or their own condition.
 */
#include "platform/win32/EventLoop.h"

#include <poll.h>

#include <algorithm>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/ControlProbe.h"
#include "platform/win32/Display.h"
#include "platform/win32/LayeredWindow.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/TimerQueue.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowManager.h"

EventLoop& EventLoop::Instance() {
  static EventLoop loop;
  return loop;
}

bool EventLoop::Next(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove, bool wait) {
  WindowManager& wm = WindowManager::Instance();
  MessageQueue& queue = MessageQueue::Instance();
  const auto alive = [&wm](HWND h) { return wm.Get(h) != nullptr; };
  const bool any = filterMin == 0 && filterMax == 0;
  StartControlProbeFromEnvironment();
  bool polled = false;
  for (;;) {
    wm.CollectDestroyed();
    // Due timers become queue entries first, so they take their turn among the other messages.
    TimerQueue::Instance().PostDue(ClockNowMs());
    MessageQueue::Entry entry;
    if (queue.Take(entry, hwnd, filterMin, filterMax, remove, alive)) {
      if (entry.task) {
        entry.task();
        // A task may end a nested loop: give its caller a look.
        msg = MSG{nullptr, WM_NULL, 0, 0, timeGetTime(), {}};
        return true;
      }
      msg = entry.msg;
      return true;
    }
    // Quit is a flag, not a queue entry: it is reported after the queued messages, and only to a
    // caller without a filter. A look without removal leaves it set.
    if (m_quit && any) {
      msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, timeGetTime(), {}};
      if (remove) m_quit = false;
      return true;
    }
    // Painting waits until the queue gives nothing more. The message is made up from the window's
    // state, so it comes again until the window is validated.
    if ((any || (WM_PAINT >= filterMin && WM_PAINT <= filterMax)) && PaintMessage(msg, hwnd)) return true;
    PresentAll();
    if (Display::Instance().PumpEvents()) continue;
    // A caller that won't wait still gets one poll with no timeout and one more pass over the
    // sources before it is told that there is nothing.
    if (polled && !wait) return false;
    // True means that a watcher's callback ran. It may have met the condition a nested loop waits
    // for, so an empty message hands control back.
    if (PollOnce(wait)) {
      msg = MSG{nullptr, WM_NULL, 0, 0, timeGetTime(), {}};
      return true;
    }
    polled = true;
  }
}

bool EventLoop::PaintMessage(MSG& msg, HWND hwnd) {
  Window* w = WindowManager::Instance().NextToPaint();
  if (!w || (hwnd && w->handle != hwnd)) return false;
  msg = MSG{w->handle, WM_PAINT, 0, 0, timeGetTime(), {}};
  return true;
}

namespace {

void (*g_presentHook)() = nullptr;

}  // namespace

void SetPresentHook(void (*hook)()) { g_presentHook = hook; }

void EventLoop::PresentAll() {
  // Screen areas presented so far this turn, from the bottom up: a layered
  // window above them shows them through its picture.
  std::vector<RECT> presented;
  for (Window* top : WindowManager::Instance().TopLevels()) {
    if (LayeredWindow::HasPicture(top) && top->visible) {
      if (top->presentNeeded) LayeredWindow::Compose(top, top->rect);
      LayeredWindow::Compose(top, RectOffset(top->presentArea, top->rect.left, top->rect.top));
      for (const RECT& area : presented) LayeredWindow::Compose(top, area);
    }
    if (top->presentNeeded || top->minimizeNeeded || !RectEmpty(top->presentArea)) {
      const RECT area = top->presentNeeded ? RECT{0, 0, top->Width(), top->Height()} : top->presentArea;
      // Cleared before Present, so that a request raised while presenting is kept for the next
      // turn.
      top->presentNeeded = false;
      top->presentArea = RECT{};
      presented.push_back(RectOffset(area, top->rect.left, top->rect.top));
      Display::Instance().Present(top, area);
    }
  }
  if (g_presentHook != nullptr) g_presentHook();
}

int EventLoop::TimeoutMs() const {
  // -1 lets poll sleep until a descriptor wakes it. The nearer of next timer and display cap wins:
  // a timer due in 500 ms and a cap of 100 give 100. A virtual clock doesn't move with real time,
  // so its timers set no timeout. Waits are cut to a day, which fits an int.
  int timeout = -1;
  if (!IsVirtualClock()) {
    if (auto due = TimerQueue::Instance().NextDue()) {
      const ULONGLONG now = ClockNowMs();
      timeout = *due <= now ? 0 : static_cast<int>(std::min<ULONGLONG>(*due - now, 24 * 3600 * 1000));
    }
  }
  const int displayCap = Display::Instance().MaxSleepMs();
  if (displayCap >= 0 && (timeout < 0 || displayCap < timeout)) timeout = displayCap;
  return timeout;
}

bool EventLoop::PollOnce(bool wait) {
  MessageQueue& queue = MessageQueue::Instance();
  std::vector<pollfd> fds;
  std::vector<int> ids;
  fds.push_back(pollfd{queue.WakeFd(), POLLIN, 0});
  const int displayFd = Display::Instance().EventFd();
  if (displayFd >= 0) fds.push_back(pollfd{displayFd, POLLIN, 0});
  // The wake descriptor comes first, then the display's if there is one. From here on fds and ids
  // run in step, so ids[i - firstWatched] belongs to fds[i].
  const std::size_t firstWatched = fds.size();
  for (const auto& [id, watched] : m_watched) {
    // A watcher with no events is paused: it stays registered but is not polled.
    if (watched.events == 0) continue;
    fds.push_back(pollfd{watched.fd, watched.events, 0});
    ids.push_back(id);
  }
  const int timeout = wait ? TimeoutMs() : 0;
  const int ready = poll(fds.data(), fds.size(), timeout);
  if (ready <= 0) return false;
  if (fds[0].revents) queue.ClearWake();
  bool ran = false;
  for (std::size_t i = firstWatched; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    // A callback may unwatch itself or others.
    auto it = m_watched.find(ids[i - firstWatched]);
    if (it == m_watched.end()) continue;
    // Called through a copy, because a callback that unwatches itself destroys the stored one
    // while it runs.
    FdCallback callback = it->second.callback;
    callback(fds[i].fd, fds[i].revents);
    ran = true;
  }
  return ran;
}

LRESULT EventLoop::Dispatch(const MSG& msg) {
  if (msg.message == WM_TIMER && msg.lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
    if (msg.hwnd && !IsWindow(msg.hwnd)) return 0;
    proc(msg.hwnd, WM_TIMER, msg.wParam, timeGetTime());
    return 0;
  }
  WindowManager& wm = WindowManager::Instance();
  Window* w = wm.Get(msg.hwnd);
  if (!w) return 0;
  if (msg.message != WM_PAINT) return wm.Call(w, msg.message, msg.wParam, msg.lParam);
  // Cleared before the call so that it shows afterwards whether this handler began painting. The
  // handler may also destroy its window, hence the new lookup before w is used again.
  w->beganPaint = false;
  wm.BeginPainting();
  const LRESULT result = wm.Call(w, WM_PAINT, 0, 0);
  wm.EndPainting();
  // A window that does not paint is not asked again and again.
  if (wm.Get(msg.hwnd) && !w->beganPaint) wm.Validate(w, nullptr);
  return result;
}

void EventLoop::PaintNow(HWND hwnd) {
  WindowManager& wm = WindowManager::Instance();
  std::vector<HWND> order;
  auto collect = [&](auto& self, Window* w) -> void {
    if (!w->visible) return;
    order.push_back(w->handle);
    for (Window* child : w->children) self(self, child);
  };
  // The whole top-level window, in painting order: a window painted later
  // than this one's subtree may lie beneath it.
  if (Window* w = wm.Get(hwnd)) collect(collect, wm.TopLevelOf(w));
  // Handles are collected first and looked up one by one, since a paint handler may destroy
  // windows further down the list.
  for (HWND h : order) {
    Window* w = wm.Get(h);
    if (w && !RectEmpty(w->update)) Dispatch(MSG{h, WM_PAINT, 0, 0, timeGetTime(), {}});
  }
  PresentAll();
}

void EventLoop::Quit(int code) {
  m_quit = true;
  m_quitCode = code;
  // Wakes a loop asleep in poll, which would otherwise not see the flag until something else
  // happened.
  MessageQueue::Instance().Wake();
}

int EventLoop::Watch(int fd, short events, FdCallback callback) {
  const int id = m_nextWatchId++;
  m_watched[id] = Watched{fd, events, std::move(callback)};
  return id;
}

void EventLoop::SetEvents(int id, short events) {
  if (auto it = m_watched.find(id); it != m_watched.end()) it->second.events = events;
}

void EventLoop::Unwatch(int id) { m_watched.erase(id); }

void PostTaskToUiThread(std::function<void()> task) { MessageQueue::Instance().PostTask(std::move(task)); }
void SetMessageFilter(std::function<bool(MSG&)> filter) { EventLoop::Instance().SetFilter(std::move(filter)); }

namespace {

void Handle(MSG& msg) {
  // These are the empty messages with which Next reports a finished task or callback; there is no
  // window to send them to.
  if (msg.message == WM_NULL && msg.hwnd == nullptr) return;
  if (EventLoop::Instance().Filter(msg)) return;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

}  // namespace

int RunMessageLoop(const std::function<void()>& onIdle) {
  MSG msg;
  for (;;) {
    // The look leaves the message in place for GetMessage. onIdle runs when nothing is pending,
    // just before the loop may go to sleep.
    if (onIdle && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) onIdle();
    if (!GetMessage(&msg, nullptr, 0, 0)) break;
    Handle(msg);
  }
  return static_cast<int>(msg.wParam);
}

bool RunNestedLoop(const std::function<bool()>& done) {
  MSG msg;
  while (!done()) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // Fetching the quit used it up, so it is posted again for the loop outside this one.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    Handle(msg);
  }
  return true;
}

bool PumpPendingMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    Handle(msg);
  }
  return true;
}

int WatchFd(int fd, short events, FdCallback callback) { return EventLoop::Instance().Watch(fd, events, std::move(callback)); }
void SetWatchedEvents(int watchId, short events) { EventLoop::Instance().SetEvents(watchId, events); }
void UnwatchFd(int watchId) { EventLoop::Instance().Unwatch(watchId); }
