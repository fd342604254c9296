#pragma once
// The lobby's logon road around the account windows: the logon mission on
// the shared logon manager with the game-list mission, the own user and
// settings in temporary folders, the peer's logon server on loopback, and a
// log of every message box with its type and time-out.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/CServerListData.h"
#include "lobby/shell/CMissionList.h"
#include "lobby/shell/CMissionLogon.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CLogonMissionManager.h"
#include "platform/quilstone/CRegeditKey.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/ModalScript.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/lobby/TreeHost.h"
#include "tests/net/NetTestSupport.h"

struct tagShownBox {
  std::u16string text;
  UINT type;
  UINT seconds;
};

// Writes down the platform events it is sent.
class PlatformEventProbe : public CWnd {
public:
  bool Build() { return CreateEx(0, nullptr, u"probe", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE; }
  ~PlatformEventProbe() override {
    if (m_hWnd != nullptr) DestroyWindow();
  }
  std::vector<WPARAM> events;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLATFORM_EVENT) events.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class AccountsFixture : public ::testing::Test {
protected:
  AccountsFixture()
      : service(book, tagPeerRoom{7, 8301, u"127.0.0.1", u"一号房间"}, online),
        server([this](CPeerSession& session) { service.Serve(session, PEER_IDLE_MS); }) {}

  void SetUp() override {
    CRegeditKey::SetMainKeyName(u"Brightwold", u"Hallmoor");
    setenv("KESTRIMO_LOGON_SERVER", ("127.0.0.1:" + std::to_string(server.GetPort())).c_str(), 1);
    ClearModalAnswers();
    CInformation::SetBoxObserver(
        [this](const CString& text, UINT type, UINT seconds) { boxes.push_back({text.GetString(), type, seconds}); });
    ASSERT_TRUE(host.Build());
    ASSERT_TRUE(probe.Build());
    events.RegisterEventWnd(probe.m_hWnd);
    store.SetServerListDataSink(&host.tree);
    manager.InsertMissionItem(&list);
    manager.InsertMissionItem(&logon);
  }
  void TearDown() override {
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    CInformation::SetBoxObserver(nullptr);
    manager.RemoveMissionItem(&logon);
    manager.RemoveMissionItem(&list);
    store.SetServerListDataSink(nullptr);
    unsetenv("KESTRIMO_LOGON_SERVER");
    PumpPendingMessages();
  }

  // The texts of the boxes shown so far.
  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const tagShownBox& box : boxes) texts.push_back(box.text);
    return texts;
  }
  const tagGlobalUserData& UserData() { return *userInfo.GetGlobalUserData(); }

  LobbyFolders folders;
  VirtualClockScope clock;
  CGlobalUserInfo userInfo;
  CParameterGlobal parameters;
  CPlatformEvent events;
  CServerListData store;
  TreeHost host;
  PlatformEventProbe probe;
  CLogonMissionManager manager;
  CMissionList list;
  CMissionLogon logon;
  std::vector<tagShownBox> boxes;
  CAccountBook book;
  std::atomic<DWORD> online{3};
  CLogonService service;
  CLoopbackServer server;
};
