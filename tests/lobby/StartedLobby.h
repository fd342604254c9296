#pragma once
// A fixture for tests that start the program itself (CGamePlazaApp) against
// a loopback logon server with the account "demo1" and a loopback room
// (server id 7) on the virtual clock,
// and reach its windows as a person would.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CDlgLogon.h"
#include "lobby/shell/CGamePlazaApp.h"
#include "lobby/shell/CMissionLogon.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/Utf.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/lobby/LoopbackLogonPeers.h"
#include "tests/net/NetTestSupport.h"

inline constexpr char16_t kPassword[] = u"pw12345";

inline std::u16string Wide(const std::string& text) { return Utf16FromUtf8(text); }

// A click in the middle of a window, handled before it returns.
inline void InjectClickOn(CWnd* window) {
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->m_hWnd, nullptr);
  CRect client;
  window->GetClientRect(&client);
  InjectClick(window->m_hWnd, POINT{client.Width() / 2, client.Height() / 2});
  ASSERT_TRUE(PumpPendingMessages());
}

class StartedLobby : public ::testing::Test {
protected:
  void SetUp() override {
    peers.book.SetAccount(u"demo1", kPassword, u"Demo One");
    setenv("KESTRIMO_LOGON_SERVER", peers.LogonServer().c_str(), 1);
    ClearModalAnswers();
  }
  void TearDown() override {
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    unsetenv("KESTRIMO_LOGON_SERVER");
  }

  static CDlgLogon* LogonWindow(CGamePlazaApp& app) {
    CPlatformFrame* frame = app.GetPlatformFrame();
    CDlgLogon* dialog = frame != nullptr ? frame->GetMissionLogon().GetDlgLogon() : nullptr;
    return dialog != nullptr && dialog->m_hWnd != nullptr && dialog->IsWindowVisible() ? dialog : nullptr;
  }

  // The logon window that the started program opens, once its version
  // check has enabled the logon button.
  CDlgLogon* OpenLogonWindow(CGamePlazaApp& app) {
    if (!PumpPendingMessages())
      return nullptr;
    CDlgLogon* dialog = LogonWindow(app);
    if (dialog == nullptr)
      return nullptr;
    clock.Advance(CDlgLogon::CHECK_VERSION_DELAY_MS);
    CPlatformFrame* frame = app.GetPlatformFrame();
    if (!PumpUntil([&] {
          return dialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE &&
                 !frame->GetMissionLogon().IsMissionActive() && !frame->GetLogonMissionManager().IsLinkConnected();
        }))
      return nullptr;
    return dialog;
  }

  // Types the account and password, ticks "记住密码" when asked, clicks the
  // logon button and waits for the game list.
  void LogOn(CGamePlazaApp& app, bool rememberPassword) {
    CDlgLogon* dialog = OpenLogonWindow(app);
    ASSERT_NE(dialog, nullptr);
    dialog->SetDlgItemText(CDlgLogon::IDC_ACCOUNTS, u"demo1");
    dialog->SetDlgItemText(CDlgLogon::IDC_PASSWORD, kPassword);
    const bool ticked = dialog->IsDlgButtonChecked(CDlgLogon::IDC_REM_PASSWORD) == BST_CHECKED;
    if (ticked != rememberPassword)
      InjectClickOn(dialog->GetDlgItem(CDlgLogon::IDC_REM_PASSWORD));
    ASSERT_EQ(dialog->IsDlgButtonChecked(CDlgLogon::IDC_REM_PASSWORD) == BST_CHECKED, rememberPassword);
    InjectClickOn(dialog->GetDlgItem(IDOK));
    CPlatformFrame* frame = app.GetPlatformFrame();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsLogonFinished(); }));
    ASSERT_TRUE(PumpUntil([&] {
      return !frame->GetMissionList().IsMissionActive() && !frame->GetLogonMissionManager().IsLinkConnected();
    }));
  }

  // A click on the room's row (server id 7) of the game list tree; the room
  // once it serves.
  static CServerViewItem* EnterRoomByTree(CPlatformFrame* frame) {
    CServerListView& tree = frame->GetServerListView();
    CGameServerItem* item = frame->GetServerListData().SearchGameServer(7);
    if (item == nullptr || item->m_hTreeItem == nullptr)
      return nullptr;
    CRect row;
    tree.EnsureVisible(item->m_hTreeItem);
    tree.GetItemRect(item->m_hTreeItem, &row, TRUE);
    InjectClick(tree.m_hWnd, row.CenterPoint());
    if (!PumpUntil([&] {
          CServerViewItem* room = frame->GetRooms().Current();
          return room != nullptr && room->GetServiceStatus() == ServiceStatus_ServiceIng;
        }))
      return nullptr;
    return frame->GetRooms().Current();
  }

  LobbyFolders folders;
  VirtualClockScope clock;
  LoopbackLogonPeers peers;
};
