/*
 * Checks how the main window reacts to WM_CLOSE before and after logon, and how the exit dialog is
 * laid out and answered. CExitFrame replaces the question with a preset answer and counts how
 * often it is asked, so the closing tests open no dialog. Platform events are collected by a
 * listener window, and the test pumps messages before reading them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/shell/CDlgEnquire.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/frameloom/SkinPicture.h"
#include "platform/mfc/AfxResource.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/Utf.h"
#include "tests/facelore/FaceloreFolders.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"
#include "tests/lobby/PlatformEventWindow.h"

namespace {

// A frame whose exit dialog answers as the test says.
class CExitFrame : public CFrameWithoutLogonWindow {
public:
  INT_PTR m_nAnswer = IDCANCEL;
  int m_nAsked = 0;

protected:
  INT_PTR AskExit() override {
    ++m_nAsked;
    return m_nAnswer;
  }
};

class ExitTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_Frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
    m_Events.RegisterEventWnd(m_Listener);
  }
  void TearDown() override {
    // A test may already have closed the window, so it is destroyed only if it still exists.
    if (IsWindow(m_Frame.m_hWnd))
      m_Frame.DestroyWindow();
    PumpPendingMessages();
  }
  // A user id other than zero is all these tests set to count as logged on; no server takes part.
  void LogOn() { m_UserInfo.GetGlobalUserData()->dwUserID = 77; }
  bool Closed() const { return !IsWindow(m_Frame.m_hWnd); }

  FaceloreFolders m_Folders;
  CGlobalUserInfo m_UserInfo;
  CPlatformEvent m_Events;
  EventWindow m_Listener;
  CExitFrame m_Frame;
};

TEST_F(ExitTest, BeforeLogonTheWindowClosesWithoutAsking) {
  m_Frame.SendMessage(WM_CLOSE);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(m_Frame.m_nAsked, 0);
}

// All answers are tried on the same window, so the one that closes it has to come last.
TEST_F(ExitTest, AfterLogonTheExitDialogDecides) {
  LogOn();
  struct Case {
    INT_PTR answer;
    bool closed;
  };
  // Cancel and "close the room" with the plaza shown keep the window.
  for (const Case& c : {Case{IDCANCEL, false}, Case{CDlgEnquire::IDC_CLOSE_SERVER, false}}) {
    m_Frame.m_nAnswer = c.answer;
    m_Frame.SendMessage(WM_CLOSE);
    EXPECT_EQ(Closed(), c.closed);
  }
  EXPECT_EQ(m_Frame.m_nAsked, 2);

  m_Frame.m_nAnswer = CDlgEnquire::IDC_SWITCH_ACCOUNTS;
  m_Frame.SendMessage(WM_CLOSE);
  EXPECT_FALSE(Closed());
  PumpPendingMessages();
  // The exact list also shows that the two earlier answers sent no event.
  EXPECT_EQ(m_Listener.m_Events, (std::vector<WORD>{PLATFORM_EVENT_LOGOFF}));

  m_Frame.m_nAnswer = CDlgEnquire::IDC_CLOSE_PLAZA;
  m_Frame.SendMessage(WM_CLOSE);
  EXPECT_TRUE(Closed());
}

TEST_F(ExitTest, DialogOffersNoRoomClosingOnThePlaza) {
  CDlgEnquire enquire(&m_Frame);
  ASSERT_TRUE(enquire.Create(CDlgEnquire::IDD_ENQUIRE, &m_Frame));
  EXPECT_FALSE(enquire.GetDlgItem(CDlgEnquire::IDC_CLOSE_SERVER)->IsWindowEnabled());
  EXPECT_TRUE(enquire.GetDlgItem(CDlgEnquire::IDC_CLOSE_PLAZA)->IsWindowEnabled());
  CRect window;
  enquire.GetWindowRect(&window);
  EXPECT_EQ(window.Width(), CDlgEnquire::ENQUIRE_CX);
  EXPECT_EQ(window.Height(), CDlgEnquire::ENQUIRE_CY);
  // One row at y 60, inside the dialog with 30 pixels on either side.
  CRect switchButton, exitButton;
  enquire.GetDlgItem(CDlgEnquire::IDC_SWITCH_ACCOUNTS)->GetWindowRect(&switchButton);
  enquire.GetDlgItem(CDlgEnquire::IDC_CLOSE_PLAZA)->GetWindowRect(&exitButton);
  // Window rectangles are in screen coordinates, so the dialog's own corner is subtracted to get
  // the place inside it.
  EXPECT_EQ(switchButton.top - window.top, 60);
  EXPECT_EQ(exitButton.top, switchButton.top);
  EXPECT_EQ(switchButton.left - window.left, 30);
  EXPECT_EQ(window.right - exitButton.right, 30);
  // Each button shows its picture's normal cell.
  enquire.ShowWindow(SW_SHOW);
  // Paints the dialog and its child buttons at once, because GetPixel below reads what has already
  // been drawn.
  enquire.RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpPendingMessages();
  const struct {
    int id;
    const char16_t* picture;
  } buttons[] = {{CDlgEnquire::IDC_SWITCH_ACCOUNTS, u"BT_ENQUIRE_SWITCH"}, {CDlgEnquire::IDC_CLOSE_PLAZA, u"BT_ENQUIRE_PLAZA"}};
  for (const auto& button : buttons) {
    CImage picture;
    ASSERT_TRUE(SkinPicture::LoadPng(picture, AfxGetResourceHandle(), button.picture));
    CWnd* control = enquire.GetDlgItem(button.id);
    HDC dc = ::GetDC(control->m_hWnd);
    // The same point is read from the button and from its picture, which matches only if the cell
    // shown starts at the picture's top left corner.
    EXPECT_EQ(::GetPixel(dc, 6, 70), picture.GetPixel(6, 70)) << Utf8FromUtf16(button.picture);
    ::ReleaseDC(control->m_hWnd, dc);
  }
  enquire.DestroyWindow();

  CDlgEnquire modal(&m_Frame);
  // The answer has to be queued before DoModal, which then returns it without a user. Using the
  // same object twice shows that a dialog can be run again after it has ended.
  PushModalAnswer(CDlgEnquire::IDC_SWITCH_ACCOUNTS);
  EXPECT_EQ(modal.DoModal(), CDlgEnquire::IDC_SWITCH_ACCOUNTS);
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
}

}  // namespace
