// The lecture form and the match manager form: what they show, what they
// read back into their record and the codes they end with.

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/services/CDlgLectureManager.h"
#include "lobby/services/CDlgMatchManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "tests/ControlsOutside.h"
#include "tests/matches/MatchTestSupport.h"

namespace matches {
namespace {

// Opens a real form but replaces its message boxes: each text is kept in boxes and answered with
// boxAnswer. A question therefore uses up none of the pushed modal answers, which are left to
// drive the form itself.
template <class TForm>
class Recorded : public TForm {
public:
  using TForm::TForm;
  std::vector<std::u16string> boxes;
  // Read when a question comes up, so a test that wants a refusal sets it before the form runs.
  int boxAnswer = IDYES;
  // Button states as the form opened.
  std::vector<bool> enabled;
  // Must be filled before DoModal or Create, since OnInitDialog reads it once; enabled then has
  // one entry per id in the same order.
  std::vector<UINT> watched;

  // The states are taken after the form's own set-up and kept, because the controls no longer
  // exist once DoModal has returned.
  BOOL OnInitDialog() override {
    const BOOL result = TForm::OnInitDialog();
    for (UINT id : watched)
      enabled.push_back(::IsWindowEnabled(::GetDlgItem(this->GetSafeHwnd(), int(id))) != FALSE);
    return result;
  }
  CString Text(UINT id) const {
    CString text;
    this->GetDlgItemText(int(id), text);
    return text;
  }
  // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without it the form
  // would not learn of the selection.
  void SelectCombo(UINT id, int index) {
    this->SendDlgItemMessage(int(id), CB_SETCURSEL, WPARAM(index));
    this->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
  }
  // The command goes straight to the form, so it arrives even when the button is disabled.
  void Click(UINT id) { this->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Reads the control's own style bit. IsWindowVisible would also be false for a shown control
  // whenever the form itself is hidden.
  bool IsShown(UINT id) const {
    return (::GetWindowLong(::GetDlgItem(this->GetSafeHwnd(), int(id)), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  bool IsEnabled(UINT id) const { return ::IsWindowEnabled(::GetDlgItem(this->GetSafeHwnd(), int(id))) != FALSE; }

protected:
  int ShowFormMessage(LPCTSTR text, UINT) override {
    boxes.push_back(text);
    return boxAnswer;
  }
};

using LectureForm = Recorded<CDlgLectureManager>;
using ManagerForm = Recorded<CDlgMatchManager>;

class MatchFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Modal answers are shared by all tests of the program, so any left by an earlier one are
    // dropped before a form can use them.
    SetVirtualClock(true);
    ClearModalAnswers();
  }
  void TearDown() override {
    // A leftover answer means that a form ended sooner than its test had planned. The queue is
    // cleared even then, so that the next test does not fail with it.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    PumpPendingMessages();
    SetVirtualClock(false);
  }
  static std::vector<tagKnownSociety> Societies() { return {{7, u"棋社"}}; }
};

// An open form has its own size and every control inside its client area.
void ExpectAllControlsInside(CWnd& form, int width, int height) {
  // The form must have been made with Create. It is destroyed at the end, so the caller cannot use
  // its window afterwards.
  RECT window{};
  form.GetWindowRect(&window);
  EXPECT_EQ(window.right - window.left, width);
  EXPECT_EQ(window.bottom - window.top, height);
  EXPECT_EQ(ControlsOutsideTheClientArea(form.GetSafeHwnd()), std::vector<int>());
  form.DestroyWindow();
}

TEST_F(MatchFormTest, BothFormsHoldAllTheirControlsAtTheirOwnSize) {
  LectureForm lecture;
  lecture.SetLectureInfo(Lecture(1, 0), CDlgLectureManager::MODE_MODIFY);
  ASSERT_TRUE(lecture.Create(IDD_LECTURE_MANAGER, nullptr));
  ExpectAllControlsInside(lecture, 495, 405);

  ManagerForm manager;
  manager.SetKnownSocieties(Societies());
  manager.SetMatchInfo(MatchInfo(3, 1, 1), CDlgMatchManager::MODE_EDIT);
  ASSERT_TRUE(manager.Create(IDD_MATCH_MANAGER, nullptr));
  ExpectAllControlsInside(manager, 545, 534);
}

TEST_F(MatchFormTest, TheLectureFormEnablesTheButtonsOfItsMode) {
  for (BYTE mode : {CDlgLectureManager::MODE_CREATE, CDlgLectureManager::MODE_MODIFY}) {
    LectureForm form;
    form.watched = {IDC_LECTURE_CREATE, IDC_LECTURE_MODIFY, IDC_LECTURE_CANCEL};
    form.SetLectureInfo(Lecture(1, 0), mode);
    PushModalAnswer(IDCANCEL);
    EXPECT_EQ(form.DoModal(), IDCANCEL);
    const bool create = mode == CDlgLectureManager::MODE_CREATE;
    // Create mode gives {true, false, false} and modify mode {false, true, true}: cancelling a
    // lecture is offered only for one being modified.
    EXPECT_EQ(form.enabled, std::vector<bool>({create, !create, !create})) << int(mode);
  }
}

TEST_F(MatchFormTest, TheLectureFormReadsItsFieldsCutToTheirSizes) {
  LectureForm form;
  tagLectureInfo info = Lecture(5, 1);
  info.dwFee = 30;
  form.SetLectureInfo(info, CDlgLectureManager::MODE_CREATE);
  const std::u16string forty(40, u'讲');
  // The answer puts the forty characters into the description and then presses Create, so the text
  // is longer than its field when the form reads it.
  PushModalAnswer(ModalAnswer{IDC_LECTURE_CREATE, 0, int(IDC_LECTURE_DESCRIPTION), forty, false});
  ASSERT_EQ(form.DoModal(), LECTURE_FORM_CREATE);
  const tagLectureInfo& read = form.GetLectureInfo();
  // The field has room for 32 characters and the last is kept for the terminator, so 31 of the 40
  // remain.
  EXPECT_EQ(FixedText(read.szDescription, 32), CString(std::u16string(31, u'讲')));
  EXPECT_EQ(FixedText(read.szLecturerName, 11), CString(u"讲师"));
  EXPECT_EQ(+read.dwFee, 30u);
  // The unary plus promotes a byte field to int, so that a failure prints a number and not a
  // character.
  EXPECT_EQ(+read.cbLectureState, 1);
  EXPECT_EQ(+read.wMaxListeners, 200);
  EXPECT_EQ(+read.dwLectureID, 5u);
  EXPECT_TRUE(form.boxes.empty());
}

TEST_F(MatchFormTest, ALectureFeeThatIsNoNumberIsZero) {
  LectureForm form;
  tagLectureInfo info = Lecture(5, 0);
  // The fee starts at 500, so the zero below can come only from reading "abc" and not from a value
  // left alone.
  info.dwFee = 500;
  form.SetLectureInfo(info, CDlgLectureManager::MODE_MODIFY);
  PushModalAnswer(ModalAnswer{IDC_LECTURE_MODIFY, 0, int(IDC_LECTURE_FEE), u"abc", false});
  ASSERT_EQ(form.DoModal(), LECTURE_FORM_MODIFY);
  EXPECT_EQ(+form.GetLectureInfo().dwFee, 0u);
}

TEST_F(MatchFormTest, AnIncompleteLectureStaysOpen) {
  LectureForm form;
  tagLectureInfo info = Lecture(5, 0);
  PUT_TEXT(info.szLecturerInfo, u"");
  form.SetLectureInfo(info, CDlgLectureManager::MODE_CREATE);
  // The first answer is refused for the empty lecturer text and leaves the form open; the second
  // is needed to end DoModal.
  PushModalAnswer(IDC_LECTURE_CREATE);
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(form.DoModal(), IDCANCEL);
  EXPECT_EQ(form.boxes, std::vector<std::u16string>({u"请输入完整信息"}));
}

TEST_F(MatchFormTest, CancellingALectureAsksFirst) {
  for (int answer : {IDNO, IDYES}) {
    LectureForm form;
    form.boxAnswer = answer;
    form.SetLectureInfo(Lecture(5, 0), CDlgLectureManager::MODE_MODIFY);
    PushModalAnswer(IDC_LECTURE_CANCEL);
    // A refusal keeps the form open, so a second answer has to close it. After a yes the form ends
    // by itself, and an extra answer would stay in the queue and fail TearDown.
    if (answer == IDNO)
      PushModalAnswer(IDCANCEL);
    EXPECT_EQ(form.DoModal(), answer == IDYES ? LECTURE_FORM_CANCEL : IDCANCEL);
    EXPECT_EQ(form.boxes, std::vector<std::u16string>({u"确定要取消该讲座?"}));
  }
}

// A form in which the user presses Enter in a combo box, then its cancel
// button.
class EnterInLectureCombo : public LectureForm {
public:
  BOOL OnInitDialog() override {
    // The messages are posted, not sent, so they wait until the modal loop runs. Enter comes
    // first: if it ended the form, the cancel button's command would come too late to set the
    // result.
    const BOOL result = LectureForm::OnInitDialog();
    const HWND combo = ::GetDlgItem(GetSafeHwnd(), int(IDC_LECTURE_TYPE));
    ::SetFocus(combo);
    ::PostMessage(combo, WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessage(GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LECTURE_CANCEL, BN_CLICKED), 0);
    return result;
  }
};

TEST_F(MatchFormTest, EnterInTheLectureFormDoesNotEndIt) {
  EnterInLectureCombo form;
  form.SetLectureInfo(Lecture(5, 0), CDlgLectureManager::MODE_MODIFY);
  // No modal answer is pushed; the two posted messages drive the form, and the default boxAnswer
  // of yes confirms the cancel. One question and the cancel code show that Enter did nothing.
  EXPECT_EQ(form.DoModal(), LECTURE_FORM_CANCEL);
  EXPECT_EQ(form.boxes, std::vector<std::u16string>({u"确定要取消该讲座?"}));
}

TEST_F(MatchFormTest, ALectureValueNoItemCarriesShowsAsItsNumber) {
  LectureForm form;
  tagLectureInfo info = Lecture(5, 0);
  // Neither 7 nor 120 is an entry of its list, so the box has to show the number itself; the state
  // does have an entry and shows its words.
  info.cbLectureType = 7;
  info.wMaxListeners = 120;
  form.SetLectureInfo(info, CDlgLectureManager::MODE_CREATE);
  ASSERT_TRUE(form.Create(IDD_LECTURE_MANAGER, nullptr));
  EXPECT_EQ(form.Text(IDC_LECTURE_TYPE), CString(u"7"));
  EXPECT_EQ(form.Text(IDC_LECTURE_MAX), CString(u"120"));
  EXPECT_EQ(form.Text(IDC_LECTURE_STATE), CString(u"筹备中"));
  // A new selection goes into the record at once.
  form.SelectCombo(IDC_LECTURE_STATE, 2);
  // No button has been pressed, so the value can only have come from the selection handler.
  EXPECT_EQ(+form.GetLectureInfo().cbLectureState, 2);
  form.DestroyWindow();
}

TEST_F(MatchFormTest, ANewMatchHasTheFormsDefaults) {
  const tagMatchInfo info = CDlgMatchManager::NewMatchInfo();
  EXPECT_EQ(+info.cbTimeMode, 2);
  EXPECT_EQ(+info.wMaxPlayers, 200);
  EXPECT_EQ(+info.wBaseTime, 30);
  EXPECT_EQ(+info.wByoYomiMinutes, 5);
  EXPECT_EQ(+info.wByoYomiMoves, 10);
  EXPECT_EQ(+info.wAddSeconds, 30);
  EXPECT_EQ(+info.dwMatchFlags, 0u);
  EXPECT_EQ(+info.cbCondition, 0);
  EXPECT_EQ(+info.dwMatchID, 0u);
}

TEST_F(MatchFormTest, InCreateModeOnlyCreateWorks) {
  ManagerForm form;
  form.SetKnownSocieties(Societies());
  tagMatchInfo info = MatchInfo(0, 1, 0);
  form.SetMatchInfo(info, CDlgMatchManager::MODE_CREATE);
  form.watched = {IDC_MANAGER_CREATE, IDC_MANAGER_MODIFY, IDC_MANAGER_CANCEL, IDC_MANAGER_SET_ROOM,
                  IDC_MANAGER_CLEAR_ROOM};
  // In create mode these two answers neither end the form nor bring up a question; the third one
  // ends it. Had either worked, the result would be another code and answers would be left over.
  PushModalAnswer(IDC_MANAGER_MODIFY);
  PushModalAnswer(IDC_MANAGER_SET_ROOM);
  PushModalAnswer(IDC_MANAGER_CREATE);
  EXPECT_EQ(form.DoModal(), MATCH_FORM_CREATE);
  EXPECT_EQ(form.enabled, std::vector<bool>({true, false, false, false, false}));
  EXPECT_TRUE(form.boxes.empty());
}

TEST_F(MatchFormTest, AMaximumOfPlayersBeyondTheListKeepsItsWholeValue) {
  ManagerForm form;
  form.SetKnownSocieties(Societies());
  tagMatchInfo info = MatchInfo(3, 2, 0);
  info.wMaxPlayers = 300;
  form.SetMatchInfo(info, CDlgMatchManager::MODE_EDIT);
  ASSERT_TRUE(form.Create(IDD_MATCH_MANAGER, nullptr));
  EXPECT_EQ(form.Text(IDC_MANAGER_MAX_PLAYERS), CString(u"300"));
  form.Click(IDC_MANAGER_MODIFY);
  EXPECT_FALSE(form.IsWindowVisible());
  // The value has to survive both the list and the record's width: 300 cut to one byte would come
  // back as 44.
  EXPECT_EQ(+form.GetMatchInfo().wMaxPlayers, 300);
}

TEST_F(MatchFormTest, TheFormShowsTheMatchAndTheKnownSocieties) {
  ManagerForm form;
  // Two societies show the lookup's form, one "[id]name" line each, in the order they were given.
  form.SetKnownSocieties({{7, u"棋社"}, {12, u"弈社"}});
  tagMatchInfo info = MatchInfo(3, 4, 98);
  info.cbMatchRule = 9;
  info.lSignUpFee = 250;
  // Two flags are set and the others are not, so the boxes are checked for both states.
  info.dwMatchFlags = MATCH_FLAG_NO_BETTING | MATCH_FLAG_HIDE_MANUALS;
  info.cbTimeMode = 1;
  form.SetMatchInfo(info, CDlgMatchManager::MODE_EDIT);
  ASSERT_TRUE(form.Create(IDD_MATCH_MANAGER, nullptr));
  EXPECT_EQ(form.Text(IDC_MANAGER_TYPE), CString(u"社团挑战赛"));
  EXPECT_EQ(form.Text(IDC_MANAGER_STATUS), CString(u"结束"));
  EXPECT_EQ(form.Text(IDC_MANAGER_RULE), CString(u"无禁手两次交换规则"));
  EXPECT_EQ(form.Text(IDC_MANAGER_MAX_PLAYERS), CString(u"32"));
  EXPECT_EQ(form.Text(IDC_MANAGER_FEE), CString(u"250"));
  EXPECT_EQ(form.Text(IDC_MANAGER_NAME), CString(u"快棋赛"));
  EXPECT_EQ(form.Text(IDC_MANAGER_BASE_TIME), CString(u"30"));
  EXPECT_EQ(form.Text(IDC_MANAGER_LOOKUP), CString(u"[7]棋社\n[12]弈社\n"));
  EXPECT_EQ(form.IsDlgButtonChecked(IDC_MANAGER_NO_BETTING), UINT(BST_CHECKED));
  EXPECT_EQ(form.IsDlgButtonChecked(IDC_MANAGER_HIDE_MANUALS), UINT(BST_CHECKED));
  EXPECT_EQ(form.IsDlgButtonChecked(IDC_MANAGER_NO_GUESS), UINT(BST_UNCHECKED));
  // Byo-yomi: base time, minutes and moves; no seconds per move.
  EXPECT_EQ(form.GetCheckedRadioButton(IDC_MANAGER_WHOLE_TIME, IDC_MANAGER_ADD_TIME), int(IDC_MANAGER_BYO_YOMI));
  EXPECT_TRUE(form.IsEnabled(IDC_MANAGER_BYO_MOVES));
  EXPECT_FALSE(form.IsEnabled(IDC_MANAGER_ADD_SECONDS));
  // Choosing whole time switches the fields at once: the base time stays open and the byo-yomi
  // moves close.
  form.Click(IDC_MANAGER_WHOLE_TIME);
  EXPECT_TRUE(form.IsEnabled(IDC_MANAGER_BASE_TIME));
  EXPECT_FALSE(form.IsEnabled(IDC_MANAGER_BYO_MOVES));
  EXPECT_FALSE(form.IsEnabled(IDC_MANAGER_ADD_SECONDS));
  // Condition 0: the societies boxes are hidden.
  EXPECT_FALSE(form.IsShown(IDC_MANAGER_SOCIETIES));
  EXPECT_FALSE(form.IsShown(IDC_MANAGER_LOOKUP_LABEL));
  form.DestroyWindow();
}

TEST_F(MatchFormTest, WithoutLoadedSocietiesTheFormSaysSo) {
  ManagerForm form;
  form.SetMatchInfo(MatchInfo(3, 1, 1), CDlgMatchManager::MODE_EDIT);
  ASSERT_TRUE(form.Create(IDD_MATCH_MANAGER, nullptr));
  // SetKnownSocieties was not called. The message comes up while Create runs, so it is already
  // recorded here.
  EXPECT_EQ(form.boxes, std::vector<std::u16string>({u"需要先加载社团信息"}));
  EXPECT_TRUE(form.Text(IDC_MANAGER_LOOKUP).IsEmpty());
  form.DestroyWindow();
}

TEST_F(MatchFormTest, SwitchingTheConditionBackShowsTheLoadedSocieties) {
  ManagerForm form;
  form.SetKnownSocieties(Societies());
  tagMatchInfo info = MatchInfo(3, 1, 1);
  info.cbCondition = MATCH_CONDITION_SOCIETIES;
  PUT_TEXT(info.szSocieties, u"甲社,乙社");
  form.SetMatchInfo(info, CDlgMatchManager::MODE_EDIT);
  ASSERT_TRUE(form.Create(IDD_MATCH_MANAGER, nullptr));
  EXPECT_TRUE(form.IsShown(IDC_MANAGER_SOCIETIES));
  EXPECT_EQ(form.Text(IDC_MANAGER_SOCIETIES), CString(u"甲社,乙社"));
  // This typed text must be lost: leaving the condition empties and hides the box, and coming back
  // fills it from the loaded record, 甲社,乙社, not from 丙社.
  form.SetDlgItemText(IDC_MANAGER_SOCIETIES, u"丙社");
  form.SelectCombo(IDC_MANAGER_CONDITION, 0);
  EXPECT_FALSE(form.IsShown(IDC_MANAGER_SOCIETIES));
  EXPECT_TRUE(form.Text(IDC_MANAGER_SOCIETIES).IsEmpty());
  EXPECT_EQ(+form.GetMatchInfo().cbCondition, 0);
  form.SelectCombo(IDC_MANAGER_CONDITION, 1);
  EXPECT_TRUE(form.IsShown(IDC_MANAGER_SOCIETIES));
  EXPECT_EQ(form.Text(IDC_MANAGER_SOCIETIES), CString(u"甲社,乙社"));
  form.DestroyWindow();
}

TEST_F(MatchFormTest, ModifyReadsTheWholeFormAndZeroesSocietiesOutsideCondition1) {
  ManagerForm form;
  form.SetKnownSocieties(Societies());
  tagMatchInfo info = MatchInfo(3, 1, 1);
  info.cbCondition = MATCH_CONDITION_SOCIETIES;
  // 0x02 belongs to no box this test touches. It must come through unchanged: 0x02 with NO_GUESS
  // goes in, one box is cleared and another set, and 0x02 with SOFTWARE_CHECK comes out.
  info.dwMatchFlags = 0x02 | MATCH_FLAG_NO_GUESS;
  PUT_TEXT(info.szSocieties, u"甲社");
  form.SetMatchInfo(info, CDlgMatchManager::MODE_EDIT);
  ASSERT_TRUE(form.Create(IDD_MATCH_MANAGER, nullptr));
  form.SelectCombo(IDC_MANAGER_CONDITION, 2);
  // Entry 3 of the list stands for 128 players, which is what the record must hold, not the index.
  form.SelectCombo(IDC_MANAGER_MAX_PLAYERS, 3);
  form.CheckDlgButton(IDC_MANAGER_NO_GUESS, BST_UNCHECKED);
  form.CheckDlgButton(IDC_MANAGER_SOFTWARE_CHECK, BST_CHECKED);
  form.SetDlgItemText(IDC_MANAGER_FEE, u"120");
  form.SetDlgItemText(IDC_MANAGER_ADD_SECONDS, u"45");
  form.SetDlgItemText(IDC_MANAGER_NAME, u"周赛");
  form.Click(IDC_MANAGER_MODIFY);
  EXPECT_FALSE(form.IsWindowVisible());
  const tagMatchInfo& read = form.GetMatchInfo();
  EXPECT_EQ(+read.cbCondition, MATCH_CONDITION_PLAYERS);
  const tagMatchInfo zero{};
  // The whole array is compared, because a text check would stop at the first zero and miss
  // remains of the old name behind it.
  EXPECT_EQ(std::memcmp(read.szSocieties, zero.szSocieties, sizeof zero.szSocieties), 0);
  EXPECT_EQ(+read.wMaxPlayers, 128);
  EXPECT_EQ(+read.dwMatchFlags, DWORD(0x02 | MATCH_FLAG_SOFTWARE_CHECK));
  EXPECT_EQ(+read.lSignUpFee, 120);
  EXPECT_EQ(+read.wAddSeconds, 45);
  EXPECT_EQ(+read.cbTimeMode, 2);
  EXPECT_EQ(FixedText(read.szMatchName, 24), CString(u"周赛"));
  EXPECT_TRUE(form.boxes.empty());
  form.DestroyWindow();
}

TEST_F(MatchFormTest, AMatchWithoutNameTimeOrDescriptionStaysOpen) {
  // Each round empties one field and leaves the other two filled, so each is shown to be required
  // by itself.
  for (int field = 0; field < 3; ++field) {
    ManagerForm form;
    form.SetKnownSocieties(Societies());
    tagMatchInfo info = MatchInfo(3, 1, 1);
    if (field == 0)
      PUT_TEXT(info.szMatchName, u"");
    else if (field == 1)
      PUT_TEXT(info.szStartTime, u"");
    else
      PUT_TEXT(info.szDescription, u"");
    form.SetMatchInfo(info, CDlgMatchManager::MODE_CREATE);
    PushModalAnswer(IDC_MANAGER_CREATE);
    PushModalAnswer(IDCANCEL);
    EXPECT_EQ(form.DoModal(), IDCANCEL) << field;
    EXPECT_EQ(form.boxes, std::vector<std::u16string>({u"请输入完整信息"})) << field;
  }
}

TEST_F(MatchFormTest, TheRoomDecisionsAskAndKeepTheRecordAsLoaded) {
  struct Case {
    UINT button;
    std::u16string question;
    int result;
  };
  const Case cases[] = {{IDC_MANAGER_CANCEL, u"确定要取消该比赛?", MATCH_FORM_CANCEL},
                        {IDC_MANAGER_SET_ROOM, u"确定要在当前房间设置比赛?", MATCH_FORM_SET_ROOM},
                        {IDC_MANAGER_CLEAR_ROOM, u"确定要取消当前房间比赛设置?", MATCH_FORM_CLEAR_ROOM}};
  for (const Case& c : cases) {
    ManagerForm form;
    form.SetKnownSocieties(Societies());
    form.SetMatchInfo(MatchInfo(3, 1, 1), CDlgMatchManager::MODE_EDIT);
    // The name is changed before the button is pressed, yet the record must still hold the loaded
    // 快棋赛: these three decisions do not read the form back.
    PushModalAnswer(ModalAnswer{int(c.button), 0, int(IDC_MANAGER_NAME), u"新名字", false});
    EXPECT_EQ(form.DoModal(), c.result);
    EXPECT_EQ(form.boxes, std::vector<std::u16string>({c.question}));
    EXPECT_EQ(FixedText(form.GetMatchInfo().szMatchName, 24), CString(u"快棋赛"));
  }
  ManagerForm refused;
  refused.SetKnownSocieties(Societies());
  refused.boxAnswer = IDNO;
  refused.SetMatchInfo(MatchInfo(3, 1, 1), CDlgMatchManager::MODE_EDIT);
  // The refused question leaves the form open, and the second answer then closes it with the plain
  // IDCANCEL instead of MATCH_FORM_CANCEL.
  PushModalAnswer(IDC_MANAGER_CANCEL);
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(refused.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace matches
