#pragma once
// A port on 127.0.0.1 that never completes a connect: it listens without
// accepting and its accept queue is filled, so the kernel drops new SYNs
// and a client's connect hangs until its own time-out.

#include <vector>

#include "platform/win32/WinTypes.h"

class CStalledListener {
public:
  CStalledListener();
  ~CStalledListener();
  CStalledListener(const CStalledListener&) = delete;
  CStalledListener& operator=(const CStalledListener&) = delete;

  // True once a further connect was seen to hang.
  bool IsStalling() const { return m_bStalling; }
  WORD GetPort() const { return m_wPort; }

private:
  int m_nListenFd = -1;
  WORD m_wPort = 0;
  bool m_bStalling = false;
  std::vector<int> m_Fillers;
};
