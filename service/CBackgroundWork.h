#pragma once
// A few threads that do slow work (password checks) for an event loop, so
// that the loop never waits for it. Jobs run in the order they came; the
// threads end once the jobs queued before the end are done.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CBackgroundWork {
public:
  explicit CBackgroundWork(int threads);
  ~CBackgroundWork();
  CBackgroundWork(const CBackgroundWork&) = delete;
  CBackgroundWork& operator=(const CBackgroundWork&) = delete;

  void Post(std::function<void()> job);

private:
  void Run();

  std::mutex m_Lock;
  std::condition_variable m_Wake;
  std::deque<std::function<void()>> m_Jobs;
  bool m_bStopping = false;
  std::vector<std::thread> m_Threads;
};
