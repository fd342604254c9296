#pragma once
// One non-blocking TCP connection that carries units of the wire layout.
// It is watched by the UI loop; every sink call comes from a loop turn, in
// the order the events happened.
// NOTE: while a unit's handler runs (also through a nested loop of a box it
// shows), the link neither reads nor hands out anything: the next unit and
// a failure wait until the handler returns, and the unit's data stays valid
// for the whole handler.

#include <memory>
#include <string>
#include <vector>

#include "platform/netharbor/CLoopTimer.h"
#include "platform/netharbor/CUnitReader.h"
#include "platform/netharbor/IStreamLinkSink.h"

// Connect() results besides 0 (started).
constexpr int LINK_ERROR_ADDRESS = -1;  // empty or unusable address text
constexpr int LINK_ERROR_BUSY = -2;     // a connection is already open
// Reported through OnLinkConnected when a name has no address.
constexpr int LINK_ERROR_RESOLVE = -3;

class CStreamLink {
public:
  explicit CStreamLink(IStreamLinkSink* sink);
  ~CStreamLink();
  CStreamLink(const CStreamLink&) = delete;
  CStreamLink& operator=(const CStreamLink&) = delete;

  // Starts connecting to an address text or a host name; 0 when started.
  // The result arrives through OnLinkConnected, within CONNECT_TIMEOUT_MS.
  int Connect(const std::u16string& address, WORD port);
  // Queues one unit; false when not connected or size exceeds 16 376.
  bool Send(WORD main, WORD sub, const void* data, WORD size);
  // Ends the connection at once; no event of it arrives afterwards.
  void Close();

  bool IsConnected() const { return m_eState == State::Connected; }
  bool IsIdle() const { return m_eState == State::Idle; }

  // Upper bound of bytes waiting to be sent; Send() refuses beyond it.
  static constexpr std::size_t MAX_PENDING_SEND = 1 << 20;
  // A name look-up and connect that take longer end with ETIMEDOUT.
  static constexpr DWORD CONNECT_TIMEOUT_MS = 10000;
  // While connecting, the socket is also looked at this often from a timer:
  // a loop kept busy by a timer that outlasts its period (a slow machine)
  // may not poll the socket for long, and the first record (a logon) must
  // go out as soon as the connection is made.
  static constexpr DWORD CONNECT_CHECK_MS = 50;

private:
  enum class State { Idle, Resolving, Connecting, Connected, Failing };

  void StartConnect(const std::vector<BYTE>& sockaddrBytes);
  void OnEvents(short revents);
  void OnConnectDone();
  bool IsDescriptorWritable() const;
  void OnConnectCheck();
  void OnConnectTimeout();
  void OnReadable();
  void DispatchReceived(CUnitReader& reader, const std::weak_ptr<int>& life);
  bool Flush();
  void UpdateWatch();
  void Fail(BYTE reason);
  void PostFail(BYTE reason);
  void ReportConnectError(int error);
  void ReleaseDescriptor();

  IStreamLinkSink* m_pSink;
  State m_eState = State::Idle;
  int m_nFd = -1;
  int m_nWatchId = 0;
  std::vector<BYTE> m_SendBuffer;
  CLoopTimer m_ConnectTimer;
  CLoopTimer m_ConnectCheckTimer;
  std::shared_ptr<CUnitReader> m_pReader;
  // Replaced at every Close: loop tasks of an older connection see their
  // token expire and do nothing.
  std::shared_ptr<int> m_pLife;
  // Lives as long as the link: a handler may destroy its link's owner.
  std::shared_ptr<int> m_pExistence;
  bool m_bDispatching = false;
  // A failure met while a handler ran, reported once it returns.
  BYTE m_cbHeldFailure = 0;
};
