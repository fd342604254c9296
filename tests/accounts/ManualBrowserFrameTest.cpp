/*
 * Checks that one manual browser window in the main frame serves two requests: showing a player's
 * records by nickname, and showing those of a match. The frame talks to a scripted server on
 * loopback that records what it is sent, so the test can tell a window that merely opened from one
 * that also queried. The server's address must be stored in CGlobalServer before the frame sends
 * anything.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/services/CDlgManualAnalyse.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "tests/accounts/ScriptedLogonServer.h"
#include "tests/lobby/LobbyFolders.h"

namespace {

// Packs the amount as eight bytes in host byte order, ready to be the body of a scripted reply.
std::vector<BYTE> Amount(LONGLONG amount) {
  std::vector<BYTE> bytes(8);
  std::memcpy(bytes.data(), &amount, 8);
  return bytes;
}

// Copies the bytes out, so the offset needs no alignment. Four bytes must exist from the offset
// on; nothing here checks that.
DWORD DwordAt(const std::vector<BYTE>& data, std::size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, data.data() + offset, 4);
  return value;
}

}  // namespace

TEST(ManualBrowserInMainWindow, OpensForAPlayerOrAMatch) {
  LobbyFolders folders;
  VirtualClockScope clock;
  CGlobalUserInfo userInfo;
  CPlatformEvent events;
  ScriptedLogonServer peer;
  peer.SetReply(6, 103, Amount(0));
  CGlobalServer::SetLastServerName(peer.Address().c_str());
  CPlatformFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 1024, 760), nullptr, 0));
  EXPECT_EQ(frame.GetManualBrowser().Browser(), nullptr);
  // The message carries a bare pointer to this array. SendMessage returns only after the frame has
  // handled it, so a local buffer lives long enough.
  WCHAR nickname[11] = u"某棋手";
  frame.SendMessage(WM_SHOW_USER_MANUALS, WPARAM(nickname));
  CDlgManualAnalyse* browser = frame.GetManualBrowser().Browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->IsWindowVisible());
  CString typed;
  browser->GetDlgItem(CDlgManualAnalyse::IDC_NICKNAME)->GetWindowText(typed);
  EXPECT_EQ(typed, CString(u"某棋手"));
  // Lets queued work run first, so that a request waiting in the message queue would show up in
  // the count.
  PumpPendingMessages();
  EXPECT_EQ(peer.RequestCount(), 0u);

  DWORD match = 88;
  frame.SendMessage(WM_SHOW_MATCH_MANUALS, WPARAM(&match), 0);
  // The second message must reuse the open window. The pointer taken earlier stays in use below,
  // so a new window would break the wait as well.
  EXPECT_EQ(frame.GetManualBrowser().Browser(), browser);
  // The server notes a request before it answers, so the count alone would end the wait too early;
  // the mission must have finished too.
  ASSERT_TRUE(PumpUntil([&] { return peer.RequestCount() == 1 && !browser->IsMissionActive(); }));
  EXPECT_EQ(peer.Request(0).head.wSubCmdID, 102);
  EXPECT_EQ(DwordAt(peer.Request(0).data, 0), 88u);
  frame.GetRooms().DeleteAll();
  frame.DestroyWindow();
  PumpPendingMessages();
}
