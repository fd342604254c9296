#pragma once
// A loopback logon server whose game list names a loopback game room
// (server id 7, "Kestrimo 开局规则房间", the longest of the service's room
// names), for tests that start the program. The tests add the accounts.

#include <atomic>
#include <string>

#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "tests/net/NetTestSupport.h"

struct LoopbackLogonPeers {
  LoopbackLogonPeers()
      : roomServer([this](CPeerSession& session) { gameRoom.Serve(session, PEER_IDLE_MS); }),
        service(book, tagPeerRoom{7, WORD(roomServer.GetPort()), u"127.0.0.1", u"Kestrimo 开局规则房间"}, online),
        server([this](CPeerSession& session) { service.Serve(session, NET_WAIT_MS); }) {}

  // The logon server as KESTRIMO_LOGON_SERVER names it.
  std::string LogonServer() const { return "127.0.0.1:" + std::to_string(server.GetPort()); }

  CAccountBook book;
  std::atomic<DWORD> online{3};
  CGameRoom gameRoom{book, online};
  CLoopbackServer roomServer;
  CLogonService service;
  CLoopbackServer server;
};
