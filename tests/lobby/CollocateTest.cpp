/*
 * Drives the settings dialog through its window messages and compares the global parameters before
 * and after. The fixture fills the parameters, takes a snapshot and then creates the dialog, so a
 * test can state its expected result as the snapshot plus the fields it changed. The tests cover
 * loading, page switches, OK, Cancel, defaults and hot keys. The last test goes through the main
 * window instead, with a scripted answer to the modal dialog.
 */
#include <gtest/gtest.h>

#include "lobby/shell/CDlgCollocate.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/mfc/CHotKeyCtrl.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinDialog.h"
#include "tests/facelore/FaceloreFolders.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"

namespace {

// Every field the settings dialog writes, as one comparable value.
struct Settings {
  // Read fills this by position, so the members must stay in the order of its initialiser list.
  // Most share one type, and the compiler would not notice two of them swapped.
  BYTE invite, message, autoJoin, doubleClick, userInOut, friendCome, salience, autoHide, sound, music, joinDirect,
      whisperPopup, saveWhisper, whisperByEnter;
  WORD bossKey, whisperKey;
  // Compares member by member, so one EXPECT_EQ also catches a change to a field the test did not
  // mean to touch.
  bool operator==(const Settings&) const = default;
};

Settings Read(const CParameterGlobal& p) {
  return {p.m_cbInviteMode,     p.m_cbMessageMode,     p.m_cbAutoJoinMode,  p.m_cbUserListDoubleClick,
          p.m_bShowUserInOut,   p.m_bNotifyFriendCome, p.m_bSalienceTable,  p.m_bAutoHideGameList,
          p.m_bAllowSound,      p.m_bAllowBackMusic,   p.m_bAutoJoinDirect, p.m_bWhisperPopup,
          p.m_bAutoSaveWhisper, p.m_bSendWhisperByEnter, p.m_wBossHotKey,   p.m_wWhisperHotKey};
}

// The dialog is not handed m_Parameters, yet the tests expect it to load from and store to that
// object. Members are built in declaration order and destroyed in reverse, so the folders and
// parameters outlive the dialog.
class CollocateTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Every field away from its default.
    CParameterGlobal& p = m_Parameters;
    p.m_cbInviteMode = 2;
    p.m_cbMessageMode = 2;
    p.m_cbAutoJoinMode = 4;
    p.m_cbUserListDoubleClick = 2;
    p.m_bShowUserInOut = 1;
    p.m_bNotifyFriendCome = 0;
    p.m_bSalienceTable = 0;
    p.m_bAutoHideGameList = 1;
    p.m_bAllowSound = 0;
    p.m_bAllowBackMusic = 0;
    p.m_bAutoJoinDirect = 0;
    p.m_bWhisperPopup = 0;
    p.m_bAutoSaveWhisper = 0;
    p.m_bSendWhisperByEnter = 0;
    // Hot keys hold the modifiers in the high byte (1 Shift, 2 Ctrl, 4 Alt) and the virtual key in
    // the low byte, so 0x0473 is 4 for Alt and 0x73 for F4.
    p.m_wBossHotKey = 0x0473;      // Alt + F4
    p.m_wWhisperHotKey = 0x0174;   // Shift + F5
    // Taken before the dialog exists, so a value changed by merely opening it would show up in the
    // comparisons.
    m_Loaded = Read(p);
    ASSERT_TRUE(m_Dialog.Create(CDlgCollocate::IDD_COLLOCATE, nullptr))
        << Utf8FromUtf16(m_Dialog.GetCreateError().GetString());
  }
  void TearDown() override { m_Dialog.DestroyWindow(); }
  // SendMessage returns after the dialog has handled the click, so a test can check the outcome on
  // the next line without pumping messages.
  void Press(int id) { m_Dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  bool Ended(INT_PTR* result = nullptr) { return IsDialogEnded(m_Dialog.m_hWnd, result); }

  FaceloreFolders m_Folders;
  CParameterGlobal m_Parameters;
  Settings m_Loaded{};
  CDlgCollocate m_Dialog;
};

// The ticks follow from SetUp: message mode 2 and invite mode 2 both mean friends, and whisper
// popup 0 means by hot key only.
TEST_F(CollocateTest, OpensOnTheNotifyPageShowingTheSettings) {
  CCollocateNotify& notify = m_Dialog.GetNotifyPage();
  EXPECT_EQ(m_Dialog.GetCollocateBar().GetActiveItem(), &notify);
  EXPECT_EQ(m_Dialog.GetCollocateBar().GetItemCount(), 3);
  EXPECT_EQ(notify.IsDlgButtonChecked(CCollocateNotify::IDC_MESSAGE_FRIENDS), UINT(BST_CHECKED));
  EXPECT_EQ(notify.IsDlgButtonChecked(CCollocateNotify::IDC_MESSAGE_ALL), UINT(BST_UNCHECKED));
  EXPECT_EQ(notify.IsDlgButtonChecked(CCollocateNotify::IDC_INVITE_FRIENDS), UINT(BST_CHECKED));
  EXPECT_EQ(notify.IsDlgButtonChecked(CCollocateNotify::IDC_WHISPER_HOT_KEY_ONLY), UINT(BST_CHECKED));
  // A page gets its window when it is first selected, so the system page has none yet.
  EXPECT_EQ(m_Dialog.GetSystemPage().m_hWnd, nullptr);
}

// A full round trip: a field that was loaded into the wrong mark, or stored from a page never
// opened, would differ from the snapshot.
TEST_F(CollocateTest, OkAtOnceChangesNothing) {
  Press(IDOK);
  INT_PTR result = 0;
  ASSERT_TRUE(Ended(&result));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Read(m_Parameters), m_Loaded);
}

// Only the notify page has been opened, so its four fields go to their defaults (message 2 to 1,
// invite 2 to 0, popup 0 to 1, and the whisper key). The other pages' fields keep the values from
// SetUp.
TEST_F(CollocateTest, DefaultsReachOnlyTheOpenedPages) {
  Press(CDlgCollocate::IDC_DEFAULT);
  Press(IDOK);
  ASSERT_TRUE(Ended());
  Settings expected = m_Loaded;
  expected.message = 1;
  expected.invite = 0;
  expected.whisperPopup = 1;
  expected.whisperKey = CCollocateNotify::DEFAULT_WHISPER_HOT_KEY;
  EXPECT_EQ(Read(m_Parameters), expected);
}

// Marks are changed on two pages, with a return to the first in between, and OK must then gather
// the changes from both.
TEST_F(CollocateTest, UnconfirmedMarksSurvivePageSwitches) {
  CCollocateBar& bar = m_Dialog.GetCollocateBar();
  CCollocateSystem& system = m_Dialog.GetSystemPage();
  ASSERT_TRUE(bar.SelectItem(&system));
  EXPECT_EQ(system.IsDlgButtonChecked(CCollocateSystem::IDC_ALLOW_SOUND), UINT(BST_UNCHECKED));
  system.CheckDlgButton(CCollocateSystem::IDC_ALLOW_SOUND, BST_CHECKED);
  system.CheckDlgButton(CCollocateSystem::IDC_SHOW_USER_IN_OUT, BST_UNCHECKED);

  CCollocateCustom& custom = m_Dialog.GetCustomPage();
  ASSERT_TRUE(bar.SelectItem(&custom));
  EXPECT_EQ(custom.IsDlgButtonChecked(CCollocateCustom::IDC_AUTO_JOIN_CUSTOM), UINT(BST_CHECKED));
  // CheckDlgButton sets a single button and leaves the rest of its radio group alone, so the old
  // choice is cleared by hand.
  custom.CheckDlgButton(CCollocateCustom::IDC_DOUBLE_CLICK_DETAIL, BST_UNCHECKED);
  custom.CheckDlgButton(CCollocateCustom::IDC_DOUBLE_CLICK_WHISPER, BST_CHECKED);
  ASSERT_TRUE(bar.SelectItem(&system));
  EXPECT_EQ(system.IsDlgButtonChecked(CCollocateSystem::IDC_ALLOW_SOUND), UINT(BST_CHECKED));
  EXPECT_EQ(system.IsDlgButtonChecked(CCollocateSystem::IDC_SHOW_USER_IN_OUT), UINT(BST_UNCHECKED));
  // Nothing is stored before OK.
  EXPECT_EQ(Read(m_Parameters), m_Loaded);

  Press(IDOK);
  ASSERT_TRUE(Ended());
  // Sound goes from 0 to 1, user in/out from 1 to 0 and double click from 2 to 1; everything else
  // must equal the snapshot.
  Settings expected = m_Loaded;
  expected.sound = 1;
  expected.userInOut = 0;
  expected.doubleClick = 1;
  EXPECT_EQ(Read(m_Parameters), expected);
}

// The same marks are set twice: first ended by Cancel, which must store nothing, then by OK in a
// second dialog.
TEST_F(CollocateTest, EmptyRadioGroupKeepsItsValueAndCancelStoresNothing) {
  CCollocateNotify& notify = m_Dialog.GetNotifyPage();
  for (int id : {CCollocateNotify::IDC_INVITE_ALL, CCollocateNotify::IDC_INVITE_NONE, CCollocateNotify::IDC_INVITE_FRIENDS})
    notify.CheckDlgButton(id, BST_UNCHECKED);
  notify.CheckDlgButton(CCollocateNotify::IDC_MESSAGE_FRIENDS, BST_UNCHECKED);
  notify.CheckDlgButton(CCollocateNotify::IDC_MESSAGE_ALL, BST_CHECKED);
  Press(IDCANCEL);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Read(m_Parameters), m_Loaded);

  // The first dialog has already ended, so OK needs a new one. It loads the same values, since
  // Cancel left them as they were.
  CDlgCollocate again;
  ASSERT_TRUE(again.Create(CDlgCollocate::IDD_COLLOCATE, nullptr));
  CCollocateNotify& page = again.GetNotifyPage();
  for (int id : {CCollocateNotify::IDC_INVITE_ALL, CCollocateNotify::IDC_INVITE_NONE, CCollocateNotify::IDC_INVITE_FRIENDS})
    page.CheckDlgButton(id, BST_UNCHECKED);
  page.CheckDlgButton(CCollocateNotify::IDC_MESSAGE_FRIENDS, BST_UNCHECKED);
  page.CheckDlgButton(CCollocateNotify::IDC_MESSAGE_ALL, BST_CHECKED);
  // BN_CLICKED is 0, so a bare IDOK as wParam equals what Press sends.
  again.SendMessage(WM_COMMAND, IDOK, 0);
  // With no invite button ticked there is no choice to store, so the loaded 2 stays. The message
  // mode going from 2 to 0 proves that OK did store this page.
  EXPECT_EQ(m_Parameters.m_cbInviteMode, 2);
  EXPECT_EQ(m_Parameters.m_cbMessageMode, 0);
  // TearDown destroys m_Dialog alone, so this dialog is closed here.
  again.DestroyWindow();
}

TEST_F(CollocateTest, HotKeysAreStoredInTheirForm) {
  CCollocateSystem& system = m_Dialog.GetSystemPage();
  ASSERT_TRUE(m_Dialog.GetCollocateBar().SelectItem(&system));
  auto* boss = static_cast<CHotKeyCtrl*>(system.GetDlgItem(CCollocateSystem::IDC_BOSS_HOT_KEY));
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(LOWORD(boss->GetHotKey()), 0x0473);
  // Sets the control directly in the stored form: 2 is Ctrl and 0x41 is the key A.
  boss->SendMessage(HKM_SETHOTKEY, 0x0241);  // Ctrl + A
  Press(IDOK);
  EXPECT_EQ(m_Parameters.m_wBossHotKey, 0x0241);
  // The other hot key must not move, which would reveal the two being mixed up.
  EXPECT_EQ(m_Parameters.m_wWhisperHotKey, m_Loaded.whisperKey);
}

TEST(CollocateFrame, MainWindowRunsTheDialog) {
  FaceloreFolders folders;
  CParameterGlobal parameters;
  parameters.m_bAllowSound = 0;
  CFrameWithoutLogonWindow frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
  // The answer is queued before the message is sent, because SendMessage does not return until the
  // modal dialog has ended.
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(frame.SendMessage(WM_SHOW_COLLOCATE), 1);
  // An empty queue shows that a modal dialog really ran and took the answer.
  EXPECT_EQ(PendingModalAnswers(), 0u);
  frame.DestroyWindow();
  PumpPendingMessages();
}

}  // namespace
