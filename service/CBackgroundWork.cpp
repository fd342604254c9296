/*
 * Worker threads share one locked queue: Post adds a job and wakes one thread, and Run takes jobs
 * from the front until the destructor stops it.
 */
#include "service/CBackgroundWork.h"

CBackgroundWork::CBackgroundWork(int threads) {
  for (int i = 0; i < threads; ++i) m_Threads.emplace_back([this]() { Run(); });
}

CBackgroundWork::~CBackgroundWork() {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bStopping = true;
  }
  m_Wake.notify_all();
  for (std::thread& thread : m_Threads) thread.join();
}

void CBackgroundWork::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Jobs.push_back(std::move(job));
  }
  m_Wake.notify_one();
}

void CBackgroundWork::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(m_Lock);
      m_Wake.wait(lock, [this]() { return m_bStopping || !m_Jobs.empty(); });
      // Only a stop lets the wait end with an empty queue, so queued jobs still run first.
      if (m_Jobs.empty()) return;
      job = std::move(m_Jobs.front());
      m_Jobs.pop_front();
    }
    job();
  }
}
