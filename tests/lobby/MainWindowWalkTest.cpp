// From the logon window of the started program to every lobby service
// window, through the main window's own buttons and panel, with clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lobby/room/CServerViewItem.h"
#include "lobby/services/CDlgManualAnalyse.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/shell/CDlgCollocate.h"
#include "lobby/shell/CDlgEnquire.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/frameloom/SkinPicture.h"
#include "platform/mfc/AfxResource.h"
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
    // The rooms' whisper windows colour names with the application's parser.
    ASSERT_NE(app.GetUserOrderParser(), nullptr);
    EXPECT_EQ(frame->GetUserOrderParser(), app.GetUserOrderParser());
  }
  void TearDown() override {
    frame->GetRooms().DeleteAll();
    PumpPendingMessages();
    app.ExitInstance();
    StartedLobby::TearDown();
  }

  CSkinButton* Button(UINT id) { return static_cast<CSkinButton*>(frame->GetDlgItem(int(id))); }

  CServerViewItem* EnterRoomByTree() { return StartedLobby::EnterRoomByTree(frame); }

  CGamePlazaApp app;
  CPlatformFrame* frame = nullptr;
};

bool Shown(CWnd& window) { return window.m_hWnd != nullptr && window.IsWindowVisible(); }

TEST_F(MainWindowWalk, EveryServiceWindowOpensFromTheMainWindowsControls) {
  // The navigation column.
  InjectClickOn(Button(CMD_SHOW_SOCIETY));
  EXPECT_TRUE(Shown(frame->GetDlgSociety()));
  InjectClickOn(Button(IDM_SHOW_RANK_LIST));
  EXPECT_TRUE(Shown(frame->GetServiceWindows().RankList()));
  InjectClickOn(Button(IDM_SHOW_MANUAL));
  ASSERT_NE(frame->GetManualBrowser().Browser(), nullptr);
  EXPECT_TRUE(Shown(*frame->GetManualBrowser().Browser()));
  // The caption's skin button opens its popup under the button.
  InjectClickOn(Button(IDC_SKIN_BUTTON));
  EXPECT_TRUE(Shown(frame->GetSkinColour().Popup()));
  CRect popup, skin;
  frame->GetSkinColour().Popup().GetWindowRect(&popup);
  Button(IDC_SKIN_BUTTON)->GetWindowRect(&skin);
  EXPECT_EQ(popup.right, skin.right);
  EXPECT_EQ(popup.top, skin.bottom);
  frame->GetSkinColour().Popup().ShowWindow(SW_HIDE);

  // The own-user panel's mail and settings buttons.
  CWndUserInfoCtrl& panel = frame->GetWndUserInfoCtrl();
  InjectClickOn(panel.GetDlgItem(CWndUserInfoCtrl::IDC_USER_INFO_3));
  EXPECT_TRUE(Shown(frame->GetServiceWindows().Mail()));
  // The settings dialog: "默 认" puts its open notify page back to the
  // defaults, and "确 定" stores them.
  CParameterGlobal& settings = *CParameterGlobal::GetInstance();
  settings.m_cbInviteMode = 2;
  settings.m_cbMessageMode = 0;
  PushModalAnswer(CDlgCollocate::IDC_DEFAULT);
  PushModalAnswer(IDOK);
  InjectClickOn(panel.GetDlgItem(CWndUserInfoCtrl::IDC_USER_INFO_4));
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(settings.m_cbInviteMode, 0);
  EXPECT_EQ(settings.m_cbMessageMode, 1);

  // In a room: the store, the matches and lectures, all from the column.
  CServerViewItem* room = EnterRoomByTree();
  ASSERT_NE(room, nullptr);
  InjectClickOn(Button(IDM_SHOW_STORE));
  EXPECT_TRUE(Shown(room->GetViews().store));
  room->GetViews().store.ShowWindow(SW_HIDE);
  // Back on the home tab, the match button returns to the room.
  frame->GetViewItemCtrl().ActiveViewItem(&frame->GetPlazaViewItem());
  InjectClickOn(Button(IDM_SHOW_MATCH));
  EXPECT_EQ(frame->GetViewItemCtrl().GetActiveItem(), frame->GetViewItemCtrl().GetViewItemIndex(room));
  EXPECT_EQ(room->GetPanes().cbChatPage, 2);
  InjectClickOn(Button(IDM_SHOW_LECTURE));
  EXPECT_EQ(room->GetPanes().cbChatPage, 3);
  // A game window's request for its table's password reaches the room's
  // password dialog.
  WORD table = 0;
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(frame->SendMessage(WM_EDIT_TABLE_PASSWORD, reinterpret_cast<WPARAM>(&table), 0), 1);
  EXPECT_EQ(PendingModalAnswers(), 0u);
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
    EXPECT_EQ(frame->GetControls().ToolTip().GetText(Button(tip.id)), CString(tip.text)) << tip.id;
  EXPECT_EQ(frame->GetControls().ToolTip().GetText(frame->GetDlgItem(302)->GetDlgItem(IDC_BT_CONTROL)),
            CString(u"隐藏（显示）游戏列表"));

  // Restore, then maximize again over the work area.
  ASSERT_TRUE(frame->GetPlacement().IsMaximized());
  InjectClickOn(Button(IDC_BT_MAX));
  EXPECT_FALSE(frame->GetPlacement().IsMaximized());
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
  EXPECT_TRUE(frame->GetPlacement().IsMaximized());

  // The list button on the splitter hides and shows the list; the lock keeps
  // it through a room's tab.
  CWnd* toggle = frame->GetDlgItem(302)->GetDlgItem(IDC_BT_CONTROL);
  InjectClickOn(toggle);
  EXPECT_TRUE(frame->GetLayout().IsListHidden());
  EXPECT_FALSE(frame->GetServerListView().IsWindowVisible());
  InjectClickOn(toggle);
  EXPECT_FALSE(frame->GetLayout().IsListHidden());
  InjectClickOn(Button(IDC_BT_LOCK_LIST));
  EXPECT_TRUE(frame->GetLayout().IsListLocked());
  CServerViewItem* room = EnterRoomByTree();
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(frame->GetLayout().IsListHidden());
  InjectClickOn(Button(IDC_BT_LOCK_LIST));
  EXPECT_FALSE(frame->GetLayout().IsListLocked());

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

template <class T>
bool Is(CWnd* window) {
  return dynamic_cast<T*>(window) != nullptr;
}

std::u16string ClassOf(const CWnd* window) {
  char16_t name[64] = {};
  ::GetClassName(window->m_hWnd, name, 64);
  return name;
}

// The entered room's controls are those of its dialog template, each bound
// to the room's object of its kind; the user-list button sits in the
// upright splitter.
TEST_F(MainWindowWalk, TheEnteredRoomsControlsComeFromItsTemplate) {
  CServerViewItem* room = EnterRoomByTree();
  ASSERT_NE(room, nullptr);
  struct Control {
    std::vector<int> ids;
    std::u16string className;
    bool (*bound)(CWnd*);
  };
  const Control controls[] = {
      {{1045, 1231, 1232, 1233, 1234, 1235, 1236, 1240, 1241, 1242, 1243, 1244, 1245, 1246, 1247, 1056, 1082, 1060,
        1062, 1064, 1066},
       u"Button",
       &Is<CSkinButton>},
      {{1055}, u"Edit", &Is<CSkinEditEx>},
      {{1071, 1073}, u"KestrimoSplitter", &Is<CSkinSplitter>},
      {{1248}, u"Static", &Is<CStatic>},
      {{1280}, u"SysListView32", &Is<CUserListControl>},
      {{1281}, u"SysListView32", &Is<CGameListCtrl>},
      {{1282}, u"SysListView32", &Is<CMatchListCtrl>},
      {{1283}, u"SysListView32", &Is<CLectureListCtrl>},
      {{1300, 1301}, u"RichEdit20W", &Is<CRichEditMessage>},
  };
  for (const Control& control : controls) {
    for (int id : control.ids) {
      CWnd* window = room->GetDlgItem(id);
      ASSERT_NE(window, nullptr) << id;
      EXPECT_EQ(ClassOf(window), control.className) << id;
      EXPECT_TRUE(control.bound(window)) << id;
    }
  }
  EXPECT_EQ(room->GetDlgItem(1280), &room->GetViews().userList);
  EXPECT_EQ(room->GetDlgItem(1281), &room->GetViews().gameList);
  EXPECT_EQ(room->GetDlgItem(1300), &room->GetViews().hallMessage);
  EXPECT_EQ(room->GetDlgItem(1301), &room->GetViews().societyMessage);
  EXPECT_EQ(room->GetDlgItem(1037), nullptr);
  CWnd* userListButton = room->GetDlgItem(1071)->GetDlgItem(1037);
  ASSERT_NE(userListButton, nullptr);
  EXPECT_TRUE(Is<CSkinButton>(userListButton));
  // The windows made beside the template's.
  for (int id : {101, 103, 1249})
    EXPECT_NE(room->GetDlgItem(id), nullptr) << id;
}

// Client-area rectangle of one of the frame's windows.
CRect ClientRectOf(CWnd& frame, CWnd& child) {
  CRect rect;
  child.GetWindowRect(&rect);
  frame.ScreenToClient(&rect);
  return rect;
}

// The tab strip stands 10 pixels right of the splitter, on the view's top
// edge; a room's tab hides the list, pulling both left, unless it is locked.
TEST_F(MainWindowWalk, TheTabStripFollowsTheSplitter) {
  CWnd& splitter = *frame->GetDlgItem(302);
  CWnd& tabs = frame->GetViewItemCtrl();
  const auto expectOnSplitter = [&](const char* where) {
    const CRect strip = ClientRectOf(*frame, tabs);
    EXPECT_EQ(strip.left, ClientRectOf(*frame, splitter).right + 10) << where;
    EXPECT_EQ(strip.bottom, ClientRectOf(*frame, frame->GetPlazaViewItem()).top) << where;
  };
  CRect client;
  frame->GetClientRect(&client);
  const CRect hallSplitter = ClientRectOf(*frame, splitter);
  const CRect hallTabs = ClientRectOf(*frame, tabs);
  const int listLeft = ClientRectOf(*frame, frame->GetWndUserInfoCtrl()).left;
  EXPECT_EQ(hallSplitter.left, std::min(client.Width() * 28 / 100, 285));
  expectOnSplitter("hall");

  struct Case {
    bool locked;
    const char* name;
  };
  for (const Case& c : {Case{false, "unlocked"}, Case{true, "locked"}}) {
    if (c.locked)
      InjectClickOn(Button(IDC_BT_LOCK_LIST));
    CServerViewItem* room = EnterRoomByTree();
    ASSERT_NE(room, nullptr) << c.name;
    const CRect inRoom = ClientRectOf(*frame, tabs);
    EXPECT_EQ(frame->GetLayout().IsListHidden(), !c.locked) << c.name;
    if (c.locked) {
      EXPECT_EQ(inRoom.left, hallTabs.left) << c.name;
    } else {
      // Hidden, the splitter stands where the list began, 8 pixels wide.
      EXPECT_EQ(ClientRectOf(*frame, splitter).left, listLeft) << c.name;
      EXPECT_EQ(ClientRectOf(*frame, splitter).Width(), 8) << c.name;
    }
    expectOnSplitter(c.name);
    // Back home, everything stands as it did in the hall.
    frame->GetViewItemCtrl().ActiveViewItem(&frame->GetPlazaViewItem());
    EXPECT_EQ(ClientRectOf(*frame, splitter), hallSplitter) << c.name;
    EXPECT_EQ(ClientRectOf(*frame, tabs).left, hallTabs.left) << c.name;
    frame->GetRooms().DeleteAll();
    PumpPendingMessages();
  }
}

// The frame's edges, the list's title strip and the navigation column show
// their border pictures.
TEST_F(MainWindowWalk, TheBorderPicturesFrameTheWindow) {
  frame->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_TRUE(PumpPendingMessages());
  CRect client;
  frame->GetClientRect(&client);
  const CRect panel = ClientRectOf(*frame, frame->GetWndUserInfoCtrl());
  const CRect tree = ClientRectOf(*frame, frame->GetServerListView());
  struct Probe {
    UINT bitmap;
    const char16_t* png;
    CPoint inPicture;
    CPoint inWindow;
    const char* name;
  };
  const int w = client.Width(), h = client.Height();
  const Probe probes[] = {
      {168, nullptr, {0, 0}, {w / 2, 0}, "frame top"},
      {165, nullptr, {0, 0}, {0, h / 2}, "frame left"},
      {166, nullptr, {0, 0}, {w - 1, h / 2}, "frame right"},
      {163, nullptr, {0, 0}, {w / 2, h - 1}, "frame bottom"},
      {145, nullptr, {54, 0}, {w - 3, h - 30}, "navigation column"},
      {0, u"LIST_TITLE_M", {0, 25}, {(panel.left + panel.right) / 2, panel.bottom + 25}, "list title"},
      {157, nullptr, {0, 0}, {tree.left - 1, tree.CenterPoint().y}, "list left"},
  };
  HDC dc = ::GetDC(frame->m_hWnd);
  for (const Probe& probe : probes) {
    CImage picture;
    if (probe.png != nullptr)
      ASSERT_TRUE(SkinPicture::LoadPng(picture, AfxGetResourceHandle(), probe.png)) << probe.name;
    else
      ASSERT_TRUE(SkinPicture::LoadBitmap(picture, AfxGetResourceHandle(), probe.bitmap)) << probe.name;
    EXPECT_EQ(::GetPixel(dc, probe.inWindow.x, probe.inWindow.y),
              picture.GetPixel(probe.inPicture.x, probe.inPicture.y))
        << probe.name;
  }
  ::ReleaseDC(frame->m_hWnd, dc);

  // The online total is written into the title strip, and follows it.
  const auto titleText = [&] {
    frame->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpPendingMessages();
    std::vector<COLORREF> pixels;
    HDC title = ::GetDC(frame->m_hWnd);
    for (int y = panel.bottom + 7; y < panel.bottom + 21; ++y)
      for (int x = panel.left + 10; x < panel.left + 130; ++x)
        pixels.push_back(::GetPixel(title, x, y));
    ::ReleaseDC(frame->m_hWnd, title);
    return pixels;
  };
  const std::vector<COLORREF> before = titleText();
  EXPECT_TRUE(std::count(before.begin(), before.end(), RGB(0, 0, 0)) > 0) << "black text in the strip";
  frame->SetOnlineTotal(frame->GetOnlineTotal() + 88888);
  EXPECT_NE(titleText(), before);

  // The restored window's corners are cut round: its corner pixel is not its.
  InjectClickOn(Button(IDC_BT_MAX));
  CRect window;
  frame->GetWindowRect(&window);
  EXPECT_NE(::WindowFromPoint(window.TopLeft()), frame->m_hWnd);
  EXPECT_EQ(::WindowFromPoint(POINT{window.left + 2, window.top + 2}), frame->m_hWnd);
}

// Browsing from the plaza hides the list when the setting asks for it.
TEST_F(MainWindowWalk, BrowsingHidesTheListWhenTheSettingAsks) {
  CParameterGlobal::GetInstance()->m_bAutoHideGameList = 0;
  frame->WebBrowse(u"http://127.0.0.1:8080/a", true);
  EXPECT_FALSE(frame->GetLayout().IsListHidden());
  CParameterGlobal::GetInstance()->m_bAutoHideGameList = 1;
  frame->WebBrowse(u"http://127.0.0.1:8080/b", false);
  EXPECT_FALSE(frame->GetLayout().IsListHidden());
  frame->WebBrowse(u"http://127.0.0.1:8080/c", true);
  EXPECT_TRUE(frame->GetLayout().IsListHidden());
}

} // namespace

namespace {

// The boss key hides the lobby and its tray icon; the tray menu's
// "显示界面" brings the window back, the boss key both.
TEST_F(MainWindowWalk, TheBossKeyHidesTheLobbyAndTheTrayMenuRestoresIt) {
  EXPECT_TRUE(frame->GetTray().IsShown());
  EXPECT_EQ(frame->GetTray().IconID(), IDI_TRAY_PLATFORM);
  frame->SendMessage(WM_HOTKEY, IDHK_BOSS, 0);
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_FALSE(frame->GetTray().IsShown());
  // A whisper blink does not bring the hidden icon back.
  frame->SendMessage(WM_TIMER, IDI_FLASH_TRAY, 0);
  EXPECT_FALSE(frame->GetTray().IsShown());
  PushModalAnswer(IDM_RESTORE);
  frame->SendMessage(WM_TRAY_NOTIFY, 0, WM_RBUTTONUP);
  ASSERT_TRUE(PumpPendingMessages());
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_FALSE(frame->GetTray().IsShown());
  frame->SendMessage(WM_HOTKEY, IDHK_BOSS, 0);
  frame->SendMessage(WM_HOTKEY, IDHK_BOSS, 0);
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_TRUE(frame->GetTray().IsShown());
  EXPECT_EQ(frame->GetTray().IconID(), IDI_TRAY_PLATFORM);
  // With no whisper waiting, the whisper key and a tray click do nothing.
  EXPECT_FALSE(frame->GetWhisperHost().ShowOldest());
  frame->SendMessage(WM_TRAY_NOTIFY, 0, WM_LBUTTONDOWN);
  EXPECT_TRUE(frame->IsWindowVisible());
}

} // namespace
