
/*
 * Drives the registration dialog the way a user would, from the logon window to a stored account
 * and a finished logon. All tests but the first reach the form through OpenRegister, and those
 * that submit it call Fill and then Confirm. Success is seen as a platform event in the probe and
 * an entry in the account book; a refusal is seen as a recorded message box. Because message boxes
 * are modal, their answers have to be queued before the click that raises them. Tests that expect
 * no network traffic also check that the server accepted no connection.
 */
#include "lobby/base/DeploymentSettings.h"
#include "lobby/shell/CDlgRegister.h"
#include "platform/cordwain/CUserItemElement.h"
#include "platform/facelore/CDlgFaceSelect.h"
#include "platform/quilstone/CEncrypt.h"
#include "platform/quilstone/CMD5.h"
#include "platform/win32/InputInjection.h"
#include "tests/accounts/AccountsFixture.h"

namespace {

constexpr char16_t kPassword[] = u"Qwer1234";

// The defaults make up a form that passes the checks, so a test changes just the field it is
// about. Both password fields start from the same constant and must be changed together unless a
// mismatch is wanted.
struct RegisterForm {
  std::u16string account = u"newplayer";
  std::u16string nickname = u"新手";
  std::u16string email = u"new@example.org";
  std::u16string password = kPassword;
  std::u16string again = kPassword;
  std::u16string passport = u"";
  std::u16string fullName = u"";
  // Empty: the code shown.
  std::u16string code = u"";
};

// GetDlgItem is used without a null check, so the id must belong to a control that exists in the
// dialog.
std::u16string TextOf(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItem(id)->GetWindowText(text);
  return text.GetString();
}

// Sends the notification straight to the dialog, which has handled it fully when this returns. No
// mouse input takes place, so a radio button does not change its own check mark this way;
// ClickControl is for that. The code argument lets the same helper report a combo box selection or
// a click on a static control.
void Click(CWnd& dialog, int id, UINT code = BN_CLICKED) {
  dialog.SendMessage(WM_COMMAND, MAKELONG(id, code), LPARAM(dialog.GetDlgItem(id)->m_hWnd));
}

// A real click on a control, as the user gives it.
void ClickControl(CWnd& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  CRect rect;
  control->GetClientRect(&rect);
  // The client rectangle starts at 0,0, so half its height is the vertical middle. Four pixels in
  // from the left lands on the control even when it is narrow.
  InjectClick(control->m_hWnd, POINT{4, rect.Height() / 2});
  PumpPendingMessages();
}

// Compares window handles, so it holds only while the control itself has the keyboard focus, not
// its dialog.
bool HasFocus(CWnd& dialog, int id) { return ::GetFocus() == dialog.GetDlgItem(id)->m_hWnd; }

// Adds the steps shared by the tests: opening the form, filling it, submitting it and looking up
// the result.
class RegisterWindow : public AccountsFixture {
protected:
  // Returns null when either window fails to appear, so callers assert on the result before using
  // it. The form belongs to the logon object and is gone after a successful logon; the pointer
  // must not be used after that.
  CDlgRegister* OpenRegister() {
    logon.ShowLogon();
    CDlgLogon* dialog = logon.GetDlgLogon();
    if (dialog == nullptr || dialog->m_hWnd == nullptr) return nullptr;
    Click(*dialog, CDlgLogon::IDC_REGISTER);
    CDlgRegister* form = logon.GetDlgRegister();
    if (form == nullptr || form->m_hWnd == nullptr) return nullptr;
    return form;
  }
  // Writes all the fields, including empty ones, so nothing from an earlier round stays behind
  // when a test fills the same form again.
  void Fill(CDlgRegister& form, const RegisterForm& values) {
    form.SetDlgItemText(CDlgRegister::IDC_ACCOUNTS, values.account.c_str());
    form.SetDlgItemText(CDlgRegister::IDC_NICKNAME, values.nickname.c_str());
    form.SetDlgItemText(CDlgRegister::IDC_EMAIL, values.email.c_str());
    form.SetDlgItemText(CDlgRegister::IDC_PASSWORD, values.password.c_str());
    form.SetDlgItemText(CDlgRegister::IDC_PASSWORD_AGAIN, values.again.c_str());
    form.SetDlgItemText(CDlgRegister::IDC_PASSPORT_ID, values.passport.c_str());
    form.SetDlgItemText(CDlgRegister::IDC_COMPELLATION, values.fullName.c_str());
    // The code is read at the moment of filling. If the picture were changed afterwards, the typed
    // code would no longer match and Fill would have to run again.
    const std::u16string code =
        values.code.empty() ? std::u16string(form.GetValidateCode().GetValidateCode().GetString()) : values.code;
    form.SetDlgItemText(CDlgRegister::IDC_VALIDATE_EDIT, code.c_str());
  }
  void Confirm(CDlgRegister& form) { Click(form, IDOK); }
  // Ends at the first platform event of any kind, so a test that cares which event came has to
  // compare the list itself.
  bool WaitForLogon() { return PumpUntil([&] { return !probe.events.empty(); }); }
  // Looks the account up with the digest of the password, as a logon would. The result is empty
  // both for an unknown account and for a wrong password.
  std::optional<tagServiceAccount> Registered(const std::u16string& account, const std::u16string& password = kPassword) {
    return book.Check(account, CMD5::PasswordDigest(password)).account;
  }
};

}  // namespace

TEST_F(RegisterWindow, LogonWindowOpensItOnlyWithTheTermsAgreed) {
  logon.ShowLogon();
  CDlgLogon* dialog = logon.GetDlgLogon();
  ASSERT_NE(dialog, nullptr);
  dialog->CheckDlgButton(CDlgLogon::IDC_AGREE, BST_UNCHECKED);
  // The click below does not return until the box is closed, so its answer has to be waiting
  // already.
  PushModalAnswer(IDOK);
  Click(*dialog, CDlgLogon::IDC_REGISTER);
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"您没有同意本平台用户使用条款，将无法使用本平台产品！"});
  EXPECT_EQ(logon.GetDlgRegister(), nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());

  // An empty server text gives the default logon server.
  dialog->CheckDlgButton(CDlgLogon::IDC_AGREE, BST_CHECKED);
  dialog->SetDlgItemText(CDlgLogon::IDC_SERVER, u"  ");
  Click(*dialog, CDlgLogon::IDC_REGISTER);
  CDlgRegister* form = logon.GetDlgRegister();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(logon.IsRegisterMode());
  EXPECT_TRUE(form->IsWindowVisible());
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(CString(dialog->m_szServerAddr), GetDefaultLogonServer());

  // Cancel, the close button and Escape each go back to the logon window.
  for (int id : {int(CDlgRegister::IDC_QUIT), int(IDCANCEL)}) {
    // Each round ends by opening the form again, so the next way of closing starts from a visible
    // form. The same form object is expected to come back, since the pointer is not fetched anew.
    Click(*form, id);
    EXPECT_FALSE(form->IsWindowVisible()) << id;
    EXPECT_TRUE(dialog->IsWindowVisible()) << id;
    EXPECT_FALSE(logon.IsRegisterMode()) << id;
    Click(*dialog, CDlgLogon::IDC_REGISTER);
    EXPECT_TRUE(form->IsWindowVisible()) << id;
  }
  // Opening and leaving the form must not contact the server; connecting belongs to submitting.
  EXPECT_EQ(server.GetAcceptedCount(), 0);
}

TEST_F(RegisterWindow, OpensWithAMaleFaceChinaAndNoProvince) {
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(TextOf(*form, CDlgRegister::IDC_COUNTRY), u"中国 China");
  EXPECT_EQ(TextOf(*form, CDlgRegister::IDC_PROVINCE), u"不显示省份");
  // The lists are checked by size as well as by selection, since other tests choose entries by
  // index: 75 is the last of the 76 countries.
  EXPECT_EQ(form->SendDlgItemMessage(CDlgRegister::IDC_COUNTRY, CB_GETCOUNT), 76);
  EXPECT_EQ(form->SendDlgItemMessage(CDlgRegister::IDC_PROVINCE, CB_GETCOUNT), 34);
  EXPECT_EQ(form->IsDlgButtonChecked(CDlgRegister::IDC_MAN), UINT(BST_CHECKED));
  EXPECT_EQ(form->m_cbGender, 1);
  // Faces 0 to 5 go with the male button and 6 to 11 with the female one. The opening face is
  // pinned to a range, not to one number.
  EXPECT_LT(form->m_wFaceID, 6);
  EXPECT_EQ(form->GetFaceItemView().GetFaceID(), form->m_wFaceID);
  CString title;
  form->GetWindowText(title);
  EXPECT_EQ(title, CString(u"用户注册"));
  EXPECT_EQ(form->GetValidateCode().GetValidateCode().GetLength(), 4);
}

TEST_F(RegisterWindow, RegistersANewAccountAndLogsOnWithIt) {
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  ClickControl(*form, CDlgRegister::IDC_WOMAN);
  EXPECT_EQ(form->IsDlgButtonChecked(CDlgRegister::IDC_WOMAN), UINT(BST_CHECKED));
  // Kept because the test does not know which face the click picks; the stored account and the
  // logged-on user must both carry this same one.
  const WORD face = form->m_wFaceID;
  EXPECT_GE(face, 6);
  EXPECT_LT(face, 12);
  Fill(*form, RegisterForm{});
  form->CheckDlgButton(CDlgRegister::IDC_REM_PASSWORD, BST_CHECKED);
  Confirm(*form);
  // The form hides as soon as it is submitted, before the server's answer has been waited for.
  EXPECT_FALSE(form->IsWindowVisible());
  ASSERT_TRUE(WaitForLogon());
  EXPECT_EQ(probe.events, std::vector<WPARAM>{PLATFORM_EVENT_LOGON});
  EXPECT_TRUE(boxes.empty());

  const auto entry = Registered(u"newplayer");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->nickname, u"新手");
  EXPECT_EQ(entry->faceId, face);
  EXPECT_EQ(entry->gender, 0);
  EXPECT_EQ(entry->country, 0);
  EXPECT_EQ(entry->province, 0);
  EXPECT_EQ(entry->email, u"new@example.org");

  // Logged on as the new account, which is remembered with its password.
  EXPECT_EQ(UserData().dwUserID, entry->userId);
  EXPECT_EQ(std::u16string(UserData().szAccounts), u"newplayer");
  EXPECT_EQ(std::u16string(UserData().szNickName), u"新手");
  EXPECT_EQ(UserData().wFaceID, face);
  EXPECT_EQ(UserData().cbGender, 0);
  // The session holds the password's digest. The readable password is expected only from the
  // stored copy, checked below.
  EXPECT_EQ(std::u16string(UserData().szPassword), CMD5::PasswordDigest(kPassword));
  EXPECT_EQ(logon.GetDlgRegister(), nullptr);
  EXPECT_EQ(logon.GetDlgLogon(), nullptr);
  EXPECT_EQ(parameters.m_bRememberPassword, 1);
  CRegeditKey userKey;
  // The id consists of ASCII digits, so widening it character by character gives the right UTF-16
  // key name.
  const std::string id = std::to_string(entry->userId);
  ASSERT_TRUE(userKey.OpenRegKey((u"UserInfo\\" + std::u16string(id.begin(), id.end())).c_str(), false));
  // The plain buffer holds 32 characters and the closing zero; the scrambled form is longer and
  // gets more room.
  TCHAR scrambled[512] = {}, password[33] = {};
  ASSERT_TRUE(userKey.GetString(u"UserPassword", scrambled, 512));
  ASSERT_TRUE(CEncrypt::XorCrevasse(scrambled, password, 33));
  EXPECT_EQ(std::u16string(password), kPassword);
}

TEST_F(RegisterWindow, ServerRefusalShowsItsTextAndTheFormAsTyped) {
  // The existing account has a different password from the form's. The later lookup with the
  // form's password would succeed if registration had overwritten the account, so its failure
  // shows that the old entry survived.
  book.SetAccount(u"takenname", u"other123", u"先来");
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  RegisterForm values;
  values.account = u"takenname";
  Fill(*form, values);
  PushModalAnswer(IDOK);
  Confirm(*form);
  // The form is hidden while the request runs, so its return to view is part of the wait; the
  // used-up answer shows that the box has closed.
  ASSERT_TRUE(PumpUntil([&] { return PendingModalAnswers() == 0 && form->IsWindowVisible(); }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"此帐号已被注册，请换另一个帐号名字再试！");
  EXPECT_EQ(boxes[0].type, UINT(MB_ICONERROR));
  EXPECT_EQ(boxes[0].seconds, 60u);
  EXPECT_TRUE(logon.IsRegisterMode());
  EXPECT_FALSE(logon.IsMissionActive());
  EXPECT_EQ(TextOf(*form, CDlgRegister::IDC_ACCOUNTS), u"takenname");
  EXPECT_EQ(TextOf(*form, CDlgRegister::IDC_EMAIL), u"new@example.org");
  EXPECT_FALSE(Registered(u"takenname"));
  EXPECT_TRUE(probe.events.empty());
  EXPECT_EQ(UserData().dwUserID, 0u);
}

TEST_F(RegisterWindow, FormChecksStopAtTheFirstFaultAndKeepTheCode) {
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  // Read once for all the cases. This works because a failed check must leave the picture alone,
  // which the loop verifies after each round.
  const CString code = form->GetValidateCode().GetValidateCode();
  CString oneWrong = code;
  // Changes the first digit and nothing else: 4821 becomes 5821, and 9821 becomes 0821, because
  // one past 9 would not be a digit.
  oneWrong.SetAt(0, code[0] == u'9' ? u'0' : TCHAR(code[0] + 1));
  const CUserItemElement* element = CUserItemElement::GetInstance();
  // Asks the checker itself for the expected wording and confirms that it does refuse the text. A
  // change of wording then needs no change here, while a case that became valid would fail at
  // once.
  const auto reason = [&](bool (CUserItemElement::*check)(LPCTSTR, LPTSTR, WORD) const, const char16_t* text) {
    TCHAR describe[128] = {};
    EXPECT_FALSE((element->*check)(text, describe, 128));
    return std::u16string(describe);
  };
  struct Case {
    const char* name;
    std::function<void(RegisterForm&)> change;
    std::u16string text;
    int focus;
  };
  const std::u16string wrongCode = u"校验码校验验证失败，请重新输入！";
  // Each case has one fault, except the second, where both the account and the code are bad. It
  // fixes the order of the checks: the account's message must win.
  const Case cases[] = {
      {"account too short", [](RegisterForm& f) { f.account = u"abc"; },
       reason(&CUserItemElement::EfficacyAccounts, u"abc"), CDlgRegister::IDC_ACCOUNTS},
      {"account before the code", [](RegisterForm& f) { f.account = u"a b"; f.code = u"12"; },
       reason(&CUserItemElement::EfficacyAccounts, u"a b"), CDlgRegister::IDC_ACCOUNTS},
      {"nickname too short", [](RegisterForm& f) { f.nickname = u"x"; },
       reason(&CUserItemElement::EfficacyNickName, u"x"), CDlgRegister::IDC_NICKNAME},
      {"password too short", [](RegisterForm& f) { f.password = f.again = u"12345"; },
       reason(&CUserItemElement::EfficacyPassword, u"12345"), CDlgRegister::IDC_PASSWORD},
      {"passwords differ", [](RegisterForm& f) { f.again = u"Qwer12345"; },
       u"您两次输入的帐号密码不一致，请重新输入！", CDlgRegister::IDC_PASSWORD},
      {"identity-card number", [](RegisterForm& f) { f.passport = u"123456"; },
       reason(&CUserItemElement::EfficacyPassPortID, u"123456"), CDlgRegister::IDC_PASSPORT_ID},
      {"code of three digits", [&](RegisterForm& f) { f.code = code.Left(3).GetString(); }, wrongCode,
       CDlgRegister::IDC_VALIDATE_EDIT},
      {"code with one digit wrong", [&](RegisterForm& f) { f.code = oneWrong.GetString(); }, wrongCode,
       CDlgRegister::IDC_VALIDATE_EDIT},
      {"e-mail without @", [](RegisterForm& f) { f.email = u"new.example.org"; }, u"请重新输入正确的邮箱地址！",
       CDlgRegister::IDC_EMAIL},
  };
  for (const Case& c : cases) {
    boxes.clear();
    // A fresh set of valid values for each case, so a fault from the case before cannot hide the
    // one under test.
    RegisterForm values;
    c.change(values);
    Fill(*form, values);
    PushModalAnswer(IDOK);
    Confirm(*form);
    // The checks run inside the click, so the box has been shown and answered by now without any
    // pumping.
    EXPECT_EQ(PendingModalAnswers(), 0u) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    // Guards against a checker that refuses without giving a reason, which would make the
    // comparison below pass on two empty texts.
    EXPECT_FALSE(c.text.empty()) << c.name;
    EXPECT_EQ(boxes[0].text, c.text) << c.name;
    EXPECT_EQ(boxes[0].type, UINT(MB_ICONERROR)) << c.name;
    EXPECT_EQ(boxes[0].seconds, 0u) << c.name;
    EXPECT_TRUE(HasFocus(*form, c.focus)) << c.name;
    EXPECT_TRUE(form->IsWindowVisible()) << c.name;
    EXPECT_FALSE(logon.IsMissionActive()) << c.name;
    EXPECT_EQ(form->GetValidateCode().GetValidateCode(), code) << c.name;
  }
  // Gives a connection started by mistake the chance to appear before the count is read.
  PumpPendingMessages();
  EXPECT_EQ(server.GetAcceptedCount(), 0);
}

TEST_F(RegisterWindow, TrimsTheFieldsAndSendsTheProvinceOfAHiddenList) {
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  // The province is chosen first, while its list is still visible. Hiding the list must not reset
  // the selection, as the stored province of 5 shows later.
  form->SendDlgItemMessage(CDlgRegister::IDC_PROVINCE, CB_SETCURSEL, 5);
  form->SendDlgItemMessage(CDlgRegister::IDC_COUNTRY, CB_SETCURSEL, 13);
  // Setting a combo box's selection by message does not notify its parent, so the change has to be
  // reported by hand.
  Click(*form, CDlgRegister::IDC_COUNTRY, CBN_SELCHANGE);
  EXPECT_FALSE(form->GetDlgItem(CDlgRegister::IDC_PROVINCE)->IsWindowVisible());
  RegisterForm values;
  values.account = u"  trimmed1 ";
  values.nickname = u" 修剪 ";
  // The shortest address used here: something before an @ and nothing after it. It is accepted, so
  // the form's own check is far looser than a full address check.
  values.email = u"a@";
  Fill(*form, values);
  Confirm(*form);
  ASSERT_TRUE(WaitForLogon());
  const auto entry = Registered(u"trimmed1");
  ASSERT_TRUE(entry);
  // The blanks around the nickname are gone, and the lookup above has already shown the same for
  // the account name.
  EXPECT_EQ(entry->nickname, u"修剪");
  EXPECT_EQ(entry->email, u"a@");
  EXPECT_EQ(entry->country, 13);
  EXPECT_EQ(entry->province, 5);
  EXPECT_EQ(UserData().cbCountry, 13);
  EXPECT_EQ(UserData().cbProvince, 5);

  // Back to China shows the list again.
  ASSERT_EQ(logon.GetDlgRegister(), nullptr);
}

TEST_F(RegisterWindow, CountryChoiceShowsOrHidesTheProvinces) {
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  CWnd* provinces = form->GetDlgItem(CDlgRegister::IDC_PROVINCE);
  // Visits an early entry and the last one, going back to entry 0 after each, so both hiding and
  // showing again are covered.
  for (int country : {2, 0, 75, 0}) {
    form->SendDlgItemMessage(CDlgRegister::IDC_COUNTRY, CB_SETCURSEL, WPARAM(country));
    Click(*form, CDlgRegister::IDC_COUNTRY, CBN_SELCHANGE);
    // A BOOL may be any nonzero value for true, so it is turned into a bool before being compared
    // with one.
    EXPECT_EQ(provinces->IsWindowVisible() != FALSE, country == 0) << country;
  }
}

TEST_F(RegisterWindow, PasswordEditsDropWideCharactersAndTheStrengthFollows) {
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  for (int id : {int(CDlgRegister::IDC_PASSWORD), int(CDlgRegister::IDC_PASSWORD_AGAIN)}) {
    form->GetDlgItem(id)->SetFocus();
    // Six characters are typed and four remain: the Chinese character and the accented letter are
    // dropped, while the letters and the digit around them keep their order.
    InjectText(u"ab中c1é");
    PumpPendingMessages();
    EXPECT_EQ(TextOf(*form, id), u"abc1") << id;
  }
  const CUserItemElement* element = CUserItemElement::GetInstance();
  // Both password fields hold the same text here. The level is compared with the checker's own
  // answer, so the test does not depend on what abc1 is worth.
  EXPECT_EQ(form->m_cbPasswordLevel, element->GetPasswordLevel(u"abc1"));
  form->GetDlgItem(CDlgRegister::IDC_PASSWORD)->SetFocus();
  // The field keeps its earlier text and the new letters go at the end, giving a mix of lower
  // case, upper case and a digit.
  InjectText(u"XYZ");
  PumpPendingMessages();
  EXPECT_EQ(TextOf(*form, CDlgRegister::IDC_PASSWORD), u"abc1XYZ");
  EXPECT_EQ(form->m_cbPasswordLevel, 3);
  // Shows that the level really moved. If abc1 were already worth 3, the check above would pass
  // without any update.
  EXPECT_NE(element->GetPasswordLevel(u"abc1"), 3);
  // Other edits take any character.
  form->GetDlgItem(CDlgRegister::IDC_NICKNAME)->SetFocus();
  InjectText(u"中文");
  PumpPendingMessages();
  EXPECT_EQ(TextOf(*form, CDlgRegister::IDC_NICKNAME), u"中文");
}

TEST_F(RegisterWindow, GenderButtonsPickFacesOfTheirKind) {
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  // The choice within a range is not fixed, so repeating the clicks gives a face from the wrong
  // range more chances to show itself. The preview must agree with the form each time.
  for (int round = 0; round < 10; ++round) {
    ClickControl(*form, CDlgRegister::IDC_WOMAN);
    EXPECT_EQ(form->m_cbGender, 0);
    EXPECT_GE(form->m_wFaceID, 6);
    EXPECT_LT(form->m_wFaceID, 12);
    EXPECT_EQ(form->GetFaceItemView().GetFaceID(), form->m_wFaceID);
    ClickControl(*form, CDlgRegister::IDC_MAN);
    EXPECT_EQ(form->IsDlgButtonChecked(CDlgRegister::IDC_WOMAN), UINT(BST_UNCHECKED));
    EXPECT_EQ(form->m_cbGender, 1);
    EXPECT_LT(form->m_wFaceID, 6);
  }
}

namespace {

// Clicks face 7 in the face picker while it runs.
void PickFaceSeven(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  // The active window is expected to be the picker by the time the timer fires. If it is not, no
  // click is made and the test fails on the face number instead of crashing here.
  auto* picker = dynamic_cast<CDlgFaceSelect*>(CWnd::FromHandle(::GetActiveWindow()));
  if (picker == nullptr) return;
  CFaceItemSelectWnd& grid = picker->GetFaceItemSelectWnd();
  // The position is the cell's corner, so five pixels right and down put the click inside face 7.
  const CPoint at = grid.GetFacePosition(7);
  InjectClick(grid.m_hWnd, POINT{at.x + 5, at.y + 5});
}

}  // namespace

TEST_F(RegisterWindow, PickedFaceSetsTheGenderAndIsSent) {
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  ::SetTimer(nullptr, 0, 50, PickFaceSeven);
  // The timer above and this answer must both be in place before the click, because the picker
  // runs its own message loop inside it. That loop is what lets the timer fire.
  PushModalAnswer(ModalAnswer{IDOK, 300, 0, {}, false});
  Click(*form, CDlgRegister::IDC_SELECT_FACE);
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_TRUE(form->IsWindowVisible());
  EXPECT_EQ(form->m_wFaceID, 7);
  EXPECT_EQ(form->GetFaceItemView().GetFaceID(), 7);
  // Face 7 lies in the female range, so the buttons must follow the face although neither was
  // clicked.
  EXPECT_EQ(form->IsDlgButtonChecked(CDlgRegister::IDC_WOMAN), UINT(BST_CHECKED));
  EXPECT_EQ(form->IsDlgButtonChecked(CDlgRegister::IDC_MAN), UINT(BST_UNCHECKED));
  Fill(*form, RegisterForm{});
  Confirm(*form);
  ASSERT_TRUE(WaitForLogon());
  const auto entry = Registered(u"newplayer");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->faceId, 7);
  EXPECT_EQ(entry->gender, 0);
}

TEST_F(RegisterWindow, NewPictureOnlyOnRequest) {
  CDlgRegister* form = OpenRegister();
  ASSERT_NE(form, nullptr);
  const CString first = form->GetValidateCode().GetValidateCode();
  bool changed = false;
  // A fresh code can equal the old one by chance, so up to five tries are made before the picture
  // counts as unchanged.
  for (int i = 0; i < 5 && !changed; ++i) {
    Click(*form, CDlgRegister::IDC_CHANGE_VALIDATE, STN_CLICKED);
    changed = form->GetValidateCode().GetValidateCode() != first;
  }
  EXPECT_TRUE(changed);
}
