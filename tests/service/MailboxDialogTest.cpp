// The client's mailbox against the service's mail: a mail written in one
// player's mailbox arrives in the other's, is read and deleted there, and
// the database follows each step.

#include <gtest/gtest.h>

#include "lobby/services/CDlgMail.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "tests/service/LobbyServiceFixture.h"

namespace lobbyservice {
namespace {

// The mail dialog driven without a user: controls are worked by messages, and the message boxes
// are recorded instead of shown, so no test stops at a modal box.
class CMailWindow : public CDlgMail {
public:
  std::vector<std::u16string> boxes;

  // A button's click arrives as WM_COMMAND with the id in the low word and BN_CLICKED, which is 0,
  // in the high one.
  void Click(UINT id) { SendMessage(WM_COMMAND, id, 0); }
  void Type(UINT id, const std::u16string& text) { GetDlgItem(int(id))->SetWindowText(text.c_str()); }
  CString Text(UINT id) const {
    CString text;
    GetDlgItem(int(id))->GetWindowText(text);
    return text;
  }
  // Builds the notification a list control sends to its parent, with the row in iItem; no mouse
  // position is involved.
  void DoubleClick(int row) {
    NMITEMACTIVATE activate{};
    activate.hdr = {GetMailListCtrl().GetSafeHwnd(), IDC_MAIL_LIST, NM_DBLCLK};
    activate.iItem = row;
    SendMessage(WM_NOTIFY, IDC_MAIL_LIST, reinterpret_cast<LPARAM>(&activate));
  }
  // Asks the list for the text it makes of a row's record, so the check covers the wording of a
  // column and not just the stored value. The row must exist.
  CString Cell(int row, WORD column) {
    WCHAR text[64] = {};
    auto& list = GetMailListCtrl();
    list.ConstructString(const_cast<tagMailListItem*>(list.GetRowRecord(row)), column, text, 64);
    return CString(text);
  }
  // Pumps messages until the box has appeared, as the answer arrives later than the click. The
  // boxes are never cleared, so a text that came up earlier in the test matches at once.
  bool WaitBox(const std::u16string& text) {
    return PumpUntil([&] { return std::find(boxes.begin(), boxes.end(), text) != boxes.end(); });
  }

protected:
  // IDYES also confirms the questions, so a deletion goes ahead without a further step.
  int ShowMailMessage(LPCTSTR text, UINT, UINT) override {
    boxes.emplace_back(text);
    return IDYES;
  }
};

class MailboxDialogTest : public LobbyServiceFixture {
protected:
  // The window goes while the dialog object and the fixture still exist, and the messages that are
  // left are handled before either is destroyed.
  ~MailboxDialogTest() override {
    if (mail.m_hWnd != nullptr) mail.DestroyWindow();
    PumpPendingMessages();
  }
  // Makes the client act as another account. The user record is cleared first, so nothing of the
  // former user remains and the nickname, copied without its terminator, ends in a zero; it must
  // be shorter than the field.
  void BecomeOwnUser(const std::u16string& account, DWORD id, const std::u16string& nickname) {
    tagGlobalUserData* user = userInfo.GetGlobalUserData();
    *user = tagGlobalUserData{};
    user->dwUserID = id;
    std::memcpy(user->szNickName, nickname.data(), nickname.size() * 2);
    LogOnAsOwn(account);
  }
  int Rows() { return mail.GetMailListCtrl().GetItemCount(); }

  CMailWindow mail;
};

TEST_F(MailboxDialogTest, AMailIsSentListedReadAndDeleted) {
  const DWORD writer = AddAccount(u"writer", u"写信人", true);
  const DWORD reader = AddAccount(u"reader", u"读信人");
  ASSERT_TRUE(mail.Create(IDD_DLG_MAIL, nullptr));
  mail.Click(IDC_MAIL_WRITE);
  mail.Type(IDC_MAIL_RECEIVER, u"读信人");
  mail.Type(IDC_MAIL_SUBJECT, u"约战");
  mail.Type(IDC_MAIL_BODY, u"今晚八点一起下棋");
  mail.Click(IDC_MAIL_SEND);
  ASSERT_TRUE(mail.WaitBox(u"发送邮件成功!"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mail WHERE to_user = ?1 AND read = 0", reader), 1);
  EXPECT_EQ(Count("SELECT from_user FROM mail WHERE to_user = ?1", reader), writer);

  BecomeOwnUser(u"reader", reader, u"读信人");
  mail.Click(IDC_MAIL_BACK);
  // The same window now serves the reader, so the list has to be asked for anew.
  mail.QueryMailList();
  ASSERT_TRUE(PumpUntil([&] { return Rows() == 1; }));
  EXPECT_EQ(mail.Cell(0, 0), CString(u"玩家邮件"));
  EXPECT_EQ(mail.Cell(0, 1), CString(u"未读"));
  EXPECT_EQ(mail.Cell(0, 2), CString(u"写信人"));
  EXPECT_EQ(mail.Cell(0, 3), CString(u"读信人"));
  EXPECT_EQ(mail.Cell(0, 4), CString(u"约战"));
  EXPECT_TRUE(mail.IsUnreadNoticed());

  mail.DoubleClick(0);
  // The body is not part of the list's record and comes with the answer to the double click, so
  // the test waits for it before it looks at the rest.
  ASSERT_TRUE(PumpUntil([&] { return mail.Text(IDC_MAIL_BODY) == CString(u"今晚八点一起下棋"); }));
  EXPECT_EQ(mail.Text(IDC_MAIL_SENDER), CString(u"写信人"));
  EXPECT_EQ(mail.Text(IDC_MAIL_SUBJECT), CString(u"约战"));
  // The row turns to read without a second query of the list.
  EXPECT_EQ(mail.Cell(0, 1), CString(u"已读"));
  EXPECT_EQ(Count("SELECT read FROM mail WHERE to_user = ?1", reader), 1);

  mail.Click(IDC_MAIL_DELETE);
  ASSERT_TRUE(mail.WaitBox(u"删除成功!"));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mail WHERE to_user = ?1", reader), 0);
}

TEST_F(MailboxDialogTest, DeletingAllEmptiesOnlyTheOwnMailbox) {
  const DWORD own = AddAccount(u"owner", u"主人", true);
  const DWORD other = AddAccount(u"other", u"旁人");
  // Two mails go to the owner and one to the other account, so a deletion that ignored the
  // receiver would show in the last count.
  for (DWORD to : {own, own, other})
    Run("INSERT INTO mail (to_user, from_user, from_name, title, body, sent) VALUES (?1, ?2, 'x', '标题', '正文', 0)",
        to, other);
  ASSERT_TRUE(mail.Create(IDD_DLG_MAIL, nullptr));
  mail.QueryMailList();
  ASSERT_TRUE(PumpUntil([&] { return Rows() == 2; }));
  mail.Click(IDC_MAIL_DELETE_ALL);
  ASSERT_TRUE(mail.WaitBox(u"全部删除成功!"));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mail WHERE to_user = ?1", own), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mail WHERE to_user = ?1", other), 1);
}

TEST_F(MailboxDialogTest, AMailToNobodyIsRefusedWithTheReason) {
  AddAccount(u"writer", u"写信人", true);
  ASSERT_TRUE(mail.Create(IDD_DLG_MAIL, nullptr));
  mail.Click(IDC_MAIL_WRITE);
  mail.Type(IDC_MAIL_RECEIVER, u"无此人");
  mail.Type(IDC_MAIL_SUBJECT, u"你好");
  mail.Type(IDC_MAIL_BODY, u"有人吗");
  mail.Click(IDC_MAIL_SEND);
  ASSERT_TRUE(mail.WaitBox(u"收件人不存在，邮件没有发出！"));
  // The count takes a parameter, and the bound 1 merely makes the condition true.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mail WHERE title = '你好' AND ?1", 1), 0);
  // The mail stays as typed, and 发送邮件 sends it again once mended.
  ASSERT_TRUE(mail.GetDlgItem(IDC_MAIL_SEND)->IsWindowEnabled());
  EXPECT_EQ(mail.Text(IDC_MAIL_SUBJECT), CString(u"你好"));
  EXPECT_EQ(mail.Text(IDC_MAIL_BODY), CString(u"有人吗"));
  // The writer is the one account here, so the mended letter goes to himself.
  mail.Type(IDC_MAIL_RECEIVER, u"写信人");
  mail.Click(IDC_MAIL_SEND);
  ASSERT_TRUE(mail.WaitBox(u"发送邮件成功!"));
  EXPECT_FALSE(mail.GetDlgItem(IDC_MAIL_SEND)->IsWindowEnabled());
}

}  // namespace
}  // namespace lobbyservice
