/*
 * Drives the lobby's main window inside the test process and checks what commands, window messages
 * and platform events do to its tabs, rooms and game windows. The fixture makes one frame for each
 * test, and rooms whose state is preset to in-service take the place of connected ones. Questions
 * and notices are caught in overridden virtual functions, so a test reads them from lists instead
 * of facing a modal box. Time is virtual, so timers move when a test advances the clock, and
 * posted messages take effect when it pumps them. Game windows are refused until the logon event
 * has been sent, so tests that need one send it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbyFolders.h"
#include "lobby/base/CPlatformEvent.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/CInformation.h"
#include "platform/netharbor/ITCPSocket.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/CGameFrameViewGDI.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/WinDialog.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"
#include "tests/peers/CStalledListener.h"

namespace {

// The two public fields can be changed in the middle of a test. The room holds a pointer to this
// object, so the next query sees the new status or table.
class CTestUser : public CClientUserItem {
public:
  BYTE status = US_FREE;
  WORD table = INVALID_TABLE;
  DWORD GetUserID() const override { return 9; }
  LPCTSTR GetNickName() const override { return u"me"; }
  WORD GetFaceID() const override { return 0; }
  BYTE GetMasterOrder() const override { return 0; }
  BYTE GetMemberOrder() const override { return 0; }
  LPCTSTR GetGroupName() const override { return u""; }
  BYTE GetUserStatus() const override { return status; }
  WORD GetTableID() const override { return table; }
  WORD GetChairID() const override { return 0; }
};

// A room that is in service without a server, with the test's own user.
class CTestRoom : public CServerViewItem {
public:
  // Writes the state directly, so the room counts as in service with no connection or logon. The
  // user is kept as a bare pointer and must stay alive as long as the room uses it.
  CTestRoom(WORD serverId, CTestUser* me) {
    m_State.server.wServerID = serverId;
    m_State.server.szServerName[0] = u'R';
    m_State.dwServiceStatus = ServiceStatus_ServiceIng;
    m_State.pMe = me;
  }
  std::vector<WORD> closedTables;
  // The main window reaches the room's frame channel through its sink.
  void* QueryInterface(REFGUID guid, DWORD version) override {
    // The result travels as a void pointer and is read back as the requested interface, so it must
    // be converted to that base first. Other requests go on to the real room.
    if (guid == IID_IProcessManagerSink)
      return static_cast<IProcessManagerSink*>(&closing);
    return CServerViewItem::QueryInterface(guid, version);
  }

private:
  // Records a closed table and does nothing more. No frame is deleted in reply, which lets a test
  // tell a request to the room from an actual deletion.
  struct ClosingSink : IProcessManagerSink {
    explicit ClosingSink(std::vector<WORD>& tables) : closed(tables) {}
    void OnGameFrameClosed(WORD table) override { closed.push_back(table); }
    void OnGameFrameReady(WORD, BYTE) override {}
    bool OnGameFrameData(WORD, WORD, WORD, const void*, WORD) override { return false; }
    std::vector<WORD>& closed;
  };
  // Must stay below closedTables: members are initialised in declaration order, and the sink binds
  // a reference to that list.
  ClosingSink closing{closedTables};
};

// Answers at once with a preset value, so no question blocks the test. A test that wants consent
// has to set the answer to IDYES before the action.
class CTestFrame : public CFrameWithoutLogonWindow {
public:
  std::vector<std::u16string> asked, notices;
  int answer = IDNO;

protected:
  int AskQuestion(LPCTSTR text, UINT) override {
    asked.push_back(text);
    return answer;
  }
  // Keeps the text alone; caption, type and seconds are dropped. The test of the real boxes calls
  // the base class version to see those.
  void ShowNotice(LPCTSTR text, LPCTSTR, UINT, UINT) override { notices.push_back(text); }
};

class PlatformFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Comes before the window is created, so that a timer started during creation already counts
    // in virtual milliseconds. The ten-second test relies on this to the millisecond.
    SetVirtualClock(true);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
    // Connects the event source to the frame; the events that tests send reach the window through
    // this registration.
    events.RegisterEventWnd(frame);
  }
  void TearDown() override {
    // Rooms are closed while their parent window still exists. The pump then handles what closing
    // and destroying have posted, before the next test makes its own window.
    frame.GetRooms().DeleteAll();
    frame.DestroyWindow();
    PumpPendingMessages();
    SetVirtualClock(false);
  }
  CTestRoom* OpenRoom(WORD serverId) {
    // The test doesn't delete the room; it leaves through the frame's room list. Create has to
    // come first, because activation adds the tab for an existing window and makes the room
    // current.
    auto* room = new CTestRoom(serverId, &me);
    room->Create(IDD_SERVER_VIEW_ITEM, &frame);
    frame.GetRooms().ActiveServerViewItem(room);
    return room;
  }

  // Declared first, so the folders exist before the frame is constructed and outlast it on
  // destruction.
  LobbyFolders folders;
  CPlatformEvent events;
  CTestFrame frame;
  CTestUser me;
};

TEST_F(PlatformFrameTest, CreationInsertsThePlazaTabAndPostsTheLogonCommand) {
  EXPECT_EQ(frame.GetViewItemCtrl().GetViewItemCount(), 1);
  EXPECT_EQ(frame.GetViewItemCtrl().GetActiveItem(), 0);
  EXPECT_EQ(std::u16string(frame.GetViewItemCtrl().GetViewItem(0)->szItemTitle), u"首页");
  EXPECT_FALSE(frame.IsWindowVisible());
  // Until this event the window exists but stays hidden. The event both completes the logon and
  // shows it.
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  EXPECT_TRUE(frame.IsLogonFinished());
  EXPECT_TRUE(frame.IsWindowVisible());
}

// Messages of outside senders: answered, with no room and no pointer they
// change nothing.
// The window's own questions and notices are the skinned boxes, as every
// other box of the program: the unread-mail question, the refusal of the
// store without a room.
TEST_F(PlatformFrameTest, ItsQuestionsAndNoticesAreTheSkinnedBoxes) {
  struct Shown {
    std::u16string text;
    UINT type, seconds;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
  CInformation::SetBoxObserver(
      [&](const CString& text, UINT type, UINT seconds) { shown.push_back({text.GetString(), type, seconds}); });
  // The answer is queued before the call, because a modal box would otherwise wait for a person.
  PushModalAnswer(IDYES);
  // The qualified name bypasses the override in the test's frame and runs the real function. A
  // question has no time limit, which the observer reports as 0 seconds.
  EXPECT_EQ(frame.CPlatformFrame::AskQuestion(u"您有未读邮件消息,现在就查看吗?", MB_YESNO | MB_ICONQUESTION), IDYES);
  PushModalAnswer(IDOK);
  frame.CPlatformFrame::ShowNotice(u"请先进入一个游戏房间，再使用这项功能。", nullptr, MB_ICONINFORMATION, 30);
  // The observer refers to a local list, so it is removed before that list goes out of scope.
  CInformation::SetBoxObserver(nullptr);
  // An empty queue shows that both calls really ran a box and used their answers.
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(shown, (std::vector<Shown>{{u"您有未读邮件消息,现在就查看吗?", MB_YESNO | MB_ICONQUESTION, 0},
                                       {u"请先进入一个游戏房间，再使用这项功能。", MB_ICONINFORMATION, 30}}));
}

TEST_F(PlatformFrameTest, OutsideMessagesAreAnsweredWithoutARoomOrPointer) {
  // The frame is never handed this object, yet the silver message changes it, so it must exist
  // before the messages are sent.
  CGlobalUserInfo user;
  user.GetGlobalUserData()->lSilver = 70;
  WORD table = 3;
  const struct {
    UINT message;
    WPARAM wParam;
    LRESULT answer;
  } cases[] = {
      {WM_EDIT_TABLE_PASSWORD, 0, 1},
      {WM_EDIT_TABLE_PASSWORD, reinterpret_cast<WPARAM>(&table), 1},
      {WM_PLAZA_ACKNOWLEDGE, 0, 1},
      {WM_ADD_USER_SILVER, 0, 1},
      {WM_ACTIVE_GAME_FRAME, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frame.SendMessage(c.message, c.wParam, 0), c.answer) << c.message;
    EXPECT_EQ(user.GetGlobalUserData()->lSilver, 70) << c.message;
  }
  EXPECT_EQ(frame.GetRooms().Current(), nullptr);
  // The silver message adds what it points to.
  const LONGLONG more = 30;
  // SendMessage returns after the handler has run, so a pointer to a local is valid here. The 30
  // it points to is added to the 70, giving 100.
  EXPECT_EQ(frame.SendMessage(WM_ADD_USER_SILVER, reinterpret_cast<WPARAM>(&more), 0), 1);
  EXPECT_EQ(user.GetGlobalUserData()->lSilver, 100);
}

TEST_F(PlatformFrameTest, TheRoomsNavigationButtonsSayWhyWithoutARoom) {
  // 赛场, 名师讲座, 道具商店 and 在线礼包 belong to the current room.
  for (UINT id : {IDC_NAVIGATION_FIRST + 4, IDC_NAVIGATION_FIRST + 5, IDC_NAVIGATION_FIRST + 6,
                  IDC_NAVIGATION_FIRST + 7}) {
    // Emptied for each button, so the size check below counts this button's notice and no earlier
    // one.
    frame.notices.clear();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    ASSERT_EQ(frame.notices.size(), 1u) << id;
    EXPECT_EQ(frame.notices[0], u"请先进入一个游戏房间，再使用这项功能。") << id;
  }
}

TEST_F(PlatformFrameTest, OnlineTotalFollowsTheGameListEveryTenSeconds) {
  tagGameType type{0, 1, 1, {}};
  tagGameKind kind{1, 0, 1, 5, 0, 0, 0, {}, {}};
  ASSERT_TRUE(frame.GetServerListData().InsertGameType(&type));
  ASSERT_TRUE(frame.GetServerListData().InsertGameKind(&kind));
  frame.GetServerListData().SetKindOnLineCount(5, 42);
  AdvanceVirtualClock(9999);
  PumpPendingMessages();
  // The list already holds 42, but the frame's total is refreshed by its timer, which at 9999 ms
  // is still one millisecond short.
  EXPECT_EQ(frame.GetOnlineTotal(), 0u);
  AdvanceVirtualClock(1);
  PumpPendingMessages();
  EXPECT_EQ(frame.GetOnlineTotal(), 42u);
  frame.GetServerListData().SetKindOnLineCount(5, 7);
  AdvanceVirtualClock(10000);
  PumpPendingMessages();
  // The new count replaces the old total: 7, not 42 + 7.
  EXPECT_EQ(frame.GetOnlineTotal(), 7u);
}

TEST_F(PlatformFrameTest, GameFramesNeedALogonAndAreFoundAgain) {
  CTestRoom* room = OpenRoom(1);
  // Before logon the call returns null even though the room is in service.
  EXPECT_EQ(frame.GetGameFrames().CreateGameFrame(room, 3), nullptr);
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  CGameFrame* game = frame.GetGameFrames().CreateGameFrame(room, 3);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GetTableID(), 3);
  // Three tabs: the plaza, the room and the game window.
  EXPECT_EQ(frame.GetViewItemCtrl().GetViewItemCount(), 3);
  EXPECT_EQ(frame.GetGameFrames().Current(), game);
  // A second request for the same room and table returns the existing window, so a table never has
  // two here.
  EXPECT_EQ(frame.GetGameFrames().CreateGameFrame(room, 3), game);
  EXPECT_EQ(frame.GetGameFrames().Count(), 1);
  EXPECT_EQ(frame.GetGameFrames().SearchGameFrame(room, 3), game);
  EXPECT_EQ(frame.GetGameFrames().SearchGameFrame(room, 4), nullptr);

  EXPECT_TRUE(frame.GetGameFrames().DeleteGameFrame(game));
  EXPECT_FALSE(frame.GetGameFrames().DeleteGameFrame(game));
  EXPECT_EQ(frame.GetGameFrames().Count(), 0);
  // The window's tab goes with it, and the room becomes the current one again.
  EXPECT_EQ(frame.GetViewItemCtrl().GetViewItemCount(), 2);
  EXPECT_EQ(frame.GetRooms().Current(), room);
}

TEST_F(PlatformFrameTest, ClosingARoomsFramesTellsTheRoom) {
  CTestRoom* room = OpenRoom(1);
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  ASSERT_NE(frame.GetGameFrames().CreateGameFrame(room, 3), nullptr);
  ASSERT_NE(frame.GetGameFrames().CreateGameFrame(room, 5), nullptr);
  EXPECT_TRUE(frame.GetGameFrames().DeleteServerGameFrames(room));
  EXPECT_EQ(frame.GetGameFrames().Count(), 0);
  // The room hears of each table once, in the order in which the windows were created.
  EXPECT_EQ(room->closedTables, (std::vector<WORD>{3, 5}));
  EXPECT_EQ(frame.GetViewItemCtrl().GetViewItemCount(), 2);
  EXPECT_FALSE(frame.GetGameFrames().DeleteServerGameFrames(nullptr));
}

TEST_F(PlatformFrameTest, ClosingAGameWindowAsksWhilePlayingAndFollowsTheRoomState) {
  CTestRoom* room = OpenRoom(1);
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  CGameFrame* game = frame.GetGameFrames().CreateGameFrame(room, 2);
  ASSERT_NE(game, nullptr);
  // The user now plays at the window's own table, so closing must be confirmed. The answer is
  // still IDNO, so the window stays and the room isn't told.
  me.status = US_PLAYING;
  me.table = 2;
  frame.SendMessage(WM_COMMAND, CMD_CLOSE_GAME_FRAME, reinterpret_cast<LPARAM>(game));
  PumpPendingMessages();
  EXPECT_EQ(frame.asked, std::vector<std::u16string>{u"您正在游戏中，确实要强行退出吗？"});
  EXPECT_EQ(frame.GetGameFrames().Count(), 1);
  EXPECT_TRUE(room->closedTables.empty());

  // In service the room is asked; it deletes the frame once the server agrees.
  frame.SendMessage(WM_CLOSE_GAME_FRAME, reinterpret_cast<WPARAM>(game), 0);
  EXPECT_EQ(room->closedTables, std::vector<WORD>{2});
  // The test room merely records the request, so the window is still listed.
  EXPECT_EQ(frame.GetGameFrames().Count(), 1);
  // Out of service (the room closed its link) the frame goes at once.
  room->OnSocketClosed(0, SHUT_REASON_INSIDE);
  ASSERT_EQ(room->GetServiceStatus(), DWORD(ServiceStatus_Closed));
  frame.SendMessage(WM_CLOSE_GAME_FRAME, reinterpret_cast<WPARAM>(game), 0);
  EXPECT_EQ(frame.GetGameFrames().Count(), 0);
}

TEST_F(PlatformFrameTest, OneRoomAtATime) {
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  CTestRoom* room = OpenRoom(1);
  CGameServerItem same, other;
  // Rooms are matched by server id: this separate item with id 1 leads to the room already open.
  same.m_GameServer.wServerID = 1;
  other.m_GameServer.wServerID = 2;
  EXPECT_EQ(frame.GetRooms().Enter(&same), room);

  me.status = US_PLAYING;
  // While the user plays, the switch is refused with a notice and no question is put.
  EXPECT_EQ(frame.GetRooms().Enter(&other), nullptr);
  EXPECT_EQ(frame.notices, std::vector<std::u16string>{u"您正在当前大厅进行游戏，不能切换到其他大厅！"});
  EXPECT_TRUE(frame.asked.empty());

  me.status = US_FREE;
  frame.answer = IDNO;
  EXPECT_EQ(frame.GetRooms().Enter(&other), nullptr);
  frame.answer = IDYES;
  // Even after a yes the call returns null: the new room isn't entered in the same step, and the
  // old one is still listed below.
  EXPECT_EQ(frame.GetRooms().Enter(&other), nullptr);
  EXPECT_EQ(frame.asked, std::vector<std::u16string>(2, u"您确定要退出当前游戏房间吗？"));
  EXPECT_EQ(frame.GetRooms().Count(), 1);
  EXPECT_EQ(frame.GetRooms().Search(2), nullptr);
}

TEST_F(PlatformFrameTest, ARoomWhoseLinkIsBeingMadeIsNotEnteredAgain) {
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  // Accepts no connection to completion, which holds the room in its connecting state for the
  // whole test.
  CStalledListener server;
  ASSERT_TRUE(server.IsStalling());
  CGameServerItem same, other;
  for (CGameServerItem* item : {&same, &other}) {
    // The address has nine characters, and copy adds no terminator, so the rest of the field must
    // already be zero.
    std::u16string(u"127.0.0.1").copy(item->m_GameServer.szServerAddr, 9);
    item->m_GameServer.wServerPort = server.GetPort();
  }
  same.m_GameServer.wServerID = 1;
  other.m_GameServer.wServerID = 2;
  CServerViewItem* room = frame.GetRooms().Enter(&same);
  ASSERT_NE(room, nullptr);
  // A second click while the link is made, and a click on another room.
  EXPECT_EQ(frame.GetRooms().Enter(&same), room);
  EXPECT_EQ(frame.GetRooms().Enter(&other), nullptr);
  EXPECT_TRUE(frame.asked.empty());
  // A room still connecting is returned by Enter but isn't counted in the list until it gets
  // further.
  EXPECT_EQ(frame.GetRooms().Count(), 0);
  // Closed before its logon, the room may be entered anew.
  EXPECT_TRUE(frame.GetRooms().DeleteAll());
  // The closed room is released through posted messages, so they are pumped before Current is
  // checked.
  PumpPendingMessages();
  EXPECT_EQ(frame.GetRooms().Current(), nullptr);
  EXPECT_NE(frame.GetRooms().Enter(&other), nullptr);
}

TEST_F(PlatformFrameTest, ClosingAllRoomsEmptiesTheList) {
  OpenRoom(1);
  OpenRoom(2);
  OpenRoom(3);
  EXPECT_EQ(frame.GetRooms().Count(), 3);
  // Three rooms and the plaza tab, which remains when the rooms are gone.
  EXPECT_EQ(frame.GetViewItemCtrl().GetViewItemCount(), 4);
  EXPECT_TRUE(frame.GetRooms().DeleteAll());
  PumpPendingMessages();
  EXPECT_EQ(frame.GetRooms().Count(), 0);
  EXPECT_EQ(frame.GetRooms().Current(), nullptr);
  EXPECT_EQ(frame.GetViewItemCtrl().GetViewItemCount(), 1);
}

} // namespace

namespace {

// A changed skin colour reaches the views of the game windows, which draw
// themselves again.
TEST_F(PlatformFrameTest, TheSkinEventReachesEveryGameWindowsView) {
  CTestRoom* room = OpenRoom(1);
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  CGameFrame* game = frame.GetGameFrames().CreateGameFrame(room, 3);
  ASSERT_NE(game, nullptr);
  CGameFrameViewGDI* view = game->GetGameFrameView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->m_hWnd, nullptr);
  PumpPendingMessages();
  // Clears whatever the pump left to paint. Without an empty update region to start from, the
  // final check would prove nothing.
  view->ValidateRect(nullptr);
  RECT pending{};
  ASSERT_FALSE(GetUpdateRect(view->m_hWnd, &pending, FALSE));
  frame.SendMessage(WM_PLATFORM_EVENT, PLATFORM_EVENT_SKIN, 0);
  // Checked before pumping again, because a handled paint message would empty the region.
  EXPECT_TRUE(GetUpdateRect(view->m_hWnd, &pending, FALSE));
  EXPECT_TRUE(frame.GetGameFrames().DeleteGameFrame(game));
}

} // namespace
