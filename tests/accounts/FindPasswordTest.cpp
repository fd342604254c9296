/*
 * Drives the password recovery window from opening to reset and checks its boxes, its requests and
 * the stored password. Some tests press its buttons against the fixture's loopback logon server,
 * others against a scripted peer that keeps the requests it received, and one hands reply bytes
 * straight to OnMissionData. Boxes are modal, so an answer is queued before the action that opens
 * one; the fixture logs text, type and time-out, and the test reads that log afterwards. The
 * mailed code reaches the tests through a mail sink on the service. The last test does without the
 * fixture and opens the window from the main frame.
 */
#include <mutex>

#include "lobby/base/DeploymentSettings.h"
#include "lobby/shell/CDlgFindPassword.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/CUserItemElement.h"
#include "platform/quilstone/CMD5.h"
#include "platform/win32/InputInjection.h"
#include "protocol/UserServiceRecords.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/ScriptedLogonServer.h"

namespace {

// The account is registered with the first password and resets ask for the second. Tests look up
// the digests of both in the book, which shows whether a reset took place.
constexpr char16_t kOldPassword[] = u"Old12345";
constexpr char16_t kNewPassword[] = u"New67890x";

// Returns a copy as std::u16string so that it compares directly with literals. The control must
// exist, as the pointer from GetDlgItem is used unchecked.
std::u16string TextOf(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItem(id)->GetWindowText(text);
  return text.GetString();
}

// SendMessage returns after the handler has run, including any box the handler opens itself, so
// the answer to such a box has to be queued before the call. The low word carries the control and
// the high word the notification.
void Click(CWnd& dialog, int id, UINT code = BN_CLICKED) {
  dialog.SendMessage(WM_COMMAND, MAKELONG(id, code), LPARAM(dialog.GetDlgItem(id)->m_hWnd));
}

// The defaults pass the window's checks except for the mailed code, which is refused while empty.
// A test therefore sets a mailed code and then spoils just the field it is about.
struct ResetForm {
  std::u16string account = u"alice123";
  std::u16string mailed = u"";
  std::u16string password = kNewPassword;
  std::u16string again = kNewPassword;
  // Empty: the code shown.
  std::u16string code = u"";
};

// Adds one registered account, a log of sent mails and the steps for filling in the window to the
// logon fixture.
class FindPasswordWindow : public AccountsFixture {
protected:
  // The base goes first because it installs the box log and the missions that Open relies on. The
  // book is given the digest of the old password, the same form in which the tests later check it.
  void SetUp() override {
    AccountsFixture::SetUp();
    tagServiceAccount entry;
    entry.account = u"alice123";
    entry.nickname = u"爱丽丝";
    entry.email = u"alice@example.org";
    std::u16string failure;
    ASSERT_TRUE(book.Register(entry, CMD5::PasswordDigest(kOldPassword), failure));
    // The sink takes the lock because the service may call it while the test is reading the mails
    // from its own thread.
    service.SetMailSink([this](const std::u16string& email, const std::u16string& account, DWORD code) {
      std::lock_guard<std::mutex> guard(mailLock);
      mails.push_back({email, account, code});
    });
  }
  // Takes the user's road: the logon window, then its button for a lost password. It gives nullptr
  // if the logon window was not made or the recovery window is not visible, so callers assert on
  // the result first. The window belongs to the logon dialog and must not be deleted.
  CDlgFindPassword* Open() {
    logon.ShowLogon();
    CDlgLogon* dialog = logon.GetDlgLogon();
    if (dialog == nullptr) return nullptr;
    Click(*dialog, CDlgLogon::IDC_FIND_PASSWORD);
    CDlgFindPassword* window = &dialog->GetDlgFindPassword();
    return window->m_hWnd != nullptr && window->IsWindowVisible() ? window : nullptr;
  }
  // An empty argument stands for the code in the picture, so this helper cannot type an empty
  // code; the test for that case writes to the edit itself.
  void EnterCode(CDlgFindPassword& window, const std::u16string& code = u"") {
    const std::u16string shown = window.GetValidateCode().GetValidateCode().GetString();
    window.SetDlgItemText(CDlgFindPassword::IDC_VALIDATE_EDIT, (code.empty() ? shown : code).c_str());
  }
  // The picture code is read from the window at each call, so a form can be filled in again after
  // an earlier request.
  void Fill(CDlgFindPassword& window, const ResetForm& form) {
    EnterCode(window, form.code);
    window.SetDlgItemText(CDlgFindPassword::IDC_ACCOUNTS, form.account.c_str());
    window.SetDlgItemText(CDlgFindPassword::IDC_MAILED_CODE, form.mailed.c_str());
    window.SetDlgItemText(CDlgFindPassword::IDC_PASSWORD, form.password.c_str());
    window.SetDlgItemText(CDlgFindPassword::IDC_PASSWORD_AGAIN, form.again.c_str());
  }
  // Presses a button whose request ends in a box, and answers the box.
  bool PressAndWaitForBox(CDlgFindPassword& window, int button) {
    // The count is taken and the answer queued before the click, since the box may open inside the
    // click or later, when a reply is pumped. The wait needs both a new log entry and a consumed
    // answer: an answer left over would go to the next box, or fail the count in TearDown.
    const std::size_t before = boxes.size();
    PushModalAnswer(IDOK);
    Click(window, button);
    return PumpUntil([&] { return boxes.size() > before && PendingModalAnswers() == 0; });
  }
  // Gives the code of the latest mail, or 0 if none was sent, so tests first assert that it is not
  // 0.
  DWORD MailedCode() {
    std::lock_guard<std::mutex> guard(mailLock);
    return mails.empty() ? 0 : mails.back().code;
  }

  struct Mail {
    std::u16string email, account;
    DWORD code;
  };
  // Guards mails, which the sink fills and MailedCode reads.
  std::mutex mailLock;
  std::vector<Mail> mails;
};

}  // namespace

TEST_F(FindPasswordWindow, OpensFromTheLogonWindowOnlyWithAServer) {
  logon.ShowLogon();
  CDlgLogon* dialog = logon.GetDlgLogon();
  ASSERT_NE(dialog, nullptr);
  // With no server address the click must not show the window. It may not have been created at
  // all, so a null handle is accepted as well as a hidden window.
  dialog->SetDlgItemText(CDlgLogon::IDC_SERVER, u"");
  Click(*dialog, CDlgLogon::IDC_FIND_PASSWORD);
  CDlgFindPassword& window = dialog->GetDlgFindPassword();
  EXPECT_TRUE(window.m_hWnd == nullptr || !window.IsWindowVisible());

  // The port is plain ASCII digits, so widening it character by character gives valid UTF-16.
  const std::string port = std::to_string(server.GetPort());
  const std::u16string address = u"127.0.0.1:" + std::u16string(port.begin(), port.end());
  dialog->SetDlgItemText(CDlgLogon::IDC_SERVER, address.c_str());
  Click(*dialog, CDlgLogon::IDC_FIND_PASSWORD);
  ASSERT_NE(window.m_hWnd, nullptr);
  EXPECT_TRUE(window.IsWindowVisible());
  EXPECT_EQ(std::u16string(window.m_szServerAddr), address);
  CString title;
  window.GetWindowText(title);
  EXPECT_EQ(title, CString(u"申请找回密码"));
  EXPECT_EQ(window.GetValidateCode().GetValidateCode().GetLength(), 4);

  // Return, Escape and the close button hide it.
  for (int id : {int(IDOK), int(IDCANCEL)}) {
    // These commands carry no control handle, unlike a real button click. The window is shown
    // again after each one, so the next command starts from a visible window and hiding it means
    // something.
    window.SendMessage(WM_COMMAND, MAKELONG(id, BN_CLICKED), 0);
    EXPECT_FALSE(window.IsWindowVisible()) << id;
    window.ShowWindow(SW_SHOW);
  }
  Click(window, IDCANCEL);
  EXPECT_FALSE(window.IsWindowVisible());
  // Opening and closing the window makes no connection; a request needs one of its buttons.
  EXPECT_EQ(server.GetAcceptedCount(), 0);
}

TEST_F(FindPasswordWindow, MailedCodeSetsTheNewPassword) {
  CDlgFindPassword* window = Open();
  ASSERT_NE(window, nullptr);
  EnterCode(*window);
  // The blanks around the name must not reach the lookup: the mail logged below is for "alice123".
  window->SetDlgItemText(CDlgFindPassword::IDC_ACCOUNTS, u"  alice123 ");
  ASSERT_TRUE(PressAndWaitForBox(*window, CDlgFindPassword::IDC_APPLY_CODE));
  EXPECT_EQ(boxes.back().text, u"服务器已经将验证码发送至您的密保邮箱a***@example.org");
  EXPECT_EQ(boxes.back().type, UINT(MB_ICONINFORMATION));
  EXPECT_EQ(boxes.back().seconds, 60u);
  const DWORD code = MailedCode();
  ASSERT_NE(code, 0u);
  EXPECT_EQ(mails.back().account, u"alice123");
  EXPECT_EQ(mails.back().email, u"alice@example.org");
  // The box can show before the mission and its link are finished. Waiting for both to end keeps
  // the second request from starting on top of the first.
  EXPECT_TRUE(PumpUntil([&] { return !window->IsMissionActive() && !window->GetMissionManagerObject().IsLinkConnected(); }));

  ResetForm form;
  const std::string digits = std::to_string(code);
  form.mailed = std::u16string(digits.begin(), digits.end());
  Fill(*window, form);
  ASSERT_TRUE(PressAndWaitForBox(*window, CDlgFindPassword::IDC_RESET_PASSWORD));
  EXPECT_EQ(boxes.back().text, u"密码重置成功,请牢记您的密码!");
  EXPECT_EQ(boxes.back().type, UINT(MB_ICONINFORMATION));
  // Checking both digests shows that the new password replaced the old one and was not merely
  // added.
  EXPECT_TRUE(book.Check(u"alice123", CMD5::PasswordDigest(kNewPassword)));
  EXPECT_FALSE(book.Check(u"alice123", CMD5::PasswordDigest(kOldPassword)));
  // Success leaves the window open, and two requests have given exactly two boxes.
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(FindPasswordWindow, WrongMailedCodeShowsTheServersTextAndKeepsThePassword) {
  CDlgFindPassword* window = Open();
  ASSERT_NE(window, nullptr);
  EnterCode(*window);
  window->SetDlgItemText(CDlgFindPassword::IDC_ACCOUNTS, u"alice123");
  ASSERT_TRUE(PressAndWaitForBox(*window, CDlgFindPassword::IDC_APPLY_CODE));
  ASSERT_NE(MailedCode(), 0u);
  ResetForm form;
  // The code plus one is certain to be wrong, for example 123457 for 123456. 999999 becomes 100000
  // instead, as adding one would give seven digits.
  const std::string wrong = std::to_string(MailedCode() == 999999 ? 100000 : MailedCode() + 1);
  form.mailed = std::u16string(wrong.begin(), wrong.end());
  Fill(*window, form);
  ASSERT_TRUE(PressAndWaitForBox(*window, CDlgFindPassword::IDC_RESET_PASSWORD));
  EXPECT_EQ(boxes.back().text, u"邮箱验证码不正确，请重新申请验证码！");
  EXPECT_EQ(boxes.back().type, UINT(MB_ICONERROR));
  EXPECT_EQ(boxes.back().seconds, 60u);
  // A refused reset must leave the book as it was, so the old digest still passes and the new one
  // does not.
  EXPECT_TRUE(book.Check(u"alice123", CMD5::PasswordDigest(kOldPassword)));
  EXPECT_FALSE(book.Check(u"alice123", CMD5::PasswordDigest(kNewPassword)));
}

TEST_F(FindPasswordWindow, WrongPictureCodeAsksForNothing) {
  CDlgFindPassword* window = Open();
  ASSERT_NE(window, nullptr);
  const CString shown = window->GetValidateCode().GetValidateCode();
  // The shown code has four characters, so its first three cannot match; the second round types
  // nothing. The edit is written directly because EnterCode would replace an empty code with the
  // right one.
  for (const std::u16string& typed : {std::u16string(shown.Left(3).GetString()), std::u16string(u"")}) {
    boxes.clear();
    window->SetDlgItemText(CDlgFindPassword::IDC_VALIDATE_EDIT, typed.c_str());
    window->SetDlgItemText(CDlgFindPassword::IDC_ACCOUNTS, u"alice123");
    PushModalAnswer(IDOK);
    Click(*window, CDlgFindPassword::IDC_APPLY_CODE);
    // The box is already logged when Click returns, with no pumping, because the check fails
    // before any request is made. It has no time-out, unlike the boxes that report a server's
    // reply.
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"校验码校验验证失败，请重新输入！"});
    EXPECT_EQ(boxes.back().seconds, 0u);
    EXPECT_EQ(::GetFocus(), window->GetDlgItem(CDlgFindPassword::IDC_VALIDATE_EDIT)->m_hWnd);
    EXPECT_FALSE(window->IsMissionActive());
  }
  // A failed check keeps the same picture, so the code can be typed again.
  EXPECT_EQ(window->GetValidateCode().GetValidateCode(), shown);
  // Pumping first gives a request queued by mistake the chance to connect before the count is
  // read.
  PumpPendingMessages();
  EXPECT_EQ(server.GetAcceptedCount(), 0);
}

TEST_F(FindPasswordWindow, ResetChecksStopAtTheFirstFault) {
  CDlgFindPassword* window = Open();
  ASSERT_NE(window, nullptr);
  const CUserItemElement* element = CUserItemElement::GetInstance();
  // The expected texts come from the same rule object that judges accounts and passwords, so its
  // wording is not repeated here.
  TCHAR accountText[128] = {}, passwordText[128] = {};
  element->EfficacyAccounts(u"ab", accountText, 128);
  element->EfficacyPassword(u"12", passwordText, 128);
  struct Case {
    const char* name;
    std::function<void(ResetForm&)> change;
    std::u16string text;
    int focus;
  };
  // The account case also empties the mailed code, and its single box shows that the account is
  // checked before the code. The password case puts "12" in both edits so that the two still agree
  // and just the rule for passwords fails. When they differ, the focus goes to the first password
  // edit.
  const Case cases[] = {
      {"account", [](ResetForm& f) { f.account = u"ab"; f.mailed = u""; }, accountText, CDlgFindPassword::IDC_ACCOUNTS},
      {"password", [](ResetForm& f) { f.password = f.again = u"12"; }, passwordText, CDlgFindPassword::IDC_PASSWORD},
      {"passwords differ", [](ResetForm& f) { f.again = u"Other9999"; }, u"您两次输入的帐号密码不一致，请重新输入！",
       CDlgFindPassword::IDC_PASSWORD},
      {"picture code", [](ResetForm& f) { f.code = u"123"; }, u"校验码校验验证失败，请重新输入！",
       CDlgFindPassword::IDC_VALIDATE_EDIT},
      {"mailed code empty", [](ResetForm& f) { f.mailed = u""; }, u"请输入正确的验证码！", CDlgFindPassword::IDC_MAILED_CODE},
  };
  for (const Case& c : cases) {
    boxes.clear();
    ResetForm form;
    // A filled-in mailed code lets the form reach the check that the case is about.
    form.mailed = u"123456";
    c.change(form);
    Fill(*window, form);
    PushModalAnswer(IDOK);
    Click(*window, CDlgFindPassword::IDC_RESET_PASSWORD);
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, c.text) << c.name;
    EXPECT_EQ(boxes[0].type, UINT(MB_ICONERROR)) << c.name;
    EXPECT_EQ(::GetFocus(), window->GetDlgItem(c.focus)->m_hWnd) << c.name;
    EXPECT_FALSE(window->IsMissionActive()) << c.name;
  }
  PumpPendingMessages();
  EXPECT_EQ(server.GetAcceptedCount(), 0);
}

TEST_F(FindPasswordWindow, PasswordEditsDropWideCharactersAndTheStrengthFollows) {
  CDlgFindPassword* window = Open();
  ASSERT_NE(window, nullptr);
  for (int id : {int(CDlgFindPassword::IDC_PASSWORD), int(CDlgFindPassword::IDC_PASSWORD_AGAIN)}) {
    // Injected text goes to the edit with the focus and arrives while messages are pumped. Seven
    // characters are typed and six stay, since the wide one in the middle is dropped.
    window->GetDlgItem(id)->SetFocus();
    InjectText(u"ab密Cd1#");
    PumpPendingMessages();
    EXPECT_EQ(TextOf(*window, id), u"abCd1#") << id;
  }
  // "abCd1#" mixes small and capital letters, a digit and a sign, which rates 3. Setting the text
  // to "abc" below changes the level without any pumping.
  EXPECT_EQ(window->m_cbPasswordLevel, 3);
  window->SetDlgItemText(CDlgFindPassword::IDC_PASSWORD, u"abc");
  EXPECT_EQ(window->m_cbPasswordLevel, CUserItemElement::GetInstance()->GetPasswordLevel(u"abc"));
  EXPECT_NE(window->m_cbPasswordLevel, 3);
}


TEST_F(FindPasswordWindow, RequestsCarryTheirRecords) {
  ScriptedLogonServer peer;
  peer.SetReply(MDM_GP_USER_SERVICE, SUB_GP_FIND_PASSWORD_BUSY);
  CDlgFindPassword* window = Open();
  ASSERT_NE(window, nullptr);
  // On opening, the window took the address of the fixture's server; here it is pointed at the
  // scripted peer. Clearing the array first leaves no tail of a longer address, and the length is
  // doubled because a character takes two bytes.
  std::memset(window->m_szServerAddr, 0, sizeof window->m_szServerAddr);
  const std::u16string address = peer.Address();
  std::memcpy(window->m_szServerAddr, address.data(), address.size() * 2);

  // An empty account still asks; the server decides.
  EnterCode(*window);
  window->SetDlgItemText(CDlgFindPassword::IDC_ACCOUNTS, u"");
  ASSERT_TRUE(PressAndWaitForBox(*window, CDlgFindPassword::IDC_APPLY_CODE));
  EXPECT_EQ(boxes.back().text, u"服务器系统繁忙,请稍后再试!");
  EXPECT_EQ(boxes.back().type, UINT(MB_ICONINFORMATION));
  ASSERT_EQ(peer.RequestCount(), 1u);
  const tagPeerUnit apply = peer.Request(0);
  EXPECT_EQ(apply.head.wMainCmdID, 3);
  EXPECT_EQ(apply.head.wSubCmdID, 411);
  // The 98 bytes are 16 characters of account, 32 bytes, and a field of 33 characters, 66 bytes,
  // which holds 32 characters and a NUL.
  ASSERT_EQ(apply.data.size(), 98u);
  EXPECT_EQ(FixedTextAt(apply.data, 0, 16), u"");
  EXPECT_EQ(FixedTextAt(apply.data, 32, 33).size(), 32u);

  // A mailed code typed as letters goes as 0; the digest of the new password.
  ResetForm form;
  form.mailed = u"abc";
  Fill(*window, form);
  peer.SetReply(MDM_GP_USER_SERVICE, SUB_GP_OPERATE_SUCCESS);
  ASSERT_TRUE(PressAndWaitForBox(*window, CDlgFindPassword::IDC_RESET_PASSWORD));
  EXPECT_EQ(boxes.back().text, u"密码重置成功,请牢记您的密码!");
  ASSERT_EQ(peer.RequestCount(), 2u);
  const tagPeerUnit reset = peer.Request(1);
  EXPECT_EQ(reset.head.wSubCmdID, 412);
  // The 168 bytes are the account (32), the mailed code (4), the password digest (66) and a last
  // field (66), starting at 0, 32, 36 and 102. That last field must equal the one in the first
  // request.
  ASSERT_EQ(reset.data.size(), 168u);
  EXPECT_EQ(FixedTextAt(reset.data, 0, 16), u"alice123");
  DWORD mailed = 0;
  std::memcpy(&mailed, reset.data.data() + 32, 4);
  EXPECT_EQ(mailed, 0u);
  EXPECT_EQ(FixedTextAt(reset.data, 36, 33), CMD5::PasswordDigest(kNewPassword));
  EXPECT_EQ(FixedTextAt(reset.data, 102, 33), FixedTextAt(apply.data, 32, 33));

  // A signed decimal with leading space.
  form.mailed = u"  -42x";
  Fill(*window, form);
  ASSERT_TRUE(PressAndWaitForBox(*window, CDlgFindPassword::IDC_RESET_PASSWORD));
  ASSERT_EQ(peer.RequestCount(), 3u);
  // The number ends at the letter, and its sign survives in the four bytes, so they are read back
  // as a signed value.
  INT negative = 0;
  std::memcpy(&negative, peer.Request(2).data.data() + 32, 4);
  EXPECT_EQ(negative, -42);
}

TEST_F(FindPasswordWindow, RepliesFollowTheirSizeRules) {
  CDlgFindPassword* window = Open();
  ASSERT_NE(window, nullptr);
  // The main command sits in the low word and the sub-command in the high word: 3 and 420 give 420
  // * 65536 + 3 = 27525123.
  const auto command = [](WORD main, WORD sub) { return DWORD(main | (DWORD(sub) << 16)); };
  // 32 letters fill all 64 bytes and leave no room for a NUL, so the window must stop at the
  // field's end by itself. After z the letters start again at a.
  std::vector<BYTE> fullEmail(64);
  for (std::size_t i = 0; i < 32; ++i) fullEmail[2 * i] = BYTE('a' + i % 26);
  std::vector<BYTE> failure = {0, 0, 0, 0};
  struct Case {
    const char* name;
    DWORD command;
    std::vector<BYTE> data;
    bool result;
    std::vector<std::u16string> boxes;
  };
  std::u16string thirtyTwo;
  for (std::size_t i = 0; i < 32; ++i) thirtyTwo.push_back(char16_t('a' + i % 26));
  const std::vector<BYTE> described = {0, 0, 0, 0, BYTE(u'错' & 0xFF), BYTE(u'错' >> 8), BYTE(u'了' & 0xFF), BYTE(u'了' >> 8)};
  // The mail reply must be exactly 64 bytes, so 62 and 66 are refused without a box. A failure
  // needs its four leading bytes, and text after them is optional. Busy ignores its data, and
  // commands the window does not know are accepted in silence.
  const Case cases[] = {
      {"mailed reply of 62 bytes", command(3, 420), std::vector<BYTE>(62), false, {}},
      {"mailed reply of 66 bytes", command(3, 420), std::vector<BYTE>(66), false, {}},
      {"an address without NUL", command(3, 420), fullEmail, true, {u"服务器已经将验证码发送至您的密保邮箱" + thirtyTwo}},
      {"failure of 3 bytes", command(3, 901), {0, 0, 0}, false, {}},
      {"failure without text", command(3, 901), failure, true, {}},
      {"failure with text", command(3, 901), described, true, {u"错了"}},
      {"busy with data", command(3, 421), {1, 2, 3}, true, {u"服务器系统繁忙,请稍后再试!"}},
      {"another sub-command", command(3, 500), {1}, true, {}},
      {"another main command", command(2, 900), {}, true, {}},
  };
  for (const Case& c : cases) {
    boxes.clear();
    // As many answers are queued as boxes are expected, so a box that fails to appear leaves an
    // answer behind for the check at the end of the loop.
    for (std::size_t i = 0; i < c.boxes.size(); ++i) PushModalAnswer(IDOK);
    EXPECT_EQ(window->OnMissionData(c.command, c.data.data(), WORD(c.data.size())), c.result) << c.name;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.name;
    EXPECT_EQ(PendingModalAnswers(), 0u) << c.name;
  }
}

TEST_F(FindPasswordWindow, NoServerShowsTheFailureOfThePendingRequest) {
  CDlgFindPassword* window = Open();
  ASSERT_NE(window, nullptr);
  // Nobody listens at this address, so the connection fails and the window reports whichever
  // request was pending: the text for the code request differs from the one for the reset.
  const std::u16string closed = ScriptedLogonServer::ClosedAddress();
  std::memset(window->m_szServerAddr, 0, sizeof window->m_szServerAddr);
  std::memcpy(window->m_szServerAddr, closed.data(), closed.size() * 2);
  EnterCode(*window);
  window->SetDlgItemText(CDlgFindPassword::IDC_ACCOUNTS, u"alice123");
  ASSERT_TRUE(PressAndWaitForBox(*window, CDlgFindPassword::IDC_APPLY_CODE));
  EXPECT_EQ(boxes.back().text, u"连接服务器超时，申请找回密码失败！");
  EXPECT_EQ(boxes.back().type, UINT(MB_ICONERROR));
  EXPECT_EQ(boxes.back().seconds, 30u);

  // The braces set the account and the mailed code, and the other fields keep their defaults.
  // Without a mailed code the window's own check would stop before it connects.
  Fill(*window, ResetForm{u"alice123", u"123456"});
  ASSERT_TRUE(PressAndWaitForBox(*window, CDlgFindPassword::IDC_RESET_PASSWORD));
  EXPECT_EQ(boxes.back().text, u"连接服务器超时，密码修改失败！");
  EXPECT_EQ(boxes.back().seconds, 30u);
}

TEST(FindPasswordFromMainWindow, OpensOverTheHiddenLogonWindow) {
  // These are declared before the frame so that they outlive it.
  LobbyFolders folders;
  VirtualClockScope clock;
  CGlobalUserInfo userInfo;
  CPlatformEvent events;
  CPlatformFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 1024, 760), nullptr, 0));
  frame.SendMessage(WM_SHOW_FIND_PASSWORD);
  CMissionLogon* logon = CMissionLogon::GetInstance();
  ASSERT_NE(logon, nullptr);
  CDlgLogon* dialog = logon->GetDlgLogon();
  ASSERT_NE(dialog, nullptr);
  // The logon dialog has to exist as the recovery window's owner, but it stays hidden.
  EXPECT_FALSE(dialog->IsWindowVisible());
  CDlgFindPassword& window = dialog->GetDlgFindPassword();
  ASSERT_NE(window.m_hWnd, nullptr);
  EXPECT_TRUE(window.IsWindowVisible());
  // No address was typed in this run, so the window gets the default server.
  EXPECT_EQ(CString(window.m_szServerAddr), GetDefaultLogonServer());
  // The rooms are emptied while the frame still has its window, and the pump then delivers what
  // the teardown left in the queue.
  frame.GetRooms().DeleteAll();
  frame.DestroyWindow();
  PumpPendingMessages();
}
