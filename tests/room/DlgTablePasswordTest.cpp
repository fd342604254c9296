// The table password dialog: the prompt, the pre-filled password, and what
// OK and Cancel leave behind.

#include <gtest/gtest.h>

#include <string>

#include "lobby/room/CDlgTablePassword.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"

namespace {

class DlgTablePasswordTest : public ::testing::Test {
protected:
  void SetUp() override { SetVirtualClock(true); }
  void TearDown() override {
    // Answers left over are dropped first, so that none reaches the dialog of a later test.
    // Pending messages are then handled while the clock is still virtual.
    ClearModalAnswers();
    PumpPendingMessages();
    SetVirtualClock(false);
  }
};

TEST_F(DlgTablePasswordTest, TypedPasswordsComeBackCutTo32Characters) {
  struct Case {
    int command;
    std::u16string prefilled, typed;
    INT_PTR result;
    std::u16string password;
    BYTE typedFlag;
  } cases[] = {
      {IDOK, u"", u"secret", IDOK, u"secret", 1},
      {IDOK, u"", std::u16string(40, u'x'), IDOK, std::u16string(32, u'x'), 1},
      {IDCANCEL, u"old", u"new", IDCANCEL, u"old", 0},
      {IDOK, u"", u"", IDOK, u"", 0},
  };
  for (const Case& c : cases) {
    CDlgTablePassword dialog;
    dialog.SetPrompt(u"该桌已设置进入密码，请输入密码。");
    dialog.SetPassword(c.prefilled.c_str());
    // The answer must be queued before DoModal, which does not return until the dialog is closed.
    // It carries the button and the text for the edit field. With Cancel the typed "new" is thrown
    // away: "old" stays and the typed flag is 0. OK on an empty field leaves the flag at 0 too.
    PushModalAnswer(ModalAnswer{c.command, 0, static_cast<int>(IDC_TABLE_PASSWORD_EDIT), c.typed, false});
    EXPECT_EQ(dialog.DoModal(), c.result) << static_cast<int>(c.typed.size());
    EXPECT_EQ(std::u16string(dialog.GetPassword()), c.password);
    EXPECT_EQ(dialog.IsPasswordTyped(), c.typedFlag);
  }
}

TEST_F(DlgTablePasswordTest, OverlongPromptAndPasswordAreCut) {
  CDlgTablePassword dialog;
  const std::u16string prompt(300, u'字');
  dialog.SetPrompt(prompt.c_str());
  dialog.SetPassword(std::u16string(50, u'p').c_str());
  // Only the button is answered and nothing is typed, so the 32 characters that come back are the
  // start of the 50 set beforehand. For the prompt, the test asks only that 300 characters leave
  // the dialog working.
  PushModalAnswer(IDOK);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::u16string(dialog.GetPassword()), std::u16string(32, u'p'));
}

} // namespace
