// The exchange page's records button (1832) and the match bracket's society
// pages, through the main window: one request on the wire for each, on one
// link, and no retry after every time-out has run out.

#include "lobby/base/CPlatformEvent.h"
#include "lobby/services/CDlgManualAnalyse.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/win32/ModalScript.h"
#include "protocol/ManualRecords.h"
#include "tests/net/MissionTimeOuts.h"
#include "tests/society/SocietyTestSupport.h"
#include "tests/store/ServicePeer.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"

namespace society {
namespace {

// Enters the society and records pages from other places in the main window and counts what
// reaches the peer. The account data and server name are set before the frame is created. Each
// test causes a request through the window, waits for it or its answer, then runs the virtual
// clock past the time-outs. Unchanged request and link counts after that show that the exchange
// had really ended.
constexpr UINT IDC_VIEW_MANUALS = 1832;

// No logon event is sent here, so the society window is made by the message or page choice under
// test.
class MainWindowSocietyTest : public ::testing::Test {
protected:
  void SetUp() override {
    CGlobalServer::SetLastServerName(peer.Address().c_str());
    tagGlobalUserData& user = *userInfo.GetGlobalUserData();
    user.dwUserID = OWN_USER_ID;
    user.dwSocietyID = OWN_SOCIETY_ID;
    user.cbSocietyRole = SOCIETY_ROLE_CHIEF;
    peer.Answer(SUB_GP_SOCIETY_LIST, {{SUB_GP_SOCIETY_LIST_END, {}}});
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
  }
  void TearDown() override {
    // Drops any queued answer, so it cannot reply to a box in a later test.
    ClearModalAnswers();
    frame.DestroyWindow();
    PumpPendingMessages();
  }
  CDlgSociety& Society() { return frame.GetDlgSociety(); }

  LobbyFolders folders;
  CGlobalUserInfo userInfo;
  store::ServicePeer peer{MDM_GP_SOCIETY};
  CFrameWithoutLogonWindow frame;
};

TEST_F(MainWindowSocietyTest, TheExchangeRecordsButtonOpensTheBrowserOnThatMatch) {
  // Must be in place before the first request, so that the waiting time of each one is measured on
  // this clock.
  VirtualClockScope clock;
  peer.Answer(SUB_GP_SOCIETY_EXCHANGES, {{SUB_GP_SOCIETY_EXCHANGES, std::vector<BYTE>(15, 0)}});
  frame.SendMessage(WM_SHOW_SOCIETY_EXCHANGE);
  CSocietyExchange& page = Society().GetSocietyExchange();
  ASSERT_TRUE(PumpUntil([&] { return page.GetExchangeListCtrl().GetRecordCount() == 1; }));
  // The two ids differ on purpose: the request must carry the match id 77, not the exchange id 5.
  page.m_ExchangeInfo.dwExchangeID = 5;
  page.m_ExchangeInfo.dwMatchID = 77;
  tagManualListItem rows[2] = {};
  rows[0].dwManualID = 1;
  rows[1].dwManualID = 2;
  peer.Answer(MDM_GP_MANUAL, SUB_GP_QUERY_MATCH_MANUALS, {{SUB_GP_MANUAL_LIST, store::RecordBytes(rows)}});
  const int links = peer.Links();
  // The same message a real click sends, with the control id in the low word and the notification
  // in the high word.
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEW_MANUALS, BN_CLICKED), 0);
  CDlgManualAnalyse* browser = frame.GetManualBrowser().Browser();
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return browser->GetManualList().GetItemCount() == 2; }));
  RunOutMissionTimeOuts(clock);
  const auto asked = peer.Requests(MDM_GP_MANUAL, SUB_GP_QUERY_MATCH_MANUALS);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(store::RecordOf<DWORD>(asked[0].data), 77u);
  // The records request opened a single link, counted from just before the click.
  EXPECT_EQ(peer.Links() - links, 1);
  EXPECT_EQ(browser->GetManualList().GetItemCount(), 2);
  EXPECT_FALSE(browser->IsMissionActive());
}

TEST_F(MainWindowSocietyTest, TheBracketOfASocietyMatchOpensItsSocietyPage) {
  struct Case {
    BYTE matchType;
    WORD request;
    // A plain function pointer, so each lambda states CSocietyItem* as its return type. Left to
    // deduction, it would return its own page type and no longer convert.
    CSocietyItem* (*page)(CDlgSociety&);
  };
  const Case cases[] = {
      {MATCH_TYPE_SOCIETY_CHALLENGE, SUB_GP_SOCIETY_INSTITUTES,
       [](CDlgSociety& society) -> CSocietyItem* { return &society.GetSocietyChallenge(); }},
      {MATCH_TYPE_SOCIETY_EXCHANGE, SUB_GP_SOCIETY_EXCHANGES,
       [](CDlgSociety& society) -> CSocietyItem* { return &society.GetSocietyExchange(); }},
  };
  VirtualClockScope clock;
  peer.Answer(SUB_GP_SOCIETY_INSTITUTES, {{SUB_GP_SOCIETY_INSTITUTES, store::RecordBytes(tagInstituteState{})}});
  peer.Answer(SUB_GP_SOCIETY_EXCHANGES, {{SUB_GP_SOCIETY_EXCHANGES, std::vector<BYTE>(15, 0)}});
  CDlgMatch panel;
  ASSERT_TRUE(panel.Create(IDD_DLG_MATCH, nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.matchType));
    tagMatchInfo info{};
    info.dwMatchID = 9;
    info.cbMatchType = c.matchType;
    // Hands the match info to the panel as if it had just arrived, with the main command in the
    // low word and the sub command in the high word.
    ASSERT_TRUE(panel.OnMissionData(DWORD(MDM_GP_MATCH) | (DWORD(SUB_GP_MATCH_INFO) << 16), &info, sizeof info));
    const std::size_t before = peer.Count(c.request);
    // The bracket page stays closed; the society window shows instead.
    EXPECT_FALSE(panel.GetMatchBar().SelectItem(&panel.GetTablePage()));
    ASSERT_NE(Society().m_hWnd, nullptr);
    EXPECT_TRUE(Society().IsWindowVisible());
    // On the second pass the window is already open on the challenge page, so the bar has to move
    // to the exchange page.
    EXPECT_EQ(Society().GetSocietyBar().GetActiveItem(), c.page(Society()));
    ASSERT_TRUE(PumpUntil([&] { return peer.Count(c.request) == before + 1; }));
    // Taken once the request has arrived, so any link opened while the time-outs run would be a
    // retry.
    const int links = peer.Links();
    RunOutMissionTimeOuts(clock);
    EXPECT_EQ(peer.Count(c.request), before + 1);
    EXPECT_EQ(peer.Links(), links);
    EXPECT_FALSE(Society().IsMissionActive());
  }
  panel.DestroyWindow();
}

}  // namespace
}  // namespace society
