/*
 * Tests the panel that shows the logged-on user, with its face, experience bar, buttons and
 * editable signature. Most of the work goes through a fixture that hosts the panel in a plain
 * window and points it at a scripted server. A signature edit runs from a click, through the open
 * editor and Enter, to a request; the reply then decides whether the stored text changes and which
 * box appears. Boxes are recorded by an observer and answered from a queue, so answers must be
 * queued before the box can open. The last test puts the panel in the main frame and checks which
 * messages its buttons send.
 */
#include <gtest/gtest.h>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/shell/CPlatformFrame.h"
#include "lobby/shell/CWndUserInfoCtrl.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CUserItemElement.h"
#include "platform/facelore/CFaceItemControl.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/ModalScript.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/ScriptedLogonServer.h"

namespace {

// A bare parent for the panel. It has no border and sits at 100,100 on the screen with the panel
// in its corner, so a point in the panel becomes a screen point by adding 100 to both coordinates.
class PanelHost : public CWnd {
public:
  // Stops at the first window that cannot be created. The panel needs its parent's handle, so the
  // host comes first; faces and size are set once the panel exists.
  bool Build() {
    if (!CreateEx(0, nullptr, u"panel host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 500), nullptr, 0)) return false;
    if (!panel.Create(this, 312)) return false;
    panel.SetFaceItemControl(&faces);
    panel.SetWindowPos(nullptr, 0, 0, 260, 252, SWP_NOZORDER);
    return true;
  }
  // The child window goes before its parent, and both handles are tested because Build may have
  // stopped halfway or a window may already be gone.
  ~PanelHost() override {
    if (panel.m_hWnd != nullptr) panel.DestroyWindow();
    if (m_hWnd != nullptr) DestroyWindow();
  }
  // Declared before the panel, which is given its address, so it is destroyed after the panel.
  CFaceItemControl faces;
  CWndUserInfoCtrl panel;
};

// Sets up a user with known data and a server that accepts signatures, then watches events, boxes
// and requests. Tests change the server's reply when they need another outcome.
class UserInfoPanel : public ::testing::Test {
protected:
  void SetUp() override {
    ClearModalAnswers();
    // The observer captures the fixture, so it must be removed before the fixture goes away;
    // TearDown does that.
    CInformation::SetBoxObserver(
        [this](const CString& text, UINT type, UINT seconds) { boxes.push_back({text.GetString(), type, seconds}); });
    ASSERT_TRUE(probe.Build());
    events.RegisterEventWnd(probe.m_hWnd);
    ASSERT_TRUE(host.Build());
    tagGlobalUserData* user = userInfo.GetGlobalUserData();
    // The user counts as logged on through this nonzero id, but no logon event is sent. The
    // buttons therefore stay disabled until a test sends one.
    user->dwUserID = 4321;
    CopyText(user->szNickName, u"棋手");
    CopyText(user->szUnderWrite, u"旧签名");
    user->dwExperience = 250;
    CGlobalServer::SetLastServerName(peer.Address().c_str());
    // The default answer accepts the change with an empty text, which leads to no message box.
    // Tests using it need no queued answer.
    peer.SetReply(3, 900, ScriptedLogonServer::TextAfter(12, u""));
  }
  void TearDown() override {
    // An answer left over means that an expected box never opened, so this makes the test fail
    // even when its own checks passed.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    CInformation::SetBoxObserver(nullptr);
  }
  template <std::size_t N>
  static void CopyText(WCHAR (&target)[N], const std::u16string& text) {
    // Fills the whole array, with zeros after the text. The last place is always zero, so a longer
    // text is cut to N - 1 characters.
    for (std::size_t i = 0; i < N; ++i) target[i] = i < text.size() && i + 1 < N ? text[i] : 0;
  }
  CWndUserInfoCtrl& Panel() { return host.panel; }
  CEditUnderWrite& Edit() { return host.panel.GetEditUnderWrite(); }
  std::u16string OwnUnderWrite() { return userInfo.GetGlobalUserData()->szUnderWrite; }
  // Clicks apart in time, so that two never make a double click.
  void ClickUnderWrite() {
    clock.Advance(1000);
    const CRect& r = Panel().GetUnderWriteRect();
    // A little inside the signature's rectangle: with its corner at 70,72 the click lands at
    // 90,80.
    InjectClick(Panel().m_hWnd, POINT{r.left + 20, r.top + 8});
    PumpPendingMessages();
  }
  // Types into the open editor and leaves it with Enter.
  void TypeAndEnter(const std::u16string& text) {
    Edit().SetWindowText(text.c_str());
    // The key message is handed directly to the editor's filter instead of being queued. A true
    // result means the editor used the key itself.
    MSG enter{Edit().m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(Edit().PreTranslateMessage(&enter));
    PumpPendingMessages();
  }

  // Members are destroyed in reverse order, so the host's windows go before the server, the event
  // hub and the user data they may still refer to. The box list goes even earlier, which is why
  // the observer has to be removed in TearDown.
  LobbyFolders folders;
  VirtualClockScope clock;
  CGlobalUserInfo userInfo;
  CPlatformEvent events;
  PlatformEventProbe probe;
  ScriptedLogonServer peer;
  PanelHost host;
  std::vector<tagShownBox> boxes;
};

}  // namespace

TEST_F(UserInfoPanel, LaysOutItsButtonsAndFollowsTheLogon) {
  CRect window;
  Panel().GetWindowRect(&window);
  EXPECT_EQ(window.Height(), 252);
  EXPECT_EQ(Panel().GetUnderWriteRect(), CRect(70, 72, 260 - 13, 92));
  CRect first;
  Panel().GetButton(0).GetWindowRect(&first);
  Panel().ScreenToClient(&first);
  const int w = first.Width(), h = first.Height();
  ASSERT_GT(w, 0);
  // The four lower buttons stand side by side with six pixels between them, starting at 13. With a
  // width of 50 that gives 13, 69, 125 and 181.
  const int xs[] = {13, w + 19, 2 * w + 25, 3 * w + 31};
  for (int i = 0; i < 4; ++i) {
    CRect button;
    Panel().GetButton(i).GetWindowRect(&button);
    Panel().ScreenToClient(&button);
    // The vertical position is measured from the bottom: the lower edge stays nine pixels above
    // the end of the 252-pixel panel, whatever the button's height.
    EXPECT_EQ(button.TopLeft(), CPoint(xs[i], 252 - 9 - h)) << i;
  }
  CRect set;
  Panel().GetButton(4).GetWindowRect(&set);
  Panel().ScreenToClient(&set);
  EXPECT_EQ(set.TopLeft(), CPoint(69, 15));

  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Panel().GetButton(i).IsWindowEnabled()) << i;
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Panel().GetButton(i).IsWindowEnabled()) << i;
  // The editor is opened on purpose, so that the logoff below has to close it as well as disable
  // the buttons.
  ClickUnderWrite();
  ASSERT_NE(Edit().m_hWnd, nullptr);
  events.SendPlatformEvent(PLATFORM_EVENT_LOGOFF);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Panel().GetButton(i).IsWindowEnabled()) << i;
  EXPECT_EQ(Edit().m_hWnd, nullptr);
}

TEST_F(UserInfoPanel, ExperienceBarSplitsByWhatRemains) {
  const CUserItemElement* element = CUserItemElement::GetInstance();
  // The limits come from the level table itself, so the cases stay correct if the amounts change.
  const DWORD level1 = element->GetExperienceNeedSum(1);
  const DWORD level2 = element->GetExperienceNeedSum(2);
  const DWORD last = element->GetExperienceNeedSum(CUserItemElement::MAX_LEVEL);
  struct Case {
    const char* name;
    DWORD experience;
    int filled, empty;
  };
  // The bar shows progress inside the current level, not in total. Halfway to level 1 fills 100 of
  // 200 pixels, reaching it exactly starts again at 0, and a quarter of the way to level 2 fills
  // 50. Beyond the last level there is nothing left to need, so the bar stays full.
  const Case cases[] = {
      {"nothing yet: remaining equals need", 0, 0, 200},
      {"half way to level 1", level1 / 2, 100, 100},
      {"just reached level 1", level1, 0, 200},
      {"a quarter to level 2", level1 + (level2 - level1) / 4, 50, 150},
      {"past the last level", last + 5, 200, 0},
  };
  for (const Case& c : cases) {
    int filled = -1, empty = -1;
    CWndUserInfoCtrl::GetExperienceBar(c.experience, 200, filled, empty);
    EXPECT_EQ(filled, c.filled) << c.name;
    EXPECT_EQ(empty, c.empty) << c.name;
  }
  // A level begins exactly at its sum: one point less still belongs to the level before.
  EXPECT_EQ(element->GetExperienceLevel(level1 - 1), 0);
  EXPECT_EQ(element->GetExperienceLevel(level1), 1);
  EXPECT_EQ(element->GetExperienceLevel(level2), 2);
}

TEST_F(UserInfoPanel, PaintsTheUserOnlyWhenLoggedOn) {
  // Dark text pixels in the nickname's rectangle.
  const auto darkInNickname = [&] {
    CImage picture;
    picture.Create(260, 252, 32);
    // The device context is borrowed from the image. It is detached again before it is released,
    // so the wrapper's destructor does not delete it.
    CDC dc;
    dc.Attach(picture.GetDC());
    EXPECT_TRUE(Panel().DrawUserInfo(&dc));
    dc.Detach();
    picture.ReleaseDC();
    int dark = 0;
    for (int x = 130; x < 245; ++x)
      for (int y = 16; y < 28; ++y) {
        const COLORREF c = picture.GetPixel(x, y);
        // A pixel counts as dark when all three colour parts are below 90, which leaves out
        // coloured areas with one bright part.
        if (GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90) ++dark;
      }
    return dark;
  };
  EXPECT_GT(darkInNickname(), 0);
  userInfo.GetGlobalUserData()->dwUserID = 0;
  // The same area without a user has no dark pixel at all, so those counted before came from the
  // text and not from the background.
  EXPECT_EQ(darkInNickname(), 0);
}

TEST_F(UserInfoPanel, FaceClickOpensTheServiceOnlyWhenReleasedOnTheFace) {
  const POINT face{40, 40}, away{150, 200};
  InjectMouseMoveTo(Panel().m_hWnd, face);
  PumpPendingMessages();
  EXPECT_TRUE(Panel().IsFaceHover());
  // This call takes screen coordinates, unlike the move above, so the host's offset of 100 is
  // added: 40,40 becomes 140,140.
  InjectMouseButton(VK_LBUTTON, true, POINT{100 + face.x, 100 + face.y});
  PumpPendingMessages();
  EXPECT_TRUE(Panel().IsFacePressed());
  // The user service window is modal: it takes the answer queued for it.
  PushModalAnswer(IDCANCEL);
  InjectMouseMoveTo(Panel().m_hWnd, away);
  InjectMouseButton(VK_LBUTTON, false, POINT{100 + away.x, 100 + away.y});
  PumpPendingMessages();
  // The answer is still in the queue, so no window opened: pressing on the face and releasing
  // elsewhere cancels the click.
  EXPECT_EQ(PendingModalAnswers(), 1u);
  EXPECT_FALSE(Panel().IsFacePressed());

  // Moves the clock on so that the next press is not joined with the last one into a double click.
  clock.Advance(1000);
  InjectClick(Panel().m_hWnd, face);
  PumpPendingMessages();
  EXPECT_FALSE(Panel().IsFacePressed());
  // A press and release on the face opened the window, which took the answer left over from the
  // cancelled attempt.
  EXPECT_EQ(PendingModalAnswers(), 0u);

  // Leaving the panel clears the face frame.
  InjectMouseMoveTo(Panel().m_hWnd, face);
  PumpPendingMessages();
  EXPECT_TRUE(Panel().IsFaceHover());
  // The host reaches from 100,100 to 400,500 on the screen, so this point lies outside it.
  InjectMouseMove(POINT{900, 900});
  PumpPendingMessages();
  EXPECT_FALSE(Panel().IsFaceHover());
}

TEST_F(UserInfoPanel, NewSignatureIsSentStoredAndAnnounced) {
  ClickUnderWrite();
  ASSERT_NE(Edit().m_hWnd, nullptr);
  EXPECT_TRUE(Edit().IsWindowVisible());
  CString shown;
  Edit().GetWindowText(shown);
  EXPECT_EQ(shown, CString(u"旧签名"));
  EXPECT_EQ(::GetFocus(), Edit().m_hWnd);

  peer.SetReply(3, 900, ScriptedLogonServer::TextAfter(12, u"签名已更新"));
  PushModalAnswer(IDOK);
  TypeAndEnter(u"新的签名");
  // Enter hides the editor at once, but its window remains while the request runs and is destroyed
  // after the reply, as the last check shows.
  EXPECT_FALSE(Edit().IsWindowVisible());
  // Waits for both effects, since the stored text and the closing of the box need not happen in
  // the same step.
  ASSERT_TRUE(PumpUntil([&] { return OwnUnderWrite() == u"新的签名" && PendingModalAnswers() == 0; }));
  ASSERT_EQ(peer.RequestCount(), 1u);
  const tagPeerUnit request = peer.Request(0);
  EXPECT_EQ(request.head.wMainCmdID, 3);
  EXPECT_EQ(request.head.wSubCmdID, 102);
  // Four bytes of user id, then the four characters and their closing zero at two bytes each: 14
  // bytes in all.
  ASSERT_EQ(request.data.size(), 4u + 2 * 5);
  DWORD userId = 0;
  std::memcpy(&userId, request.data.data(), 4);
  EXPECT_EQ(userId, 4321u);
  EXPECT_EQ(probe.events, std::vector<WPARAM>{PLATFORM_EVENT_USER_INFO});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"签名已更新");
  EXPECT_EQ(boxes[0].type, UINT(MB_ICONINFORMATION));
  EXPECT_EQ(boxes[0].seconds, 60u);
  EXPECT_FALSE(Edit().IsRequestRunning());
  EXPECT_EQ(Edit().m_hWnd, nullptr);
}

TEST_F(UserInfoPanel, RequestSizeFollowsTheSignature) {
  struct Case {
    const char* name;
    std::u16string text;
    std::size_t size;
  };
  // The size follows the text and is not padded to a fixed array: 31 characters give 4 + 2 * 32 =
  // 68 bytes, and an empty text still sends its closing zero, 4 + 2 = 6. The empty case comes
  // second, so it also replaces a stored text and counts as a change.
  const Case cases[] = {
      {"31 characters", std::u16string(31, u'长'), 68},
      {"empty", u"", 6},
  };
  for (const Case& c : cases) {
    // Requests pile up over the loop, so the count before the edit is also the index of the
    // request this case will add.
    const std::size_t before = peer.RequestCount();
    ClickUnderWrite();
    TypeAndEnter(c.text);
    ASSERT_TRUE(PumpUntil([&] { return peer.RequestCount() > before && !Edit().IsRequestRunning(); }))
        << c.name;
    EXPECT_EQ(peer.Request(before).data.size(), c.size) << c.name;
    EXPECT_EQ(OwnUnderWrite(), c.text) << c.name;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UserInfoPanel, UnchangedOrEscapedTextSendsNothing) {
  ClickUnderWrite();
  // Enter with the stored text unchanged closes the editor straight away, with no request to wait
  // for.
  TypeAndEnter(u"旧签名");
  EXPECT_EQ(Edit().m_hWnd, nullptr);
  ClickUnderWrite();
  // The text must differ from the stored one, or this would pass just because nothing had changed.
  Edit().SetWindowText(u"不要了");
  MSG escape{Edit().m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(Edit().PreTranslateMessage(&escape));
  EXPECT_EQ(Edit().m_hWnd, nullptr);
  PumpPendingMessages();
  EXPECT_EQ(OwnUnderWrite(), u"旧签名");
  EXPECT_FALSE(Edit().IsRequestRunning());
  EXPECT_EQ(peer.GetAcceptedCount(), 0);
}

TEST_F(UserInfoPanel, RefusalKeepsTheOldSignatureAndShowsTheReason) {
  // In a refusal the text begins after 4 bytes, while an acceptance has 12 before it.
  peer.SetReply(3, 901, ScriptedLogonServer::TextAfter(4, u"签名含有不当内容"));
  ClickUnderWrite();
  PushModalAnswer(IDOK);
  TypeAndEnter(u"坏签名");
  ASSERT_TRUE(PumpUntil([&] { return !boxes.empty() && PendingModalAnswers() == 0; }));
  EXPECT_EQ(boxes[0].text, u"签名含有不当内容");
  EXPECT_EQ(boxes[0].type, UINT(MB_ICONERROR));
  EXPECT_EQ(boxes[0].seconds, 60u);
  EXPECT_EQ(OwnUnderWrite(), u"旧签名");
  EXPECT_FALSE(Edit().IsRequestRunning());
  EXPECT_TRUE(probe.events.empty());
}

TEST_F(UserInfoPanel, RepliesFollowTheirSizeRules) {
  // Builds the command value with the main number in the low half and the sub number in the high
  // half: 3 and 900 give 0x03840003.
  const auto command = [](WORD main, WORD sub) { return DWORD(main | (DWORD(sub) << 16)); };
  const std::vector<BYTE> eleven(11), three(3);
  // One byte below each minimum is rejected: 11 where 12 are needed, and 3 where 4 are needed.
  // Commands the editor does not handle return true whatever their size and change nothing.
  EXPECT_FALSE(Edit().OnMissionData(command(3, 900), eleven.data(), 11));
  EXPECT_FALSE(Edit().OnMissionData(command(3, 901), three.data(), 3));
  EXPECT_TRUE(Edit().OnMissionData(command(3, 420), three.data(), 3));
  EXPECT_TRUE(Edit().OnMissionData(command(2, 900), eleven.data(), 11));
  EXPECT_EQ(OwnUnderWrite(), u"旧签名");
  EXPECT_TRUE(probe.events.empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UserInfoPanel, LostLinkClosesTheEditorWithABusyMessage) {
  // The server still records the request, then closes the connection instead of answering, so the
  // failure comes after sending and not while connecting.
  peer.SetCloseInstead(true);
  ClickUnderWrite();
  PushModalAnswer(IDOK);
  TypeAndEnter(u"断线签名");
  ASSERT_TRUE(PumpUntil([&] { return !boxes.empty() && PendingModalAnswers() == 0; }));
  EXPECT_EQ(boxes.back().text, u"由于当前服务器处理繁忙，个性签名修改失败，请稍后再重试！");
  EXPECT_EQ(boxes.back().seconds, 0u);
  EXPECT_EQ(OwnUnderWrite(), u"旧签名");
  EXPECT_FALSE(Edit().IsMissionActive());
}

TEST_F(UserInfoPanel, NoServerKeepsTheTextPending) {
  // Replaces the address set by the fixture. It must happen before the edit, so that the
  // connection attempt goes to a port where nobody listens.
  CGlobalServer::SetLastServerName(ScriptedLogonServer::ClosedAddress().c_str());
  ClickUnderWrite();
  PushModalAnswer(IDOK);
  TypeAndEnter(u"等待签名");
  ASSERT_TRUE(PumpUntil([&] { return !boxes.empty() && PendingModalAnswers() == 0; }));
  EXPECT_EQ(boxes[0].text, u"服务器连接失败，个性签名更新失败！");
  EXPECT_EQ(boxes[0].type, UINT(MB_ICONERROR));
  EXPECT_EQ(boxes[0].seconds, 30u);
  // When the connection fails, the new text is kept as a pending change while the stored signature
  // stays as it was. A lost link is reported with a different text, as the test above shows.
  EXPECT_TRUE(Edit().IsModifyPending());
  EXPECT_EQ(Edit().GetNewUnderWrite(), CString(u"等待签名"));
  EXPECT_EQ(OwnUnderWrite(), u"旧签名");
}

namespace {

// A main window that notes three service requests in order of arrival and ends them there. All
// other messages go on to the real frame, so it is still created and laid out as usual.
class CommandProbeFrame : public CPlatformFrame {
public:
  std::vector<UINT> messages;

protected:
  // The services' own windows are not opened here.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SHOW_TREASURE_DIALOG || message == WM_SHOW_SEARCH_USER || message == WM_SHOW_COLLOCATE) {
      messages.push_back(message);
      return 0;
    }
    return CPlatformFrame::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

TEST(UserInfoPanelInFrame, ButtonsAskTheMainWindowForTheirServices) {
  LobbyFolders folders;
  VirtualClockScope clock;
  CGlobalUserInfo userInfo;
  CPlatformEvent events;
  std::vector<tagShownBox> boxes;
  // The observer refers to a local list, so it has to be removed before this test returns; there
  // is no fixture to do it.
  CInformation::SetBoxObserver(
      [&](const CString& text, UINT type, UINT seconds) { boxes.push_back({text.GetString(), type, seconds}); });
  CommandProbeFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 1024, 760), nullptr, 0));
  CWndUserInfoCtrl& panel = frame.GetWndUserInfoCtrl();
  ASSERT_NE(panel.m_hWnd, nullptr);
  EXPECT_EQ(::GetParent(panel.m_hWnd), frame.m_hWnd);
  CRect rect;
  panel.GetWindowRect(&rect);
  EXPECT_EQ(rect.Height(), 252);
  CRect tree;
  frame.GetServerListView().GetWindowRect(&tree);
  // The server list must start at or below the panel's lower edge, so the two do not overlap.
  EXPECT_GE(tree.top, rect.bottom);

  // Over the three clicks one box is expected besides the three messages, so a single answer is
  // queued.
  PushModalAnswer(IDOK);
  for (UINT id : {CWndUserInfoCtrl::IDC_USER_INFO_1, CWndUserInfoCtrl::IDC_USER_INFO_2, CWndUserInfoCtrl::IDC_USER_INFO_4})
    panel.SendMessage(WM_COMMAND, MAKELONG(id, BN_CLICKED), LPARAM(panel.GetDlgItem(int(id))->m_hWnd));
  EXPECT_EQ(frame.messages, (std::vector<UINT>{WM_SHOW_TREASURE_DIALOG, WM_SHOW_SEARCH_USER, WM_SHOW_COLLOCATE}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"正在建设中,敬请期待！");
  EXPECT_EQ(boxes[0].type, UINT(MB_ICONQUESTION));
  EXPECT_EQ(boxes[0].seconds, 60u);
  EXPECT_EQ(PendingModalAnswers(), 0u);
  CInformation::SetBoxObserver(nullptr);
  // The rooms are removed while the main window still exists, and the final pump handles what its
  // destruction left in the queue.
  frame.GetRooms().DeleteAll();
  frame.DestroyWindow();
  PumpPendingMessages();
}
