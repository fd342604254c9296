#pragma once
// One accepted client connection of a loopback peer, driven by a script on
// the peer's own thread with blocking, time-bounded calls.

#include <atomic>
#include <vector>

#include "platform/netharbor/CUnitReader.h"

struct tagPeerUnit {
  tagUnitHead head{};
  std::vector<BYTE> data;
};

class CPeerSession {
public:
  CPeerSession(int fd, const std::atomic<bool>& stopping);
  ~CPeerSession();
  CPeerSession(const CPeerSession&) = delete;
  CPeerSession& operator=(const CPeerSession&) = delete;

  // Waits up to timeoutMs for one whole unit; false on time-out, a closed
  // connection or a bad head (which closes the connection).
  bool ReadUnit(tagPeerUnit& unit, int timeoutMs);
  bool SendUnit(WORD main, WORD sub, const void* data = nullptr, std::size_t size = 0);
  // Any bytes, as given: malformed units, or a unit in pieces.
  bool SendRaw(const void* data, std::size_t size);
  // Sends bytes in pieces of chunk bytes, one write each.
  bool SendInPieces(const std::vector<BYTE>& bytes, std::size_t chunk);
  // Holds the connection without reading until the client closes it, the
  // server stops, or timeoutMs passes. True when the client closed it.
  bool Stall(int timeoutMs);
  void Close();
  bool IsOpen() const { return m_nFd >= 0; }

private:
  int m_nFd;
  const std::atomic<bool>& m_bStopping;
  CUnitReader m_Reader;
};
