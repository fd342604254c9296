// Society exchanges over a loopback link, each from the user's action to
// its last reply: the requests on the wire, the answer handled, and nothing
// more (no second request, no box) once every time-out has run out.

#include <cstring>
#include <functional>

#include "lobby/services/CDlgInstitute.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/ModalScript.h"
#include "tests/net/MissionTimeOuts.h"
#include "tests/society/SocietyTestSupport.h"

namespace society {
namespace {

// Adds shortcuts that queue whole server answers or put a page into a known state, for use by the
// table of cases below.
class SocietyWireTest : public SocietyTest {
protected:
  void TearDown() override {
    ClearModalAnswers();
    SocietyTest::TearDown();
  }

public:
  // The cases reach the fixture from outside it.
  using SocietyTest::dialog;
  using SocietyTest::JoinOwnSociety;
  using SocietyTest::peer;
  using SocietyTest::User;
  using SocietyTest::WaitIdle;
  using SocietyTest::WaitRequests;

  CSocietyMine& Mine() { return dialog.GetSocietyMine(); }
  // The page keeps the notice in a fixed-width field, so the length goes along to bound the read.
  CString Notice() { return FixedText(Mine().m_szNotice, SOCIETY_NOTICE_LENGTH); }
  tagSocietyInfo MineRecord() { return Mine().m_SocietyInfo; }
  // No logo left to fetch after a list.
  void ForgetQueuedLogos() {
    // The case with logo 42 leaves a logo in the queue. Without this, a later list would go on to
    // fetch it and add a request that the case does not expect.
    for (const tagCustomLogoIndex& queued : dialog.GetLogoCache().Queued())
      dialog.GetLogoCache().Dequeue(queued.dwSocietyID);
  }
  int ExchangeRows() { return dialog.GetSocietyExchange().GetExchangeListCtrl().GetRecordCount(); }
  CSocietyChallenge& ShownChallengePage() {
    // The window has to be visible for the case that clicks on this page with injected mouse
    // input.
    dialog.ShowWindow(SW_SHOW);
    CSocietyChallenge& page = dialog.GetSocietyChallenge();
    EXPECT_TRUE(dialog.GetSocietyBar().SelectItem(&page));
    return page;
  }
  void AnswerMembers() {
    tagSocietyMemberItem members[2] = {};
    members[0].dwUserID = OWN_USER_ID;
    members[1].dwUserID = 300;
    // Both members travel in one packet, and the list is complete with the separate end packet.
    peer.Answer(SUB_GP_SOCIETY_MEMBERS, {{SUB_GP_SOCIETY_MEMBERS, Bytes(members)}, {SUB_GP_SOCIETY_MEMBERS_END, {}}});
  }
  // The my-society page asks for the own society and its members.
  void OpenMinePage() {
    peer.Answer(SUB_GP_SOCIETY_INFO, {{SUB_GP_SOCIETY_INFO, Bytes(SocietyInfo(OWN_SOCIETY_ID, u"本社"))}});
    AnswerMembers();
    // Members may have been asked for before, so the wait is for one more than the present count.
    // Both answers are queued before the page is selected, because the selection sends the
    // requests.
    const std::size_t asked = peer.Count(SUB_GP_SOCIETY_MEMBERS);
    ASSERT_TRUE(dialog.GetSocietyBar().SelectItem(&Mine()));
    ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_MEMBERS, asked + 1));
    ASSERT_TRUE(WaitIdle());
  }
  void AnswerOwnSociety(const std::u16string& notice) {
    peer.Answer(SUB_GP_SOCIETY_MINE,
                {{SUB_GP_SOCIETY_MINE, MineReply(SocietyInfo(OWN_SOCIETY_ID, u"本社"), SOCIETY_ROLE_CHIEF, 0, notice)}});
  }
  void AnswerExchangeList() {
    // Two rows in one packet. Unlike the members, this list has no end packet.
    const tagSocietyExchangeListItem rows[2] = {{1, OWN_SOCIETY_ID, OTHER_SOCIETY_ID, 6, 4, 0},
                                                {2, OTHER_SOCIETY_ID, OWN_SOCIETY_ID, 7, 3, 1}};
    peer.Answer(SUB_GP_SOCIETY_EXCHANGES, {{SUB_GP_SOCIETY_EXCHANGES, Bytes(rows)}});
  }
  // An exchange match the other society invited the own one to.
  void ShowInvitation() {
    // Written straight into the page, as if the match had been selected. cbState stays 0, which
    // stands for a match still waiting for the invited side.
    tagSocietyExchangeInfo info{};
    info.dwExchangeID = 5;
    info.dwInviteSocietyID = OTHER_SOCIETY_ID;
    info.dwInvitedSocietyID = OWN_SOCIETY_ID;
    info.cbMatchDay = 6;
    info.cbPlayerCount = 4;
    dialog.GetSocietyExchange().m_ExchangeInfo = info;
  }
};

// One exchange as data. Cases fill the fields by position, so their order must not change; links
// and records come last because they have defaults and can be left out. handled is polled many
// times and must not change anything.
struct tagExchangeCase {
  const char* name;
  // The state before the action and the server's answers.
  std::function<void(SocietyWireTest&)> arrange;
  // The user's action.
  std::function<void(SocietyWireTest&)> act;
  // The requests on the wire, in order.
  std::vector<WORD> wire;
  // The boxes shown, in order.
  std::vector<std::u16string> boxes;
  // True once the answer has been handled.
  std::function<bool(SocietyWireTest&)> handled;
  // Links opened from the action to the end, not in total.
  int links = 1;
  // Checks of the requests' records.
  std::function<void(const std::vector<tagRequest>&)> records = [](const std::vector<tagRequest>&) {};
};

DWORD DwordAt(const std::vector<BYTE>& data, std::size_t offset) {
  DWORD value = 0;
  // A record that is too short gives 0 instead of a read past its end, so the comparison fails in
  // an ordinary way.
  if (data.size() >= offset + sizeof value) std::memcpy(&value, data.data() + offset, sizeof value);
  return value;
}

std::vector<BYTE> Success() { return std::vector<BYTE>(12, 0); }

// 900 after an exchange answer: the exchange list, then the own society.
tagExchangeCase ExchangeAnswerCase(const char* name, WORD request) {
  // The request is captured by value, because the functions live on in the static table after this
  // call has returned. The name is kept as a pointer and must be a literal.
  return {name,
          [request](SocietyWireTest& t) {
            t.JoinOwnSociety(SOCIETY_ROLE_CHIEF);
            t.ShowInvitation();
            // The one success answer sets off three more requests, and each needs its own answer
            // queued in advance. Without one of them handled would never become true.
            t.peer.Answer(request, {{SUB_GP_SOCIETY_SUCCESS, Success()}});
            t.AnswerExchangeList();
            // The answered match, no longer waiting for the invited side.
            tagSocietyExchangeInfo answered = t.dialog.GetSocietyExchange().m_ExchangeInfo;
            // Differs from the 0 set by ShowInvitation, so a 1 on the page can only have come from
            // the refreshed record.
            answered.cbState = 1;
            t.peer.Answer(SUB_GP_SOCIETY_EXCHANGE_INFO, {{SUB_GP_SOCIETY_EXCHANGE_INFO, Bytes(answered)}});
            t.AnswerOwnSociety(u"交流");
          },
          [request](SocietyWireTest& t) { t.dialog.StartRequest(request); },
          {request, SUB_GP_SOCIETY_EXCHANGES, SUB_GP_SOCIETY_EXCHANGE_INFO, SUB_GP_SOCIETY_MINE},
          {u"操作成功!"},
          [](SocietyWireTest& t) {
            // Checks one mark from each follow-up: two list rows, the new notice and the new
            // state. The case is thus not finished until all three answers have been taken in.
            return t.ExchangeRows() == 2 && t.Notice() == u"交流" &&
                   t.dialog.GetSocietyExchange().m_ExchangeInfo.cbState == 1;
          }};
}

// The action of a request stub.
template <bool (CDlgSociety::*Start)()>
void Run(SocietyWireTest& t) {
  (t.dialog.*Start)();
}

// The cases run in this order on one dialog, so state carries over from one to the next. Each
// therefore sets the role it depends on and queues its own answers; a new case must not count on a
// fresh fixture.
const std::vector<tagExchangeCase>& Cases() {
  static const std::vector<tagExchangeCase> cases = {
      {"society list with its rank texts (502)",
       [](SocietyWireTest& t) {
         tagSocietyRankItem first = RankItem(1, 5, u"甲社");
         first.cbSocietyLevel = 3;
         first.cbInstituteLevel = 2;
         first.wInstituteID = 2;
         first.dwHonour = 700;
         first.wMemberCount = 40;
         // Two rows in one packet, then the end packet.
         t.peer.Answer(SUB_GP_SOCIETY_LIST,
                       {{SUB_GP_SOCIETY_LIST, Concat<tagSocietyRankItem>({first, RankItem(2, 6, u"乙社")})},
                        {SUB_GP_SOCIETY_LIST_END, {}}});
       },
       Run<&CDlgSociety::QuerySocietyList>,
       {SUB_GP_SOCIETY_LIST},
       {},
       [](SocietyWireTest& t) {
         CSocietyRankListCtrl& list = t.dialog.GetSocietyList().GetSocietyListCtrl();
         // Institute 2 at level 2 becomes the text Lv.2 白鹿洞棋院. The second row has institute 0 and
         // must show an empty text there, not a level without a name.
         return list.GetItemCount() == 2 && list.GetItemText(0, 1) == u"甲社" && list.GetItemText(0, 2) == u"7" &&
                list.GetItemText(0, 3) == u"Lv.2 白鹿洞棋院" && list.GetItemText(0, 4) == u"3" &&
                list.GetItemText(0, 5) == u"700" && list.GetItemText(0, 6) == u"40" && list.GetItemText(1, 3) == u"";
       }},
      {"own society (500)",
       [](SocietyWireTest& t) {
         t.JoinOwnSociety(SOCIETY_ROLE_CHIEF);
         t.AnswerOwnSociety(u"本社公告");
       },
       Run<&CDlgSociety::QueryMySociety>,
       {SUB_GP_SOCIETY_MINE},
       {},
       [](SocietyWireTest& t) { return t.Notice() == u"本社公告"; }},
      {"own society's record without its page open (501)",
       [](SocietyWireTest& t) {
         t.JoinOwnSociety(SOCIETY_ROLE_MEMBER);
         t.peer.Answer(SUB_GP_SOCIETY_INFO, {{SUB_GP_SOCIETY_INFO, Bytes(SocietyInfo(OWN_SOCIETY_ID, u"本社"))}});
         // QuerySocietyInfo takes no argument; it asks for the society whose id is stored here.
         t.dialog.m_dwQuerySocietyID = OWN_SOCIETY_ID;
       },
       Run<&CDlgSociety::QuerySocietyInfo>,
       {SUB_GP_SOCIETY_INFO},
       {},
       [](SocietyWireTest& t) { return t.MineRecord().dwSocietyID == OWN_SOCIETY_ID && !t.Mine().m_hWnd; }},
      {"another society's record with a logo to fetch (501)",
       [](SocietyWireTest& t) {
         // Custom logo 42 is not in the cache, so the record puts it into the queue. It is not
         // fetched right away: the wire shows the one request.
         t.peer.Answer(SUB_GP_SOCIETY_INFO,
                       {{SUB_GP_SOCIETY_INFO, Bytes(SocietyInfo(OTHER_SOCIETY_ID, u"他社", 42))}});
         t.dialog.m_dwQuerySocietyID = OTHER_SOCIETY_ID;
       },
       Run<&CDlgSociety::QuerySocietyInfo>,
       {SUB_GP_SOCIETY_INFO},
       {},
       [](SocietyWireTest& t) { return t.dialog.GetLogoCache().QueuedCount() == 1; }},
      {"dismissing the society (521) asks for the list again",
       [](SocietyWireTest& t) {
         t.JoinOwnSociety(SOCIETY_ROLE_CHIEF);
         // The answer carries no data; the sub-command alone tells the dialog that the society is
         // gone. The list that follows goes over a second link, which is why this case expects 2.
         t.peer.Answer(SUB_GP_SOCIETY_DISMISS, {{SUB_GP_SOCIETY_DISMISS, {}}});
         t.peer.Answer(SUB_GP_SOCIETY_LIST, {{SUB_GP_SOCIETY_LIST_END, {}}});
         t.ForgetQueuedLogos();
       },
       [](SocietyWireTest& t) { t.dialog.StartRequest(SUB_GP_SOCIETY_DISMISS); },
       {SUB_GP_SOCIETY_DISMISS, SUB_GP_SOCIETY_LIST},
       {u"社团解散成功!"},
       [](SocietyWireTest& t) { return t.User().dwSocietyID == 0; },
       2},
      {"uploading a logo (531)",
       [](SocietyWireTest& t) {
         t.JoinOwnSociety(SOCIETY_ROLE_CHIEF);
         t.dialog.m_LogoSocietyInfo.dwSocietyID = OWN_SOCIETY_ID;
         // One recognisable byte throughout, so the check of the request can tell picture data
         // from the fields before it.
         std::memset(t.dialog.m_cbLogoData, 0x5A, sizeof t.dialog.m_cbLogoData);
         t.peer.Answer(SUB_GP_SOCIETY_UPLOAD_LOGO, {{SUB_GP_SOCIETY_UPLOAD_LOGO, Bytes(tagSocietyLogoUploaded{0, 9})}});
       },
       [](SocietyWireTest& t) { t.dialog.StartRequest(SUB_GP_SOCIETY_UPLOAD_LOGO); },
       {SUB_GP_SOCIETY_UPLOAD_LOGO},
       {u"新社徽上传成功!"},
       [](SocietyWireTest& t) { return t.dialog.GetLogoCache().Picture(OWN_SOCIETY_ID) != nullptr; },
       1,
       [](const std::vector<tagRequest>& requests) {
         // The picture starts at byte 8, which leaves 9224 - 8 = 9216 bytes from there on. The
         // size is asserted first, so the access to byte 8 below stays in range.
         ASSERT_EQ(requests[0].data.size(), 9224u);
         EXPECT_EQ(requests[0].data[8], 0x5A);
       }},
      {"leaving the society (545) asks for the list again",
       [](SocietyWireTest& t) {
         t.JoinOwnSociety(SOCIETY_ROLE_MEMBER);
         // Shown first, so that the hidden window checked at the end is an effect of leaving.
         // Unlike the dismissal, both requests here share one link.
         t.dialog.ShowWindow(SW_SHOW);
         t.peer.Answer(SUB_GP_SOCIETY_QUIT, {{SUB_GP_SOCIETY_QUIT, {}}});
         t.peer.Answer(SUB_GP_SOCIETY_LIST, {{SUB_GP_SOCIETY_LIST_END, {}}});
         t.ForgetQueuedLogos();
       },
       Run<&CDlgSociety::QuitSociety>,
       {SUB_GP_SOCIETY_QUIT, SUB_GP_SOCIETY_LIST},
       {u"退出社团成功!"},
       [](SocietyWireTest& t) { return t.User().dwSocietyID == 0 && !t.dialog.IsWindowVisible(); }},
      {"a role set (549) asks for the own society, then the members",
       [](SocietyWireTest& t) {
         t.JoinOwnSociety(SOCIETY_ROLE_CHIEF);
         // Sends requests of its own, which do not count for the case: the loop takes its starting
         // point after arrange.
         t.OpenMinePage();
         // Opening the page has already brought two members. Emptying the list makes the two rows
         // at the end proof of a second members answer.
         t.Mine().GetMemberListCtrl().DeleteAllDataItems();
         t.Mine().m_dwMemberID = 300;
         // Answers are looked up by the request's sub-command, but the reply may carry another
         // one, as here and in the merge below.
         t.peer.Answer(SUB_GP_SOCIETY_SET_MANAGER, {{SUB_GP_SOCIETY_ROLE_SET, {}}});
         t.AnswerOwnSociety(u"新权限");
         t.AnswerMembers();
       },
       Run<&CDlgSociety::SetManager>,
       {SUB_GP_SOCIETY_SET_MANAGER, SUB_GP_SOCIETY_MINE, SUB_GP_SOCIETY_MEMBERS},
       {u"权限设置成功!"},
       [](SocietyWireTest& t) {
         return t.Notice() == u"新权限" && t.Mine().GetMemberListCtrl().GetRecordCount() == 2;
       },
       1,
       [](const std::vector<tagRequest>& requests) { EXPECT_EQ(DwordAt(requests[0].data, 8), 300u); }},
      {"a merge (554) asks for the new own society",
       [](SocietyWireTest& t) {
         t.JoinOwnSociety(SOCIETY_ROLE_CHIEF);
         t.Mine().m_dwMergeSocietyID = OTHER_SOCIETY_ID;
         // The data is the id of the society that results from the merge. The user must end up in
         // it, so dwSocietyID goes from 77 to 88.
         t.peer.Answer(SUB_GP_SOCIETY_ACCEPT_MERGE, {{SUB_GP_SOCIETY_MERGED, Bytes(OTHER_SOCIETY_ID)}});
         t.peer.Answer(SUB_GP_SOCIETY_MINE, {{SUB_GP_SOCIETY_MINE, MineReply(SocietyInfo(OTHER_SOCIETY_ID, u"他社"),
                                                                             SOCIETY_ROLE_MEMBER, 0, u"合并后")}});
       },
       Run<&CDlgSociety::AcceptMerge>,
       {SUB_GP_SOCIETY_ACCEPT_MERGE, SUB_GP_SOCIETY_MINE},
       {u"社团合并成功!"},
       [](SocietyWireTest& t) { return t.User().dwSocietyID == OTHER_SOCIETY_ID && t.Notice() == u"合并后"; }},
      {"the institute under the pointer changes after the click (561-563)",
       [](SocietyWireTest& t) {
         t.JoinOwnSociety(SOCIETY_ROLE_CHIEF);
         // Opening the page asks for the institutes, so this first answer belongs to arrange. The
         // second one, queued below with a 1 in dwChallenge[4], is what the page must show after
         // quitting.
         t.peer.Answer(SUB_GP_SOCIETY_INSTITUTES, {{SUB_GP_SOCIETY_INSTITUTES, Bytes(tagInstituteState{})}});
         t.ShownChallengePage();
         ASSERT_TRUE(t.WaitRequests(SUB_GP_SOCIETY_INSTITUTES, 1));
         ASSERT_TRUE(t.WaitIdle());
         t.peer.Answer(SUB_GP_SOCIETY_INSTITUTE_INFO, {{SUB_GP_SOCIETY_INSTITUTE_INFO, Bytes(Institute(1, 1))}});
         t.peer.Answer(SUB_GP_SOCIETY_QUIT_INSTITUTE, {{SUB_GP_SOCIETY_QUIT_INSTITUTE, {}}});
         tagInstituteState state{};
         state.dwChallenge[4] = 1;
         t.peer.Answer(SUB_GP_SOCIETY_INSTITUTES, {{SUB_GP_SOCIETY_INSTITUTES, Bytes(state)}});
         // Waits for the institute dialog that the click brings up; its result starts the
         // quitting, after the question has been answered with IDYES.
         PushModalAnswer(INSTITUTE_RESULT_QUIT);
       },
       [](SocietyWireTest& t) {
         CSocietyChallenge& page = t.dialog.GetSocietyChallenge();
         // Clicked on institute 1, then moved one pixel off it.
         InjectClick(page.m_hWnd, {366, 306});
         // The pointer has left the institute before the server's answer arrives. Both requests
         // must still name institute 1, the one that was clicked.
         InjectMouseMoveTo(page.m_hWnd, {365, 306});
       },
       {SUB_GP_SOCIETY_INSTITUTE_INFO, SUB_GP_SOCIETY_QUIT_INSTITUTE, SUB_GP_SOCIETY_INSTITUTES},
       {u"您确定要退出当前已入驻的棋院吗？", u"操作成功!"},
       [](SocietyWireTest& t) { return t.dialog.GetSocietyChallenge().m_InstituteState.dwChallenge[4] == 1; },
       2,
       [](const std::vector<tagRequest>& requests) {
         // Both requests have the institute in their first 4 bytes. The request to quit also
         // carries the user's id at byte 8.
         EXPECT_EQ(DwordAt(requests[0].data, 0), 1u);
         EXPECT_EQ(DwordAt(requests[1].data, 0), 1u);
         EXPECT_EQ(DwordAt(requests[1].data, 8), OWN_USER_ID);
       }},
      {"the exchange page's list (570)", [](SocietyWireTest& t) { t.AnswerExchangeList(); },
       [](SocietyWireTest& t) { t.dialog.GetSocietyBar().SelectItem(&t.dialog.GetSocietyExchange()); },
       {SUB_GP_SOCIETY_EXCHANGES}, {}, [](SocietyWireTest& t) { return t.ExchangeRows() == 2; }},
      ExchangeAnswerCase("answering an invitation's settings (573, 900)", SUB_GP_SOCIETY_ANSWER_EXCHANGE),
      ExchangeAnswerCase("refusing an invitation (575, 900)", SUB_GP_SOCIETY_REJECT_EXCHANGE),
  };
  return cases;
}

// Runs the whole table in one test. For each case it arranges, notes what the peer has seen so
// far, acts, waits for the last answer, lets the time-outs pass and then compares requests, links
// and boxes.
TEST_F(SocietyWireTest, EachExchangeSendsItsRequestsOnceAndEndsWithoutABrokenLink) {
  // Lets the time-outs run out on a virtual clock, without real waiting.
  VirtualClockScope clock;
  for (const tagExchangeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    // An ASSERT inside arrange leaves just that function. Without this check the loop would go on
    // with a half-prepared case.
    if (HasFatalFailure()) return;
    // Taken after arrange, so the requests, links and boxes of the preparation are left out of the
    // comparison.
    const std::size_t before = peer.Requests().size();
    const int links = peer.Links();
    dialog.boxes.clear();
    c.act(*this);
    // Reads the peer anew on each call, so it serves both the failure text of the wait and the
    // final comparison.
    const auto sentSubs = [&] {
      std::vector<WORD> subs;
      const std::vector<tagRequest> all = peer.Requests();
      for (std::size_t i = before; i < all.size(); ++i) subs.push_back(all[i].sub);
      return subs;
    };
    // The count alone is not enough: the last request may be on the wire while its answer is still
    // to be handled.
    ASSERT_TRUE(PumpUntil([&] { return peer.Requests().size() >= before + c.wire.size() && c.handled(*this); }))
        << ::testing::PrintToString(sentSubs());
    // Must stand before the comparisons. A repeated request or a box from an expired time-out then
    // appears in the lists read below.
    RunOutMissionTimeOuts(clock);

    // A new snapshot, taken after the time-outs. The requests from index before onwards belong to
    // this case.
    const std::vector<tagRequest> all = peer.Requests();
    const std::vector<tagRequest> sent(all.begin() + std::ptrdiff_t(before), all.end());
    const std::vector<WORD> subs = sentSubs();
    EXPECT_EQ(subs, c.wire);
    EXPECT_EQ(peer.Links() - links, c.links);
    std::vector<std::u16string> shown;
    for (const tagShownBox& box : dialog.boxes) shown.push_back(box.text);
    EXPECT_EQ(shown, c.boxes);
    // Asked a second time, because a time-out could have undone what the answer had set.
    EXPECT_TRUE(c.handled(*this));
    EXPECT_FALSE(dialog.IsMissionActive());
    EXPECT_FALSE(dialog.GetMissionManager().IsLinkConnected());
    // The checks index the requests directly, for example requests[1], so they run only when the
    // sequence matched.
    if (subs == c.wire) c.records(sent);
  }
}

}  // namespace
}  // namespace society
