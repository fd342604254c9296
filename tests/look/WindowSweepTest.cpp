// The program from its own start-up to every window a person can open, each
// saved as a picture into one folder (look-sweep/ beside this test program)
// and looked over: no text cut, no English word of the program's own, no
// controls on each other.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "lobby/room/CServerViewItem.h"
#include "lobby/services/CDlgMail.h"
#include "lobby/services/CDlgManualAnalyse.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/shell/CDlgCollocate.h"
#include "lobby/shell/CPlatformFrame.h"
#include "lobby/shell/CWndUserInfoCtrl.h"
#include "platform/mfc/AfxResource.h"
#include "platform/win32/CommCtrl.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/DemoOutfit.h"
#include "tests/lobby/StartedLobby.h"
#include "tests/look/WindowSweep.h"

namespace {

// Time a modal window stands open for the sweep to take it.
constexpr DWORD kModalShowMs = 50;
// The room marquee's timer step and the time from one line to the next.
constexpr DWORD kMarqueeTickMs = 100;
constexpr DWORD kMarqueeCycleMs = 12000;

class Sweep : public StartedLobby {
protected:
  void TearDown() override {
    if (frame != nullptr) frame->GetRooms().DeleteAll();
    PumpPendingMessages();
    app.ExitInstance();
    StartedLobby::TearDown();
  }

  CSkinButton* Button(UINT id) { return static_cast<CSkinButton*>(frame->GetDlgItem(int(id))); }

  // Clicks control and takes what opens, once ready holds (its data came);
  // hides a window it opened.
  void Open(CWnd* control, const std::string& step, CWnd* opened, const std::function<bool()>& ready = nullptr) {
    InjectClickOn(control);
    if (ready) {
      EXPECT_TRUE(PumpUntil(ready)) << step;
    }
    sweep.TakeNew(step);
    if (opened != nullptr && opened->m_hWnd != nullptr) opened->ShowWindow(SW_HIDE);
  }
  // Clicks control, takes the modal window it runs, and cancels it.
  void OpenModal(CWnd* control, const std::string& step, int answer = IDCANCEL) {
    sweep.TakeInsideNextModal(step);
    PushModalAnswer(answer, kModalShowMs);
    InjectClickOn(control);
    EXPECT_EQ(PendingModalAnswers(), 0u) << step;
  }

  CGamePlazaApp app;
  CPlatformFrame* frame = nullptr;
  WindowSweep sweep{LOOK_SWEEP_DIR};
};

TEST_F(Sweep, EveryWindowReadsRight) {
  // The demo account's outfit fills the lists: a mail, a society, institutes.
  const auto account = peers.book.SetAccount(u"demo1", kPassword, u"Demo One");
  ASSERT_TRUE(account.has_value());
  ASSERT_TRUE(DemoOutfit::Equip(peers.book.Database(), account->userId));
  // Read already, so no question about it stops the sweep.
  ASSERT_TRUE(CSqlStatement(peers.book.Database().Handle(), "UPDATE mail SET read = 1").Run());
  sweep.Check().AllowDataText(u"demo1");
  sweep.Check().AllowDataText(u"Demo One");
  ASSERT_TRUE(app.InitInstance());
  CDlgLogon* logon = OpenLogonWindow(app);
  ASSERT_NE(logon, nullptr);
  sweep.TakeNew("logon");
  // Centred at the size its picture gave it.
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  CRect placed;
  logon->GetWindowRect(&placed);
  EXPECT_LE(std::abs(placed.CenterPoint().x - (work.left + work.right) / 2), 1);
  EXPECT_LE(std::abs(placed.CenterPoint().y - (work.top + work.bottom) / 2), 1);
  Open(logon->GetDlgItem(CDlgLogon::IDC_FIND_PASSWORD), "find-password", &logon->GetDlgFindPassword());
  // Registering leaves the logon window; its cancel brings it back.
  Open(logon->GetDlgItem(CDlgLogon::IDC_REGISTER), "register", nullptr);
  CDlgRegister* registration = app.GetPlatformFrame()->GetMissionLogon().GetDlgRegister();
  ASSERT_NE(registration, nullptr);
  InjectClickOn(registration->GetDlgItem(1026));
  LogOn(app, false);
  frame = app.GetPlatformFrame();
  sweep.TakeNew("hall");

  // The navigation column and the caption's skin button.
  Open(Button(CMD_SHOW_SOCIETY), "society", nullptr);
  CDlgSociety& society = frame->GetDlgSociety();
  const auto answered = [&] { return !society.IsMissionActive(); };
  // The own society's reply shows the list page: the challenge page after it.
  ASSERT_TRUE(PumpUntil(answered));
  society.ShowChallengePage();
  ASSERT_TRUE(PumpUntil(answered));
  sweep.Take(society.m_hWnd, "society-challenge");
  society.ShowWindow(SW_HIDE);
  Open(Button(IDM_SHOW_RANK_LIST), "rank", &frame->GetServiceWindows().RankList());
  Open(Button(IDM_SHOW_MANUAL), "manual", nullptr);
  CDlgManualAnalyse* manual = frame->GetManualBrowser().Browser();
  ASSERT_NE(manual, nullptr);
  // Its own close button is the only one.
  EXPECT_FALSE(manual->IsCloseButtonShown());
  // The file dialog names the folder it starts in.
  sweep.Check().AllowDataText(Wide(std::filesystem::current_path().string()));
  OpenModal(manual->GetDlgItem(CDlgManualAnalyse::IDC_SAVE), "save-record");
  manual->ShowWindow(SW_HIDE);
  Open(Button(IDC_SKIN_BUTTON), "skin", &frame->GetSkinColour().Popup());

  // The own-user panel.
  CWndUserInfoCtrl& panel = frame->GetWndUserInfoCtrl();
  Open(panel.GetDlgItem(CWndUserInfoCtrl::IDC_USER_INFO_3), "mail", &frame->GetServiceWindows().Mail(), [&] {
    return ::SendMessage(::GetDlgItem(frame->GetServiceWindows().Mail().m_hWnd, IDC_MAIL_LIST), LVM_GETITEMCOUNT, 0, 0) > 0;
  });
  OpenModal(panel.GetDlgItem(CWndUserInfoCtrl::IDC_USER_INFO_4), "settings");
  OpenModal(panel.GetDlgItem(CWndUserInfoCtrl::IDC_USER_INFO_SET), "service");

  // In a room.
  CServerViewItem* room = EnterRoomByTree(frame);
  ASSERT_NE(room, nullptr);
  // The marquee scrolls its welcome line in within two of its cycles.
  for (DWORD waited = 0; waited < 2 * kMarqueeCycleMs; waited += kMarqueeTickMs) {
    clock.Advance(kMarqueeTickMs);
    PumpPendingMessages();
  }
  CWnd* marquee = room->GetDlgItem(IDC_ROLL_MESSAGE);
  ASSERT_NE(marquee, nullptr);
  CRect strip;
  marquee->GetWindowRect(&strip);
  bool shown = false;
  for (const int slot : {200, 201}) {
    CRect line;
    marquee->GetDlgItem(slot)->GetWindowRect(&line);
    CString text;
    marquee->GetDlgItem(slot)->GetWindowText(text);
    shown = shown || (line.top == strip.top && text.Find(u"欢迎来到") == 0);
  }
  EXPECT_TRUE(shown);
  // The list view of the tables, with its headings.
  InjectClickOn(room->GetDlgItem(IDC_TABLE_LIST_VIEW));
  sweep.Take(frame->m_hWnd, "room");
  Open(Button(IDM_SHOW_STORE), "store", &room->GetViews().store,
       [&] { return room->GetViews().store.GetPackage().m_nElementCount > 0; });
  Open(room->GetDlgItem(1066), "trumpet", &room->GetViews().trumpetEdit);

  // The program's own questions, as the main window asks them.
  sweep.TakeInsideNextModal("question");
  PushModalAnswer(IDNO, kModalShowMs);
  EXPECT_EQ(frame->AskQuestion(u"您确定要退出当前游戏房间吗？", MB_YESNO | MB_ICONQUESTION), IDNO);

  // Leaving asks first.
  OpenModal(Button(IDC_BT_CLOSE), "exit");

  ASSERT_GE(sweep.Files().size(), 8u);
  EXPECT_TRUE(sweep.Faults().empty()) << LayoutCheck::Describe(sweep.Faults());
}

} // namespace
