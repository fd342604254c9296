// The society list page and the my-society page: their checks before a
// request, the buttons each role sees, and the member and applicant menus.

#include "lobby/services/SocietyListControls.h"
#include "lobby/services/SocietyMineControls.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/win32/ModalScript.h"
#include "tests/ControlsOutside.h"
#include "tests/society/SocietyTestSupport.h"

namespace society {
namespace {

using SocietyListControl::IDC_APPLY_JOIN;
using SocietyListControl::IDC_INVITE_EXCHANGE;
using SocietyListControl::IDC_INVITE_MERGE;
using SocietyListControl::IDC_SEARCH;
using SocietyListControl::IDC_CREATE;
using SocietyListControl::IDC_SEARCH_EDIT;
using SocietyMineControl::IDC_DONATE;
using SocietyMineControl::IDC_RESIGN;
using SocietyMineControl::IDC_NOTICE_EDIT;
using SocietyMineControl::IDC_ACCEPT_MERGE;
using SocietyMineControl::IDC_CHANGE_LOGO;
using SocietyMineControl::IDC_RENAME;
using SocietyMineControl::IDC_MERGE_TEXT;
using SocietyMineControl::IDC_INSTITUTE;
using SocietyMineControl::IDC_DECLARATION;
using SocietyMineControl::IDC_MEMBER_LIST;

// Queues the answer to one string dialog: the text goes into its edit field and the dialog closes
// with IDOK. Call it before the click that opens the dialog, because the click returns only after
// the dialog has closed.
void TypeAndConfirm(const std::u16string& text) {
  PushModalAnswer(ModalAnswer{IDOK, 0, CDlgStringEdit::IDC_STRING, text, false});
}

// Adds a user's page actions to the society fixture. The base SetUp leaves the own user in no
// society with 5000 silver, so a test that needs a role calls JoinOwnSociety first.
class SocietyPageTest : public SocietyTest {
protected:
  // SendMessage returns after the page's handler has run, so boxes and used-up modal answers can
  // be checked on the next line. Requests travel over the loopback link and need WaitRequests.
  void Click(CWnd& page, UINT id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // The control's own visibility (the society window itself stays hidden).
  bool Visible(CWnd& page, UINT id) { return (::GetWindowLong(page.GetDlgItem(int(id))->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }
  // The cast is unchecked: the page passed in must really be a CDialog.
  CString Text(CWnd& page, UINT id) {
    CString text;
    static_cast<CDialog&>(page).GetDlgItemText(int(id), text);
    return text;
  }
  // Lists two societies and selects the row of one.
  void SelectListed(DWORD societyID) {
    // The two rows are inserted on the first call and reused by later calls of the same test.
    CSocietyRankListCtrl& list = dialog.GetSocietyList().GetSocietyListCtrl();
    if (list.GetRecordCount() == 0) {
      list.InsertSocietyItem(RankItem(1, OWN_SOCIETY_ID, u"本社"));
      list.InsertSocietyItem(RankItem(2, OTHER_SOCIETY_ID, u"他社"));
    }
    // Rows stand in the order of insertion. An id other than OWN_SOCIETY_ID selects row 1.
    const int row = societyID == OWN_SOCIETY_ID ? 0 : 1;
    // The selection asks for the society; its request goes out first.
    const std::size_t asked = peer.Count(SUB_GP_SOCIETY_INFO);
    // A row that is already selected has no change of state to report, so consecutive calls in a
    // test must alternate between the two societies.
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Earlier selections leave their requests in the peer's record. Waiting for a fixed count of 1
    // would succeed at once on the second call, hence one more than before.
    EXPECT_TRUE(WaitRequests(SUB_GP_SOCIETY_INFO, asked + 1));
  }
  // The my-society page has no window until the bar selects it, so its controls can be read or
  // clicked only after this call.
  CSocietyMine& OpenMine() {
    CSocietyMine& mine = dialog.GetSocietyMine();
    EXPECT_TRUE(dialog.GetSocietyBar().SelectItem(&mine));
    return mine;
  }
  // Builds the list's NM_CLICK by hand, so no mouse position is involved. The row's menu takes its
  // choice from the modal answers, so the command id must be pushed before this call.
  void ClickRow(CWnd& page, UINT listID, int row) {
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = page.GetDlgItem(int(listID))->m_hWnd;
    click.hdr.idFrom = listID;
    click.hdr.code = NM_CLICK;
    click.iItem = row;
    page.SendMessage(WM_NOTIFY, listID, reinterpret_cast<LPARAM>(&click));
    // The menu's choice comes as a command.
    PumpPendingMessages();
  }
  // Modal answers and filter words live outside the fixture. Left in place, they would answer a
  // dialog or block a text in the next test.
  void TearDown() override {
    ClearModalAnswers();
    CRichEditMessage::SetFilterWords({});
    SocietyTest::TearDown();
  }
};

// The one-character search must end at its box. That it sent nothing shows further down, where
// exactly one request has arrived after both clicks.
TEST_F(SocietyPageTest, SearchNeedsTwoCharactersAndAsksByName) {
  CSocietyList& list = dialog.GetSocietyList();
  list.SetDlgItemText(IDC_SEARCH_EDIT, u"甲");
  Click(list, IDC_SEARCH);
  EXPECT_TRUE(dialog.HasBox(u"输入的社团名称过短！"));
  list.SetDlgItemText(IDC_SEARCH_EDIT, u"甲乙");
  Click(list, IDC_SEARCH);
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INFO, 1));
  const auto requests = peer.Requests(SUB_GP_SOCIETY_INFO);
  ASSERT_EQ(requests.size(), 1u);
  // Starts at 99 so that the expected 0 must have come from the request. The record holds the id
  // in its first 4 bytes and the name in the 11 characters after it; a search by name sends id 0.
  DWORD id = 99;
  std::memcpy(&id, requests[0].data.data(), 4);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(FixedText(reinterpret_cast<const WCHAR*>(requests[0].data.data() + 4), 11), u"甲乙");
}

// The cases stop at successive checks: length, then spaces, then silver. The first two names are
// refused after the name dialog, while the third gets as far as the price, with 299 silver against
// 300.
TEST_F(SocietyPageTest, CreationChecksTheNameAndTheSilver) {
  CSocietyList& list = dialog.GetSocietyList();
  struct Case {
    std::u16string name;
    INT64 silver;
    std::u16string lastBox;
  };
  const Case cases[] = {
      {u"甲", 5000, u"输入的社团名称过短！"},
      {u"甲 乙", 5000, u"社团名称中含有空格,请重新输入！"},
      {u"十个字的社团名称十个", 299, u"建立社团需要花费300银两, 您的银两不足"},
  };
  for (const Case& c : cases) {
    dialog.boxes.clear();
    User().lSilver = c.silver;
    TypeAndConfirm(c.name);
    // Mirrors the page's own checks: a name that passes them leads to a second dialog for the
    // declaration. For the two refused names a second answer would stay queued and fail the check
    // for pending answers below.
    if (c.name.size() >= 2 && c.name.find(u' ') == std::u16string::npos) TypeAndConfirm(u"宣言");
    Click(list, IDC_CREATE);
    ASSERT_FALSE(dialog.boxes.empty()) << CString(c.name.c_str()).ToUtf8();
    EXPECT_EQ(dialog.boxes.back().text, c.lastBox);
    EXPECT_EQ(PendingModalAnswers(), 0u);
  }
  // Enough silver: the question, and on Yes the request.
  User().lSilver = 300;
  // 300 is exactly the price, one more than the refused 299. Clearing the boxes lets the size
  // check below count the question alone, which boxAnswer answers with IDYES by default.
  dialog.boxes.clear();
  TypeAndConfirm(u"十个字的社团名称十个");
  TypeAndConfirm(u"我们的宣言");
  Click(list, IDC_CREATE);
  ASSERT_EQ(dialog.boxes.size(), 1u);
  EXPECT_EQ(dialog.boxes[0].text, u"建立社团需要花费300银两.您确定要建立吗？");
  EXPECT_EQ(dialog.boxes[0].type, UINT(MB_ICONQUESTION | MB_YESNO));
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_CREATE, 1));
  // The name starts at byte 4 and takes 11 characters of 2 bytes, so the declaration starts at 4 +
  // 22 = 26. The ten-character name leaves one of the 11 places free.
  const auto data = peer.Requests(SUB_GP_SOCIETY_CREATE)[0].data;
  EXPECT_EQ(FixedText(reinterpret_cast<const WCHAR*>(data.data() + 4), 11), u"十个字的社团名称十个");
  EXPECT_EQ(FixedText(reinterpret_cast<const WCHAR*>(data.data() + 26), 64), u"我们的宣言");
  // A member of a society cannot create one.
  JoinOwnSociety(SOCIETY_ROLE_MEMBER);
  // No dialog answer is queued here: membership has to be refused before the name is asked for.
  Click(list, IDC_CREATE);
  EXPECT_EQ(dialog.boxes.back().text, u"您已经是社团成员了！");
}

// The name has four characters and no space, so it passes the length and space checks and the
// filter word is what refuses it.
TEST_F(SocietyPageTest, BlockedWordsInTheNameAreRefused) {
  CRichEditMessage::SetFilterWords({CString(u"坏词")});
  TypeAndConfirm(u"坏词社团");
  Click(dialog.GetSocietyList(), IDC_CREATE);
  EXPECT_EQ(dialog.boxes.back().text, u"社团名称中含有敏感字符,请重新输入！");
}

// Walks one page through three states: no society, manager, chief. A manager may invite another
// society to an exchange, a chief to a merge as well, and neither invitation is offered for the
// own society.
TEST_F(SocietyPageTest, ListButtonsFollowTheRoleAndTheSelection) {
  CSocietyList& list = dialog.GetSocietyList();
  EXPECT_TRUE(Visible(list, IDC_APPLY_JOIN));
  EXPECT_TRUE(Visible(list, IDC_CREATE));
  EXPECT_FALSE(Visible(list, IDC_INVITE_EXCHANGE));

  // JoinOwnSociety changes the user's data without touching the page, so the buttons are read
  // after the selection that follows.
  JoinOwnSociety(SOCIETY_ROLE_MANAGER);
  SelectListed(OTHER_SOCIETY_ID);
  EXPECT_EQ(list.GetSelectSocietyID(), OTHER_SOCIETY_ID);
  // This is the id that the request for a society's record is made from, so it has to follow the
  // selected row.
  EXPECT_EQ(dialog.m_dwQuerySocietyID, OTHER_SOCIETY_ID);
  EXPECT_FALSE(Visible(list, IDC_APPLY_JOIN));
  EXPECT_TRUE(Visible(list, IDC_INVITE_EXCHANGE));
  EXPECT_FALSE(Visible(list, IDC_INVITE_MERGE));
  SelectListed(OWN_SOCIETY_ID);
  EXPECT_FALSE(Visible(list, IDC_INVITE_EXCHANGE));
  EXPECT_FALSE(Visible(list, IDC_INVITE_MERGE));

  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  SelectListed(OTHER_SOCIETY_ID);
  EXPECT_TRUE(Visible(list, IDC_INVITE_EXCHANGE));
  EXPECT_TRUE(Visible(list, IDC_INVITE_MERGE));
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INFO, 1));
}

// The fund of 3000000000 is above 2147483647, the largest signed 32-bit value, so a conversion
// through int on the way to the text would show here. The record goes straight to the page,
// without a request.
TEST_F(SocietyPageTest, PanelShowsTheWholeFund) {
  const tagSocietyInfo info = SocietyInfo(OTHER_SOCIETY_ID, u"他社");
  dialog.GetSocietyList().UpdateSocietyInfo(&info);
  EXPECT_EQ(Text(dialog.GetSocietyList(), SocietyListControl::IDC_FUND), u"3000000000");
  // Member count and member limit share one text: 12 of 50.
  EXPECT_EQ(Text(dialog.GetSocietyList(), 506), u"12/50");
}

TEST_F(SocietyPageTest, ApplyAndMergeChecks) {
  CSocietyList& list = dialog.GetSocietyList();
  Click(list, IDC_APPLY_JOIN);
  EXPECT_EQ(dialog.boxes.back().text, u"请先选择您要申请加入的社团！");
  SelectListed(OTHER_SOCIETY_ID);
  Click(list, IDC_APPLY_JOIN);
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_APPLY, 1));

  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  // The merge button is hidden while the own society is selected, but the command sent by Click
  // still reaches the handler. This tests the handler's own check, not the button's visibility.
  SelectListed(OWN_SOCIETY_ID);
  Click(list, IDC_INVITE_MERGE);
  EXPECT_EQ(dialog.boxes.back().text, u"请先选择您要邀请合并的社团！");
  SelectListed(OTHER_SOCIETY_ID);
  // No comes before Yes on purpose: the final count of exactly one merge request then shows that
  // the refused question sent nothing.
  dialog.boxAnswer = IDNO;
  Click(list, IDC_INVITE_MERGE);
  EXPECT_EQ(dialog.boxes.back().text, u"邀请合并其他社团需要消耗1000社团基金! 您确实要发出邀请吗？");
  dialog.boxAnswer = IDYES;
  Click(list, IDC_INVITE_MERGE);
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_INVITE_MERGE, 1));
  EXPECT_EQ(peer.Count(SUB_GP_SOCIETY_INVITE_MERGE), 1u);
}

// Without a society even the donate button is hidden. With one, each role has its own set: a
// manager can resign but not rename, a chief can rename but not resign, and a plain member has
// neither.
TEST_F(SocietyPageTest, OwnPageControlsFollowTheRole) {
  CSocietyMine& mine = OpenMine();
  EXPECT_FALSE(Visible(mine, IDC_DONATE));
  struct Case {
    BYTE role;
    bool logo, notice, resign, rename;
  };
  const Case cases[] = {
      {SOCIETY_ROLE_MEMBER, false, false, false, false},
      {SOCIETY_ROLE_MANAGER, false, true, true, false},
      {SOCIETY_ROLE_CHIEF, true, true, false, true},
  };
  for (const Case& c : cases) {
    JoinOwnSociety(c.role);
    // The role was written to the user data alone; the page shows it after this refresh.
    mine.UpdateItemView();
    EXPECT_TRUE(Visible(mine, IDC_DONATE)) << int(c.role);
    EXPECT_EQ(Visible(mine, IDC_CHANGE_LOGO), c.logo) << int(c.role);
    EXPECT_EQ(Visible(mine, IDC_NOTICE_EDIT), c.notice) << int(c.role);
    EXPECT_EQ(Visible(mine, IDC_RESIGN), c.resign) << int(c.role);
    EXPECT_EQ(Visible(mine, IDC_RENAME), c.rename) << int(c.role);
    EXPECT_FALSE(Visible(mine, IDC_ACCEPT_MERGE)) << int(c.role);
  }
  // The chief's role from the last case still holds. The inviting society is known to the page by
  // id, 99, and its name is looked up in the rank list, so this row must exist before the text is
  // built.
  dialog.GetSocietyList().GetSocietyListCtrl().InsertSocietyItem(RankItem(3, 99, u"邀社"));
  mine.m_dwMergeSocietyID = 99;
  mine.UpdateItemView();
  EXPECT_TRUE(Visible(mine, IDC_ACCEPT_MERGE));
  EXPECT_EQ(Text(mine, IDC_MERGE_TEXT), u"[邀社]邀请合并本社团.");
}

// Feeds the server's answer straight into the dialog. The page must drop its controls on that
// answer alone, without a further UpdateItemView.
TEST_F(SocietyPageTest, OwnPageKeepsNoControlsOfASocietyDismissedOrLeft) {
  CSocietyMine& mine = OpenMine();
  struct Case {
    BYTE role;
    WORD sub;
  };
  for (const Case& c : {Case{SOCIETY_ROLE_CHIEF, SUB_GP_SOCIETY_DISMISS}, Case{SOCIETY_ROLE_MEMBER, SUB_GP_SOCIETY_QUIT}}) {
    // Joins anew on each pass, since the answer of the pass before has taken the society from the
    // user.
    JoinOwnSociety(c.role);
    mine.UpdateItemView();
    ASSERT_TRUE(Visible(mine, IDC_DONATE)) << c.sub;
    ASSERT_TRUE(dialog.Reply(c.sub, {})) << c.sub;
    EXPECT_FALSE(Visible(mine, IDC_DONATE)) << c.sub;
    EXPECT_FALSE(Visible(mine, IDC_RENAME)) << c.sub;
    EXPECT_FALSE(Visible(mine, IDC_MEMBER_LIST)) << c.sub;
  }
}

TEST_F(SocietyPageTest, TheChiefsButtonsLieInsideThePage) {
  CSocietyMine& mine = OpenMine();
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  mine.UpdateItemView();
  EXPECT_TRUE(Visible(mine, IDC_RENAME));
  // Comparing with an empty vector instead of a count makes a failure print what was found
  // outside.
  EXPECT_EQ(ControlsOutsideTheClientArea(mine.GetSafeHwnd()), std::vector<int>());
}

// GetInstituteText works from the record and the rank list, so the page is not opened. A resident
// id without a known name, 14, leaves the brackets empty; challenger 98 is not in the list and is
// left out, while 99 is found as 挑战社.
TEST_F(SocietyPageTest, InstituteLine) {
  CSocietyMine& mine = dialog.GetSocietyMine();
  dialog.GetSocietyList().GetSocietyListCtrl().InsertSocietyItem(RankItem(3, 99, u"挑战社"));
  struct Case {
    DWORD resident, applied, challenger;
    std::u16string line;
  };
  const Case cases[] = {
      {2, 0, 0, u"入  驻：【白鹿洞棋院】"},
      {14, 0, 0, u"入  驻：【】"},
      {13, 0, 99, u"入  驻：【宝岛棋院】     当前挑战者：【挑战社】"},
      {13, 0, 98, u"入  驻：【宝岛棋院】"},
      {0, 1, 0, u"当前本社团正申请入驻【岳麓棋院】，请比赛选手做好准备。"},
      {0, 0, 0, u""},
  };
  for (const Case& c : cases) {
    // All three fields are set on each pass, so nothing of the previous case remains in the
    // record.
    mine.m_SocietyInfo.dwInstituteID = c.resident;
    mine.m_SocietyInfo.dwApplyInstituteID = c.applied;
    mine.m_SocietyInfo.dwChallengerID = c.challenger;
    EXPECT_EQ(mine.GetInstituteText(), c.line) << c.resident;
  }
}

TEST_F(SocietyPageTest, DonationNeedsAThousandSilver) {
  CSocietyMine& mine = OpenMine();
  JoinOwnSociety(SOCIETY_ROLE_MEMBER);
  User().lSilver = 999;
  // Queued once for both clicks. The first click is refused at 999 silver before a dialog opens,
  // so the answer is still there to type 1000 into the dialog of the second click.
  PushModalAnswer(ModalAnswer{IDOK, 0, CDlgNumberEdit::IDC_NUMBER, u"1000", false});
  Click(mine, IDC_DONATE);
  EXPECT_EQ(dialog.boxes.back().text, u"您的银两不足1000银两，无法捐献！");
  // The number dialog never opened.
  EXPECT_EQ(PendingModalAnswers(), 1u);
  User().lSilver = 5000;
  Click(mine, IDC_DONATE);
  EXPECT_EQ(PendingModalAnswers(), 0u);
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_DONATE, 1));
  // The amount is a 64-bit value at byte 8 of the record.
  INT64 amount = 0;
  std::memcpy(&amount, peer.Requests(SUB_GP_SOCIETY_DONATE)[0].data.data() + 8, sizeof amount);
  EXPECT_EQ(amount, 1000);
}

// An item that the menu does not offer is tested by choosing it anyway: the menu uses up the
// queued answer, no command follows, and so no box appears.
TEST_F(SocietyPageTest, MemberMenuOffersWhatTheRoleMayDo) {
  CSocietyMine& mine = OpenMine();
  tagSocietyMemberItem manager{}, member{}, self{};
  manager.dwUserID = 10;
  manager.cbRole = SOCIETY_ROLE_MANAGER;
  member.dwUserID = 11;
  member.cbRole = SOCIETY_ROLE_MEMBER;
  // The menu goes by the role in the user data, not by this row. The first half of the test
  // therefore acts as a manager although the own row says chief.
  self.dwUserID = OWN_USER_ID;
  self.cbRole = SOCIETY_ROLE_CHIEF;
  mine.GetMemberListCtrl().InsertMemberItem(manager);
  mine.GetMemberListCtrl().InsertMemberItem(member);
  mine.GetMemberListCtrl().InsertMemberItem(self);

  // A manager on a manager's row: no expel item.
  JoinOwnSociety(SOCIETY_ROLE_MANAGER);
  PushModalAnswer(IDM_SOCIETY_EXPEL);
  ClickRow(mine, 580, 0);
  EXPECT_TRUE(dialog.boxes.empty());
  // On a member's row: expel, after the question.
  PushModalAnswer(IDM_SOCIETY_EXPEL);
  ClickRow(mine, 580, 1);
  ASSERT_FALSE(dialog.boxes.empty());
  EXPECT_EQ(dialog.boxes.back().text, u"您确实要 [ 开除成员 ] 吗？");
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_EXPEL, 1));
  // The member's id stands at byte 8. It must be 11, the member's row, not 10 from the manager's
  // row clicked before.
  DWORD expelled = 0;
  std::memcpy(&expelled, peer.Requests(SUB_GP_SOCIETY_EXPEL)[0].data.data() + 8, sizeof expelled);
  EXPECT_EQ(expelled, 11u);

  // The chief on the own row: no transfer.
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  // The expel question is still in the list and would hide whether the next click shows a box.
  dialog.boxes.clear();
  PushModalAnswer(IDM_SOCIETY_TRANSFER);
  ClickRow(mine, 580, 2);
  EXPECT_TRUE(dialog.boxes.empty());
  // On another member's row: set as manager.
  PushModalAnswer(IDM_SOCIETY_SET_MANAGER);
  ClickRow(mine, 580, 1);
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_SET_MANAGER, 1));
  // The menu answers are all used up, including the two for items that were not offered.
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

// With 999 in the fund the menu's command ends at the box and no dialog opens, so the menu choice
// is the one answer queued for it.
TEST_F(SocietyPageTest, GrantNeedsAThousandInTheFund) {
  CSocietyMine& mine = OpenMine();
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  tagSocietyMemberItem member{};
  member.dwUserID = 11;
  mine.GetMemberListCtrl().InsertMemberItem(member);
  mine.m_SocietyInfo.lFund = 999;
  PushModalAnswer(IDM_SOCIETY_GRANT);
  ClickRow(mine, 580, 0);
  EXPECT_EQ(dialog.boxes.back().text, u"社团基金不足1000银两，无法发放！");
  mine.m_SocietyInfo.lFund = 1000;
  // Answers are taken in the order they were pushed: the menu's command, the number dialog, then
  // the text dialog. Another order would hand an answer to the wrong dialog.
  PushModalAnswer(IDM_SOCIETY_GRANT);
  PushModalAnswer(ModalAnswer{IDOK, 0, CDlgNumberEdit::IDC_NUMBER, u"1000", false});
  TypeAndConfirm(u"表彰");
  ClickRow(mine, 580, 0);
  EXPECT_EQ(dialog.boxes.back().text, u"将社团基金发放给成员会扣除5%手续费.您确定要发放吗？");
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_GRANT, 1));
  // The receiver is at byte 8, the amount at 12 and the text at 12 + 8 = 20. The amount is the
  // full 1000, not the 950 that would remain after the 5% fee in the question.
  const auto data = peer.Requests(SUB_GP_SOCIETY_GRANT)[0].data;
  DWORD receiver = 0;
  INT64 amount = 0;
  std::memcpy(&receiver, data.data() + 8, sizeof receiver);
  std::memcpy(&amount, data.data() + 12, sizeof amount);
  EXPECT_EQ(receiver, 11u);
  EXPECT_EQ(amount, 1000);
  EXPECT_EQ(FixedText(reinterpret_cast<const WCHAR*>(data.data() + 20), 32), u"表彰");
}

// One button starts and ends the editing. A blocked word keeps the page in editing and puts the
// filtered text into the field, one asterisk for each character: 有坏词 becomes 有**. The text then
// passes on the next press, as the word is gone.
TEST_F(SocietyPageTest, BlockedNoticeKeepsEditingUntilClean) {
  CSocietyMine& mine = OpenMine();
  JoinOwnSociety(SOCIETY_ROLE_CHIEF);
  mine.UpdateItemView();
  CRichEditMessage::SetFilterWords({CString(u"坏词")});
  Click(mine, IDC_NOTICE_EDIT);
  EXPECT_TRUE(mine.m_bEditingNotice);
  EXPECT_EQ(Text(mine, IDC_NOTICE_EDIT), u"结束编辑");
  mine.SetDlgItemText(IDC_DECLARATION, u"有坏词");
  Click(mine, IDC_NOTICE_EDIT);
  EXPECT_EQ(dialog.boxes.back().text, u"社团描述中含有敏感字符,请重新输入！");
  EXPECT_TRUE(mine.m_bEditingNotice);
  EXPECT_EQ(Text(mine, IDC_DECLARATION), u"有**");
  EXPECT_EQ(peer.Count(SUB_GP_SOCIETY_NOTICE), 0u);
  // The next press sends the filtered text.
  Click(mine, IDC_NOTICE_EDIT);
  EXPECT_FALSE(mine.m_bEditingNotice);
  EXPECT_EQ(Text(mine, IDC_NOTICE_EDIT), u"管理公告");
  ASSERT_TRUE(WaitRequests(SUB_GP_SOCIETY_NOTICE, 1));
  EXPECT_EQ(FixedText(reinterpret_cast<const WCHAR*>(peer.Requests(SUB_GP_SOCIETY_NOTICE)[0].data.data() + 8), 64),
            u"有**");
}

// Checks which address the page is given, not that it loads. Find returns -1 when the part is
// missing, hence the comparison with 0.
TEST_F(SocietyPageTest, WebPageShowsTheSocietyIntroduction) {
  CSocietyBrowser& web = dialog.GetSocietyBrowser();
  EXPECT_EQ(std::u16string(web.GetItemTitle()), u"玩法介绍");
  EXPECT_EQ(web.GetIconIndex(), 4);
  ASSERT_TRUE(dialog.GetSocietyBar().SelectItem(&web));
  EXPECT_TRUE(web.GetBrowseAddress().Find(u"/introduction/society") >= 0) << web.GetBrowseAddress().ToUtf8();
}

}  // namespace
}  // namespace society
