#pragma once
// A TCP server on 127.0.0.1 at an ephemeral port (or a given one) that
// either runs a script for each accepted connection on a thread of its
// own, or serves every connection from one event loop (epoll) through a
// link handler, with no thread or stack a link.
// Links whose user has not logged on yet have a budget of their own, in all
// and per address: a new link past it ends the oldest such link (of its
// address first), so idle links never keep a user out, and links with a
// user are never ended for them. Only when the server holds its cap of
// links, each with a user, or has no descriptor left, is a new link
// refused: it gets the refusal unit, when one is set, and is closed at once.
// Refused and ended links, and links that ended for a fault of theirs, go
// to the log when one is set.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/CLinkHandler.h"
#include "service/CLinkLog.h"
#include "service/CPeerSession.h"

class CLoopbackServer {
public:
  using Script = std::function<void(CPeerSession& session)>;
  // Far above what the users of one machine hold.
  static constexpr int DEFAULT_LINK_CAP = 16384;
  // Links without a user yet, in all and from one address.
  static constexpr int WAITING_LINK_CAP = 512;
  static constexpr int WAITING_LINKS_PER_ADDRESS = 256;
  // Each link's socket buffer for output: a peer that stops reading soon
  // leaves its output to the link's own bounded queue.
  static constexpr int SEND_BUFFER_BYTES = 64 * 1024;

  explicit CLoopbackServer(Script script, WORD port = 0, int linkCap = DEFAULT_LINK_CAP);
  // Serves every link from the loop; the handler outlives the server.
  explicit CLoopbackServer(CLinkHandler& handler, WORD port = 0, int linkCap = DEFAULT_LINK_CAP);
  ~CLoopbackServer();
  CLoopbackServer(const CLoopbackServer&) = delete;
  CLoopbackServer& operator=(const CLoopbackServer&) = delete;

  bool IsListening() const { return m_nListenFd >= 0; }
  WORD GetPort() const { return m_wPort; }
  int GetAcceptedCount() const { return m_nAccepted; }
  int GetRefusedCount() const { return m_nRefused; }
  // Links without a user ended to make room for newer ones.
  int GetDisplacedCount() const { return m_nDisplaced; }
  // The whole unit a refused link gets before it is closed.
  void SetRefusal(std::vector<BYTE> unit);
  // The units a second each new link may send (CPeerSession's limit).
  void SetUnitsPerSecond(int limit) { m_nUnitsPerSecond = limit; }
  // The log, and the server's name in its lines.
  void SetLog(CLinkLog* log, const std::string& name);
  // Stops accepting, ends stalls and joins every script.
  void Stop();

private:
  struct tagSessionThread {
    // A script's; a loop's links have none.
    std::thread thread;
    std::atomic<bool> done{false};
    // While the script runs, or the loop serves it; guarded by m_Lock.
    CPeerSession* session = nullptr;
    std::string address;
    bool displaced = false;
    // The loop's own: the link, "address:port", whether a unit of it is
    // held, whether it ended (and waits to pass on its output).
    std::unique_ptr<CPeerSession> served;
    std::string peer;
    bool held = false;
    bool ending = false;
  };
  // A held unit's verdict, handed back to the loop.
  struct tagResumed {
    tagSessionThread* entry;
    bool go;
  };

  // Binds and listens; false when it cannot.
  bool Listen(WORD port);
  void AcceptLoop();
  // Takes what the listener holds: the next link, or -1; its address in
  // address ("host:port") and host.
  int AcceptOne(std::string& address, std::string& host);
  // Counts a new link in, or refuses it; false when refused.
  bool Admit(int fd, const std::string& address, const std::string& host);
  // The loop of a handler's server, on the acceptor's thread.
  void ServeLoop();
  void AddServed(int fd, const std::string& address, const std::string& host);
  // Hands the link's whole units to the handler and reads on, until its
  // input runs dry, a unit is held or the link ends.
  void ServeLink(tagSessionThread& entry);
  // Ends a link for the reason its session noted.
  void EndLink(tagSessionThread& entry, bool refused);
  // Closes an ended link once its output is passed on.
  void CloseWhenPassed(tagSessionThread& entry);
  // Looks at every link's deadlines and quiet.
  void LookAtLinks();
  // Verdicts of held units, from any thread.
  void QueueResume(tagSessionThread* entry, bool go);
  // The end of a link, in the log, and out of the count.
  void NoteEnded(CPeerSession& session, const std::string& address);
  // Makes room in the budget of links without a user for one more from
  // the address; false when every link has a user and the cap is reached.
  // Needs m_Lock.
  bool MakeRoomLocked(const std::string& address);
  // Sends the refusal (what the socket takes at once) and closes.
  void RefuseLink(int fd, const std::string& address, const std::string& why);
  // A new link while no descriptor is left: the reserve descriptor gives
  // way so that it can be refused in words.
  void RefuseWithoutDescriptor();
  // Joins the scripts that have ended.
  void Reap();
  // A line for the log, when there is one.
  void Log(const std::string& line);

  Script m_Script;
  CLinkHandler* m_pHandler = nullptr;
  int m_nListenFd = -1;
  // The loop's: its epoll set, and what wakes it for held verdicts.
  int m_nEpollFd = -1;
  int m_nResumeFd = -1;
  std::mutex m_ResumeLock;
  std::vector<tagResumed> m_Resumed;
  // Readable once the server stops: every waiting link wakes.
  int m_nStopFd = -1;
  WORD m_wPort = 0;
  // Held open for RefuseWithoutDescriptor.
  int m_nReserveFd = -1;
  int m_nLinkCap;
  std::atomic<int> m_nUnitsPerSecond{CPeerSession::DEFAULT_UNITS_PER_SECOND};
  int m_nLinks = 0;
  std::atomic<bool> m_bStopping{false};
  std::atomic<int> m_nAccepted{0};
  std::atomic<int> m_nRefused{0};
  std::atomic<int> m_nDisplaced{0};
  std::thread m_Acceptor;
  std::mutex m_Lock;
  // In the order they came.
  std::list<tagSessionThread> m_Sessions;
  // Those of m_Sessions whose user was not known when last looked at.
  std::list<tagSessionThread*> m_Waiting;
  std::vector<BYTE> m_Refusal;
  CLinkLog* m_pLog = nullptr;
  std::string m_LogName;
};
