// The main window's two global hot keys, from the program's start-up through
// the settings dialog's OK. Without a display that offers global keys the
// dialog reports no conflict; under X11 (run on Xvfb by
// tests/platform/desktop_xvfb.sh) a key that another window held at start is
// registered once the settings are confirmed, and a key still held is
// reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/shell/CDlgCollocate.h"
#include "lobby/shell/CDlgEnquire.h"
#include "lobby/shell/CWndUserInfoCtrl.h"
#include "platform/cordwain/CInformation.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/WinUser.h"
#include "tests/DesktopDisplay.h"
#include "tests/lobby/StartedLobby.h"

namespace {

// Another program's hold on a key: a window of its own that registered it.
class KeyHolder : public CWnd {
public:
  bool Build() { return CreateEx(0, nullptr, u"holder", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE; }
  ~KeyHolder() override {
    if (m_hWnd != nullptr)
      DestroyWindow();
  }
  bool Hold(int id, WORD key) { return RegisterHotKey(m_hWnd, id, MOD_CONTROL, LOBYTE(key)) != FALSE; }
  bool Free(int id) { return UnregisterHotKey(m_hWnd, id) != FALSE; }
};

class HotKeys : public StartedLobby {
protected:
  void SetUp() override {
    // Under a real X server the windows are X windows, so key grabs work.
    UseTheDisplayWhenGiven();
    StartedLobby::SetUp();
    CInformation::SetBoxObserver([this](const CString& text, UINT, UINT) { boxes.push_back(text.GetString()); });
    ASSERT_TRUE(holder.Build());
  }
  void TearDown() override {
    CInformation::SetBoxObserver(nullptr);
    app.GetPlatformFrame()->GetRooms().DeleteAll();
    PumpPendingMessages();
    app.ExitInstance();
    StartedLobby::TearDown();
  }

  // The settings button of the own-user panel, then OK in the dialog, and
  // OK in each box that follows.
  void ConfirmSettings(std::size_t boxesExpected, bool defaultsFirst = false) {
    if (defaultsFirst)
      PushModalAnswer(CDlgCollocate::IDC_DEFAULT);
    PushModalAnswer(IDOK);
    for (std::size_t i = 0; i < boxesExpected; ++i)
      PushModalAnswer(IDOK);
    CWndUserInfoCtrl& panel = app.GetPlatformFrame()->GetWndUserInfoCtrl();
    InjectClickOn(panel.GetDlgItem(CWndUserInfoCtrl::IDC_USER_INFO_4));
  }

  CGamePlazaApp app;
  KeyHolder holder;
  std::vector<std::u16string> boxes;
};

TEST_F(HotKeys, SettingsOkRegistersTheKeysAgainAndReportsOneStillHeld) {
  constexpr WORD kBossKey = 0x0270;     // Ctrl + F1, the default
  constexpr WORD kWhisperKey = 0x0271;  // Ctrl + F2, the default
  RecordProperty("desktop", GlobalHotKeysOffered() ? "global keys" : "none");
  if (!GlobalHotKeysOffered()) {
    // No key can be had here, and none is held elsewhere: nothing to report.
    EXPECT_FALSE(holder.Hold(1, kBossKey));
    ASSERT_TRUE(app.InitInstance());
    LogOn(app, false);
    ConfirmSettings(0);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_TRUE(boxes.empty());
    return;
  }
  // Both keys are held by another program when the lobby starts.
  ASSERT_TRUE(holder.Hold(1, kBossKey));
  ASSERT_TRUE(holder.Hold(2, kWhisperKey));
  ASSERT_TRUE(app.InitInstance());
  LogOn(app, false);
  ASSERT_EQ(CParameterGlobal::GetInstance()->m_wBossHotKey, kBossKey);
  ASSERT_EQ(CParameterGlobal::GetInstance()->m_wWhisperHotKey, kWhisperKey);
  EXPECT_TRUE(boxes.empty()) << "a key missing at start is not reported";

  // The other program lets go of the boss key only. The notify page's
  // defaults are stored although its key could not be had.
  ASSERT_TRUE(holder.Free(1));
  CParameterGlobal::GetInstance()->m_cbInviteMode = 2;
  ConfirmSettings(1, true);
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(boxes, std::vector<std::u16string>{u"系统热键冲突，提取消息热键注册失败！"});
  EXPECT_EQ(CParameterGlobal::GetInstance()->m_cbInviteMode, 0);
  // The lobby holds the boss key now.
  EXPECT_FALSE(holder.Hold(3, kBossKey));

  // Once the whisper key is free too, the next OK takes it without a word.
  ASSERT_TRUE(holder.Free(2));
  boxes.clear();
  ConfirmSettings(0);
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(holder.Hold(4, kWhisperKey));
  // The boss key was given up and taken again, not lost.
  EXPECT_FALSE(holder.Hold(5, kBossKey));

  // Closed through the exit dialog, the lobby lets go of both.
  CPlatformFrame* frame = app.GetPlatformFrame();
  PushModalAnswer(CDlgEnquire::IDC_CLOSE_PLAZA);
  frame->SendMessage(WM_CLOSE);
  // The closed main window ends the message loop; the quit is taken back
  // here, so that the tests after this one have a loop again.
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
    DispatchMessage(&msg);
  EXPECT_EQ(msg.message, WM_QUIT);
  ASSERT_FALSE(IsWindow(frame->m_hWnd));
  EXPECT_TRUE(holder.Hold(6, kBossKey));
  EXPECT_TRUE(holder.Hold(7, kWhisperKey));
}

} // namespace
