// The society window's mission: request records on the wire, the replies'
// size rules and what they change, and the custom logo cache.

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "lobby/base/CPlatformEvent.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/win32/ModalScript.h"
#include "lobby/services/CDlgCustomLogo.h"
#include "tests/society/SocietyTestSupport.h"

namespace society {
namespace {

// The value is copied out with memcpy because a field in a packed record may start at an odd
// address. Nothing checks the range here, so the caller must know that four bytes exist at the
// offset.
DWORD DwordAt(const std::vector<BYTE>& data, std::size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, data.data() + offset, sizeof value);
  return value;
}

// The offset counts bytes but the length counts two-byte characters. In the create request the
// name at byte 4 takes 11 characters, or 22 bytes, so the declaration starts at byte 26.
std::u16string TextAt(const std::vector<BYTE>& data, std::size_t offset, int chars) {
  return FixedText(reinterpret_cast<const WCHAR*>(data.data() + offset), chars).GetString();
}

using SocietyRequestTest = SocietyTest;

// One stale row is put in first, so the count of 0 right after the query shows that the query
// itself empties the list and does not leave that to the first reply.
TEST_F(SocietyRequestTest, SocietyListIsAskedWithItsTwoValuesAndFilledUntilItsEnd) {
  dialog.GetSocietyList().GetSocietyListCtrl().InsertSocietyItem(RankItem(9, 9, u"旧社"));
  peer.Answer(SUB_GP_SOCIETY_LIST,
              {{SUB_GP_SOCIETY_LIST, Concat<tagSocietyRankItem>({RankItem(1, 5, u"甲社"), RankItem(2, 6, u"乙社")})},
               {SUB_GP_SOCIETY_LIST_END, {}}});
  ASSERT_TRUE(dialog.QuerySocietyList());
  // Emptied at once, before the link.
  EXPECT_EQ(dialog.GetSocietyList().GetSocietyListCtrl().GetRecordCount(), 0);
  // The body asks once but waits for two list requests, so the request under test is the later
  // one, at index 1.
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_LIST, 2));
  const tagRequest request = peer.Requests(SUB_GP_SOCIETY_LIST)[1];
  ASSERT_EQ(request.data.size(), 8u);
  EXPECT_EQ(DwordAt(request.data, 0), 1u);
  EXPECT_EQ(DwordAt(request.data, 4), 1000u);
  // The scripted end record finishes the exchange. The rows are compared after that, when no
  // further record can add to them.
  ASSERT_TRUE(WaitIdle());
  CSocietyRankListCtrl& list = dialog.GetSocietyList().GetSocietyListCtrl();
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemText(1, 1), u"乙社");
  EXPECT_EQ(dialog.GetSocietyList().GetSocietyName(5), u"甲社");
  // Id 7 is in neither record. The lookup answers an unknown society with an empty string, so
  // callers need no separate test for it.
  EXPECT_EQ(dialog.GetSocietyList().GetSocietyName(7), u"");
}

// StartRequest takes nothing but the sub command, so the remaining values must come from fields of
// the dialog and its pages. The test fills those fields with distinct values first, and a value
// taken from the wrong field then shows up in the record.
TEST_F(SocietyRequestTest, RecordsOfTheRequestsCarryTheBlockAndThePagesData) {
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  CSocietyMine& mine = dialog.GetSocietyMine();
  mine.m_dwMemberID = 300;
  mine.m_dwApplyUserID = 400;
  mine.m_lDonation = 1234;
  mine.m_dwGrantMemberID = 301;
  mine.m_lGrantAmount = 5000;
  CopyFixedText(mine.m_szGrantReason, 32, u"奖励");
  mine.m_dwMergeSocietyID = 99;
  CopyFixedText(mine.m_szPassword, 33, u"0123456789abcdef0123456789abcdef");
  CopyFixedText(mine.m_szNewName, SOCIETY_NAME_LENGTH, u"新名");
  mine.m_SocietyInfo.dwSocietyID = OWN_SOCIETY_ID;
  mine.m_cbMatchBoard = 3;
  dialog.GetSocietyList().SetSelectSocietyID(OTHER_SOCIETY_ID);
  CopyFixedText(dialog.GetSocietyList().m_szNewSocietyName, SOCIETY_NAME_LENGTH, u"创社");
  CopyFixedText(dialog.GetSocietyList().m_szNewDeclaration, SOCIETY_DECLARATION_LENGTH, u"宣言");

  struct Case {
    WORD sub;
    std::size_t size;
    // The DWORDs expected from offset 0 onwards. What follows them in the record is covered by its
    // size here and, for the texts and the board, by the checks after the loop.
    std::vector<DWORD> leading;
  };
  const DWORD own = OWN_SOCIETY_ID, user = OWN_USER_ID;
  // The order of the ids differs between the records: most begin with the society, but approving
  // and the merge requests begin with the user. The 64-bit amounts take two entries, low half
  // first, so a donation of 1234 reads as 1234, 0. A grant is 12 bytes of ids, 8 of amount and 64
  // of reason, 84 in all.
  const Case cases[] = {
      {SUB_GP_SOCIETY_MINE, 4, {user}},
      {SUB_GP_SOCIETY_APPLICANTS, 8, {own, user}},
      {SUB_GP_SOCIETY_FUNDS, 8, {own, user}},
      {SUB_GP_SOCIETY_DISMISS, 8, {own, user}},
      {SUB_GP_SOCIETY_UPGRADE, 8, {own, user}},
      {SUB_GP_SOCIETY_QUIT, 8, {own, user}},
      {SUB_GP_SOCIETY_RESIGN, 8, {own, user}},
      {SUB_GP_SOCIETY_CREATE, 154, {user}},
      {SUB_GP_SOCIETY_RENAME, 30, {own, user}},
      {SUB_GP_SOCIETY_UPLOAD_LOGO, 9224, {own, user}},
      {SUB_GP_SOCIETY_TRANSFER_CHIEF, 12, {own, user, 300}},
      {SUB_GP_SOCIETY_SET_MANAGER, 12, {own, user, 300}},
      {SUB_GP_SOCIETY_SET_MEMBER, 12, {own, user, 300}},
      {SUB_GP_SOCIETY_EXPEL, 12, {own, user, 300}},
      {SUB_GP_SOCIETY_APPLY, 8, {OTHER_SOCIETY_ID, user}},
      {SUB_GP_SOCIETY_APPROVE, 12, {user, own, 400}},
      {SUB_GP_SOCIETY_DONATE, 16, {own, user, 1234, 0}},
      {SUB_GP_SOCIETY_GRANT, 84, {own, user, 301, 5000, 0}},
      {SUB_GP_SOCIETY_INVITE_MERGE, 12, {user, OTHER_SOCIETY_ID, own}},
      {SUB_GP_SOCIETY_ACCEPT_MERGE, 78, {user, own, 99}},
      {SUB_GP_SOCIETY_REFUSE_MERGE, 12, {user, own, 99}},
      {SUB_GP_SOCIETY_MATCH_PLAYER, 13, {own, user, 300}},
  };
  // Each sub command stands in the table once, so waiting for one request is enough to get the one
  // just started.
  for (const Case& c : cases) {
    ASSERT_TRUE(dialog.StartRequest(c.sub));
    ASSERT_TRUE(WaitRequests(c.sub, 1)) << c.sub;
    const tagRequest request = peer.Requests(c.sub).back();
    // The size has to be asserted before the loop below, because DwordAt would read past the end
    // of a record that came out too short.
    ASSERT_EQ(request.data.size(), c.size) << c.sub;
    for (std::size_t i = 0; i < c.leading.size(); ++i) EXPECT_EQ(DwordAt(request.data, 4 * i), c.leading[i]) << c.sub;
  }
  EXPECT_EQ(TextAt(peer.Requests(SUB_GP_SOCIETY_CREATE)[0].data, 4, 11), u"创社");
  EXPECT_EQ(TextAt(peer.Requests(SUB_GP_SOCIETY_CREATE)[0].data, 26, 64), u"宣言");
  EXPECT_EQ(TextAt(peer.Requests(SUB_GP_SOCIETY_RENAME)[0].data, 8, 11), u"新名");
  EXPECT_EQ(TextAt(peer.Requests(SUB_GP_SOCIETY_GRANT)[0].data, 20, 32), u"奖励");
  // Three ids of four bytes put the password at byte 12, and its 33 characters end the record at
  // 12 + 66 = 78.
  EXPECT_EQ(TextAt(peer.Requests(SUB_GP_SOCIETY_ACCEPT_MERGE)[0].data, 12, 33), u"0123456789abcdef0123456789abcdef");
  EXPECT_EQ(peer.Requests(SUB_GP_SOCIETY_MATCH_PLAYER)[0].data[12], 3);
  // The applicant is used once.
  EXPECT_EQ(mine.m_dwApplyUserID, 0u);
}

// The record has a variable length: 136 bytes stand before the text, and the text is sent with its
// NUL but without the unused rest of the buffer. An empty notice therefore gives 136 + 2 = 138
// bytes.
TEST_F(SocietyRequestTest, NoticeIsSentUpToItsTerminatingNul) {
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  CSocietyMine& mine = dialog.GetSocietyMine();
  ASSERT_TRUE(dialog.ModifyNotice());
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_NOTICE, 1));
  EXPECT_EQ(peer.Requests(SUB_GP_SOCIETY_NOTICE)[0].data.size(), 138u);
  // The longest notice tried has 127 characters. With its NUL that makes 128 characters or 256
  // bytes, and 136 + 256 = 392.
  CopyFixedText(mine.m_szNotice, SOCIETY_NOTICE_LENGTH, std::u16string(127, u'告').c_str());
  ASSERT_TRUE(dialog.ModifyNotice());
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_NOTICE, 2));
  const auto full = peer.Requests(SUB_GP_SOCIETY_NOTICE)[1].data;
  ASSERT_EQ(full.size(), 392u);
  EXPECT_EQ(TextAt(full, 136, 128), std::u16string(127, u'告'));
}

// Both ways of asking use one 26-byte record, a DWORD id and 11 characters of name. Asking by id
// does not clear the name, so the second record still carries the text of the first search beside
// id 42.
TEST_F(SocietyRequestTest, InfoByNameCarriesIdZeroAndByIdTheLastName) {
  dialog.m_dwQuerySocietyID = 0;
  CopyFixedText(dialog.m_szQuerySocietyName, SOCIETY_NAME_LENGTH, u"找社");
  ASSERT_TRUE(dialog.QuerySocietyInfo());
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INFO, 1));
  dialog.m_dwQuerySocietyID = 42;
  ASSERT_TRUE(dialog.QuerySocietyInfo());
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INFO, 2));
  const auto requests = peer.Requests(SUB_GP_SOCIETY_INFO);
  ASSERT_EQ(requests[0].data.size(), 26u);
  EXPECT_EQ(DwordAt(requests[0].data, 0), 0u);
  EXPECT_EQ(TextAt(requests[0].data, 4, 11), u"找社");
  EXPECT_EQ(DwordAt(requests[1].data, 0), 42u);
  EXPECT_EQ(TextAt(requests[1].data, 4, 11), u"找社");
}

// The requests follow the order of the queue, and the body holds just the society id, not the logo
// id. Comparing the link of each request with that of the first proves that no new connection is
// opened per logo.
TEST_F(SocietyRequestTest, QueuedLogosAreAskedOneRecordEachOnOneLink) {
  dialog.GetLogoCache().Queue(5, 50);
  dialog.GetLogoCache().Queue(6, 60);
  dialog.GetLogoCache().Queue(7, 70);
  ASSERT_TRUE(dialog.QueryCustomLogos());
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_LOGO, 3));
  const auto requests = peer.Requests(SUB_GP_SOCIETY_LOGO);
  ASSERT_EQ(requests.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[i].data.size(), 4u);
    EXPECT_EQ(DwordAt(requests[i].data, 0), DWORD(5 + i));
    EXPECT_EQ(requests[i].link, requests[0].link);
  }
}

TEST_F(SocietyRequestTest, FailedLinkThatIsGivenUpShowsTheFailureText) {
  {
    // A port that was open a moment ago and is closed now.
    SocietyPeer gone;
    // The address must be read while the peer is alive, as it names the port the peer listens on.
    // The inner scope then ends the peer before the query starts, so the connection finds nobody
    // there.
    CGlobalServer::SetLastServerName(gone.Address().c_str());
  }
  ASSERT_TRUE(dialog.QueryMySociety());
  // The query itself succeeds in starting. The failure is reported later through the message loop,
  // so the test has to pump until the box turns up.
  ASSERT_TRUE(PumpUntil([&] { return dialog.HasBox(u"连接服务器超时，社团查询失败，请稍后再次重试！"); }));
  EXPECT_EQ(dialog.boxes.back().type, UINT(MB_ICONERROR));
  EXPECT_EQ(dialog.boxes.back().seconds, 30u);
}

using SocietyReplyTest = SocietyTest;

// A refused size makes Reply return false without showing a box. The zero-filled bodies keep the
// content out of it, so the table tests lengths alone.
TEST_F(SocietyReplyTest, SizeRules) {
  struct Case {
    WORD sub;
    std::size_t size;
    bool accepted;
  };
  // Empty bodies are treated differently by command: a society list of 0 bytes is a valid empty
  // list, while a member reply of 0 bytes is refused. An unknown sub command such as 777 is
  // accepted at whatever size it is given here.
  const Case cases[] = {
      {SUB_GP_SOCIETY_MINE, 508, false},         {SUB_GP_SOCIETY_INFO, 249, false},
      {SUB_GP_SOCIETY_LIST, 0, true},            {SUB_GP_SOCIETY_LIST, 49, false},
      {SUB_GP_SOCIETY_LOGO, 9223, false},        {SUB_GP_SOCIETY_LOGO_MISSING, 3, false},
      {SUB_GP_SOCIETY_MEMBERS, 0, false},        {SUB_GP_SOCIETY_MEMBERS, 121, false},
      {SUB_GP_SOCIETY_APPLICANTS, 98, false},    {SUB_GP_SOCIETY_FUNDS, 158, false},
      {SUB_GP_SOCIETY_CREATE, 247, false},       {SUB_GP_SOCIETY_UPGRADE, 5, false},
      {SUB_GP_SOCIETY_RENAME, 3, false},         {SUB_GP_SOCIETY_UPLOAD_LOGO, 5, false},
      {SUB_GP_SOCIETY_DONATE, 7, false},         {SUB_GP_SOCIETY_MERGED, 8, false},
      {SUB_GP_SOCIETY_SUCCESS, 11, false},       {SUB_GP_SOCIETY_FAILURE, 3, false},
      {777, 3, true},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> data(c.size, 0);
    EXPECT_EQ(dialog.Reply(c.sub, data), c.accepted) << c.sub << " " << c.size;
  }
  EXPECT_TRUE(dialog.boxes.empty());
  // Another main command is accepted and changes nothing.
  const std::vector<BYTE> data(3, 0);
  // The main command sits in the low word and the sub command in the high word. With main command
  // 5 the sub command must not be looked up, or three bytes would be measured against the record
  // of the own society.
  EXPECT_TRUE(dialog.OnMissionData(DWORD(5) | (DWORD(SUB_GP_SOCIETY_MINE) << 16), data.data(), 3));
}

TEST_F(SocietyReplyTest, EmptyApplicantAndFundRepliesEmptyTheirLists) {
  CSocietyMine& mine = dialog.GetSocietyMine();
  tagSocietyApplyItem applicant{};
  applicant.dwUserID = 5;
  tagSocietyFundItem fund{};
  // The page's lists need windows: select the page.
  ASSERT_TRUE(dialog.GetSocietyBar().SelectItem(&mine));
  // One row goes into both lists beforehand, otherwise the counts of 0 after the empty replies
  // would prove nothing.
  mine.GetApplyListCtrl().InsertApplyItem(applicant);
  mine.GetFundListCtrl().InsertFundItem(fund);
  EXPECT_TRUE(dialog.Reply(SUB_GP_SOCIETY_APPLICANTS, {}));
  EXPECT_TRUE(dialog.Reply(SUB_GP_SOCIETY_FUNDS, {}));
  EXPECT_EQ(mine.GetApplyListCtrl().GetItemCount(), 0);
  EXPECT_EQ(mine.GetFundListCtrl().GetItemCount(), 0);
  // The same applicant twice gives two rows: the list takes the records as they come and does not
  // merge them by user id.
  EXPECT_TRUE(dialog.Reply(SUB_GP_SOCIETY_APPLICANTS, Concat<tagSocietyApplyItem>({applicant, applicant})));
  EXPECT_EQ(mine.GetApplyListCtrl().GetItemCount(), 2);
}

// The society is held twice, in the global user data and in the dialog's own members, and one
// reply has to bring both into line. The notice and the merge offer go to the page of the own
// society.
TEST_F(SocietyReplyTest, OwnSocietyReplySetsTheGlobalSocietyAndNoneClearsIt) {
  const tagSocietyInfo info = SocietyInfo(OWN_SOCIETY_ID, u"本社");
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_MINE, MineReply(info, SOCIETY_ROLE_MANAGER, 99, u"开会")));
  EXPECT_EQ(User().dwSocietyID, OWN_SOCIETY_ID);
  EXPECT_EQ(User().cbSocietyRole, SOCIETY_ROLE_MANAGER);
  EXPECT_EQ(FixedText(User().szSocietyName, SOCIETY_NAME_LENGTH), u"本社");
  EXPECT_EQ(dialog.m_dwSocietyID, OWN_SOCIETY_ID);
  EXPECT_EQ(dialog.m_cbSocietyRole, SOCIETY_ROLE_MANAGER);
  EXPECT_EQ(FixedText(dialog.m_szSocietyName, SOCIETY_NAME_LENGTH), u"本社");
  EXPECT_EQ(dialog.GetSocietyMine().m_dwMergeSocietyID, 99u);
  EXPECT_EQ(FixedText(dialog.GetSocietyMine().m_szNotice, SOCIETY_NOTICE_LENGTH), u"开会");
  // The reply also enters the record on the list page, where it can be found by id without a query
  // for that society.
  EXPECT_NE(dialog.GetSocietyList().SearchSocietyInfo(OWN_SOCIETY_ID), nullptr);

  // Society id 0 is how the service says that the user belongs to none. The name must go along
  // with the id, or the old one would remain readable in the global data.
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_MINE, MineReply(SocietyInfo(0, u""), 0)));
  EXPECT_EQ(User().dwSocietyID, 0u);
  EXPECT_EQ(User().szSocietyName[0], 0);
  EXPECT_EQ(dialog.m_dwSocietyID, 0u);
}

// Whether any control of the window shows the text.
bool ShowsText(const CWnd& window, const std::u16string& text) {
  // Only direct children are visited, and hidden ones count too, because the text is read without
  // regard to visibility.
  for (HWND child = ::GetWindow(window.GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    TCHAR shown[SOCIETY_DECLARATION_LENGTH + 1] = {};
    ::GetWindowText(child, shown, SOCIETY_DECLARATION_LENGTH + 1);
    // A part of the text is enough, since a control may put a label around the value. Text beyond
    // the buffer is cut off and would not be found.
    if (std::u16string(shown).find(text) != std::u16string::npos) return true;
  }
  return false;
}

// The page is first filled with a declaration and a member, then the reply with society id 0 has
// to clear both the controls and the member list.
TEST_F(SocietyReplyTest, AMemberWhoIsNoLongerOneSeesNothingOfTheOldSociety) {
  CSocietyMine& mine = dialog.GetSocietyMine();
  ASSERT_TRUE(dialog.GetSocietyBar().SelectItem(&mine));
  tagSocietyInfo info = SocietyInfo(OWN_SOCIETY_ID, u"本社");
  CopyFixedText(info.szDeclaration, SOCIETY_DECLARATION_LENGTH, u"以棋会友");
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_MINE, MineReply(info, SOCIETY_ROLE_MEMBER, 0, u"周末开会")));
  tagSocietyMemberItem member{};
  member.dwUserID = 1;
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_MEMBERS, Concat<tagSocietyMemberItem>({member})));
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_MEMBERS_END, {}));
  // The page is refreshed by hand before the old text is looked for. After the second reply there
  // is no such call, so that reply must refresh the page by itself.
  mine.UpdateItemView();
  // These two conditions have to hold first. Without them the checks at the end would also pass on
  // a page that had never shown anything.
  ASSERT_TRUE(ShowsText(mine, u"以棋会友"));
  ASSERT_EQ(mine.GetMemberListCtrl().GetItemCount(), 1);
  // Expelled meanwhile: the service names no society of his.
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_MINE, MineReply(SocietyInfo(0, u""), 0)));
  EXPECT_FALSE(ShowsText(mine, u"以棋会友"));
  EXPECT_FALSE(ShowsText(mine, u"周末开会"));
  EXPECT_EQ(mine.GetMemberListCtrl().GetItemCount(), 0);
}

// Counts the announcements that the own user's data changed.
class CUserInfoEvents : public CWnd {
public:
  int count = 0;
  // The popup is created without WS_VISIBLE. It needs a window handle to receive the event but is
  // not meant to appear.
  CUserInfoEvents() { CreateEx(0, nullptr, u"events", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  // The window is destroyed while the object is still of this class, so messages sent during the
  // destruction still find the override below. A failed creation leaves no handle to destroy.
  ~CUserInfoEvents() override {
    if (m_hWnd) DestroyWindow();
  }

protected:
  // Other platform events arrive under the same message number, so wParam has to be compared as
  // well. The message is passed on in either case to keep the normal window handling.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLATFORM_EVENT && wParam == PLATFORM_EVENT_USER_INFO) ++count;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// An announcement is due when the society or the role differs from what was known, not whenever a
// reply comes in. The unchanged society and the user who still has none therefore expect 0.
TEST_F(SocietyReplyTest, ChangesOfTheOwnSocietyAreAnnouncedAndSetTheListButtons) {
  CPlatformEvent events;
  CUserInfoEvents window;
  ASSERT_TRUE(events.RegisterEventWnd(window));
  CSocietyList& list = dialog.GetSocietyList();
  // The list page's buttons to apply and to found a society.
  constexpr UINT IDC_APPLY_JOIN = 500, IDC_CREATE = 570;
  // The style bit is read instead of calling IsWindowVisible, which would also be false while a
  // parent window is hidden.
  const auto shown = [&](UINT id) { return (::GetWindowLong(list.GetDlgItem(int(id))->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0; };
  // A mark for this table alone. It is kept apart from the role values and does not reach the user
  // data; the loop writes society 0 and role 0 for it.
  constexpr BYTE NO_SOCIETY = 0xFF;
  struct Case {
    const char* what;
    BYTE roleBefore;
    WORD sub;
    std::vector<BYTE> data;
    DWORD societyAfter;
    int announced;
  };
  // Dismissal and leaving come with an empty body and end at society 0. A merger carries the id of
  // the society the user now belongs to, so he goes from one society to another without being left
  // with none.
  const Case cases[] = {
      {"own society named", NO_SOCIETY, SUB_GP_SOCIETY_MINE, MineReply(SocietyInfo(OWN_SOCIETY_ID, u"本社"), 0),
       OWN_SOCIETY_ID, 1},
      {"own society unchanged", SOCIETY_ROLE_MEMBER, SUB_GP_SOCIETY_MINE,
       MineReply(SocietyInfo(OWN_SOCIETY_ID, u"本社"), SOCIETY_ROLE_MEMBER), OWN_SOCIETY_ID, 0},
      {"role changed", SOCIETY_ROLE_MEMBER, SUB_GP_SOCIETY_MINE,
       MineReply(SocietyInfo(OWN_SOCIETY_ID, u"本社"), SOCIETY_ROLE_MANAGER), OWN_SOCIETY_ID, 1},
      {"still none", NO_SOCIETY, SUB_GP_SOCIETY_MINE, MineReply(SocietyInfo(0, u""), 0), 0, 0},
      {"created", NO_SOCIETY, SUB_GP_SOCIETY_CREATE, Bytes(SocietyInfo(OWN_SOCIETY_ID, u"新社")), OWN_SOCIETY_ID, 1},
      {"dismissed", SOCIETY_ROLE_CHIEF, SUB_GP_SOCIETY_DISMISS, {}, 0, 1},
      {"left", SOCIETY_ROLE_MEMBER, SUB_GP_SOCIETY_QUIT, {}, 0, 1},
      {"merged", SOCIETY_ROLE_CHIEF, SUB_GP_SOCIETY_MERGED, Bytes(OTHER_SOCIETY_ID), OTHER_SOCIETY_ID, 1},
  };
  for (const Case& c : cases) {
    if (c.roleBefore == NO_SOCIETY) {
      User().dwSocietyID = 0;
      User().szSocietyName[0] = 0;
      User().cbSocietyRole = 0;
    } else {
      JoinOwnSociety(c.roleBefore);
    }
    // The global data was just changed behind the dialog's back. This call brings the dialog and
    // its buttons to the starting state of the case.
    dialog.TakeOwnSociety();
    EXPECT_EQ(shown(IDC_APPLY_JOIN), c.roleBefore == NO_SOCIETY) << c.what;
    // The order matters: messages left over from the setup are delivered first, then the counter
    // is cleared, then the reply is given. Otherwise an announcement of the setup could be counted
    // for the case.
    PumpPendingMessages();
    window.count = 0;
    ASSERT_TRUE(dialog.Reply(c.sub, c.data)) << c.what;
    // Announcements that were posted reach the counting window only when messages are pumped.
    PumpPendingMessages();
    EXPECT_EQ(User().dwSocietyID, c.societyAfter) << c.what;
    EXPECT_EQ(window.count, c.announced) << c.what;
    // Apply and found are offered exactly to a player without a society.
    EXPECT_EQ(shown(IDC_APPLY_JOIN), c.societyAfter == 0) << c.what;
    EXPECT_EQ(shown(IDC_CREATE), c.societyAfter == 0) << c.what;
  }
}

// The body is four bytes, then UTF-16 text with the low byte first, then a two-byte NUL. Five
// characters make 4 + 10 + 2 = 16 bytes.
TEST_F(SocietyReplyTest, FailureShowsItsTextOrAnInfoBox) {
  std::vector<BYTE> failure(4, 0);
  for (char16_t c : std::u16string(u"名称已存在")) {
    failure.push_back(BYTE(c));
    failure.push_back(BYTE(c >> 8));
  }
  failure.push_back(0);
  failure.push_back(0);
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_FAILURE, failure));
  // Six zero bytes are the four-byte head and an empty text. The dialog then shows its own general
  // text with the information icon instead of the error icon.
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_FAILURE, std::vector<BYTE>(6, 0)));
  ASSERT_EQ(dialog.boxes.size(), 2u);
  EXPECT_EQ(dialog.boxes[0].text, u"名称已存在");
  EXPECT_EQ(dialog.boxes[0].type, UINT(MB_ICONERROR));
  EXPECT_EQ(dialog.boxes[1].text, u"操作失败!");
  EXPECT_EQ(dialog.boxes[1].type, UINT(MB_ICONINFORMATION));
  EXPECT_EQ(dialog.boxes[1].seconds, 30u);
}

// The reply is built from an id and a name without a role, so the chief's role has to come from
// the dialog. The dialog also books 300 silver as spent and switches to the page of the own
// society.
TEST_F(SocietyReplyTest, CreatedSocietyMakesTheUserItsChief) {
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_CREATE, Bytes(SocietyInfo(OWN_SOCIETY_ID, u"新社"))));
  EXPECT_TRUE(dialog.HasBox(u"新社团建立成功!"));
  EXPECT_EQ(User().dwSocietyID, OWN_SOCIETY_ID);
  EXPECT_EQ(User().cbSocietyRole, SOCIETY_ROLE_CHIEF);
  EXPECT_EQ(dialog.m_cbSocietyRole, SOCIETY_ROLE_CHIEF);
  EXPECT_EQ(dialog.m_lSilverDelta, -300);
  EXPECT_EQ(dialog.GetSocietyBar().GetActiveItem(), &dialog.GetSocietyMine());
}

// Neither reply brings the new state of the society, so both must lead to a fresh info request for
// the own id. The first request is awaited before the donation is answered, which ties the second
// one to the donation.
TEST_F(SocietyReplyTest, UpgradeAndDonationAskForTheSocietyAgain) {
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  const DWORD upgraded = OWN_SOCIETY_ID;
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_UPGRADE, Bytes(upgraded)));
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INFO, 1));
  EXPECT_EQ(DwordAt(peer.Requests(SUB_GP_SOCIETY_INFO)[0].data, 0), OWN_SOCIETY_ID);
  const INT64 donated = 2000;
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_DONATE, Bytes(donated)));
  // The amount comes as a 64-bit number and is booked with the sign reversed: 2000 donated gives a
  // change of -2000.
  EXPECT_EQ(dialog.m_lSilverDelta, -2000);
  EXPECT_TRUE(dialog.HasBox(u"社团升级成功!"));
  EXPECT_TRUE(dialog.HasBox(u"捐献成功!"));
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INFO, 2));
}

// The ordinary member is sent ahead of the chief on purpose. After the end record the chief, user
// 2, must stand in row 0, which the order of arrival alone would not give.
TEST_F(SocietyReplyTest, CompleteMemberListIsSortedChiefFirst) {
  CSocietyMine& mine = dialog.GetSocietyMine();
  ASSERT_TRUE(dialog.GetSocietyBar().SelectItem(&mine));
  tagSocietyMemberItem member{}, chief{};
  member.dwUserID = 1;
  member.cbRole = SOCIETY_ROLE_MEMBER;
  chief.dwUserID = 2;
  chief.cbRole = SOCIETY_ROLE_CHIEF;
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_MEMBERS, Concat<tagSocietyMemberItem>({member, chief})));
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_MEMBERS_END, {}));
  ASSERT_EQ(mine.GetMemberListCtrl().GetItemCount(), 2);
  EXPECT_EQ(mine.GetMemberListCtrl().GetRowRecord(0)->dwUserID, 2u);
}

using SocietyLogoTest = SocietyTest;

// The file is named after the society, so a society has one file at a time. The logo id is kept
// inside it and must match on loading, which is how an outdated picture is noticed.
TEST_F(SocietyLogoTest, CacheFileRoundTripAndItsChecks) {
  const auto picture = Picture(3);
  ASSERT_TRUE(CSocietyLogoCache::Save(5, 50, picture.data()));
  const std::string path = CSocietyLogoCache::FilePath(5).ToUtf8();
  EXPECT_EQ(path, folders.Work() + "/CustomLogo/5.DAT");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 9224);

  tagCustomLogoInfo logo{};
  ASSERT_TRUE(CSocietyLogoCache::Load(5, 50, &logo));
  EXPECT_EQ(logo.dwSize, 9220u);
  EXPECT_EQ(std::memcmp(logo.cbLogoData, picture.data(), CUSTOM_LOGO_BYTES), 0);
  // Another logo id: the society changed its logo.
  tagCustomLogoInfo untouched{};
  EXPECT_FALSE(CSocietyLogoCache::Load(5, 51, &untouched));
  // A refused load must leave the caller's record as it was, here still zero, so that no half-read
  // logo is used.
  EXPECT_EQ(untouched.dwSize, 0u);
  EXPECT_FALSE(CSocietyLogoCache::Load(6, 50, &untouched));

  std::string bytes;
  {
    // The inner scope closes the file before the same path is written again below.
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // One byte too few and one too many are both refused, so the length must be exactly 9224.
  // Growing the string pads it with a zero byte.
  for (std::size_t length : {std::size_t(9223), std::size_t(9225)}) {
    std::string changed = bytes;
    changed.resize(length, '\0');
    // The stream is a temporary that is closed at the end of this statement, so the changed file
    // is complete on disk before it is loaded.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
    EXPECT_FALSE(CSocietyLogoCache::Load(5, 50, &untouched)) << length;
  }
  std::string badSize = bytes;
  // The length stays at 9224 and one byte at offset 4 changes, so this refusal comes from a check
  // of the content.
  badSize[4] = 1;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << badSize;
  EXPECT_FALSE(CSocietyLogoCache::Load(5, 50, &untouched));
}

// The society is the key of the queue. Repeating 5 with logo 50 adds nothing, while 6 with logo 61
// overwrites the waiting entry in its place and leaves the count at 2.
TEST_F(SocietyLogoTest, QueueKeepsOneEntryPerSociety) {
  dialog.GetLogoCache().Queue(5, 50);
  dialog.GetLogoCache().Queue(6, 60);
  dialog.GetLogoCache().Queue(5, 50);
  ASSERT_EQ(dialog.GetLogoCache().QueuedCount(), 2);
  dialog.GetLogoCache().Queue(6, 61);
  ASSERT_EQ(dialog.GetLogoCache().QueuedCount(), 2);
  EXPECT_EQ(dialog.GetLogoCache().Queued()[1].dwLogoID, 61u);
}

// Entries are removed by society id and not from the front. The reply for 7 comes while 6 is still
// waiting ahead of it, and 6 must remain.
TEST_F(SocietyLogoTest, LogoRepliesRemoveOneQueuedEntryEach) {
  CSocietyLogoCache& cache = dialog.GetLogoCache();
  cache.Queue(5, 50);
  cache.Queue(6, 60);
  cache.Queue(7, 70);
  const auto picture = Picture(9);
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_LOGO, LogoReply(5, 50, picture)));
  ASSERT_EQ(cache.QueuedCount(), 2);
  EXPECT_EQ(cache.Queued()[0].dwSocietyID, 6u);
  EXPECT_FALSE(cache.IsQueued(5));
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_LOGO, LogoReply(7, 70, picture)));
  ASSERT_EQ(cache.QueuedCount(), 1);
  // The picture is kept and written.
  ASSERT_NE(dialog.GetLogoCache().Picture(5), nullptr);
  EXPECT_EQ(std::memcmp(dialog.GetLogoCache().Picture(5), picture.data(), CUSTOM_LOGO_BYTES), 0);
  tagCustomLogoInfo logo{};
  EXPECT_TRUE(CSocietyLogoCache::Load(5, 50, &logo));
  // A missing logo also takes its entry out. If it stayed, the queue would not become empty.
  const DWORD missing = 6;
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_LOGO_MISSING, Bytes(missing)));
  EXPECT_EQ(dialog.GetLogoCache().QueuedCount(), 0);
  // A society not queued: only the file and the memory change.
  ASSERT_TRUE(dialog.Reply(SUB_GP_SOCIETY_LOGO, LogoReply(8, 80, picture)));
  EXPECT_NE(dialog.GetLogoCache().Picture(8), nullptr);
  EXPECT_TRUE(CSocietyLogoCache::Load(8, 80, &logo));
}

// Logo 123 is neither in memory nor on disk, so the info reply puts it into the queue. It is not
// requested until a list query has run to its end, for which an empty list is enough.
TEST_F(SocietyLogoTest, AnotherSocietysUnknownLogoIsQueuedAndFetchedAfterTheList) {
  const auto picture = Picture(1);
  peer.Answer(SUB_GP_SOCIETY_INFO, {{SUB_GP_SOCIETY_INFO, Bytes(SocietyInfo(OTHER_SOCIETY_ID, u"他社", 123))}});
  peer.Answer(SUB_GP_SOCIETY_LIST, {{SUB_GP_SOCIETY_LIST_END, {}}});
  peer.Answer(SUB_GP_SOCIETY_LOGO, {{SUB_GP_SOCIETY_LOGO, LogoReply(OTHER_SOCIETY_ID, 123, picture)}});
  dialog.m_dwQuerySocietyID = OTHER_SOCIETY_ID;
  ASSERT_TRUE(dialog.QuerySocietyInfo());
  ASSERT_TRUE(PumpUntil([&] { return dialog.GetLogoCache().QueuedCount() == 1; }));
  // The exchange stays open.
  EXPECT_TRUE(dialog.IsMissionActive());
  ASSERT_TRUE(dialog.QuerySocietyList());
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_LOGO, 1));
  // Both conditions are awaited together, because the queue may be empty a moment before the
  // exchange has ended.
  ASSERT_TRUE(PumpUntil([&] { return dialog.GetLogoCache().QueuedCount() == 0 && !dialog.IsMissionActive(); }));
  CLogoItemView& view = dialog.GetSocietyList().GetLogoView();
  EXPECT_EQ(view.GetCustomID(), 123u);
  EXPECT_EQ(std::memcmp(view.GetCustomPixels(), picture.data(), CUSTOM_LOGO_BYTES), 0);
  // Next time the file serves it and the exchange ends at once.
  peer.Answer(SUB_GP_SOCIETY_INFO, {{SUB_GP_SOCIETY_INFO, Bytes(SocietyInfo(OTHER_SOCIETY_ID, u"他社", 123))}});
  ASSERT_TRUE(dialog.QuerySocietyInfo());
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INFO, 2));
  // Reaching idle shows that the exchange ended without waiting for a logo, unlike the first time.
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(dialog.GetLogoCache().QueuedCount(), 0);
}

// A dialog turns Enter and Escape into the commands IDOK and IDCANCEL, whose usual handling closes
// it. The key message and both commands are tried, since each is a separate way to the same end.
TEST_F(SocietyLogoTest, EnterAndEscapeLeaveTheWindowOpen) {
  dialog.ShowWindow(SW_SHOW);
  MSG escape{dialog.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(dialog.PreTranslateMessage(&escape));
  dialog.SendMessage(WM_COMMAND, IDOK);
  dialog.SendMessage(WM_COMMAND, IDCANCEL);
  PumpPendingMessages();
  EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
  EXPECT_TRUE(dialog.IsWindowVisible());
  // The close button hides it.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SOCIETY_CLOSE, BN_CLICKED));
  EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(SocietyLogoTest, AnEditedLogoIsUploadedAfterTheEditorClosesAndKeptUnderTheOwnSociety) {
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  tagSocietyInfo own = SocietyInfo(OWN_SOCIETY_ID, u"本社", 9);
  dialog.GetSocietyMine().m_SocietyInfo = own;
  // The first field of the reply is 0 and not the own id. Filing the picture under that field
  // would lose it, so the checks below look under both ids.
  peer.Answer(SUB_GP_SOCIETY_UPLOAD_LOGO, {{SUB_GP_SOCIETY_UPLOAD_LOGO, Bytes(tagSocietyLogoUploaded{0, 9})}});
  // The answer must be laid ready before the editor opens, because EditCustomLogo does not return
  // until its modal window has ended. No answer left over means the editor did open.
  PushModalAnswer(IDOK);
  dialog.EditCustomLogo();
  EXPECT_EQ(PendingModalAnswers(), 0u);
  // The request waits for the editor's end: nothing was answered inside it.
  EXPECT_TRUE(dialog.boxes.empty());
  ASSERT_TRUE(PumpUntil([&] { return dialog.HasBox(u"新社徽上传成功!"); }));
  ASSERT_EQ(peer.Count(SUB_GP_SOCIETY_UPLOAD_LOGO), 1u);
  EXPECT_NE(dialog.GetLogoCache().Picture(OWN_SOCIETY_ID), nullptr);
  EXPECT_EQ(dialog.GetLogoCache().Picture(0), nullptr);
  tagCustomLogoInfo kept{};
  EXPECT_TRUE(CSocietyLogoCache::Load(OWN_SOCIETY_ID, 9, &kept));
  EXPECT_FALSE(CSocietyLogoCache::Load(0, 9, &kept));
}

// The colour of a point of the window's client area as the screen shows it.
COLORREF ClientPixel(const CWnd& window, int x, int y) {
  // GetPixel reads what has been drawn and gives CLR_INVALID outside the clipping region, so the
  // window must be shown and painted first. The colour is stored because the device context has to
  // be released before returning.
  HDC dc = ::GetDC(window.GetSafeHwnd());
  const COLORREF color = ::GetPixel(dc, x, y);
  ::ReleaseDC(window.GetSafeHwnd(), dc);
  return color;
}

TEST_F(SocietyLogoTest, TheEditorsPreviewShowsItsPictureAtOnceAndEveryStrokeOfAFirstLogo) {
  // The preview's middle, 48 x 48 pixels at (width - 80, 112).
  const auto middle = [](const CWnd& editor) {
    CRect client;
    editor.GetClientRect(&client);
    return CPoint(client.Width() - 80 + 24, 112 + 24);
  };
  CDlgCustomLogo kept;
  // The picture holds its colours as 0xAARRGGBB, while a COLORREF has red in the lowest byte. Thus
  // 0xFF00A704 must be compared with RGB(0x00, 0xA7, 0x04) and not with the raw number.
  const std::vector<DWORD> green(CUSTOM_PICTURE_SIZE * CUSTOM_PICTURE_SIZE, 0xFF00A704);
  // The picture is set before the window is created, so the preview has to pick it up at creation,
  // without a stroke to trigger it.
  kept.SetLogoPicture(green.data());
  ASSERT_TRUE(kept.Create(IDD_CUSTOM_LOGO, nullptr));
  kept.ShowWindow(SW_SHOW);
  PumpPendingMessages();
  const CPoint at = middle(kept);
  EXPECT_EQ(ClientPixel(kept, at.x, at.y), RGB(0x00, 0xA7, 0x04)) << "the picture before any click";
  kept.DestroyWindow();

  // A society without a logo yet: the first stroke shows in the preview.
  CDlgCustomLogo first;
  ASSERT_TRUE(first.Create(IDD_CUSTOM_LOGO, nullptr));
  first.ShowWindow(SW_SHOW);
  PumpPendingMessages();
  CWnd* canvas = &first.GetEditor();
  const int cell = CLogoItemCustomWnd::CELL_SIZE;
  // One pixel inside cell 24, 24, to stay clear of the cell's border. The preview's middle lies 24
  // pixels from its corner, so the stroke should appear there.
  const LPARAM point = MAKELPARAM(24 * cell + 1, 24 * cell + 1);
  canvas->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
  canvas->SendMessage(WM_LBUTTONUP, 0, point);
  PumpPendingMessages();
  const CPoint centre = middle(first);
  // The 5 x 5 points around the middle are counted, 25 in all. At least one black and 20 white
  // leave four to spare, so the stroke may lie slightly off the centre, but a preview left blank
  // or filled with black fails.
  int black = 0, white = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const COLORREF c = ClientPixel(first, centre.x + dx, centre.y + dy);
      black += c == RGB(0, 0, 0) ? 1 : 0;
      white += c == RGB(255, 255, 255) ? 1 : 0;
    }
  EXPECT_GE(black, 1) << "the stroke";
  EXPECT_GE(white, 20) << "the untouched canvas";
  first.DestroyWindow();
}

// The society starts with logo id 0 and the service answers with 1. The record is put on the list
// page as well, since both pages keep their own copy and both must take over the new id.
TEST_F(SocietyLogoTest, AFirstLogoIsShownUnderTheIdTheServiceGaveIt) {
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  const tagSocietyInfo own = SocietyInfo(OWN_SOCIETY_ID, u"本社", 0);
  dialog.GetSocietyMine().m_SocietyInfo = own;
  dialog.GetSocietyList().UpdateSocietyInfo(&own);
  peer.Answer(SUB_GP_SOCIETY_UPLOAD_LOGO, {{SUB_GP_SOCIETY_UPLOAD_LOGO, Bytes(tagSocietyLogoUploaded{0, 1})}});
  PushModalAnswer(IDOK);
  dialog.EditCustomLogo();
  ASSERT_TRUE(PumpUntil([&] { return dialog.HasBox(u"新社徽上传成功!"); }));
  // Id 0 would draw the stock shield: both pages show the new logo.
  EXPECT_EQ(+dialog.GetSocietyMine().m_SocietyInfo.dwCustomLogoID, 1u);
  EXPECT_EQ(dialog.GetSocietyMine().GetLogoView().GetCustomID(), 1u);
  EXPECT_EQ(+dialog.GetSocietyList().SearchSocietyInfo(OWN_SOCIETY_ID)->dwCustomLogoID, 1u);
  EXPECT_EQ(dialog.GetSocietyList().GetLogoView().GetCustomID(), 1u);
  EXPECT_NE(dialog.GetSocietyList().GetLogoView().GetCustomPixels(), nullptr);
}

}  // namespace
}  // namespace society
