// The main window's part in the store, the rank list and the mailbox.

#include "tests/store/ServicePeer.h"

#include <gtest/gtest.h>

#include "lobby/shell/CPlatformFrame.h"
#include "platform/mfc/AfxResource.h"
#include "platform/win32/ModalScript.h"
#include "tests/room/RoomTestSupport.h"

namespace store {
namespace {

class MainWindowServicesTest : public ::testing::Test {
protected:
  // Building the fixture also logs on, so each test starts with the main window's services already
  // running.
  void SetUp() override {
    // Game windows of earlier tests leave the game module's resources current.
    AfxSetResourceHandle(nullptr);
    lobby = std::make_unique<RoomFixture>();
  }
  // The main window goes first, since it may still use an answer while closing. Clearing the rest
  // keeps unused answers from reaching later tests.
  void TearDown() override {
    lobby.reset();
    ClearModalAnswers();
  }
  std::unique_ptr<RoomFixture> lobby;
};

TEST_F(MainWindowServicesTest, TheLogonMakesTheMailboxHidden) {
  CDlgMail& mail = lobby->frame.GetServiceWindows().Mail();
  ASSERT_NE(mail.m_hWnd, nullptr);
  EXPECT_FALSE(mail.IsWindowVisible());
  // The logon itself asked for the list; the test sends nothing.
  EXPECT_EQ(mail.GetPendingRequest(), SUB_GP_MAIL_LIST);
}

TEST_F(MainWindowServicesTest, CommandShowsTheOneRankList) {
  CDlgRankList& ranks = lobby->frame.GetServiceWindows().RankList();
  // The window is made by the first command, not by the logon.
  EXPECT_EQ(ranks.m_hWnd, nullptr);
  lobby->frame.SendMessage(WM_COMMAND, IDM_SHOW_RANK_LIST, 0);
  ASSERT_NE(ranks.m_hWnd, nullptr);
  EXPECT_TRUE(ranks.IsWindowVisible());
  // The same handle after the second command shows that the hidden window is reused, not made
  // anew.
  const HWND first = ranks.m_hWnd;
  ranks.ShowWindow(SW_HIDE);
  lobby->frame.SendMessage(WM_COMMAND, IDM_SHOW_RANK_LIST, 0);
  EXPECT_EQ(ranks.m_hWnd, first);
  EXPECT_TRUE(ranks.IsWindowVisible());
}

TEST_F(MainWindowServicesTest, TheUnreadNoticeOpensTheMailboxOnYes) {
  CDlgMail& mail = lobby->frame.GetServiceWindows().Mail();
  // Queued beforehand, because SendMessage returns only after the box has been answered.
  PushModalAnswer(IDNO);
  EXPECT_EQ(lobby->frame.SendMessage(WM_NEW_MAIL_NOTIFY, 0, 0), 1);
  EXPECT_FALSE(mail.IsWindowVisible());
  PushModalAnswer(IDYES);
  // The result is 1 for either answer; only the visibility tells them apart.
  EXPECT_EQ(lobby->frame.SendMessage(WM_NEW_MAIL_NOTIFY, 0, 0), 1);
  EXPECT_TRUE(mail.IsWindowVisible());
}

TEST_F(MainWindowServicesTest, UsingAPropWithoutARoomDoesNothing) {
  WORD property = PROPERTY_ID_SMALL_TRUMPET, count = 1;
  EXPECT_EQ(lobby->frame.SendMessage(WM_USE_PROPERTY, reinterpret_cast<WPARAM>(&property),
                                     reinterpret_cast<LPARAM>(&count)),
            0);
  // Null pointers also give 0.
  EXPECT_EQ(lobby->frame.SendMessage(WM_USE_PROPERTY, 0, 0), 0);
}

}  // namespace
}  // namespace store
