#pragma once
// A TCP server on 127.0.0.1 at an ephemeral port (or a given one) that runs
// a script for each accepted connection on a thread of its own. An address
// that already holds the most links allowed gets its next link closed at
// once; the others are not affected.

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "service/CPeerSession.h"

class CLoopbackServer {
public:
  using Script = std::function<void(CPeerSession& session)>;
  static constexpr int DEFAULT_LINKS_PER_ADDRESS = 32;

  explicit CLoopbackServer(Script script, WORD port = 0, int linksPerAddress = DEFAULT_LINKS_PER_ADDRESS);
  ~CLoopbackServer();
  CLoopbackServer(const CLoopbackServer&) = delete;
  CLoopbackServer& operator=(const CLoopbackServer&) = delete;

  bool IsListening() const { return m_nListenFd >= 0; }
  WORD GetPort() const { return m_wPort; }
  int GetAcceptedCount() const { return m_nAccepted; }
  int GetRefusedCount() const { return m_nRefused; }
  // Stops accepting, ends stalls and joins every script.
  void Stop();

private:
  struct tagSessionThread {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  void AcceptLoop();
  // Joins the scripts that have ended.
  void Reap();

  Script m_Script;
  int m_nListenFd = -1;
  WORD m_wPort = 0;
  int m_nLinksPerAddress;
  std::atomic<bool> m_bStopping{false};
  std::atomic<int> m_nAccepted{0};
  std::atomic<int> m_nRefused{0};
  std::thread m_Acceptor;
  std::mutex m_Lock;
  std::list<tagSessionThread> m_Sessions;
  std::map<std::string, int> m_LinksByAddress;
};
