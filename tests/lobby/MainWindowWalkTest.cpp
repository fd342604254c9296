// From the logon window of the started program to every lobby service
// window, through the main window's own buttons and panel, with clicks.

#include <gtest/gtest.h>

#include <string>

#include "lobby/room/CServerViewItem.h"
#include "lobby/services/CDlgManualAnalyse.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/shell/CDlgEnquire.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "tests/lobby/StartedLobby.h"

namespace {

class MainWindowWalk : public StartedLobby {
protected:
  void SetUp() override {
    StartedLobby::SetUp();
    ASSERT_TRUE(app.InitInstance());
    LogOn(app, false);
    frame = app.GetPlatformFrame();
    ASSERT_TRUE(frame->IsWindowVisible());
    // The own-user panel draws faces with the application's component.
    ASSERT_NE(app.GetFaceItemControl(), nullptr);
    EXPECT_EQ(frame->GetWndUserInfoCtrl().GetFaceItemControl(), app.GetFaceItemControl());
  }
  void TearDown() override {
    frame->DeleteAllServerViewItem();
    PumpPendingMessages();
    app.ExitInstance();
    StartedLobby::TearDown();
  }

  CSkinButton* Button(UINT id) { return static_cast<CSkinButton*>(frame->GetDlgItem(int(id))); }

  // A click on the room's row of the game list tree.
  CServerViewItem* EnterRoomByTree() {
    CServerListView& tree = frame->GetServerListView();
    CGameServerItem* item = frame->GetServerListData().SearchGameServer(7);
    if (item == nullptr || item->m_hTreeItem == nullptr)
      return nullptr;
    CRect row;
    tree.EnsureVisible(item->m_hTreeItem);
    tree.GetItemRect(item->m_hTreeItem, &row, TRUE);
    InjectClick(tree.m_hWnd, row.CenterPoint());
    if (!PumpUntil([&] {
          CServerViewItem* room = frame->GetCurrentServerViewItem();
          return room != nullptr && room->GetServiceStatus() == ServiceStatus_ServiceIng;
        }))
      return nullptr;
    return frame->GetCurrentServerViewItem();
  }

  CGamePlazaApp app;
  CPlatformFrame* frame = nullptr;
};

bool Shown(CWnd& window) { return window.m_hWnd != nullptr && window.IsWindowVisible(); }

TEST_F(MainWindowWalk, EveryServiceWindowOpensFromTheMainWindowsControls) {
  // The navigation column.
  InjectClickOn(Button(CMD_SHOW_SOCIETY));
  EXPECT_TRUE(Shown(frame->GetDlgSociety()));
  InjectClickOn(Button(IDM_SHOW_RANK_LIST));
  EXPECT_TRUE(Shown(frame->GetDlgRankList()));
  InjectClickOn(Button(IDM_SHOW_MANUAL));
  ASSERT_NE(frame->GetDlgManualAnalyse(), nullptr);
  EXPECT_TRUE(Shown(*frame->GetDlgManualAnalyse()));
  // The caption's skin button opens its popup under the button.
  InjectClickOn(Button(IDC_SKIN_BUTTON));
  EXPECT_TRUE(Shown(frame->GetDlgSkinControl()));
  CRect popup, skin;
  frame->GetDlgSkinControl().GetWindowRect(&popup);
  Button(IDC_SKIN_BUTTON)->GetWindowRect(&skin);
  EXPECT_EQ(popup.right, skin.right);
  EXPECT_EQ(popup.top, skin.bottom);
  frame->GetDlgSkinControl().ShowWindow(SW_HIDE);

  // The own-user panel's mail and settings buttons.
  CWndUserInfoCtrl& panel = frame->GetWndUserInfoCtrl();
  InjectClickOn(panel.GetDlgItem(CWndUserInfoCtrl::IDC_USER_INFO_3));
  EXPECT_TRUE(Shown(frame->GetDlgMail()));
  PushModalAnswer(IDCANCEL);
  InjectClickOn(panel.GetDlgItem(CWndUserInfoCtrl::IDC_USER_INFO_4));
  EXPECT_EQ(PendingModalAnswers(), 0u);

  // In a room: the store, the matches and lectures, all from the column.
  CServerViewItem* room = EnterRoomByTree();
  ASSERT_NE(room, nullptr);
  InjectClickOn(Button(IDM_SHOW_STORE));
  EXPECT_TRUE(Shown(room->GetDlgStore()));
  room->GetDlgStore().ShowWindow(SW_HIDE);
  // Back on the home tab, the match button returns to the room.
  frame->GetViewItemCtrl().ActiveViewItem(&frame->GetPlazaViewItem());
  InjectClickOn(Button(IDM_SHOW_MATCH));
  EXPECT_EQ(frame->GetViewItemCtrl().GetActiveItem(), frame->GetViewItemCtrl().GetViewItemIndex(room));
  EXPECT_EQ(room->GetChatPage(), 2);
  InjectClickOn(Button(IDM_SHOW_LECTURE));
  EXPECT_EQ(room->GetChatPage(), 3);
}

TEST_F(MainWindowWalk, TheCaptionAndListButtonsDoWhatTheySay) {
  struct Tip {
    UINT id;
    const char16_t* text;
  };
  for (const Tip& tip : {Tip{IDC_BT_MIN, u"最小化"}, Tip{IDC_BT_MAX, u"最大化"}, Tip{IDC_SKIN_BUTTON, u"界面换肤"},
                         Tip{IDC_BT_CLOSE, u"关闭游戏"}, Tip{IDM_WEB_SITE, u"官方网站"}, Tip{CMD_SHOW_SOCIETY, u"社团组织"},
                         Tip{IDM_SHOW_RANK_LIST, u"名次排行"}, Tip{IDM_SHOW_MANUAL, u"棋谱资料"},
                         Tip{IDM_SHOW_MATCH, u"Kestri赛场"}, Tip{IDM_SHOW_LECTURE, u"名师讲座"},
                         Tip{IDM_SHOW_STORE, u"道具商店"}, Tip{IDM_SHOW_PRESENT, u"在线礼包"}})
    EXPECT_EQ(frame->GetToolTipCtrl().GetText(Button(tip.id)), CString(tip.text)) << tip.id;
  EXPECT_EQ(frame->GetToolTipCtrl().GetText(frame->GetDlgItem(302)->GetDlgItem(IDC_BT_CONTROL)),
            CString(u"隐藏（显示）游戏列表"));

  // Restore, then maximize again over the work area.
  ASSERT_TRUE(frame->IsMaximized());
  InjectClickOn(Button(IDC_BT_MAX));
  EXPECT_FALSE(frame->IsMaximized());
  CRect normal;
  frame->GetWindowRect(&normal);
  EXPECT_GE(normal.Width(), 1024);
  EXPECT_GE(normal.Height(), 754);
  // A drag by the caption moves the restored window.
  InjectMouseButton(VK_LBUTTON, true, POINT{normal.left + 200, normal.top + 10});
  InjectMouseMove(POINT{normal.left + 230, normal.top + 25});
  InjectMouseButton(VK_LBUTTON, false, POINT{normal.left + 230, normal.top + 25});
  ASSERT_TRUE(PumpPendingMessages());
  CRect moved;
  frame->GetWindowRect(&moved);
  EXPECT_EQ(moved.TopLeft(), CPoint(normal.left + 30, normal.top + 15));
  // The size limits the frame gives.
  MINMAXINFO limits{};
  frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  EXPECT_EQ(limits.ptMinTrackSize.x, std::min(1024, int(area.right - area.left)));
  EXPECT_EQ(limits.ptMinTrackSize.y, std::min(754, int(area.bottom - area.top)));
  InjectClickOn(Button(IDC_BT_MAX));
  EXPECT_TRUE(frame->IsMaximized());

  // The list button on the splitter hides and shows the list; the lock keeps
  // it through a room's tab.
  CWnd* toggle = frame->GetDlgItem(302)->GetDlgItem(IDC_BT_CONTROL);
  InjectClickOn(toggle);
  EXPECT_TRUE(frame->IsGameListHidden());
  EXPECT_FALSE(frame->GetServerListView().IsWindowVisible());
  InjectClickOn(toggle);
  EXPECT_FALSE(frame->IsGameListHidden());
  InjectClickOn(Button(IDC_BT_LOCK_LIST));
  EXPECT_TRUE(frame->IsGameListLocked());
  CServerViewItem* room = EnterRoomByTree();
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(frame->IsGameListHidden());
  InjectClickOn(Button(IDC_BT_LOCK_LIST));
  EXPECT_FALSE(frame->IsGameListLocked());

  // Minimize, and close: the exit dialog's cancel keeps the program.
  InjectClickOn(Button(IDC_BT_MIN));
  EXPECT_TRUE(frame->IsIconic());
  frame->ShowWindow(SW_RESTORE);
  PushModalAnswer(IDCANCEL);
  InjectClickOn(Button(IDC_BT_CLOSE));
  ASSERT_TRUE(PumpPendingMessages());
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_NE(frame->m_hWnd, nullptr);
}

// Browsing from the plaza hides the list when the setting asks for it.
TEST_F(MainWindowWalk, BrowsingHidesTheListWhenTheSettingAsks) {
  CParameterGlobal::GetInstance()->m_bAutoHideGameList = 0;
  frame->WebBrowse(u"http://127.0.0.1:8080/a", true);
  EXPECT_FALSE(frame->IsGameListHidden());
  CParameterGlobal::GetInstance()->m_bAutoHideGameList = 1;
  frame->WebBrowse(u"http://127.0.0.1:8080/b", false);
  EXPECT_FALSE(frame->IsGameListHidden());
  frame->WebBrowse(u"http://127.0.0.1:8080/c", true);
  EXPECT_TRUE(frame->IsGameListHidden());
}

} // namespace

namespace {

// The boss key hides the lobby; the tray menu's "显示界面" brings it back.
TEST_F(MainWindowWalk, TheBossKeyHidesTheLobbyAndTheTrayMenuRestoresIt) {
  frame->SendMessage(WM_HOTKEY, IDHK_BOSS, 0);
  EXPECT_FALSE(frame->IsWindowVisible());
  PushModalAnswer(IDM_RESTORE);
  frame->SendMessage(WM_TRAY_NOTIFY, 0, WM_RBUTTONUP);
  ASSERT_TRUE(PumpPendingMessages());
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_TRUE(frame->IsWindowVisible());
  frame->SendMessage(WM_HOTKEY, IDHK_BOSS, 0);
  frame->SendMessage(WM_HOTKEY, IDHK_BOSS, 0);
  EXPECT_TRUE(frame->IsWindowVisible());
  // With no whisper waiting, the whisper key and a tray click do nothing.
  EXPECT_FALSE(frame->ShowWhisperItem());
  frame->SendMessage(WM_TRAY_NOTIFY, 0, WM_LBUTTONDOWN);
  EXPECT_TRUE(frame->IsWindowVisible());
}

} // namespace
