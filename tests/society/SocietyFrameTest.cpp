// The main window's society window: made hidden after logon, shown by the
// society command and message, emptied when the account is switched.

#include "lobby/base/CPlatformEvent.h"
#include "lobby/services/CDlgMatchManager.h"
#include "lobby/services/CDlgMatchTable.h"
#include "platform/cordwain/MissionControl.h"
#include "platform/cordwain/MissionTicket.h"
#include "platform/win32/ModalScript.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"
#include "tests/society/SocietyTestSupport.h"

namespace society {
namespace {

// Drives the society window through the frame's own entry points, which are platform events,
// WM_COMMAND and window messages, and checks the window's state and the requests that reach a
// local peer. SetUp sets the server name and the user id before the frame is created, then
// registers the frame for events. Sent messages have taken effect by the time they return, but
// requests travel on their own, so a test pumps messages until the peer's count is right before it
// reads a request.
class SocietyFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    CGlobalServer::SetLastServerName(peer.Address().c_str());
    userInfo.GetGlobalUserData()->dwUserID = OWN_USER_ID;
    // Every list request ends at once with no rows, unless a test sets another answer, as the
    // match form test does.
    peer.Answer(SUB_GP_SOCIETY_LIST, {{SUB_GP_SOCIETY_LIST_END, {}}});
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
    events.RegisterEventWnd(frame);
  }
  void TearDown() override {
    frame.DestroyWindow();
    // Handles what the destruction left in the queue while the fixture's members still exist, so
    // nothing carries over into the next test.
    PumpPendingMessages();
  }
  CDlgSociety& Society() { return frame.GetDlgSociety(); }

  // Members are destroyed in reverse order, so the frame goes first, while the user data, the peer
  // and the event source still exist.
  LobbyFolders folders;
  CGlobalUserInfo userInfo;
  SocietyPeer peer;
  CPlatformEvent events;
  // Switching the account would show the logon window.
  CFrameWithoutLogonWindow frame;
};

TEST_F(SocietyFrameTest, LogonMakesTheWindowHiddenAndAsksForTheList) {
  EXPECT_EQ(Society().m_hWnd, nullptr);
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  ASSERT_NE(Society().m_hWnd, nullptr);
  EXPECT_FALSE(Society().IsWindowVisible());
  // GetParent also returns the owner of a popup, so null means the window has neither a parent nor
  // an owner.
  EXPECT_EQ(::GetParent(Society().m_hWnd), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_SOCIETY_LIST) >= 1; }));
}

TEST_F(SocietyFrameTest, SocietyCommandShowsTheWindowAtTheTopAndAsksForTheOwnSociety) {
  // No logon event came first, so the command has to make the window itself.
  frame.SendMessage(WM_COMMAND, CMD_SHOW_SOCIETY);
  ASSERT_NE(Society().m_hWnd, nullptr);
  EXPECT_TRUE(Society().IsWindowVisible());
  CRect window;
  Society().GetWindowRect(&window);
  EXPECT_EQ(window.top, 5);
  EXPECT_EQ(window.Width(), CDlgSociety::WINDOW_WIDTH);
  ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_SOCIETY_MINE) >= 1; }));
  EXPECT_EQ(peer.Requests(SUB_GP_SOCIETY_MINE)[0].data.size(), 4u);
}

TEST_F(SocietyFrameTest, SocietyInfoMessageAsksForThatSociety) {
  const DWORD none = 0, wanted = OTHER_SOCIETY_ID;
  // WPARAM carries the address of the id, not the id. A local variable is enough because
  // SendMessage returns only after the handler has run.
  frame.SendMessage(WM_SHOW_SOCIETY_INFO, reinterpret_cast<WPARAM>(&none));
  EXPECT_TRUE(Society().IsWindowVisible());
  EXPECT_EQ(Society().m_dwQuerySocietyID, 0u);
  frame.SendMessage(WM_SHOW_SOCIETY_INFO, reinterpret_cast<WPARAM>(&wanted));
  ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_SOCIETY_INFO) >= 1; }));
  std::vector<BYTE> data = peer.Requests(SUB_GP_SOCIETY_INFO)[0].data;
  DWORD asked = 0;
  std::memcpy(&asked, data.data(), sizeof asked);
  EXPECT_EQ(asked, OTHER_SOCIETY_ID);
  // Just one request in total: the message with id 0 opened the window without asking for a
  // society.
  EXPECT_EQ(peer.Count(SUB_GP_SOCIETY_INFO), 1u);
}

TEST_F(SocietyFrameTest, SwitchingTheAccountEmptiesTheSocietyPanels) {
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  const tagSocietyInfo info = SocietyInfo(OTHER_SOCIETY_ID, u"他社");
  Society().GetSocietyList().UpdateSocietyInfo(&info);
  CString name;
  Society().GetSocietyList().GetDlgItemText(503, name);
  // Proves that control 503 was filled, since the check for an empty text after the switch would
  // otherwise pass without any clearing.
  ASSERT_EQ(name, u"他社");
  // The last account's exchange matches, members and session ticket.
  tagSocietyExchangeListItemEx row{};
  row.dwExchangeID = 4;
  Society().GetSocietyExchange().GetExchangeListCtrl().InsertExchangeItem(row);
  // The chosen exchange is kept apart from the list rows, so the switch has to reset both.
  Society().GetSocietyExchange().m_ExchangeInfo.dwExchangeID = 4;
  tagSocietyMemberItem member{};
  member.dwUserID = OWN_USER_ID;
  Society().GetSocietyMine().GetMemberListCtrl().InsertMemberItem(member);
  KeepMissionTicket(peer.Address(), std::vector<BYTE>(MISSION_TICKET_SIZE, 7));
  frame.SendMessage(WM_COMMAND, CMD_SWITCH_ACCOUNT);
  Society().GetSocietyList().GetDlgItemText(503, name);
  EXPECT_EQ(name, u"");
  // The stored record stays.
  EXPECT_NE(Society().GetSocietyList().SearchSocietyInfo(OTHER_SOCIETY_ID), nullptr);
  EXPECT_EQ(Society().GetSocietyExchange().GetExchangeListCtrl().GetRecordCount(), 0);
  EXPECT_EQ(Society().GetSocietyExchange().m_ExchangeInfo.dwExchangeID, 0u);
  EXPECT_EQ(Society().GetSocietyMine().GetMemberListCtrl().GetItemCount(), 0);
  EXPECT_FALSE(MissionTicketOf(peer.Address()).has_value());
}

TEST_F(SocietyFrameTest, EachLogonSetsTheListButtonsForThatAccountsSociety) {
  // Reads the button's own style bit. IsWindowVisible would be false for every button here,
  // because the society window stays hidden after a logon.
  const auto offered = [&] {
    CWnd* apply = Society().GetSocietyList().GetDlgItem(500);
    return (::GetWindowLong(apply->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
  };
  tagGlobalUserData& user = *userInfo.GetGlobalUserData();
  user.dwSocietyID = OWN_SOCIETY_ID;
  CopyFixedText(user.szSocietyName, SOCIETY_NAME_LENGTH, u"本社");
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  ASSERT_NE(Society().m_hWnd, nullptr);
  EXPECT_FALSE(offered());
  EXPECT_EQ(Society().m_dwSocietyID, OWN_SOCIETY_ID);
  // The next account belongs to no society.
  frame.SendMessage(WM_COMMAND, CMD_SWITCH_ACCOUNT);
  // The new account's data must be in place before the event, because the window takes its user
  // and society ids at logon.
  user.dwUserID = OWN_USER_ID + 1;
  user.dwSocietyID = 0;
  user.szSocietyName[0] = 0;
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  EXPECT_TRUE(offered());
  EXPECT_EQ(Society().m_dwSocietyID, 0u);
  EXPECT_EQ(Society().m_dwUserID, OWN_USER_ID + 1);
}

TEST_F(SocietyFrameTest, ExchangeMessageOpensTheExchangePageAndAsksForItsList) {
  frame.SendMessage(WM_SHOW_SOCIETY_EXCHANGE);
  ASSERT_NE(Society().m_hWnd, nullptr);
  EXPECT_TRUE(Society().IsWindowVisible());
  EXPECT_EQ(Society().GetSocietyBar().GetActiveItem(), &Society().GetSocietyExchange());
  ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_SOCIETY_EXCHANGES) >= 1; }));
}

TEST_F(SocietyFrameTest, TheSocietyCommandMakesTheOpenPageAskForItsDataAgain) {
  frame.SendMessage(WM_SHOW_SOCIETY_EXCHANGE);
  ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_SOCIETY_EXCHANGES) == 1; }));
  // Another society invited meanwhile; the service tells no open page.
  frame.SendMessage(WM_COMMAND, CMD_SHOW_SOCIETY);
  EXPECT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_SOCIETY_EXCHANGES) == 2; }));
  // The same on the list page.
  Society().GetSocietyBar().SelectItem(&Society().GetSocietyList());
  ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_SOCIETY_LIST) >= 1; }));
  // Opening the page may already have asked more than once, so the command's single request is
  // counted from here.
  const std::size_t lists = peer.Count(SUB_GP_SOCIETY_LIST);
  frame.SendMessage(WM_COMMAND, CMD_SHOW_SOCIETY);
  EXPECT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_SOCIETY_LIST) == lists + 1; }));
}

TEST_F(SocietyFrameTest, TheMatchFormListsTheSocietiesTheSocietyWindowLoaded) {
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  // Lets the logon's query finish on the empty answer before that answer is replaced.
  ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_SOCIETY_LIST) >= 1 && !Society().IsMissionActive(); }));
  peer.Answer(SUB_GP_SOCIETY_LIST,
              {{SUB_GP_SOCIETY_LIST, Concat<tagSocietyRankItem>({RankItem(1, 7, u"棋社"), RankItem(2, 12, u"弈社")})},
               {SUB_GP_SOCIETY_LIST_END, {}}});
  Society().QuerySocietyList();
  // The rows come before the end record, so seeing society 12 listed does not yet mean that the
  // query is over.
  ASSERT_TRUE(PumpUntil([&] { return Society().GetSocietyList().IsSocietyListed(12) && !Society().IsMissionActive(); }));
  // Without the societies the form would ask first; that box is answered.
  PushModalAnswer(IDOK);
  CDlgMatchManager form(&frame);
  ASSERT_TRUE(form.Create(IDD_MATCH_MANAGER, nullptr));
  // The queued answer is still there, so creating the form raised no box.
  EXPECT_EQ(PendingModalAnswers(), 1u);
  ClearModalAnswers();
  CString lookup;
  form.GetDlgItemText(IDC_MANAGER_LOOKUP, lookup);
  // One line for each society in list order, with the id and not the rank in brackets: RankItem(1,
  // 7, ...) gives [7].
  EXPECT_EQ(lookup, u"[7]棋社\n[12]弈社\n");
  form.DestroyWindow();
}

}  // namespace
}  // namespace society
