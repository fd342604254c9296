#pragma once
// Running the UI thread's loop, posting work to it from other threads, and
// watching file descriptors from it.

#include <functional>

#include "platform/win32/WinUser.h"

// Runs `task` on the UI thread, in order with posted messages. Thread-safe.
void PostTaskToUiThread(std::function<void()> task);

// Called with each message before TranslateMessage/DispatchMessage by every
// loop below; returning true swallows the message.
void SetMessageFilter(std::function<bool(MSG&)> filter);

// GetMessage, filter, translate, dispatch until WM_QUIT; returns its code.
// `onIdle` runs each time the queue has emptied, before the loop waits.
int RunMessageLoop(const std::function<void()>& onIdle = nullptr);
// A nested loop that returns true once `done()` holds, checked after every
// message; on WM_QUIT it posts the quit again and returns false.
bool RunNestedLoop(const std::function<bool()>& done);
// Handles whatever is ready now (messages, due timers, tasks, descriptor
// events, painting) and returns without sleeping. Returns false when a
// WM_QUIT was met; the quit stays posted.
bool PumpPendingMessages();
// A nested loop bounded by wall-clock time: sleeps in the loop's wait until
// `done()` holds (true) or timeoutMs passed (false), also while the virtual
// clock stands still. On WM_QUIT it posts the quit again and returns false.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs);

// Descriptor watching: the callback runs on the UI thread with the events
// that are ready. Returns an id for UnwatchFd/SetWatchedEvents.
constexpr short kFdReadable = 0x001;  // POLLIN
constexpr short kFdWritable = 0x004;  // POLLOUT
using FdCallback = std::function<void(int fd, short readyEvents)>;
int WatchFd(int fd, short events, FdCallback callback);
void SetWatchedEvents(int watchId, short events);
void UnwatchFd(int watchId);
