/*
 * Follows one complete logon through the real main window against a loopback logon service: the
 * logon window opens, the version check enables its button, the account is accepted and the game
 * list fills the tree. Each stage depends on the one before, so the test pumps messages until a
 * stage is finished before it starts the next. Timers run on a virtual clock that the test moves
 * forward by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/shell/CMissionLogon.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/quilstone/CRegeditKey.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/ModalScript.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/net/NetTestSupport.h"

namespace {

// Used both for the account in the book and for the text typed into the dialog, so the two always
// match.
constexpr char16_t kPassword[] = u"pw12345";

// The main window with its own logon road against a loopback logon server.
class FrameLogon : public ::testing::Test {
protected:
  // The service works on the fixture's book and online count, and the server hands it every
  // session; the member order below keeps each alive as long as it is used.
  FrameLogon()
      : service(book, tagPeerRoom{7, 8301, u"127.0.0.1", u"一号房间"}, online),
        server([this](CPeerSession& session) { service.Serve(session, NET_WAIT_MS); }) {}

  void SetUp() override {
    book.SetAccount(u"demo1", kPassword, u"Demo One");
    CRegeditKey::SetMainKeyName(u"Brightwold", u"Hallmoor");
    // The address is in place before the frame is created, so the frame can't miss it; the final 1
    // replaces a value already set.
    setenv("KESTRIMO_LOGON_SERVER", ("127.0.0.1:" + std::to_string(server.GetPort())).c_str(), 1);
    ClearModalAnswers();
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
  }
  void TearDown() override {
    // No answers are scripted in this fixture, so the queue must be empty; a test that adds some
    // has to see all of them used.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    frame.GetRooms().DeleteAll();
    // CreateEx may have failed in SetUp, in which case there is no window to destroy.
    if (frame.m_hWnd != nullptr) frame.DestroyWindow();
    // The environment belongs to the whole process, so the address of this stopped server must not
    // reach later tests.
    unsetenv("KESTRIMO_LOGON_SERVER");
    PumpPendingMessages();
  }

  LobbyFolders folders;
  VirtualClockScope clock;
  CGlobalUserInfo userInfo;
  CParameterGlobal parameters;
  CPlatformEvent events;
  CAccountBook book;
  // This count is what the room's row shows as "[ 3 ]".
  std::atomic<DWORD> online{3};
  CLogonService service;
  CLoopbackServer server;
  // Declared last, so the frame is destroyed first, while the server, the user data and the events
  // still exist.
  CPlatformFrame frame;
};

}  // namespace

TEST_F(FrameLogon, ShowsTheLogonWindowAndFillsTheTreeAfterLogon) {
  // The frame's store is the process-wide one and reports to the frame's tree.
  CServerListData& store = frame.GetServerListData();
  CServerListView& tree = frame.GetServerListView();
  ASSERT_EQ(CServerListData::GetInstance(), &store);
  ASSERT_EQ(store.GetSink(), &tree);
  ASSERT_NE(tree.m_hWnd, nullptr);
  EXPECT_EQ(tree.GetParent(), &frame);
  EXPECT_EQ(CMissionLogon::GetInstance(), &frame.GetMissionLogon());
  EXPECT_EQ(CMissionList::GetInstance(), &frame.GetMissionList());

  // The posted show-logon command opens the logon window.
  ASSERT_TRUE(PumpPendingMessages());
  CDlgLogon* dialog = frame.GetMissionLogon().GetDlgLogon();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->m_hWnd, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_FALSE(frame.IsWindowVisible());
  // The button stays disabled until the version check has been answered, so a logon can't be
  // started yet.
  EXPECT_FALSE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());

  // The version check one second later goes over the frame's manager.
  clock.Advance(CDlgLogon::CHECK_VERSION_DELAY_MS);
  ASSERT_TRUE(PumpUntil([&] { return dialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }));
  // The version check's mission and link must be finished before the click, so that the logon
  // starts from an idle manager.
  ASSERT_TRUE(PumpUntil([&] {
    return !frame.GetMissionLogon().IsMissionActive() && !frame.GetLogonMissionManager().IsLinkConnected();
  }));

  dialog->SetDlgItemText(CDlgLogon::IDC_ACCOUNTS, u"demo1");
  dialog->SetDlgItemText(CDlgLogon::IDC_PASSWORD, kPassword);
  // Sends what a real click would: the button's id in the low word, BN_CLICKED in the high word
  // and the button's window as LPARAM.
  dialog->SendMessage(WM_COMMAND, MAKELONG(IDOK, BN_CLICKED), LPARAM(dialog->GetDlgItem(IDOK)->m_hWnd));
  ASSERT_TRUE(PumpUntil([&] { return frame.IsLogonFinished(); }));
  EXPECT_TRUE(frame.IsWindowVisible());
  // The logon window is gone at this point, so the dialog pointer must not be used from here on.
  EXPECT_EQ(frame.GetMissionLogon().GetDlgLogon(), nullptr);
  EXPECT_EQ(std::u16string(userInfo.GetGlobalUserData()->szAccounts), u"demo1");

  // The game list that followed, in the frame's tree.
  ASSERT_TRUE(PumpUntil([&] {
    // Being in the store isn't enough: the row handle is read below, so the wait also asks for the
    // tree item.
    const CGameServerItem* room = store.SearchGameServer(7);
    return room != nullptr && room->m_hTreeItem != nullptr;
  }));
  const HTREEITEM typeRow = store.SearchGameType(CLogonService::TYPE_ID)->m_hTreeItem;
  const HTREEITEM kindRow = store.SearchGameKind(CLogonService::KIND_ID)->m_hTreeItem;
  const HTREEITEM serverRow = store.SearchGameServer(7)->m_hTreeItem;
  // The rows nest as type, kind and server below the game list root.
  EXPECT_EQ(tree.GetParentItem(typeRow), tree.GetGameListRoot());
  EXPECT_EQ(tree.GetParentItem(kindRow), typeRow);
  EXPECT_EQ(tree.GetParentItem(serverRow), kindRow);
  EXPECT_EQ(tree.GetItemText(serverRow), CString(u"一号房间 [ 3 ]"));

  // The list mission ends after the online counts; the frame shows their sum.
  ASSERT_TRUE(PumpUntil([&] {
    return !frame.GetMissionList().IsMissionActive() && !frame.GetLogonMissionManager().IsLinkConnected();
  }));
  // The total is refreshed by a timer, so the virtual clock has to be moved by its interval before
  // the sum is read.
  clock.Advance(TIME_UPDATE_ONLINE);
  EXPECT_EQ(frame.GetOnlineTotal(), store.GetOnLineCount());

  // The tree sits left of the tab area, inside the frame.
  CRect client, treeRect;
  frame.GetClientRect(&client);
  tree.GetWindowRect(&treeRect);
  // The tree's rectangle comes in screen coordinates and must be converted before it can be
  // compared with the client area.
  frame.ScreenToClient(&treeRect);
  EXPECT_TRUE(tree.IsWindowVisible());
  EXPECT_GT(treeRect.Width(), 0);
  EXPECT_GT(treeRect.Height(), 0);
  EXPECT_GE(treeRect.left, 0);
  EXPECT_LE(treeRect.bottom, client.bottom);
  // The right edge has to stay within the left half, which leaves the rest of the frame to the
  // tabs.
  EXPECT_LE(treeRect.right, client.Width() / 2);
}
