#pragma once
// A TCP server on 127.0.0.1 at an ephemeral port (or a given one) that runs
// a script for each accepted connection on a thread of its own. Every user
// of the service comes from this one address, so the cap is on all links:
// while the server holds the most allowed, the next link is closed at once
// and the others are not affected. Refused links, and links that ended for
// a fault of theirs, go to the log when one is set.

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "service/CLinkLog.h"
#include "service/CPeerSession.h"

class CLoopbackServer {
public:
  using Script = std::function<void(CPeerSession& session)>;
  // Far above what the users of one machine hold.
  static constexpr int DEFAULT_LINK_CAP = 4096;
  // Each link's socket buffer for output: a peer that stops reading soon
  // leaves its output to the link's own bounded queue.
  static constexpr int SEND_BUFFER_BYTES = 64 * 1024;

  explicit CLoopbackServer(Script script, WORD port = 0, int linkCap = DEFAULT_LINK_CAP);
  ~CLoopbackServer();
  CLoopbackServer(const CLoopbackServer&) = delete;
  CLoopbackServer& operator=(const CLoopbackServer&) = delete;

  bool IsListening() const { return m_nListenFd >= 0; }
  WORD GetPort() const { return m_wPort; }
  int GetAcceptedCount() const { return m_nAccepted; }
  int GetRefusedCount() const { return m_nRefused; }
  // The log, and the server's name in its lines.
  void SetLog(CLinkLog* log, const std::string& name);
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
  // A line for the log, when there is one.
  void Log(const std::string& line);

  Script m_Script;
  int m_nListenFd = -1;
  // Readable once the server stops: every waiting link wakes.
  int m_nStopFd = -1;
  WORD m_wPort = 0;
  int m_nLinkCap;
  int m_nLinks = 0;
  std::atomic<bool> m_bStopping{false};
  std::atomic<int> m_nAccepted{0};
  std::atomic<int> m_nRefused{0};
  std::thread m_Acceptor;
  std::mutex m_Lock;
  std::list<tagSessionThread> m_Sessions;
  CLinkLog* m_pLog = nullptr;
  std::string m_LogName;
};
