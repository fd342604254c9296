// The treasure box: the main window runs it for the own-user panel and the
// room's user menu, with the own silver, ingots and package and the
// receiver filled in; the transfer form says that no silver can be sent.
// The treasure figures an outside program sends land in the user data.

#include <gtest/gtest.h>

#include <vector>

#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/CDlgTreasure.h"
#include "platform/cordwain/CordwainResource.h"
#include "platform/mfc/AfxResource.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "tests/facelore/FaceloreFolders.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"

namespace {

// What the running treasure box showed, read from inside its loop.
struct SeenTreasure {
  bool seen = false;
  CString nickname;
  std::vector<CString> lines;
  CString notice;
};
SeenTreasure g_seen;

void ReadTreasureAndTransfer(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  auto* box = dynamic_cast<CDlgTreasure*>(CWnd::FromHandle(::FindWindow(nullptr, u"百宝箱")));
  if (box == nullptr) return;
  g_seen.seen = true;
  box->GetDlgItemText(CDlgTreasure::IDC_TRANSFER_NICKNAME, g_seen.nickname);
  g_seen.lines = box->GetBodyLines();
  box->SetDlgItemText(CDlgTreasure::IDC_TRANSFER_AMOUNT, u"500");
  box->SendMessage(WM_COMMAND, CDlgTreasure::IDC_TRANSFER);
  g_seen.notice = box->GetTransferNotice();
}

class TreasureTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    ClearModalAnswers();
    g_seen = SeenTreasure{};
    tagGlobalUserData& own = *m_UserInfo.GetGlobalUserData();
    own.dwUserID = 500;
    own.lSilver = 123456;
    own.dwIngot = 42;
    ASSERT_TRUE(m_Frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
  }
  void TearDown() override {
    EXPECT_EQ(PendingModalAnswers(), 0u);
    m_Frame.DestroyWindow();
    PumpPendingMessages();
    SetVirtualClock(false);
  }
  LRESULT ShowTreasure(const WCHAR* nickname) {
    ::SetTimer(nullptr, 0, 50, ReadTreasureAndTransfer);
    PushModalAnswer(ModalAnswer{IDCANCEL, 300, 0, {}, false});
    return m_Frame.SendMessage(WM_SHOW_TREASURE_DIALOG, reinterpret_cast<WPARAM>(nickname));
  }

  FaceloreFolders m_Folders;
  CGlobalUserInfo m_UserInfo;
  CFrameWithoutLogonWindow m_Frame;
};

TEST_F(TreasureTest, RunsWithTheOwnTreasureAndTheReceiver) {
  // A nickname buffer of the rooms: ten characters and no NUL.
  const WCHAR full[11] = {u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九', u'十', u'X'};
  struct Case {
    const WCHAR* nickname;
    const char16_t* receiver;
  };
  const Case cases[] = {{nullptr, u""}, {u"棋友甲", u"棋友甲"}, {full, u"一二三四五六七八九十"}};
  for (const Case& c : cases) {
    g_seen = SeenTreasure{};
    EXPECT_EQ(ShowTreasure(c.nickname), 1);
    ASSERT_TRUE(g_seen.seen);
    EXPECT_EQ(g_seen.nickname, c.receiver);
    ASSERT_GE(g_seen.lines.size(), 4u);
    EXPECT_EQ(g_seen.lines[0], u"银两：123456");
    EXPECT_EQ(g_seen.lines[1], u"元宝：42");
    // Without a room's store the package is not known yet.
    EXPECT_EQ(g_seen.lines[3], u"  打开房间的道具商店后，这里列出包裹中的道具");
  }
}

TEST_F(TreasureTest, TheTransferFormSaysNoSilverIsSent) {
  const LONGLONG silver = m_UserInfo.GetGlobalUserData()->lSilver;
  EXPECT_EQ(ShowTreasure(u"棋友甲"), 1);
  EXPECT_EQ(g_seen.notice, u"服务器暂不提供银两赠送，没有银两送给“棋友甲”");
  EXPECT_EQ(m_UserInfo.GetGlobalUserData()->lSilver, silver);
  EXPECT_EQ(ShowTreasure(nullptr), 1);
  EXPECT_EQ(g_seen.notice, u"请输入接收银两的玩家昵称");
}

TEST(TreasureBox, ListsThePackageItsStoreRead) {
  struct Case {
    int items;
    std::vector<const char16_t*> tail;
  };
  const Case cases[] = {
      {0, {u"  包裹中没有道具"}},
      {2, {u"  道具1 × 1", u"  道具2 × 2"}},
      {5, {u"  道具1 × 1", u"  道具2 × 2", u"  道具3 × 3", u"  道具4 × 4", u"  道具5 × 5"}},
      {7, {u"  道具1 × 1", u"  道具2 × 2", u"  道具3 × 3", u"  道具4 × 4", u"  另有 3 种道具，请在道具商店中查看"}},
  };
  for (const Case& c : cases) {
    std::vector<tagTreasurePackageItem> package;
    for (int i = 1; i <= c.items; ++i) {
      CString name;
      name.Format(u"道具%d", i);
      package.push_back({name, WORD(i)});
    }
    CDlgTreasure box;
    box.SetPackage(std::move(package));
    const std::vector<CString> lines = box.GetBodyLines();
    ASSERT_EQ(lines.size(), 3 + c.tail.size()) << c.items;
    for (std::size_t i = 0; i < c.tail.size(); ++i)
      EXPECT_EQ(lines[3 + i], c.tail[i]) << c.items;
  }
}

TEST_F(TreasureTest, TreasureFiguresReachTheUserData) {
  const DWORD figures[4] = {1, 20, 300, 4000};
  EXPECT_EQ(m_Frame.SendMessage(WM_UPDATE_USER_TREASURE, reinterpret_cast<WPARAM>(figures)), 0);
  const DWORD* kept = m_UserInfo.GetGlobalUserData()->dwTreasure;
  EXPECT_EQ(std::vector<DWORD>(kept, kept + 4), std::vector<DWORD>(figures, figures + 4));
  // A null pointer changes nothing.
  EXPECT_EQ(m_Frame.SendMessage(WM_UPDATE_USER_TREASURE, 0), 0);
  EXPECT_EQ(m_UserInfo.GetGlobalUserData()->dwTreasure[3], 4000u);
}

}  // namespace
