#pragma once
// One accepted client connection, driven by a script on a thread of its
// own with blocking, time-bounded calls. A client that sends more units in
// a second than the limit allows is cut off.

#include <atomic>
#include <chrono>
#include <vector>

#include "platform/netharbor/CUnitReader.h"

struct tagPeerUnit {
  tagUnitHead head{};
  std::vector<BYTE> data;
};

class CPeerSession {
public:
  static constexpr int DEFAULT_UNITS_PER_SECOND = 200;

  CPeerSession(int fd, const std::atomic<bool>& stopping);
  ~CPeerSession();
  CPeerSession(const CPeerSession&) = delete;
  CPeerSession& operator=(const CPeerSession&) = delete;

  // Waits up to timeoutMs for one whole unit; false on time-out, a closed
  // connection, a bad head or too many units (which close the connection).
  bool ReadUnit(tagPeerUnit& unit, int timeoutMs);
  // Whether the last ReadUnit gave up only because its time ran out.
  bool TimedOut() const { return m_bTimedOut; }
  bool SendUnit(WORD main, WORD sub, const void* data = nullptr, std::size_t size = 0);
  // Any bytes, as given: malformed units, or a unit in pieces.
  bool SendRaw(const void* data, std::size_t size);
  // Sends bytes in pieces of chunk bytes, one write each.
  bool SendInPieces(const std::vector<BYTE>& bytes, std::size_t chunk);
  // Holds the connection without reading until the client closes it, the
  // server stops, or timeoutMs passes. True when the client closed it.
  bool Stall(int timeoutMs);
  void Close();
  // Asks the session's own thread to end it: its read gives up within a
  // slice. Safe from any thread.
  void Cut() { m_bCut = true; }
  bool IsOpen() const { return m_nFd >= 0; }
  void SetUnitsPerSecond(int limit) { m_nUnitsPerSecond = limit; }
  // The user who logged on, or showed his session ticket, on this link;
  // 0 before that.
  void SetUser(DWORD userId) { m_dwUser = userId; }
  DWORD User() const { return m_dwUser; }

private:
  int m_nFd;
  const std::atomic<bool>& m_bStopping;
  std::atomic<bool> m_bCut{false};
  CUnitReader m_Reader;
  int m_nUnitsPerSecond = DEFAULT_UNITS_PER_SECOND;
  DWORD m_dwUser = 0;
  bool m_bTimedOut = false;
  int m_nUnitsThisSecond = 0;
  std::chrono::steady_clock::time_point m_SecondStart{};
};
