// The exchange-match page: the invitation from the list page, the page's
// controls by side and state, the score, and its requests and replies.

#include "tests/society/SocietyTestSupport.h"

namespace society {
namespace {

// Both board ids are the first of eight in a row, 1852 to 1859 and 1860 to 1867, so a board's
// control is the base plus its index from 0.
enum : UINT {
  IDC_INVITE_EXCHANGE = 499,
  IDC_VIEW_MANUALS = 1832,
  IDC_SEND = 1833,
  IDC_ACCEPT = 1834,
  IDC_REJECT = 1835,
  IDC_MATCH_DAY = 1327,
  IDC_INVITE_SIDE = 1850,
  IDC_INVITED_SIDE = 1851,
  IDC_INVITE_BOARD = 1852,
  IDC_INVITED_BOARD = 1860,
  IDC_SCORE = 1869,
};

// The values 6 and 5 are fixed because the tests look only at the names and the state of such a
// row. The inviting society comes before the invited one.
tagSocietyExchangeListItem ListRow(DWORD id, DWORD invite, DWORD invited, BYTE state) {
  return tagSocietyExchangeListItem{id, invite, invited, 6, 5, state};
}

class SocietyExchangeTest : public SocietyTest {
protected:
  // The dialog exists only after the base class has been set up. Both societies are then entered
  // on the list page, which is where the exchange page looks up the names for its rows.
  void SetUp() override {
    SocietyTest::SetUp();
    CSocietyRankListCtrl& list = dialog.GetSocietyList().GetSocietyListCtrl();
    list.InsertSocietyItem(RankItem(1, OWN_SOCIETY_ID, u"本社"));
    list.InsertSocietyItem(RankItem(2, OTHER_SOCIETY_ID, u"他社"));
  }
  // The first call selects the page, which creates its window and sends the request for the
  // matches. Answers for that request must be scripted before it. EXPECT_TRUE is used because an
  // ASSERT cannot stand in a function that returns a value.
  CSocietyExchange& Page() {
    CSocietyExchange& page = dialog.GetSocietyExchange();
    if (!page.m_hWnd) {
      EXPECT_TRUE(dialog.GetSocietyBar().SelectItem(&page));
    }
    return page;
  }
  // The control's own style bit is read, so the result does not depend on whether the dialog
  // around it is shown.
  bool Visible(UINT id) { return (::GetWindowLong(Page().GetDlgItem(int(id))->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }
  CString Text(UINT id) {
    CString text;
    Page().GetDlgItemText(int(id), text);
    return text;
  }
  // SendMessage returns after the handler has run, so its direct effects can be checked at once;
  // requests still have to be awaited.
  void Click(CWnd& page, UINT id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

TEST_F(SocietyExchangeTest, ShowingThePageAsksForTheListAndFillsItWithNames) {
  peer.Answer(SUB_GP_SOCIETY_EXCHANGES,
              {{SUB_GP_SOCIETY_EXCHANGES,
                Concat<tagSocietyExchangeListItem>({ListRow(1, OWN_SOCIETY_ID, OTHER_SOCIETY_ID, 0),
                                                    ListRow(2, 500, OWN_SOCIETY_ID, 4)})}});
  Page();
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_EXCHANGES, 1));
  EXPECT_TRUE(peer.Requests(SUB_GP_SOCIETY_EXCHANGES)[0].data.empty());
  CSocietyExchangeListCtrl& list = Page().GetExchangeListCtrl();
  ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 2; }));
  EXPECT_EQ(list.GetItemText(0, 1), u"本社");
  EXPECT_EQ(list.GetItemText(0, 2), u"他社");
  // A society the list does not know keeps an empty name.
  EXPECT_EQ(list.GetItemText(1, 1), u"");
  EXPECT_EQ(list.GetItemText(1, 0), u"已结束");
  // Unlike the society list, an empty body is refused here, and so is a length of 16 bytes, which
  // does not fit the record.
  EXPECT_FALSE(dialog.Reply(SUB_GP_SOCIETY_EXCHANGES, {}));
  EXPECT_FALSE(dialog.Reply(SUB_GP_SOCIETY_EXCHANGES, std::vector<BYTE>(16, 0)));
}

// The rows are replaced so that the own society is missing from them. Its name must then come from
// the user's own data, both in the match list and in the label of the invited side.
TEST_F(SocietyExchangeTest, TheOwnSocietyOffTheListedRowsStillHasItsName) {
  JoinOwnSociety(SOCIETY_ROLE_MANAGER);
  CSocietyRankListCtrl& rows = dialog.GetSocietyList().GetSocietyListCtrl();
  rows.DeleteAllDataItems();
  rows.InsertSocietyItem(RankItem(1, OTHER_SOCIETY_ID, u"他社"));
  peer.Answer(SUB_GP_SOCIETY_EXCHANGES,
              {{SUB_GP_SOCIETY_EXCHANGES, Bytes(ListRow(3, OTHER_SOCIETY_ID, OWN_SOCIETY_ID, 0))}});
  CSocietyExchangeListCtrl& list = Page().GetExchangeListCtrl();
  ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 1; }));
  EXPECT_EQ(list.GetItemText(0, 1), u"他社");
  EXPECT_EQ(list.GetItemText(0, 2), u"本社");
  tagSocietyExchangeInfo info{};
  info.dwExchangeID = 3;
  info.dwInviteSocietyID = OTHER_SOCIETY_ID;
  info.dwInvitedSocietyID = OWN_SOCIETY_ID;
  info.cbPlayerCount = 4;
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_EXCHANGE_INFO, Bytes(info)));
  EXPECT_EQ(Text(IDC_INVITED_SIDE), u"【受邀方】本社");
}

// A reset puts in the starting values of a new invitation, day 6 and 4 players, and fills the
// results up to the last of the eight boards. The controls must stay hidden although these values
// are not zero.
TEST_F(SocietyExchangeTest, AfterAResetNothingOfAMatchIsShown) {
  CSocietyExchange& page = Page();
  page.ResetExchangeInfo();
  page.UpdateItemView();
  EXPECT_EQ(page.m_ExchangeInfo.cbMatchDay, 6);
  EXPECT_EQ(page.m_ExchangeInfo.cbPlayerCount, 4);
  EXPECT_EQ(page.m_ExchangeInfo.cbResult[7], 4);
  for (UINT id : std::initializer_list<UINT>{IDC_MATCH_DAY, IDC_INVITE_SIDE, IDC_INVITE_BOARD, IDC_SEND, IDC_ACCEPT,
                                             IDC_SCORE}) {
    EXPECT_FALSE(Visible(id)) << id;
  }
}

TEST_F(SocietyExchangeTest, RecordShowsItsBoardsAndTheScoreOnMatchDays) {
  JoinOwnSociety(SOCIETY_ROLE_MEMBER);
  tagSocietyExchangeInfo info{};
  info.dwExchangeID = 5;
  info.dwInviteSocietyID = OWN_SOCIETY_ID;
  info.dwInvitedSocietyID = OTHER_SOCIETY_ID;
  info.cbPlayerCount = 3;
  info.cbState = 1;
  // Results 0, 1 and 2 on three boards share three points evenly, 1.5 each. The five unused
  // results are 0 as well, the same as on the first board, so a sum that ran past cbPlayerCount
  // would come out differently.
  info.cbResult[0] = 0;
  info.cbResult[1] = 1;
  info.cbResult[2] = 2;
  CopyFixedText(info.szInvitePlayer[0], SOCIETY_NAME_LENGTH, u"甲");
  CopyFixedText(info.szInvitedPlayer[2], SOCIETY_NAME_LENGTH, u"乙");
  Page();
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_EXCHANGE_INFO, Bytes(info)));
  EXPECT_EQ(Text(IDC_INVITE_SIDE), u"本社【发起方】");
  EXPECT_EQ(Text(IDC_INVITE_BOARD), u"甲【第一台】");
  EXPECT_EQ(Text(IDC_INVITED_BOARD + 2), u"【第三台】乙");
  for (UINT board = 0; board < 8; ++board) {
    EXPECT_EQ(Visible(IDC_INVITE_BOARD + board), board < 3) << board;
    EXPECT_EQ(Visible(IDC_INVITED_BOARD + board), board < 3) << board;
  }
  EXPECT_EQ(Text(IDC_SCORE), u"1.5 : 1.5");
  // The score is already written in state 1 but stays hidden; state 3 below makes it visible.
  EXPECT_FALSE(Visible(IDC_SCORE));
  // A member has no actions, whatever the state.
  EXPECT_FALSE(Visible(IDC_SEND));
  EXPECT_FALSE(Visible(IDC_ACCEPT));
  info.cbState = 3;
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_EXCHANGE_INFO, Bytes(info)));
  EXPECT_TRUE(Visible(IDC_SCORE));
  EXPECT_FALSE(dialog.Reply(SUB_GP_SOCIETY_EXCHANGE_INFO, std::vector<BYTE>(383, 0)));
}

// The invitation starts on the list page, which passes on the selected society and switches to the
// exchange page. That page then works on a record marked as new until it is sent.
TEST_F(SocietyExchangeTest, ChiefInvitesFromTheListPage) {
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  CSocietyList& list = dialog.GetSocietyList();
  list.SetSelectSocietyID(OTHER_SOCIETY_ID);
  Click(list, IDC_INVITE_EXCHANGE);
  CSocietyExchange& page = dialog.GetSocietyExchange();
  ASSERT_EQ(dialog.GetSocietyBar().GetActiveItem(), &page);
  EXPECT_EQ(page.m_ExchangeInfo.dwExchangeID, EXCHANGE_NEW_INVITATION);
  EXPECT_EQ(page.m_ExchangeInfo.cbState, EXCHANGE_STATE_NEW);
  EXPECT_EQ(page.m_ExchangeInfo.dwInvitedSocietyID, OTHER_SOCIETY_ID);
  EXPECT_TRUE(Visible(IDC_SEND));
  EXPECT_EQ(Text(IDC_SEND), u"发送邀请");
  EXPECT_FALSE(Visible(IDC_ACCEPT));
  EXPECT_EQ(Text(IDC_INVITE_SIDE), u"本社【发起方】");
  Click(page, IDC_SEND);
  // The question about the cost of 300 comes up before the request goes out.
  EXPECT_EQ(dialog.boxes.back().text, u"邀请社团交流赛需要花费300社团基金.您确定要发送邀请吗？");
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INVITE_EXCHANGE, 1));
  const auto data = peer.Requests(SUB_GP_SOCIETY_INVITE_EXCHANGE)[0].data;
  ASSERT_EQ(data.size(), 19u);
  DWORD invited = 0;
  std::memcpy(&invited, data.data() + 8, 4);
  EXPECT_EQ(invited, OTHER_SOCIETY_ID);
  // Bytes 12 and 13 hold the day and the number of players. Nothing was changed on the page, so
  // they are the starting values 6 and 4.
  EXPECT_EQ(data[12], 6);
  EXPECT_EQ(data[13], 4);
}

// The invited side sees the button to accept, and its send button carries the text for a reply
// with changed settings. Accepting sends back the inviter's id at byte 4 and the day of the shown
// record, 7, at byte 12.
TEST_F(SocietyExchangeTest, InvitedOfficerAnswersARejectedRowSendsNothing) {
  JoinOwnSociety(SOCIETY_ROLE_MANAGER);
  CSocietyExchange& page = Page();
  tagSocietyExchangeInfo info{};
  info.dwExchangeID = 9;
  info.dwInviteSocietyID = OTHER_SOCIETY_ID;
  info.dwInvitedSocietyID = OWN_SOCIETY_ID;
  info.cbMatchDay = 7;
  info.cbPlayerCount = 5;
  info.cbState = 0;
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_EXCHANGE_INFO, Bytes(info)));
  EXPECT_TRUE(Visible(IDC_ACCEPT));
  EXPECT_EQ(Text(IDC_SEND), u"修改设置回复邀请");
  Click(page, IDC_ACCEPT);
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_ACCEPT_EXCHANGE, 1));
  const auto data = peer.Requests(SUB_GP_SOCIETY_ACCEPT_EXCHANGE)[0].data;
  ASSERT_EQ(data.size(), 13u);
  DWORD inviter = 0;
  std::memcpy(&inviter, data.data() + 4, 4);
  EXPECT_EQ(inviter, OTHER_SOCIETY_ID);
  EXPECT_EQ(data[12], 7);

  // The sixth value, 2, is the state of a rejected match. The click below is aimed at this row by
  // index 0.
  page.GetExchangeListCtrl().InsertExchangeItem(tagSocietyExchangeListItemEx{3, 1, 2, 6, 4, 2, {}, {}});
  NMITEMACTIVATE click{};
  click.hdr.hwndFrom = page.GetExchangeListCtrl().m_hWnd;
  click.hdr.idFrom = 1831;
  click.hdr.code = NM_CLICK;
  click.iItem = 0;
  page.SendMessage(WM_NOTIFY, 1831, reinterpret_cast<LPARAM>(&click));
  // Pumping gives a request that might have been started the chance to go out before its absence
  // is checked. Match 9 must also remain the one shown.
  PumpPendingMessages();
  EXPECT_EQ(peer.Count(SUB_GP_SOCIETY_EXCHANGE_INFO), 0u);
  EXPECT_EQ(page.m_ExchangeInfo.dwExchangeID, 9u);
}

}  // namespace
}  // namespace society
