#pragma once
// A port on 127.0.0.1 that the system gave and that is held without
// listening: a connect to it is refused, and no other program can take it
// while it is held. A server of the tests (CLoopbackServer, which binds with
// SO_REUSEADDR as this does) may still listen on it later: then the same
// address answers, with no moment in which another program could take it.

#include "platform/win32/WinTypes.h"

class CHeldPort {
public:
  CHeldPort();
  ~CHeldPort();
  CHeldPort(const CHeldPort&) = delete;
  CHeldPort& operator=(const CHeldPort&) = delete;

  // 0 when no port could be had.
  WORD GetPort() const { return m_wPort; }

private:
  int m_nFd = -1;
  WORD m_wPort = 0;
};
