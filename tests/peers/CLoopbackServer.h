#pragma once
// A TCP server on 127.0.0.1 at an ephemeral port (or a given one) that runs
// a script for each accepted connection on a thread of its own.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/peers/CPeerSession.h"

class CLoopbackServer {
public:
  using Script = std::function<void(CPeerSession& session)>;

  explicit CLoopbackServer(Script script, WORD port = 0);
  ~CLoopbackServer();
  CLoopbackServer(const CLoopbackServer&) = delete;
  CLoopbackServer& operator=(const CLoopbackServer&) = delete;

  bool IsListening() const { return m_nListenFd >= 0; }
  WORD GetPort() const { return m_wPort; }
  int GetAcceptedCount() const { return m_nAccepted; }
  // Stops accepting, ends stalls and joins every script.
  void Stop();

private:
  void AcceptLoop();

  Script m_Script;
  int m_nListenFd = -1;
  WORD m_wPort = 0;
  std::atomic<bool> m_bStopping{false};
  std::atomic<int> m_nAccepted{0};
  std::thread m_Acceptor;
  std::mutex m_Lock;
  std::vector<std::thread> m_Sessions;
};
