// The challenge page: the map's hit test and markers, the institute query,
// and the institute window's choices carried out as requests.

#include "lobby/services/CDlgInstitute.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/frameloom/SkinPicture.h"
#include "platform/mfc/AfxResource.h"
#include "platform/win32/ModalScript.h"
#include "tests/society/SocietyTestSupport.h"

namespace society {
namespace {

class SocietyChallengeTest : public SocietyTest {
protected:
  // Answers left over from a test that failed midway would otherwise be taken by the windows of
  // the next one.
  void TearDown() override {
    ClearModalAnswers();
    SocietyTest::TearDown();
  }
  // Opens the page on first use, which also sends its state query. Later calls return the same
  // page and send nothing, so tests can call it freely without upsetting their request counts.
  CSocietyChallenge& Page() {
    CSocietyChallenge& page = dialog.GetSocietyChallenge();
    if (!page.m_hWnd) {
      // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot be
      // used in a function that returns one.
      EXPECT_TRUE(dialog.GetSocietyBar().SelectItem(&page));
    }
    return page;
  }
};

TEST_F(SocietyChallengeTest, MapAreasOfTheInstitutes) {
  struct Case {
    CPoint point;
    DWORD institute;
  };
  // Neighbouring pixels pin down the edges: x 366 belongs to institute 1 and 365 to none, and 474
  // is inside where 475 is not. The answer 0 means no institute.
  const Case cases[] = {{{366, 306}, 1}, {{365, 306}, 0}, {{71, 241}, 8}, {{474, 404}, 1}, {{475, 404}, 0},
                        {{816, 406}, 13}, {{0, 0}, 0}};
  for (const Case& c : cases) EXPECT_EQ(CSocietyChallenge::HitTestInstitute(c.point), c.institute) << c.point.x;
}

TEST_F(SocietyChallengeTest, PageAsksForTheStateAndTakesItsReply) {
  Page();
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INSTITUTES, 1));
  // The state query carries no data; the page sends it on being opened.
  EXPECT_TRUE(peer.Requests(SUB_GP_SOCIETY_INSTITUTES)[0].data.empty());
  tagInstituteState state{};
  state.dwChallenge[4] = 1;
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_INSTITUTES, Bytes(state)));
  EXPECT_EQ(Page().m_InstituteState.dwChallenge[4], 1u);
  EXPECT_EQ(CSocietyChallenge::GetInstituteAnchor(5), CPoint(540, 400));
  // Replies of a wrong length are refused, here and for the institute's details, while the full
  // struct above was accepted.
  EXPECT_FALSE(dialog.Reply(SUB_GP_SOCIETY_INSTITUTES, std::vector<BYTE>(106, 0)));
  EXPECT_FALSE(dialog.Reply(SUB_GP_SOCIETY_INSTITUTE_INFO, std::vector<BYTE>(253, 0)));
}

TEST_F(SocietyChallengeTest, ASecondClickBeforeTheReplySendsNothing) {
  CSocietyChallenge& page = Page();
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INSTITUTES, 1));
  page.ClickInstitute(CPoint(366, 306));
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INSTITUTE_INFO, 1));
  EXPECT_TRUE(page.IsQueryPending());
  page.ClickInstitute(CPoint(71, 241));
  // Gives a second request, had one been sent, the chance to show up before the count is checked.
  PumpPendingMessages();
  const auto requests = peer.Requests(SUB_GP_SOCIETY_INSTITUTE_INFO);
  ASSERT_EQ(requests.size(), 1u);
  DWORD institute = 0;
  std::memcpy(&institute, requests[0].data.data(), 4);
  // The id is that of the first click; the second one was on institute 8.
  EXPECT_EQ(institute, 1u);
  // A click beside every institute does nothing either.
  page.QueryItemData();
  // The query has cleared the pending mark, so the next click is ignored for its position and not
  // because a reply is awaited.
  EXPECT_FALSE(page.IsQueryPending());
  page.ClickInstitute(CPoint(365, 306));
  EXPECT_FALSE(page.IsQueryPending());
}

TEST_F(SocietyChallengeTest, InstituteWindowTexts) {
  tagInstituteInfo info = Institute(1, 1);
  CDlgInstitute shown(info);
  shown.SetSocietyNames(u"他社", u"", u"", u"");
  EXPECT_EQ(shown.GetResidenceText(), u"入驻社团:他社");
  EXPECT_EQ(shown.GetDaysText(), u"入驻时长:12天");
  EXPECT_EQ(shown.GetFeeText(), u"申请费用:6000基金");
  // Without a resident society the day count is left blank, whatever number the struct holds.
  info.dwResidentSocietyID = 0;
  EXPECT_EQ(CDlgInstitute(info).GetDaysText(), u"入驻时长:");
  info.dwResidentSocietyID = 5;
  // A count this large is also left blank, even though a resident society is set.
  info.wResidentDays = 6000;
  EXPECT_EQ(CDlgInstitute(info).GetDaysText(), u"入驻时长:");
}

TEST_F(SocietyChallengeTest, ApplyingOffersAtLeastTheFeeAndAThousand) {
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  dialog.GetSocietyMine().m_SocietyInfo.dwSocietyID = OWN_SOCIETY_ID;
  CSocietyChallenge& page = Page();
  // The windows open one after another inside the Reply call, so their answers must be queued
  // beforehand and in the order of opening: apply, confirm, then the number 7000.
  PushModalAnswer(INSTITUTE_RESULT_APPLY);
  PushModalAnswer(IDOK);
  PushModalAnswer(ModalAnswer{IDOK, 0, CDlgNumberEdit::IDC_NUMBER, u"7000", false});
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_INSTITUTE_INFO, Bytes(Institute(3, 1))));
  // An empty queue proves that all three windows did open.
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(page.m_lFund, 7000);
  EXPECT_EQ(page.m_cbGameRule, 5);
  EXPECT_EQ(dialog.m_dwInstituteID, 3u);
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_APPLY_INSTITUTE, 1));
  const auto data = peer.Requests(SUB_GP_SOCIETY_APPLY_INSTITUTE)[0].data;
  // The fields are packed: institute at 0, society at 4, four bytes not looked at here, the fund
  // at 12 and the rule at 20, so 4 + 4 + 4 + 8 + 1 = 21.
  ASSERT_EQ(data.size(), 21u);
  DWORD institute = 0, society = 0;
  INT64 fund = 0;
  std::memcpy(&institute, data.data(), 4);
  std::memcpy(&society, data.data() + 4, 4);
  std::memcpy(&fund, data.data() + 12, 8);
  EXPECT_EQ(institute, 3u);
  EXPECT_EQ(society, OWN_SOCIETY_ID);
  EXPECT_EQ(fund, 7000);
  EXPECT_EQ(data[20], 5);
}

TEST_F(SocietyChallengeTest, TheOfferIsAskedForInAWindowThatTheInstituteWindowOwns) {
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  Page();
  // Static because a lambda used as a timer callback cannot capture locals. The values would
  // survive a repeated run, so they are cleared first.
  static HWND numberOwner, instituteWindow;
  numberOwner = instituteWindow = nullptr;
  PushModalAnswer(INSTITUTE_RESULT_APPLY);
  PushModalAnswer(IDOK);
  // The delay keeps the number window open long enough for the timer of 10 to fire inside its
  // message loop.
  PushModalAnswer(IDOK, 100);
  // Looks while the number window waits for its answer.
  ::SetTimer(dialog.m_hWnd, 77, 10, [](HWND, UINT, UINT_PTR, DWORD) {
    if (HWND number = ::FindWindow(nullptr, TEXT("请输入数字"))) {
      numberOwner = ::GetWindow(number, GW_OWNER);
      instituteWindow = ::FindWindow(nullptr, TEXT("岳麓棋院"));
    }
  });
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_INSTITUTE_INFO, Bytes(Institute(3, 1))));
  ::KillTimer(dialog.m_hWnd, 77);
  EXPECT_EQ(PendingModalAnswers(), 0u);
  ASSERT_NE(instituteWindow, nullptr);
  // Windows keeps an owned window above its owner, so the number window cannot slip behind the
  // institute window.
  EXPECT_EQ(numberOwner, instituteWindow);
}

TEST_F(SocietyChallengeTest, QuittingTheResidenceAsksFirst) {
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  Page();
  // Set before the reply, since the question is asked and answered while Reply runs.
  dialog.boxAnswer = IDYES;
  PushModalAnswer(INSTITUTE_RESULT_QUIT);
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_INSTITUTE_INFO, Bytes(Institute(2, 1))));
  EXPECT_EQ(dialog.boxes.back().text, u"您确定要退出当前已入驻的棋院吗？");
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_QUIT_INSTITUTE, 1));
  EXPECT_EQ(peer.Requests(SUB_GP_SOCIETY_QUIT_INSTITUTE)[0].data.size(), 12u);
}

TEST_F(SocietyChallengeTest, OnlyOfficersOfAnOpenInstituteMayActOnIt) {
  struct Case {
    BYTE role;
    BYTE state;
    bool allowed;
  };
  // Both conditions are needed: a member is turned away in state 1, and in state 2 even the chief
  // is.
  const Case cases[] = {{SOCIETY_ROLE_CHIEF, 1, true}, {SOCIETY_ROLE_MANAGER, 1, true},
                        {SOCIETY_ROLE_MEMBER, 1, false}, {SOCIETY_ROLE_CHIEF, 2, false}};
  for (const Case& c : cases) {
    JoinOwnSociety(c.role);
    CDlgInstitute window(Institute(2, c.state));
    // Created without a modal loop, so the buttons can be examined directly and no queued answer
    // is used up.
    ASSERT_TRUE(window.Create(IDD_INSTITUTE, nullptr));
    EXPECT_EQ(window.GetDlgItem(INSTITUTE_RESULT_APPLY)->IsWindowEnabled() != FALSE, c.allowed) << int(c.role);
    EXPECT_EQ(window.GetDlgItem(INSTITUTE_RESULT_QUIT)->IsWindowEnabled() != FALSE, c.allowed) << int(c.role);
    // Reads the button's own style bit; IsWindowVisible would also depend on whether the parent
    // window is shown.
    EXPECT_EQ((::GetWindowLong(window.GetDlgItem(INSTITUTE_RESULT_QUIT)->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0,
              c.allowed);
    // No last challenge: its records button is hidden.
    EXPECT_EQ(::GetWindowLong(window.GetDlgItem(INSTITUTE_RESULT_RECORDS)->m_hWnd, GWL_STYLE) & WS_VISIBLE, 0);
    window.DestroyWindow();
  }
}

TEST_F(SocietyChallengeTest, TheLastChallengesResultsShowWholeBetweenTheirFrames) {
  constexpr int kSize = 20;
  tagInstituteInfo info = Institute(2, 1);
  // A match id makes the window show the results of a last challenge.
  info.dwMatchID = 9;
  const BYTE results[INSTITUTE_BOARD_COUNT] = {0, 1, 2, 6};
  std::copy(std::begin(results), std::end(results), info.cbResult);
  CDlgInstitute window(info);
  ASSERT_TRUE(window.Create(IDD_INSTITUTE, nullptr));
  window.ShowWindow(SW_SHOW);
  // Forces the painting to happen now, because the pixels are read back from the window below.
  window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpPendingMessages();
  CImage strip;
  ASSERT_TRUE(SkinPicture::LoadPng(strip, AfxGetResourceHandle(), u"SOCIETY_GAME_RESULT"));
  CRect client;
  window.GetClientRect(&client);
  HDC dc = ::GetDC(window.m_hWnd);
  for (int board = 0; board < INSTITUTE_BOARD_COUNT; ++board) {
    // Rows are 21 apart and the pictures 20 high, which leaves one pixel between them: board 0
    // starts at 309, board 1 at 330.
    const CPoint at(client.Width() / 2 - 8, 309 + 21 * board);
    const CRect picture(at, CSize(kSize, kSize));
    // Beside both frames, not under one.
    for (const int frame : {1828, 1829}) {
      CRect framed;
      window.GetDlgItem(frame)->GetWindowRect(&framed);
      window.ScreenToClient(&framed);
      // IntersectRect returns FALSE when there is no overlap. As the picture must also lie within
      // the frame's height, it can only be to one side of it.
      EXPECT_TRUE(CRect().IntersectRect(framed, picture) == FALSE) << frame << " board " << board;
      EXPECT_TRUE(framed.top < picture.top && picture.bottom < framed.bottom) << frame << " board " << board;
    }
    // Every solid pixel of the result's frame is seen as it is.
    int differing = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // The strip holds the result pictures in a row, so result 2 at x 5 is read from column 45.
        const int sx = results[board] * kSize + x;
        // Byte 3 is the alpha value. Pixels that are not fully opaque mix with the background and
        // could not be compared exactly.
        if (static_cast<const BYTE*>(strip.GetPixelAddress(sx, y))[3] != 255) continue;
        // Adds one per differing pixel, giving one message per board instead of up to 400.
        differing += ::GetPixel(dc, at.x + x, at.y + y) != strip.GetPixel(sx, y);
      }
    }
    EXPECT_EQ(differing, 0) << "board " << board;
  }
  ::ReleaseDC(window.m_hWnd, dc);
  window.DestroyWindow();
}

TEST_F(SocietyChallengeTest, DoneRepliesShowSuccessAndAskForTheMapAgain) {
  // Lets earlier traffic finish so that the reply below starts from a quiet connection.
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_APPLY_INSTITUTE, {}));
  EXPECT_TRUE(dialog.HasBox(u"操作成功!"));
  // This test does not select the page, which would send the same query, so the request is
  // expected from the reply.
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INSTITUTES, 1));
}

}  // namespace
}  // namespace society
