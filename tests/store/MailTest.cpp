// The mailbox: its requests on the logon server, the reply rules, the three
// views, and the main window's part (logon, the unread notice).

#include "tests/store/ServicePeer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/services/CDlgMail.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "tests/lobby/LobbyFolders.h"

namespace store {
namespace {

constexpr DWORD MAIL_USER_ID = 6060;

// Stands in for the player at the dialog's edges. Replies go straight into OnMissionData, clicks
// arrive as window messages, and message boxes are recorded instead of shown, so a test needs the
// peer only when it checks real traffic.
class CTestMail : public CDlgMail {
public:
  struct tagBox {
    std::u16string text;
    UINT type;
    UINT seconds;
  };
  std::vector<tagBox> boxes;
  // Returned by the next recorded boxes. A yes/no question needs IDYES or IDNO set here before the
  // click that raises it.
  int boxAnswer = IDOK;

  // Packs the command as the mission layer hands it over, main command in the low word and sub
  // command in the high word. An empty reply becomes a null pointer with size 0. The result is the
  // dialog's verdict: false means the reply was refused.
  bool Reply(WORD sub, const std::vector<BYTE>& data, WORD main = MDM_GP_MAIL) {
    return OnMissionData(DWORD(main) | (DWORD(sub) << 16), data.empty() ? nullptr : data.data(), WORD(data.size()));
  }
  void Click(UINT id) { SendMessage(WM_COMMAND, id, 0); }
  // Sends the notification the list control would send to its parent. Only the header and the row
  // are filled in; the other fields stay zero.
  void DoubleClick(int row) {
    NMITEMACTIVATE activate{};
    activate.hdr = {GetMailListCtrl().GetSafeHwnd(), IDC_MAIL_LIST, NM_DBLCLK};
    activate.iItem = row;
    SendMessage(WM_NOTIFY, IDC_MAIL_LIST, reinterpret_cast<LPARAM>(&activate));
  }
  // Reads the control's own style bit, because IsWindowVisible would also need the dialog itself
  // to be visible, and these tests mostly leave the dialog's own visibility alone.
  bool Shown(UINT id) const { return (GetDlgItem(int(id))->GetStyle() & WS_VISIBLE) != 0; }
  bool Enabled(UINT id) const { return ::IsWindowEnabled(GetDlgItem(int(id))->GetSafeHwnd()) != FALSE; }
  CString Text(UINT id) const {
    CString text;
    GetDlgItem(int(id))->GetWindowText(text);
    return text;
  }
  void Type(UINT id, const std::u16string& text) { GetDlgItem(int(id))->SetWindowText(text.c_str()); }

protected:
  // Records the box and answers at once. A real modal box would block the test in its message
  // loop.
  int ShowMailMessage(LPCTSTR text, UINT type, UINT seconds) override {
    boxes.push_back({text, type, seconds});
    return boxAnswer;
  }
};

// Builds one list record. The copies leave out the terminators, which come from the zero-filled
// record; a sender is cut to 10 characters and a subject to 23. The sizes given as numbers are
// bytes: three characters make 6, the sixteen of the time make 32.
tagMailListItem Mail(DWORD id, BYTE kind, BYTE read, const std::u16string& subject, const std::u16string& sender = u"来信人") {
  tagMailListItem mail{};
  mail.dwMailID = id;
  std::memcpy(mail.szSender, sender.data(), std::min<std::size_t>(sender.size(), 10) * 2);
  std::memcpy(mail.szReceiver, u"我自己", 6);
  std::memcpy(mail.szTime, u"2026-12-19 04:00", 32);
  mail.cbMailKind = kind;
  mail.cbReadFlag = read;
  std::memcpy(mail.szSubject, subject.data(), std::min<std::size_t>(subject.size(), 23) * 2);
  return mail;
}

// Places the records back to back with no count or head, so the receiver can learn the number of
// mails only from the size. No mails give an empty reply.
std::vector<BYTE> ListReply(const std::vector<tagMailListItem>& mails) {
  std::vector<BYTE> bytes;
  for (const tagMailListItem& mail : mails) {
    const std::vector<BYTE> record = RecordBytes(mail);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

// A read reply is the mail's record followed by a body field of fixed width, padded with zeros.
// The body must not exceed MAIL_BODY_LENGTH characters, or the copy runs past the buffer.
std::vector<BYTE> ReadReply(const tagMailListItem& head, const std::u16string& body) {
  std::vector<BYTE> bytes = RecordBytes(head);
  std::vector<BYTE> text(2 * MAIL_BODY_LENGTH, 0);
  std::memcpy(text.data(), body.data(), body.size() * 2);
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// Takes a byte offset but a width in characters: offset 26 with 24 characters covers bytes 26 to
// 73. It ends at the first zero or at the full width. Nothing checks the buffer's size, so callers
// assert it first.
std::u16string FieldText(const std::vector<BYTE>& bytes, std::size_t offset, std::size_t chars) {
  std::u16string text;
  for (std::size_t i = 0; i < chars; ++i) {
    char16_t c;
    // Copied bytewise because a field may start at an odd or unaligned address.
    std::memcpy(&c, bytes.data() + offset + 2 * i, 2);
    if (c == 0)
      break;
    text.push_back(c);
  }
  return text;
}

class MailTest : public ::testing::Test {
protected:
  // The members exist before this body runs, so the peer already has its address. The user and the
  // server name must be in place before a test sends a request.
  MailTest() {
    tagGlobalUserData* user = userInfo.GetGlobalUserData();
    user->dwUserID = MAIL_USER_ID;
    std::memcpy(user->szNickName, u"邮差", 4);
    CGlobalServer::SetLastServerName(peer.Address().c_str());
  }
  // The filter words are shared by the whole process and would leak into later tests. The window
  // is destroyed here, while the peer and the user data still exist, and the messages left over
  // are then drained.
  ~MailTest() override {
    CRichEditMessage::SetFilterWords({});
    if (mail.m_hWnd != nullptr)
      mail.DestroyWindow();
    PumpPendingMessages();
  }
  // A failed assertion here leaves only this helper, not the calling test.
  void Open() { ASSERT_TRUE(mail.Create(IDD_DLG_MAIL, nullptr)); }
  // Waits for at least this many requests since the peer started, not for new ones since the last
  // wait.
  bool WaitPeer(WORD sub, std::size_t count) { return PumpUntil([&] { return peer.Count(sub) >= count; }); }
  int Rows() { return mail.GetMailListCtrl().GetItemCount(); }
  // The row is the position on display, so the result changes with sorting. ConstructString takes
  // a non-const record, hence the cast.
  CString Cell(int row, WORD column) {
    WCHAR text[64] = {};
    auto& list = mail.GetMailListCtrl();
    list.ConstructString(const_cast<tagMailListItem*>(list.GetRowRecord(row)), column, text, 64);
    return CString(text);
  }

  // Members are destroyed in reverse order: the dialog goes first, while the folders, the user
  // data and the peer it works with are still alive.
  LobbyFolders folders;
  CGlobalUserInfo userInfo;
  ServicePeer peer{MDM_GP_MAIL};
  CTestMail mail;
};

TEST_F(MailTest, TheListIsAskedWithTheOwnNickname) {
  // The answer must be scripted before the query, since the peer replies as soon as the request
  // arrives. Both mails are marked read, so no notice may follow.
  peer.Answer(SUB_GP_MAIL_LIST, {{SUB_GP_MAIL_LIST, ListReply({Mail(3, 0, 1, u"你好"), Mail(9, 1, 1, u"通知")})}});
  Open();
  mail.QueryMailList();
  // The request counts as pending at once, before anything has reached the peer.
  EXPECT_EQ(mail.GetPendingRequest(), SUB_GP_MAIL_LIST);
  ASSERT_TRUE(PumpUntil([&] { return Rows() == 2; }));
  const auto sent = peer.Requests(SUB_GP_MAIL_LIST);
  ASSERT_EQ(sent.size(), 1u);
  // 22 bytes are the 11 characters of the nickname field and nothing else.
  ASSERT_EQ(sent[0].data.size(), 22u);
  EXPECT_EQ(FieldText(sent[0].data, 0, 11), u"邮差");
  // Columns: kind, read mark, sender (the system for kind 1), receiver, subject, time.
  EXPECT_EQ(Cell(0, 0), CString(u"玩家邮件"));
  EXPECT_EQ(Cell(0, 1), CString(u"已读"));
  EXPECT_EQ(Cell(0, 2), CString(u"来信人"));
  EXPECT_EQ(Cell(0, 3), CString(u"我自己"));
  EXPECT_EQ(Cell(0, 4), CString(u"你好"));
  EXPECT_EQ(Cell(0, 5), CString(u"2026-12-19 04:00"));
  EXPECT_EQ(Cell(1, 0), CString(u"系统消息"));
  // The record of this mail carries the ordinary sender name; the text comes from the kind, not
  // from the record.
  EXPECT_EQ(Cell(1, 2), CString(u"Kestrimo系统"));
  EXPECT_FALSE(mail.IsUnreadNoticed());
}

// A list reply must be a whole number of records. A refused one leaves the rows as they were,
// while an empty one is valid and clears them.
TEST_F(MailTest, ListRepliesFollowTheirSizeRule) {
  Open();
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({Mail(1, 0, 1, u"一"), Mail(2, 0, 1, u"二")})));
  EXPECT_EQ(Rows(), 2);
  // One byte beyond a full record is enough to break the rule.
  std::vector<BYTE> broken = ListReply({Mail(3, 0, 1, u"三")});
  broken.push_back(0);
  EXPECT_FALSE(mail.Reply(SUB_GP_MAIL_LIST, broken));
  EXPECT_EQ(Rows(), 2);
  EXPECT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, {}));
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(mail.IsMissionActive()) << "an empty mailbox ends the request";
  EXPECT_TRUE(mail.Reply(120, {1, 2, 3}));
  // An unknown sub command, as above, or another main command is accepted without its data being
  // judged.
  EXPECT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, {1}, 8));
  EXPECT_FALSE(mail.Reply(SUB_GP_MAIL_READ, std::vector<BYTE>(401)));
  // Three bytes are too short for the mail ID that a delete reply carries.
  EXPECT_FALSE(mail.Reply(SUB_GP_MAIL_DELETE, {1, 2, 3}));
  EXPECT_FALSE(mail.Reply(SUB_GP_MAIL_FAILURE, {1, 2, 3}));
}

TEST_F(MailTest, SortingPutsTheNewestFirstAndColoursByReadFlag) {
  Open();
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({Mail(5, 0, 1, u"a"), Mail(12, 0, 0, u"b"), Mail(7, 0, 1, u"c")})));
  auto& list = mail.GetMailListCtrl();
  // Column 4 is the subject, yet the mail ID decides. By subject, "c" with ID 7 would come first
  // in descending order; instead ID 12 leads and ID 5 ends the list.
  list.SortByColumn(4, true);
  EXPECT_EQ(DWORD(list.GetRowRecord(0)->dwMailID), 12u);
  EXPECT_EQ(DWORD(list.GetRowRecord(2)->dwMailID), 5u);
  list.SortByColumn(0, false);
  EXPECT_EQ(DWORD(list.GetRowRecord(0)->dwMailID), 5u);
  // The read flag picks the text colour and the selection picks the background, each without
  // regard to the other.
  const struct {
    BYTE read;
    bool selected;
    COLORREF text, back;
  } colours[] = {{1, false, RGB(6, 125, 175), RGB(223, 222, 203)},
                 {0, false, RGB(213, 94, 7), RGB(223, 222, 203)},
                 {0, true, RGB(213, 94, 7), RGB(246, 225, 177)}};
  for (const auto& c : colours) {
    const tagMailListItem item = Mail(1, 0, c.read, u"x");
    DRAWITEMSTRUCT draw{};
    // The list finds its record through the item data, so the record must live until the call
    // returns.
    draw.itemData = reinterpret_cast<ULONG_PTR>(&item);
    draw.itemState = c.selected ? ODS_SELECTED : 0;
    COLORREF text = 0, back = 0;
    list.GetItemColor(&draw, text, back);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(back, c.back);
  }
}

// The flag is tied to the user ID. A reset alone keeps it for the same account; a reset and a
// query under a new ID clear it.
TEST_F(MailTest, UnreadMailIsNoticedOnceForEachAccount) {
  Open();
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({Mail(1, 0, 1, u"读过")})));
  EXPECT_FALSE(mail.IsUnreadNoticed());
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({Mail(1, 0, 0, u"未读")})));
  EXPECT_TRUE(mail.IsUnreadNoticed());
  mail.ResetMailView();
  EXPECT_TRUE(mail.IsUnreadNoticed());
  // Another account logs on (the main window resets and asks again): its
  // unread mail is noticed in turn.
  userInfo.GetGlobalUserData()->dwUserID = MAIL_USER_ID + 1;
  mail.ResetMailView();
  mail.QueryMailList();
  EXPECT_FALSE(mail.IsUnreadNoticed());
  // No answer is scripted for the query, so this reply is the only one that can raise the flag
  // again.
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({Mail(2, 0, 0, u"新账号的信")})));
  EXPECT_TRUE(mail.IsUnreadNoticed());
}

// Follows one mail through the three views: list, reading and writing. The double click changes
// the buttons and the selected ID before any reply; the fields are filled only when the reply
// comes.
TEST_F(MailTest, ReadingAPlayerMailAndAnsweringIt) {
  Open();
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({Mail(41, 0, 0, u"abc", u"老友")})));
  mail.DoubleClick(0);
  EXPECT_EQ(mail.GetSelectedMailID(), 41u);
  EXPECT_EQ(mail.GetPendingRequest(), SUB_GP_MAIL_READ);
  for (UINT id : {IDC_MAIL_FETCH, IDC_MAIL_WRITE, IDC_MAIL_DELETE_ALL})
    EXPECT_FALSE(mail.Shown(id)) << id;
  for (UINT id : {IDC_MAIL_DELETE, IDC_MAIL_SEND, IDC_MAIL_BACK, IDC_MAIL_ANSWER})
    EXPECT_TRUE(mail.Shown(id)) << id;
  // The send button is shown in the reading view but cannot be used until an answer is being
  // written.
  EXPECT_FALSE(mail.Enabled(IDC_MAIL_SEND));
  ASSERT_TRUE(WaitPeer(SUB_GP_MAIL_READ, 1));
  EXPECT_EQ(RecordOf<DWORD>(peer.Requests(SUB_GP_MAIL_READ)[0].data), 41u);

  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_READ, ReadReply(Mail(41, 0, 0, u"abc", u"老友"), u"正文内容")));
  // The reply's own record still says unread, so the 1 in the list row was set by the dialog on
  // receiving it.
  EXPECT_EQ(mail.GetMailListCtrl().GetMailItem(41)->cbReadFlag, 1);
  EXPECT_EQ(mail.Text(IDC_MAIL_SENDER), CString(u"老友"));
  EXPECT_EQ(mail.Text(IDC_MAIL_RECEIVER), CString(u"我自己"));
  EXPECT_EQ(mail.Text(IDC_MAIL_SUBJECT), CString(u"abc"));
  EXPECT_EQ(mail.Text(IDC_MAIL_BODY), CString(u"正文内容"));
  EXPECT_FALSE(mail.Shown(IDC_MAIL_LIST));
  EXPECT_TRUE(mail.Shown(IDC_MAIL_BODY));

  mail.Click(IDC_MAIL_ANSWER);
  // The answer turns the mail round: its sender becomes the receiver, the own nickname becomes the
  // sender, and the subject "abc" becomes "Re:abc".
  EXPECT_EQ(mail.Text(IDC_MAIL_RECEIVER), CString(u"老友"));
  EXPECT_EQ(mail.Text(IDC_MAIL_SUBJECT), CString(u"Re:abc"));
  EXPECT_EQ(mail.Text(IDC_MAIL_SENDER), CString(u"邮差"));
  EXPECT_TRUE(mail.Text(IDC_MAIL_BODY).IsEmpty());
  EXPECT_TRUE(mail.Enabled(IDC_MAIL_SEND));
  EXPECT_FALSE(mail.Enabled(IDC_MAIL_DELETE));
  EXPECT_FALSE(mail.Shown(IDC_MAIL_ANSWER));

  mail.Click(IDC_MAIL_BACK);
  EXPECT_TRUE(mail.Shown(IDC_MAIL_LIST));
  EXPECT_FALSE(mail.Shown(IDC_MAIL_BODY));
  // Going back also empties the fields, so nothing of this mail is left for the next view.
  EXPECT_TRUE(mail.Text(IDC_MAIL_SUBJECT).IsEmpty());
  EXPECT_FALSE(mail.Shown(IDC_MAIL_SEND));
}

// The kind in the list row decides: for kind 1 the answer button is hidden at the double click,
// before the mail has been read.
TEST_F(MailTest, ASystemMessageOffersNoAnswer) {
  Open();
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({Mail(8, 1, 0, u"系统通知")})));
  mail.DoubleClick(0);
  EXPECT_FALSE(mail.Shown(IDC_MAIL_ANSWER));
  EXPECT_TRUE(mail.Shown(IDC_MAIL_BACK));
  // A read reply of a mail not listed still fills the view.
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_READ, ReadReply(Mail(99, 1, 0, u"别的"), u"内容")));
  EXPECT_EQ(mail.Text(IDC_MAIL_SUBJECT), CString(u"别的"));
  // The reply named mail 99, so mail 8 stays unread although it is the one selected.
  EXPECT_EQ(mail.GetMailListCtrl().GetMailItem(8)->cbReadFlag, 0);
}

TEST_F(MailTest, SendingChecksTheFieldsAndTheFilter) {
  Open();
  mail.Click(IDC_MAIL_WRITE);
  EXPECT_TRUE(mail.Shown(IDC_MAIL_SEND));
  EXPECT_FALSE(mail.Shown(IDC_MAIL_WRITE));
  EXPECT_EQ(mail.Text(IDC_MAIL_SENDER), CString(u"邮差"));
  // Each row has one bad field, so the box names the check that failed. One character is too short
  // for the receiver, the subject and the body alike, and two are enough.
  const struct {
    std::u16string receiver, subject, body, box;
  } refused[] = {{u"甲", u"主题", u"正文", u"请输入正确的收件人!"},
                 {u"甲乙", u"主", u"正文", u"请输入正确的邮件主题!"},
                 {u"甲乙", u"主题", u"正", u"邮件正文过短!"},
                 {u"甲乙", u"坏词主题", u"正文", u"邮件标题中含有敏感字符,请重新输入！"},
                 {u"甲乙", u"主题", u"含坏词的正文", u"邮件正文中含有敏感字符,请重新输入！"}};
  // A filter word is refused anywhere in the text, at the start of the subject or in the middle of
  // the body.
  CRichEditMessage::SetFilterWords({CString(u"坏词")});
  for (const auto& c : refused) {
    mail.boxes.clear();
    mail.Type(IDC_MAIL_RECEIVER, c.receiver);
    mail.Type(IDC_MAIL_SUBJECT, c.subject);
    mail.Type(IDC_MAIL_BODY, c.body);
    mail.Click(IDC_MAIL_SEND);
    // Exactly one box for each refusal: checking ends at the first bad field.
    ASSERT_EQ(mail.boxes.size(), 1u) << c.box.size();
    EXPECT_EQ(mail.boxes[0].text, c.box);
    EXPECT_EQ(mail.boxes[0].type, UINT(MB_ICONERROR));
    EXPECT_EQ(mail.boxes[0].seconds, 30u);
    EXPECT_TRUE(mail.Enabled(IDC_MAIL_SEND));
  }
  // An empty reply under the send command means success.
  peer.Answer(SUB_GP_MAIL_SEND, {{SUB_GP_MAIL_SEND, {}}});
  mail.boxes.clear();
  mail.Type(IDC_MAIL_RECEIVER, u"收件的人");
  mail.Type(IDC_MAIL_SUBJECT, u"问候");
  mail.Type(IDC_MAIL_BODY, u"近来可好");
  mail.Click(IDC_MAIL_SEND);
  EXPECT_FALSE(mail.Enabled(IDC_MAIL_SEND));
  ASSERT_TRUE(WaitPeer(SUB_GP_MAIL_SEND, 1));
  // Index 0 being the valid mail also proves that none of the five refused attempts was sent.
  const std::vector<BYTE> sent = peer.Requests(SUB_GP_MAIL_SEND)[0].data;
  // 330 bytes are 4 for the user ID, 22 for 11 receiver characters, 48 for 24 subject characters
  // and 256 for 128 body characters, which gives the offsets 0, 4, 26 and 74.
  ASSERT_EQ(sent.size(), 330u);
  EXPECT_EQ(RecordOf<DWORD>(sent), MAIL_USER_ID);
  EXPECT_EQ(FieldText(sent, 4, 11), u"收件的人");
  EXPECT_EQ(FieldText(sent, 26, 24), u"问候");
  EXPECT_EQ(FieldText(sent, 74, 128), u"近来可好");
  ASSERT_TRUE(PumpUntil([&] { return !mail.boxes.empty(); }));
  EXPECT_EQ(mail.boxes[0].text, u"发送邮件成功!");
  EXPECT_EQ(mail.boxes[0].type, UINT(MB_ICONINFORMATION));
  EXPECT_TRUE(mail.Shown(IDC_MAIL_SEND));
  // The button stays disabled after the success, with the writing view still open.
  EXPECT_FALSE(mail.Enabled(IDC_MAIL_SEND));
}

TEST_F(MailTest, Deleting) {
  Open();
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({})));
  // Nothing listed, nothing selected: nothing asked or sent.
  mail.Click(IDC_MAIL_DELETE_ALL);
  mail.Click(IDC_MAIL_DELETE);
  PumpPendingMessages();
  EXPECT_TRUE(mail.boxes.empty());
  EXPECT_EQ(peer.Count(SUB_GP_MAIL_DELETE) + peer.Count(SUB_GP_MAIL_DELETE_ALL), 0u);

  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({Mail(21, 0, 1, u"一"), Mail(22, 0, 1, u"二")})));
  // Rows stand in reply order, so row 1 selects mail 22.
  mail.DoubleClick(1);
  ASSERT_TRUE(WaitPeer(SUB_GP_MAIL_READ, 1));
  mail.Click(IDC_MAIL_DELETE);
  ASSERT_TRUE(WaitPeer(SUB_GP_MAIL_DELETE, 1));
  EXPECT_EQ(RecordOf<DWORD>(peer.Requests(SUB_GP_MAIL_DELETE)[0].data), 22u);
  // The reply names the deleted mail. Its row goes, the selection returns to 0 and the list view
  // comes back.
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_DELETE, RecordBytes(DWORD(22))));
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(mail.GetMailListCtrl().GetMailItem(22), nullptr);
  EXPECT_EQ(mail.GetSelectedMailID(), 0u);
  ASSERT_EQ(mail.boxes.size(), 1u);
  EXPECT_EQ(mail.boxes[0].text, u"删除成功!");
  EXPECT_TRUE(mail.Shown(IDC_MAIL_LIST));

  // Answering no must leave the mailbox alone. No count is taken here; the single request counted
  // after the second click covers both.
  mail.boxAnswer = IDNO;
  mail.Click(IDC_MAIL_DELETE_ALL);
  ASSERT_EQ(mail.boxes.size(), 2u);
  EXPECT_EQ(mail.boxes[1].text, u"你确定要删除全部邮件吗？");
  EXPECT_EQ(mail.boxes[1].type, UINT(MB_ICONQUESTION | MB_YESNO));
  mail.boxAnswer = IDYES;
  mail.Click(IDC_MAIL_DELETE_ALL);
  ASSERT_TRUE(WaitPeer(SUB_GP_MAIL_DELETE_ALL, 1));
  EXPECT_EQ(peer.Count(SUB_GP_MAIL_DELETE_ALL), 1u);
  EXPECT_EQ(RecordOf<DWORD>(peer.Requests(SUB_GP_MAIL_DELETE_ALL)[0].data), MAIL_USER_ID);
  // Success here is an empty reply, whereas deleting one mail is confirmed with its ID.
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_DELETE_ALL, {}));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(mail.boxes.back().text, u"全部删除成功!");
}

// A failure reply is a 4-byte code and a zero-terminated text. With a text, that text is shown as
// an error; with an empty one, a standard text is shown as information.
TEST_F(MailTest, FailureTexts) {
  Open();
  // The code 5, low byte first.
  std::vector<BYTE> failure = {5, 0, 0, 0};
  for (char16_t c : std::u16string(u"没有此人"))
    failure.insert(failure.end(), {BYTE(c), BYTE(c >> 8)});
  // The text's terminator.
  failure.insert(failure.end(), {0, 0});
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_FAILURE, failure));
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_FAILURE, {5, 0, 0, 0, 0, 0}));
  ASSERT_EQ(mail.boxes.size(), 2u);
  EXPECT_EQ(mail.boxes[0].text, u"没有此人");
  EXPECT_EQ(mail.boxes[0].type, UINT(MB_ICONERROR));
  EXPECT_EQ(mail.boxes[1].text, u"查询失败!");
  EXPECT_EQ(mail.boxes[1].type, UINT(MB_ICONINFORMATION));
}

TEST_F(MailTest, AnUnreachableServerEndsInTheBox) {
  // Port 1 on the local machine, where normally nothing listens, so the connection attempt fails.
  CGlobalServer::SetLastServerName(u"127.0.0.1:1");
  Open();
  mail.RefreshMailBox();
  ASSERT_TRUE(PumpUntil([&] { return !mail.boxes.empty(); }));
  EXPECT_EQ(mail.boxes[0].text, u"连接服务器超时，邮件查询失败，请稍后再次重试！");
  EXPECT_EQ(mail.boxes[0].type, UINT(MB_ICONERROR));
}

TEST_F(MailTest, CloseHidesAndResets) {
  Open();
  ASSERT_TRUE(mail.Reply(SUB_GP_MAIL_LIST, ListReply({Mail(1, 0, 1, u"一")})));
  // Shown first, so that the hidden state after the close is a real change.
  mail.ShowWindow(SW_SHOW);
  mail.Click(IDC_MAIL_CLOSE);
  EXPECT_FALSE(mail.IsWindowVisible());
  EXPECT_EQ(Rows(), 0);
  // The refresh of an existing window asks the list again.
  mail.RefreshMailBox();
  ASSERT_TRUE(WaitPeer(SUB_GP_MAIL_LIST, 1));
}

}  // namespace
}  // namespace store
