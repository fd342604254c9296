// The number and text entry dialogs: what the modal run gives on confirm
// and cancel, the range and length limits, and the masked password edit.

#include <gtest/gtest.h>

#include "platform/win32/Utf.h"

#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"

namespace {

// Types nothing yet: it queues the text and the closing button, which the next modal run uses. It
// must therefore be called before DoModal.
void Type(int control, const char16_t* text, int command) {
  ModalAnswer answer;
  answer.typeInto = control;
  answer.text = text;
  answer.command = command;
  PushModalAnswer(answer);
}

class InputDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    ClearModalAnswers();
  }
  void TearDown() override {
    // Shows that each dialog really took the answer meant for it.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    PumpPendingMessages();
  }
};

TEST_F(InputDialogTest, NumberDialogGivesTheNumberOrMinusOne) {
  struct Case {
    const char16_t* typed;
    int command;
    INT_PTR result;
  };
  // Both ends of the range, 1 and 100, are accepted. On cancel the typed 25 is dropped for -1,
  // which can't be mistaken for a number from this range.
  const Case cases[] = {
      {u"25", IDOK, 25}, {u"1", IDOK, 1}, {u"100", IDOK, 100}, {u"25", IDCANCEL, -1},
  };
  for (const Case& c : cases) {
    Type(CDlgNumberEdit::IDC_NUMBER, c.typed, c.command);
    CDlgNumberEdit dialog;
    dialog.InitInfo(u"您希望花费多少社团基金来申请挑战？", 1, 100, 10, false);
    EXPECT_EQ(dialog.DoModal(), c.result) << Utf8FromUtf16(c.typed);
  }
}

TEST_F(InputDialogTest, NumberDialogConfirmsTheInitialValueUntouched) {
  // No text is typed, so the result has to come from InitInfo.
  PushModalAnswer(IDOK);
  CDlgNumberEdit dialog;
  dialog.InitInfo(u"请输入购买的数量", 1, 10, 1, false);
  EXPECT_EQ(dialog.DoModal(), 1);
}

TEST_F(InputDialogTest, StringDialogGivesZeroAndTheTextOnConfirm) {
  struct Case {
    UINT maximum;
    const char16_t* typed;
    int command;
    INT_PTR result;
    const char16_t* text;
  };
  // A confirmed dialog returns 0, not IDOK, while cancel returns IDCANCEL and leaves the string
  // empty. With a maximum of 2, the typed abcd is cut to ab.
  const Case cases[] = {
      {11, u"新社团", IDOK, 0, u"新社团"},
      {2, u"abcd", IDOK, 0, u"ab"},
      {11, u"新社团", IDCANCEL, IDCANCEL, u""},
  };
  for (const Case& c : cases) {
    Type(CDlgStringEdit::IDC_STRING, c.typed, c.command);
    CDlgStringEdit dialog;
    dialog.InitInfo(u"请输入A-Z，取消可清除字符", c.maximum, false);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.GetString(), c.text);
  }
}

// Records the edit's style while the dialog is up.
class ProbedStringEdit : public CDlgStringEdit {
public:
  DWORD editStyle = 0;
  TCHAR passwordChar = 0;

  BOOL OnInitDialog() override {
    // The base class must run first, or there may be no edit to find. The values are stored in
    // members because the edit can't be asked after the modal run.
    const BOOL result = CDlgStringEdit::OnInitDialog();
    CWnd* edit = GetDlgItem(IDC_STRING);
    editStyle = edit ? edit->GetStyle() : 0;
    passwordChar = edit ? static_cast<TCHAR>(edit->SendMessage(EM_GETPASSWORDCHAR)) : 0;
    return result;
  }
};

TEST_F(InputDialogTest, PasswordPromptMasksWhatIsTyped) {
  // The same text is typed both ways, so the masking is shown to change the display and not the
  // string returned.
  for (bool password : {true, false}) {
    Type(CDlgStringEdit::IDC_STRING, u"secret1", IDOK);
    ProbedStringEdit dialog;
    dialog.InitInfo(u"请输入密码", 32, password);
    EXPECT_EQ(dialog.DoModal(), 0);
    // Checks the style and the mask character separately; without a password both must be absent.
    EXPECT_EQ((dialog.editStyle & ES_PASSWORD) != 0, password);
    EXPECT_EQ(dialog.passwordChar != 0, password);
    EXPECT_EQ(dialog.GetString(), u"secret1");
  }
}

}  // namespace
