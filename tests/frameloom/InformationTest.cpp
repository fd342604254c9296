// The message box: results by button, and the self-closing time-out under
// the virtual clock.

#include <gtest/gtest.h>

#include "platform/cordwain/CInformation.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"

namespace {

// A box that is sent Escape as soon as it is up.
class EscapedInformation : public CInformation {
public:
  using CInformation::CInformation;
  BOOL OnInitDialog() override {
    // The base class goes first so that the box is ready. The injected keys wait in the input
    // queue until its modal loop takes them.
    const BOOL result = CInformation::OnInitDialog();
    InjectKey(VK_ESCAPE, true);
    InjectKey(VK_ESCAPE, false);
    return result;
  }
};

class InformationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // With the virtual clock the tests can run through time-outs of up to a minute without really
    // waiting.
    SetVirtualClock(true);
    ClearModalAnswers();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    // An answer left over would mean that a box closed without using it, and it would reach the
    // next test's box.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    parent.DestroyWindow();
    PumpPendingMessages();
  }
  CWnd parent;
};

TEST_F(InformationTest, ResultIsTheButtonPressed) {
  struct Case {
    UINT type;
    int press;
    int result;
  };
  // The low hex digit picks the buttons and the next one the icon, as in the Windows MB_ flags:
  // 0x21 is a question icon, 0x20, plus OK and Cancel, 1.
  const Case cases[] = {
      {0x40, IDOK, IDOK},  {0x10, IDOK, IDOK},   {0x24, IDYES, IDYES},     {0x24, IDNO, IDNO},
      {0x04, IDYES, IDYES}, {0x21, IDCANCEL, IDCANCEL}, {0x44, IDNO, IDNO}, {0x30, IDOK, IDOK},
  };
  for (const Case& c : cases) {
    PushModalAnswer(c.press);
    CInformation information(&parent);
    EXPECT_EQ(information.ShowMessageBox(u"确定要这样做吗？", c.type, 0), c.result) << "type " << c.type;
  }
}

TEST_F(InformationTest, EscapeMeansNoOnAQuestionAndCancelWhereThereIsOne) {
  struct Case {
    UINT type;
    int result;
  };
  // 0x24 has Yes and No alone, so Escape gives No; 0x23 adds Cancel, which then takes Escape; 0x40
  // has just OK.
  const Case cases[] = {{0x24, IDNO}, {0x23, IDCANCEL}, {0x40, IDOK}};
  for (const Case& c : cases) {
    // The box's own time-out would only come after five seconds.
    ModalAnswer wait;
    wait.waitOnly = true;
    wait.afterMs = 6000;
    PushModalAnswer(wait);
    const ULONGLONG start = ClockNowMs();
    EscapedInformation information(&parent);
    EXPECT_EQ(information.ShowMessageBox(u"标题", u"离开房间？", c.type, 5), c.result) << "type " << c.type;
    // Less than a second on the clock shows that Escape closed the box, not the time-out of five.
    EXPECT_LT(ClockNowMs() - start, 1000u) << "type " << c.type;
  }
}

TEST_F(InformationTest, BoxClosesItselfAfterItsSecondsAsDismissed) {
  struct Case {
    UINT type;
    UINT seconds;
    int result;
  };
  const Case cases[] = {{0x10, 30, IDOK}, {0x40, 60, IDOK}, {0x24, 30, IDNO}, {0x01, 20, IDCANCEL}};
  for (const Case& c : cases) {
    ModalAnswer wait;
    wait.waitOnly = true;
    // The scripted wait outlasts the box by five seconds, so the box's own timer has to end it
    // first.
    wait.afterMs = (c.seconds + 5) * 1000;
    PushModalAnswer(wait);
    const ULONGLONG start = ClockNowMs();
    CInformation information(&parent);
    EXPECT_EQ(information.ShowMessageBox(u"连接服务器超时，请稍后再次重试！", c.type, c.seconds), c.result);
    const ULONGLONG elapsed = ClockNowMs() - start;
    EXPECT_GE(elapsed, c.seconds * 1000ULL) << "type " << c.type;
    // Allows 100 ms for the timer: a 30 second box must close between 30000 and 30099 ms.
    EXPECT_LT(elapsed, c.seconds * 1000ULL + 100) << "type " << c.type;
  }
}

TEST_F(InformationTest, AnAnswerBeforeTheTimeOutWins) {
  ModalAnswer answer;
  answer.command = IDYES;
  // One second before the time-out, which would have given IDNO for this type.
  answer.afterMs = 29000;
  PushModalAnswer(answer);
  CInformation information(&parent);
  EXPECT_EQ(information.ShowMessageBox(u"接受邀请？", 0x24, 30), IDYES);
}

TEST_F(InformationTest, ShowInformationNeedsNoParent) {
  ModalAnswer wait;
  wait.waitOnly = true;
  // One second longer than the box's 60, so it closes itself and reports its single OK button.
  wait.afterMs = 61000;
  PushModalAnswer(wait);
  EXPECT_EQ(ShowInformation(u"帐号或密码错误！", 16, 60), IDOK);
}

}  // namespace
