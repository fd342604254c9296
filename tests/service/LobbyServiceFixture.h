#pragma once
// The real logon service on loopback over an in-memory database, with the
// client's settings folders, its own user and the last server pointing at
// the service, for the lobby's mission dialogs to talk to.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/cordwain/MissionTicket.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "service/CAccountBook.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/net/NetTestSupport.h"
#include "tests/service/ServiceLogon.h"

namespace lobbyservice {

inline std::u16string LoopbackAddressOf(WORD port) {
  const std::string text = "127.0.0.1:" + std::to_string(port);
  return std::u16string(text.begin(), text.end());
}

class LobbyServiceFixture : public ::testing::Test {
protected:
  LobbyServiceFixture() { CGlobalServer::SetLastServerName(LoopbackAddressOf(server.GetPort()).c_str()); }

  // An account of the service, made the client's own user when own is set:
  // logged on, with the session ticket the client's missions show.
  DWORD AddAccount(const std::u16string& account, const std::u16string& nickname, bool own = false) {
    const DWORD id = book.SetAccount(account, u"pw-" + account, nickname)->userId;
    if (own) {
      tagGlobalUserData* user = userInfo.GetGlobalUserData();
      user->dwUserID = id;
      std::memcpy(user->szNickName, nickname.data(), nickname.size() * 2);
      LogOnAsOwn(account);
    }
    return id;
  }
  // Logs on as an account added here: the client's missions act for it from
  // now on.
  void LogOnAsOwn(const std::u16string& account) {
    RawClient link(server.GetPort());
    std::vector<BYTE> ticket = LogOnLink(link, account, u"pw-" + account);
    EXPECT_FALSE(ticket.empty()) << "the service refused the logon of the own account";
    KeepMissionTicket(LoopbackAddressOf(server.GetPort()), std::move(ticket));
  }
  // The one integer a query with one parameter gives (-1 when no row).
  std::int64_t Count(const char* sql, std::int64_t parameter) {
    const auto lock = book.Database().Lock();
    CSqlStatement query(book.Database().Handle(), sql);
    return query.Bind(1, parameter).Step() ? query.Integer(0) : -1;
  }
  void Run(const char* sql, std::int64_t first, std::int64_t second) {
    const auto lock = book.Database().Lock();
    CSqlStatement statement(book.Database().Handle(), sql);
    ASSERT_TRUE(statement.Bind(1, first).Bind(2, second).Run()) << sql;
  }

  LobbyFolders folders;
  CGlobalUserInfo userInfo;
  CAccountBook book;
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
  CLoopbackServer server{[this](CPeerSession& session) { service.Serve(session, PEER_IDLE_MS); }};
};

}  // namespace lobbyservice
