/*
 * Runs one poll loop over a wake descriptor and the watched descriptors, with a task queue beside
 * it. Post may be called from any thread: it queues under the lock and then wakes the poll. The
 * watch table has no lock, so Watch, Rewatch, Unwatch and RunOnce belong on the one thread that
 * runs the loop.
 */
#include "platform/netharbor/CLoopBridge.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct WatchEntry {
  int fd;
  short events;
  CLoopBridge::Watcher watcher;
};

struct LoopState {
  std::mutex taskLock;
  std::deque<CLoopBridge::Task> tasks;
  int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  std::map<UINT_PTR, WatchEntry> watches;
  UINT_PTR nextId = 1;
};

LoopState& State() {
  static LoopState state;
  return state;
}

// The counter stays readable until drained, so a wake sent just before poll begins still ends the
// wait.
void Wake(LoopState& state) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(state.wakeFd, &one, sizeof one);
}

void DrainWake(LoopState& state) {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = read(state.wakeFd, &count, sizeof count);
}

bool RunTasks(LoopState& state) {
  std::deque<CLoopBridge::Task> ready;
  {
    std::lock_guard<std::mutex> lock(state.taskLock);
    // Swapped out so that tasks run without the lock and may call Post themselves; what they post
    // waits for a later turn.
    ready.swap(state.tasks);
  }
  for (auto& task : ready) task();
  return !ready.empty();
}

}  // namespace

void CLoopBridge::Post(Task task) {
  LoopState& state = State();
  {
    std::lock_guard<std::mutex> lock(state.taskLock);
    state.tasks.push_back(std::move(task));
  }
  Wake(state);
}

UINT_PTR CLoopBridge::Watch(int fd, short events, Watcher watcher) {
  LoopState& state = State();
  const UINT_PTR id = state.nextId++;
  state.watches.emplace(id, WatchEntry{fd, events, std::move(watcher)});
  return id;
}

void CLoopBridge::Rewatch(UINT_PTR id, short events) {
  auto found = State().watches.find(id);
  if (found != State().watches.end()) found->second.events = events;
}

void CLoopBridge::Unwatch(UINT_PTR id) { State().watches.erase(id); }

bool CLoopBridge::RunOnce(int timeoutMs) {
  LoopState& state = State();
  {
    std::lock_guard<std::mutex> lock(state.taskLock);
    if (!state.tasks.empty()) timeoutMs = 0;
  }
  std::vector<pollfd> fds;
  std::vector<UINT_PTR> ids;
  // Slot 0 is the wake descriptor, so the watch ids[i] sits at fds[i + 1].
  fds.push_back({state.wakeFd, POLLIN, 0});
  for (const auto& [id, entry] : state.watches) {
    fds.push_back({entry.fd, entry.events, 0});
    ids.push_back(id);
  }
  const int ready = poll(fds.data(), fds.size(), timeoutMs);
  bool ran = false;
  if (ready > 0) {
    if (fds[0].revents != 0) DrainWake(state);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const short revents = fds[i + 1].revents;
      if (revents == 0) continue;
      // A watcher may have been removed by an earlier one in this turn.
      auto found = state.watches.find(ids[i]);
      if (found == state.watches.end()) continue;
      // A copy, since the watcher may Unwatch itself and so destroy the stored one while it runs.
      Watcher watcher = found->second.watcher;
      watcher(revents);
      ran = true;
    }
  }
  return RunTasks(state) || ran;
}

bool CLoopBridge::RunUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Slices of at most 50 ms let done() be asked again even when nothing wakes the loop: 120 ms
    // left gives waits of at most 50, 50 and 20.
    RunOnce(static_cast<int>(left.count() < 50 ? left.count() : 50));
  }
  return true;
}
