// Dialogs from templates, modal loops, scripted answers and message boxes.

#include "tests/controls/ControlHarness.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/DialogTemplate.h"

namespace {

// The ids name dialog templates. 101 fails while it is parsed (an unknown style in its second
// line), while 102 parses but names a window class that does not exist, so it fails only when its
// controls are made.
constexpr UINT IDD_NAME = 100;
constexpr UINT IDD_MALFORMED = 101;
constexpr UINT IDD_UNKNOWN_CLASS = 102;
constexpr UINT IDD_ORDER = 103;
constexpr int IDC_NAME = 1000;

// A dialog with one text field, used directly and as a base class by later tests. Its text travels
// between m_strName and the IDC_NAME control through DoDataExchange, and initCount shows how often
// the dialog was started.
class CDlgName : public CDialog {
public:
  explicit CDlgName(CWnd* parent) : CDialog(IDD_NAME, parent) {}
  CString m_strName;
  int initCount = 0;

protected:
  BOOL OnInitDialog() override {
    ++initCount;
    // The base call loads the members into the controls through DoDataExchange, so a value set
    // before DoModal appears in the field. Without it the field would start without the member's
    // text.
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_NAME, m_strName);
    // The check has to come straight after the exchange of the same field, because it judges the
    // value just moved and a failure puts the focus back on that control. The texts used with this
    // dialog stay within the 8 characters.
    DDV_MaxChars(dx, m_strName, 8);
  }
};

// Whether the dialog keys arrive through the application's filter (as in
// the program) or straight at the focused control (no filter installed).
class DialogKeysTest : public ControlTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The filter captures the fixture and calls its app member, so it must not stay installed
    // after the fixture is gone; TearDown removes it.
    if (GetParam()) SetMessageFilter([this](MSG& msg) { return app.PreTranslateMessage(&msg) != FALSE; });
  }
  void TearDown() override {
    // Clearing is done for both parameter values; where SetUp installed nothing it makes no
    // difference.
    SetMessageFilter(nullptr);
    ControlTest::TearDown();
  }
  CWinApp app;
};

TEST_P(DialogKeysTest, EnterEndsAModalDialogWithOk) {
  CDlgName dialog(&host);
  dialog.m_strName = u"旧";
  // DoModal blocks until the dialog ends, so the keys are queued beforehand and the dialog's own
  // message loop runs the task.
  PostTaskToUiThread([] {
    // End puts the caret behind the loaded text and drops any selection, so the typed text is
    // appended: 旧 plus 棋手 gives 旧棋手.
    Key(VK_END);
    InjectText(u"棋手");
    Key(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_strName, CString(u"旧棋手"));
  EXPECT_EQ(dialog.initCount, 1);
  // Only the window is gone after DoModal; the C++ object lives on, which is why its member can
  // still be read here.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_TRUE(host.IsWindowEnabled()) << "the owner is enabled again";
}

TEST_P(DialogKeysTest, EscapeCancelsAndKeepsTheMember) {
  CDlgName dialog(&host);
  dialog.m_strName = u"kept";
  PostTaskToUiThread([] {
    InjectText(u"changed");
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Cancelling ends the dialog without moving the controls back into the members, so the typed
  // text is dropped with the window.
  EXPECT_EQ(dialog.m_strName, CString(u"kept"));
}

TEST_P(DialogKeysTest, TabOrderSkipsStaticsAndDisabledControls) {
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_ORDER, &host)) << U8(dialog.GetCreateError().GetString());
  dialog.ShowWindow(SW_SHOW);
  // Sets a known starting point; the expected list below is counted from control 10.
  dialog.GetDlgItem(10)->SetFocus();
  std::vector<int> forward;
  for (int i = 0; i < 6; ++i) {
    Key(VK_TAB);
    Pump();
    forward.push_back(GetDlgCtrlID(GetFocus()));
  }
  // Six Tabs visit five other stops and return to the start. Ids 12 and 13 never appear, and the
  // radio groups starting at 20 and 30 take one stop each, so 21 and 22 are missing too.
  EXPECT_EQ(forward, (std::vector<int>{11, 14, 20, 30, 1, 10}));
  Hold(VK_SHIFT, true);
  Key(VK_TAB);
  Hold(VK_SHIFT, false);
  Pump();
  // Going backwards wraps as well: from the first stop, 10, Shift+Tab leads to the last one, 1.
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1);
  dialog.DestroyWindow();
}

TEST_P(DialogKeysTest, RadioGroupsAreIndependentAndFollowArrows) {
  class CDlgOrder : public CDialog {
  public:
    // DDX_Radio counts buttons from zero within the group, so 1 means control 21 in the group
    // starting at 20, and -1 means that no button of the group is checked.
    int m_nGroupA = 1;
    int m_nGroupB = -1;

  protected:
    void DoDataExchange(CDataExchange* dx) override {
      // The id passed is that of the group's first button; the others are found from there, so the
      // group boundaries in the template decide what each index means.
      DDX_Radio(dx, 20, m_nGroupA);
      DDX_Radio(dx, 30, m_nGroupB);
    }
  } dialog;
  ASSERT_TRUE(dialog.Create(IDD_ORDER, &host));
  dialog.ShowWindow(SW_SHOW);
  EXPECT_EQ(dialog.IsDlgButtonChecked(21), BST_CHECKED) << "OnInitDialog loaded the members";
  Click(dialog.GetDlgItem(30)->m_hWnd, POINT{3, 3});
  Pump();
  // Checking 30 must leave 21 alone, although all these buttons are children of the same dialog:
  // the automatic unchecking stops at the group's edge.
  EXPECT_EQ(dialog.IsDlgButtonChecked(21), BST_CHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(30), BST_CHECKED);
  Click(dialog.GetDlgItem(20)->m_hWnd, POINT{3, 3});
  // The click leaves the focus on 20, and each Down moves it one button on and checks that button:
  // 20, 21, 22.
  Key(VK_DOWN);
  Key(VK_DOWN);
  Pump();
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 22);
  // A modeless dialog that nobody confirmed has not saved anything, so the members hold their old
  // values until this call. It turns button 22 into index 2 and button 30 into index 0.
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.m_nGroupA, 2);
  EXPECT_EQ(dialog.m_nGroupB, 0);
  EXPECT_EQ(dialog.GetCheckedRadioButton(20, 22), 22);
  Key(VK_DOWN);
  Pump();
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 20) << "arrows wrap within the group";
  dialog.DestroyWindow();
}

// Each TEST_P above runs twice, once per route, and must give the same result on both. The lambda
// turns the flag into a readable suffix for the test name.
INSTANTIATE_TEST_SUITE_P(Routes, DialogKeysTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThroughFilter" : "AtControl"; });

TEST_F(ControlTest, ScriptedAnswersEndModalDialogs) {
  // Each answer carries a result and may carry text for a control. With IDOK the text reaches the
  // member; with IDCANCEL it is put aside, and the result 42 likewise leaves the member at
  // "before".
  struct Case {
    ModalAnswer answer;
    INT_PTR result;
    const char16_t* name;
  } cases[] = {
      {ModalAnswer{IDOK, 0, IDC_NAME, u"脚本", false}, IDOK, u"脚本"},
      {ModalAnswer{IDCANCEL, 0, IDC_NAME, u"ignored", false}, IDCANCEL, u"before"},
      {ModalAnswer{42, 0, 0, {}, false}, 42, u"before"},
  };
  for (const Case& c : cases) {
    CDlgName dialog(&host);
    dialog.m_strName = u"before";
    // The answer has to be queued before DoModal, which does not return until something ends the
    // dialog.
    PushModalAnswer(c.answer);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.m_strName, CString(c.name));
  }
}

TEST_F(ControlTest, AModelessDialogWithoutParentBelongsToTheMainWindow) {
  CWinApp app;
  CDialog orphan;
  // No parent is given and the application has no main window yet, so there is nothing to own the
  // dialog and its owner is null.
  ASSERT_TRUE(orphan.Create(IDD_ORDER, nullptr)) << U8(orphan.GetCreateError().GetString());
  EXPECT_EQ(GetWindow(orphan.m_hWnd, GW_OWNER), nullptr);
  orphan.DestroyWindow();

  // From here on the same call with a null parent finds an owner through the application object.
  app.m_pMainWnd = &host;
  CDialog owned;
  ASSERT_TRUE(owned.Create(IDD_ORDER, nullptr));
  EXPECT_EQ(GetWindow(owned.m_hWnd, GW_OWNER), host.m_hWnd);
  owned.DestroyWindow();
  // The host window belongs to the fixture and the application object to this test, so the link
  // between them is undone before the test ends.
  app.m_pMainWnd = nullptr;
  Pump();
}

// A game window is owned by the main window; its dialogs belong to the game
// window itself, so that they stay above it.
TEST_F(ControlTest, DialogsOfAnOwnedWindowBelongToThatWindow) {
  // For a WS_POPUP window the parent argument sets the owner, not a parent. That is why GA_ROOT of
  // the frame is the frame itself below, and not the host.
  HWND frame = CreateWindowEx(0, u"Static", u"frame", WS_POPUP | WS_VISIBLE, 120, 120, 300, 200, host, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(GetWindow(frame, GW_OWNER), host.m_hWnd);
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame, nullptr));
  EXPECT_EQ(GetAncestor(view.m_hWnd, GA_ROOT), frame);
  EXPECT_EQ(GetAncestor(frame, GA_ROOT), frame);

  CDialog dialog;
  // The parent passed in is a child window, which cannot own another window, so the owner becomes
  // its top-level ancestor: from view up to frame, and no further to the host.
  ASSERT_TRUE(dialog.Create(IDD_ORDER, &view)) << U8(dialog.GetCreateError().GetString());
  EXPECT_EQ(GetWindow(dialog.m_hWnd, GW_OWNER), frame);
  dialog.DestroyWindow();

  DestroyWindow(frame);
  Pump();
}

// A modal dialog without a parent belongs to the active window among the
// main window and those it owns, and keeps all of them from input while it
// runs: a click on the window it came from cannot put that window above it.
TEST_F(ControlTest, AModalDialogWithoutParentBelongsToTheActiveWindowAndDisablesTheMainWindow) {
  CWinApp app;
  app.m_pMainWnd = &host;
  CWnd storeWindow, strangerWindow;
  ASSERT_TRUE(storeWindow.CreateEx(0, nullptr, u"store", WS_POPUP | WS_VISIBLE, 120, 120, 300, 200, host, nullptr));
  ASSERT_TRUE(
      strangerWindow.CreateEx(0, nullptr, u"stranger", WS_POPUP | WS_VISIBLE, 500, 120, 300, 200, nullptr, nullptr));
  const HWND store = storeWindow.m_hWnd;
  const HWND stranger = strangerWindow.m_hWnd;
  struct Case {
    HWND active;
    // The stranger has no owner, so even when it is active it is passed over and the dialog falls
    // back to the main window.
    HWND owner;
  } cases[] = {{store, store}, {host.m_hWnd, host.m_hWnd}, {stranger, host.m_hWnd}};
  for (const Case& c : cases) {
    SetActiveWindow(c.active);
    ASSERT_EQ(GetActiveWindow(), c.active);
    CDlgName dialog(nullptr);
    HWND owner = nullptr;
    // Both start as true, so a task that never ran would fail the check that the main window was
    // disabled.
    bool mainEnabled = true, storeEnabled = true;
    // The owner and the enabled states can only be read while the dialog runs. Capturing by
    // reference works because the task runs inside DoModal, while these locals are still alive.
    PostTaskToUiThread([&] {
      owner = GetWindow(dialog.m_hWnd, GW_OWNER);
      mainEnabled = host.IsWindowEnabled();
      storeEnabled = IsWindowEnabled(store);
    });
    PushModalAnswer(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(owner, c.owner);
    EXPECT_FALSE(mainEnabled);
    // The store window is disabled only when it owns the dialog, as in the first case; in the
    // other two it stays enabled. The main window is disabled in all three.
    EXPECT_EQ(storeEnabled, c.owner != store);
    // Both windows must accept input again after every round, or the next round would start with a
    // disabled window.
    EXPECT_TRUE(host.IsWindowEnabled());
    EXPECT_TRUE(IsWindowEnabled(store));
  }
  app.m_pMainWnd = nullptr;
  storeWindow.DestroyWindow();
  strangerWindow.DestroyWindow();
  Pump();
}

TEST_F(ControlTest, AFailedValidationKeepsTheDialogOpen) {
  class CDlgNumber : public CDialog {
  public:
    explicit CDlgNumber(CWnd* parent) : CDialog(IDD_NAME, parent) {}
    int m_nMoves = 7;

  protected:
    void DoDataExchange(CDataExchange* dx) override {
      // A text that is no number fails here, before the member is written; a number out of range
      // is written first and refused only by the check on the next line.
      DDX_Text(dx, IDC_NAME, m_nMoves);
      DDV_MinMaxInt(dx, m_nMoves, 1, 99);
    }
  };
  struct Case {
    const char16_t* typed;
    INT_PTR result;
    int moves;
  } cases[] = {{u"42", IDOK, 42}, {u"12x", IDCANCEL, 7}, {u"100", IDCANCEL, 100}};
  for (const Case& c : cases) {
    CDlgNumber dialog(&host);
    EXPECT_EQ(dialog.m_nMoves, 7);
    // Answers are used in the order they are pushed: first the text and OK for the dialog, then OK
    // for the warning box, then Cancel for the dialog that stayed open.
    PushModalAnswer(ModalAnswer{IDOK, 0, IDC_NAME, c.typed, false});
    if (c.result == IDCANCEL) {
      // The warning box is answered, the dialog stays open, then is cancelled.
      PushModalAnswer(IDOK);
      PushModalAnswer(IDCANCEL);
    }
    EXPECT_EQ(dialog.DoModal(), c.result) << U8(c.typed);
    EXPECT_EQ(dialog.m_nMoves, c.moves) << U8(c.typed);
    // An empty queue shows that exactly the expected number of modal loops ran; an answer left
    // over would go to the next dialog.
    EXPECT_EQ(PendingModalAnswers(), 0u);
  }
}

// A centred dialog that takes another size while starting is centred at
// that size; one that also moves itself stays where it went.
TEST_F(ControlTest, ADialogResizedWhileStartingIsCentredAtItsNewSize) {
  class CDlgSized : public CDlgName {
  public:
    CDlgSized(CWnd* parent, bool move) : CDlgName(parent), m_move(move) {}
    CRect shown;

  protected:
    BOOL OnInitDialog() override {
      // With SWP_NOMOVE the position 40, 30 is ignored and only the size changes, which leaves the
      // placing to the centring. Without it the dialog has moved itself and must not be centred
      // afterwards.
      SetWindowPos(nullptr, 40, 30, 500, 300, m_move ? SWP_NOZORDER : SWP_NOZORDER | SWP_NOMOVE);
      return CDlgName::OnInitDialog();
    }
    void OnOK() override {
      // The rectangle has to be taken before the base call, which ends the dialog; after DoModal
      // there is no window left to measure.
      GetWindowRect(&shown);
      CDlgName::OnOK();
    }
    bool m_move;
  };
  CRect owner;
  host.GetWindowRect(&owner);
  CDlgSized centred(&host, false);
  PushModalAnswer(IDOK);
  ASSERT_EQ(centred.DoModal(), IDOK);
  EXPECT_EQ(centred.shown.Size(), CSize(500, 300));
  EXPECT_EQ(centred.shown.CenterPoint(), owner.CenterPoint());
  CDlgSized moved(&host, true);
  PushModalAnswer(IDOK);
  ASSERT_EQ(moved.DoModal(), IDOK);
  // The right and bottom edges follow from position plus size: 40 + 500 = 540 and 30 + 300 = 330.
  EXPECT_EQ(moved.shown, CRect(40, 30, 540, 330));
}

TEST_F(ControlTest, AnswerAfterVirtualTimeLetsTimersRun) {
  class CDlgTimer : public CDlgName {
  public:
    using CDlgName::CDlgName;
    int ticks = 0;

  protected:
    BOOL OnInitDialog() override {
      // The timer starts with the dialog, so its ticks are counted over the same span as the delay
      // of the answer.
      SetTimer(7, 1000);
      return CDlgName::OnInitDialog();
    }
    void OnTimer(UINT_PTR) override { ++ticks; }
  } dialog(&host);
  const ULONGLONG before = ClockNowMs();
  PushModalAnswer(IDOK, 5500);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_GE(ClockNowMs() - before, 5500u);
  // In 5500 ms a 1000 ms timer is due at 1000, 2000, 3000, 4000 and 5000. The half second left
  // over keeps the answer clear of a tick, so the count does not depend on which comes first.
  EXPECT_EQ(dialog.ticks, 5);
}

TEST_F(ControlTest, MessageBoxesAnsweredByScriptAndByKeys) {
  struct Case {
    UINT type;
    int answer;
    int expected;
  } scripted[] = {
      {MB_OK, IDOK, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL, IDCANCEL},
      {MB_YESNO | MB_ICONWARNING, IDNO, IDNO},
      {MB_YESNOCANCEL | MB_ICONERROR, IDYES, IDYES},
      {MB_RETRYCANCEL, IDRETRY, IDRETRY},
  };
  for (const Case& c : scripted) {
    PushModalAnswer(c.answer);
    EXPECT_EQ(MessageBox(host, u"确定要退出游戏吗？这会算作逃跑。", u"提示", c.type), c.expected) << c.type;
  }
  // Escape gives IDOK in a box whose only button is OK, and IDCANCEL where there is a Cancel
  // button. MB_DEFBUTTON2 makes the second button the default, so Enter answers No.
  struct KeyCase {
    UINT type;
    UINT key;
    int expected;
  } keys[] = {
      {MB_OK, VK_RETURN, IDOK},
      {MB_OK, VK_ESCAPE, IDOK},
      {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
  };
  for (const KeyCase& c : keys) {
    // The key is copied into the task, which therefore does not depend on the loop variable.
    PostTaskToUiThread([key = c.key] { Key(key); });
    EXPECT_EQ(MessageBox(host, u"text", nullptr, c.type), c.expected) << c.type << " " << c.key;
  }
  EXPECT_TRUE(host.IsWindowEnabled());
}

// The labels of a box's buttons, left to right.
std::vector<std::u16string> ButtonLabels(HWND box) {
  // Child windows are listed in z-order, which need not match their places on screen, so each
  // label is kept with its left edge and the pairs are sorted by it.
  std::vector<std::pair<LONG, std::u16string>> found;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    TCHAR name[16] = {};
    GetClassName(child, name, 16);
    // The text and any other child that is not a button is left out, so only button captions are
    // compared.
    if (std::u16string_view(name) != WC_BUTTON) continue;
    TCHAR text[32] = {};
    GetWindowText(child, text, 32);
    RECT rc;
    GetWindowRect(child, &rc);
    found.emplace_back(rc.left, text);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::u16string> labels;
  for (auto& [x, label] : found) labels.push_back(label);
  return labels;
}

TEST_F(ControlTest, MessageBoxButtonsSpeakTheInterfacesLanguage) {
  // Picks a button the box really has, since the answer must fit its type: Yes, Retry or Abort,
  // and OK for MB_OK and MB_OKCANCEL.
  const auto FirstButton = [](UINT type) {
    switch (type) {
      case MB_YESNO:
      case MB_YESNOCANCEL: return IDYES;
      case MB_RETRYCANCEL: return IDRETRY;
      case MB_ABORTRETRYIGNORE: return IDABORT;
      default: return IDOK;
    }
  };
  const struct {
    UINT type;
    std::vector<std::u16string> labels;
  } cases[] = {
      {MB_OK, {u"确定"}},
      {MB_OKCANCEL, {u"确定", u"取消"}},
      {MB_YESNO, {u"是", u"否"}},
      {MB_YESNOCANCEL, {u"是", u"否", u"取消"}},
      {MB_RETRYCANCEL, {u"重试", u"取消"}},
      {MB_ABORTRETRYIGNORE, {u"中止", u"重试", u"忽略"}},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> seen;
    std::u16string caption;
    PostTaskToUiThread([&] {
      // The task runs inside the box's own loop, when the box is the active window; MessageBox
      // hands out no handle, so this is how the test reaches it.
      HWND box = GetActiveWindow();
      seen = ButtonLabels(box);
      TCHAR text[16] = {};
      GetWindowText(box, text, 16);
      caption = text;
      // The first button answers.
      SendMessage(box, WM_COMMAND, MAKEWPARAM(FirstButton(c.type), BN_CLICKED), 0);
    });
    MessageBox(host, u"text", nullptr, c.type);
    EXPECT_EQ(seen, c.labels) << c.type;
    // With a null title the box shows its default one, here in the interface's language like the
    // buttons.
    EXPECT_EQ(caption, u"错误");
  }
}

// With no window manager to frame it (here headless) a box draws its own
// border and a caption strip with its title above its text.
TEST_F(ControlTest, ABoxNoWindowManagerFramesDrawsItsOwnCaption) {
  // The pixel checks sit in a task, so this flag proves that they ran at all; without it a task
  // that never ran would pass unnoticed.
  bool checked = false;
  PostTaskToUiThread([&] {
    HWND box = GetActiveWindow();
    // Forces any pending painting to happen now, as the pixels are read right afterwards.
    UpdateWindow(box);
    RECT rc;
    GetClientRect(box, &rc);
    HDC dc = GetDC(box);
    EXPECT_EQ(GetPixel(dc, 0, rc.bottom / 2), ControlTheme::kDarkShadow) << "the border";
    EXPECT_EQ(GetPixel(dc, rc.right - 3, 3), ControlTheme::kHighlight) << "the caption strip";
    // Counts the pixels in the title area that differ from the strip's colour, out of 20 rows by
    // 56 columns. More than 20 of them means text was drawn, without tying the test to a font's
    // exact shapes.
    int titleInk = 0;
    for (int y = 2; y < 22; ++y)
      for (int x = 4; x < 60; ++x) titleInk += GetPixel(dc, x, y) != ControlTheme::kHighlight;
    EXPECT_GT(titleInk, 20) << "the title is written in the strip";
    ReleaseDC(box, dc);
    checked = true;
    SendMessage(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  MessageBox(host, u"棋局已保存。", u"系统提示", MB_OK);
  EXPECT_TRUE(checked);
}

TEST_F(ControlTest, ALongMessageScrollsInsideABoxThatFitsTheWorkArea) {
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const std::u16string text(8000, u'长');
  bool checked = false;
  PostTaskToUiThread([&] {
    HWND box = GetActiveWindow();
    RECT rc;
    GetWindowRect(box, &rc);
    EXPECT_GE(rc.top, work.top);
    EXPECT_LE(rc.bottom, work.bottom);
    // These are screen coordinates, comparable with the box's own rectangle. The click at the end
    // uses only the width and height, halved, to hit the button's middle in its own coordinates.
    RECT ok;
    GetWindowRect(GetDlgItem(box, IDOK), &ok);
    EXPECT_GE(ok.top, rc.top);
    EXPECT_LE(ok.bottom, rc.bottom);
    // The text pane scrolls the rest of the text into view.
    HWND pane = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (GetWindowLong(child, GWL_STYLE) & WS_VSCROLL) pane = child;
    }
    ASSERT_NE(pane, nullptr);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(pane, SB_VERT, &info));
    RECT paneRect;
    GetClientRect(pane, &paneRect);
    // The range is inclusive, so nMax + 1 is the full height of the text. It must exceed the
    // visible height, or there would be nothing to scroll.
    EXPECT_GT(info.nMax + 1, paneRect.bottom);
    EXPECT_EQ(info.nPos, 0);
    SendMessage(pane, WM_VSCROLL, SB_BOTTOM, 0);
    GetScrollInfo(pane, SB_VERT, &info);
    // The last position shows the final page and not the final line: with nMax 999 and nPage 200
    // it would be 800.
    EXPECT_EQ(info.nPos, info.nMax + 1 - static_cast<int>(info.nPage));
    // The wheel distance goes in the high word, and a positive one turns away from the user, so
    // the position must fall from the bottom.
    SendMessage(pane, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    SCROLLINFO after{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(pane, SB_VERT, &after);
    EXPECT_LT(after.nPos, info.nPos);
    checked = true;
    // The OK button is there to be clicked.
    InjectClick(GetDlgItem(box, IDOK), POINT{(ok.right - ok.left) / 2, (ok.bottom - ok.top) / 2});
  });
  EXPECT_EQ(MessageBox(host, text.c_str(), u"提示", MB_OK), IDOK);
  EXPECT_TRUE(checked);
  // A short text needs no pane.
  PostTaskToUiThread([&] {
    HWND box = GetActiveWindow();
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      EXPECT_FALSE(GetWindowLong(child, GWL_STYLE) & WS_VSCROLL);
    }
    // Posted rather than sent, so the box closes after this task has returned. A box with only an
    // OK button can be closed this way.
    PostMessage(box, WM_CLOSE, 0, 0);
  });
  MessageBox(host, u"短", u"提示", MB_OK);
}

TEST_F(ControlTest, MessageBoxClosesItselfAfterItsTimeout) {
  const ULONGLONG before = ClockNowMs();
  PushModalAnswer(ModalAnswer{0, 3000, 0, {}, true});
  EXPECT_EQ(MessageBoxTimeout(host, u"对方已离开", u"提示", MB_OK, 3000), IDTIMEOUT);
  // The virtual clock moves only as far as it is driven, which allows an exact comparison here
  // instead of a range.
  EXPECT_EQ(ClockNowMs() - before, 3000u);
  // Without the seam: the clock moves from a task inside the loop.
  PostTaskToUiThread([] { AdvanceVirtualClock(2999); });
  // Together the two steps make exactly 3000 ms, 2999 + 1, so the limit is met to the millisecond.
  PostTaskToUiThread([] { AdvanceVirtualClock(1); });
  EXPECT_EQ(MessageBoxTimeout(host, u"again", nullptr, MB_OKCANCEL, 3000), IDTIMEOUT);
  // Answered before the time is up, the answer wins.
  PushModalAnswer(IDCANCEL, 100);
  EXPECT_EQ(MessageBoxTimeout(host, u"again", nullptr, MB_OKCANCEL, 3000), IDCANCEL);
}

TEST_F(ControlTest, AfxMessageBoxIsAnswered) {
  PushModalAnswer(IDYES);
  EXPECT_EQ(AfxMessageBox(u"Save?", MB_YESNO), IDYES);
}

// Bad templates ---------------------------------------------------------------

TEST(DialogTemplateTest, MalformedTemplatesAreRefusedWithTheReason) {
  struct Case {
    const char* source;
    const char16_t* reason;
  } cases[] = {
      {"", u"empty template"},
      {"# only a comment\n", u"empty template"},
      {"font 9 \"x\"\ndialog 0 0 10 10\n", u"line 1: the first statement must be 'dialog'"},
      {"dialog 0 0 10\n", u"line 1: 'dialog' needs"},
      {"dialog 0 0 0 10\n", u"line 1: the dialog size must be positive"},
      {"dialog 0 0 10 10\ndialog 0 0 10 10\n", u"line 2: a second 'dialog'"},
      {"dialog 0 0 10 10\nfont x \"a\"\n", u"line 2: 'font' needs"},
      {"dialog 0 0 10 10\ncaption \"open\n", u"line 2: unterminated text"},
      {"dialog 0 0 10 10\ncaption \"bad \\q escape\"\n", u"line 2: unterminated text or bad escape"},
      {"dialog 0 0 10 10\nstyle WS_POPUP|WS_BOGUS\n", u"line 2: unknown style 'WS_BOGUS'"},
      {"dialog 0 0 10 10\nstyle WS_POPUP|\n", u"line 2: unknown style ''"},
      {"dialog 0 0 10 10\ncontrol Button 1 \"OK\" 0 1 2 3\n", u"line 2: 'control' needs"},
      {"dialog 0 0 10 10\ncontrol Button 70000 \"OK\" 0 1 2 3 4\n", u"line 2: bad control id '70000'"},
      {"dialog 0 0 10 10\ncontrol Button 1 OK 0 1 2 3 4\n", u"line 2: the control text must be quoted"},
      {"dialog 0 0 10 10\ncontrol Button 1 \"OK\" 0 1 2 -3 4\n", u"line 2: a control size must not be negative"},
      {"dialog 0 0 10 10\ncontrol Button 1 \"OK\" 0 1 2 99999 4\n", u"line 2: 'control' needs"},
      {"dialog 0 0 10 10\nwidget 1\n", u"line 2: unknown statement 'widget'"},
      {"dialog 0 0 10 10\nshare 5\n", u"line 2: 'share' needs two control ids or more"},
      {"dialog 0 0 10 10\nshare 5 x\n", u"line 2: bad control id 'x'"},
  };
  for (const Case& c : cases) {
    std::u16string error;
    // Parse returns no value for a bad template and puts the reason in the string, which is new
    // for each case so that an earlier reason cannot pass for this one.
    const auto parsed = DialogTemplate::Parse(c.source, &error);
    EXPECT_FALSE(parsed.has_value()) << c.source;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and the table may give just the beginning of a reason.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.source << " gave " << U8(error);
  }
  // A NUL inside the bytes is no text.
  const char binary[] = "dialog 0 0 10 10\n\0control";
  std::u16string error;
  // The length is passed explicitly, less the terminating NUL. Built from the pointer alone the
  // view would end at the inner NUL and hold only the valid first line.
  EXPECT_FALSE(DialogTemplate::Parse(std::string_view(binary, sizeof(binary) - 1), &error));
  EXPECT_EQ(error, u"not a text template");
}

TEST(DialogTemplateTest, AGoodTemplateReadsBack) {
  std::u16string error;
  const auto parsed = DialogTemplate::Parse(
      "dialog 4 6 100 50\nfont 9 \"宋体\"\ncaption \"标题\"\nstyle WS_POPUP|0x40\n"
      "control Edit 5 \"a \\\"b\\\"\\r\\n\" WS_TABSTOP|!WS_VISIBLE 1 2 30 12 WS_EX_CLIENTEDGE\n"
      "share 5 6 7\n",
      &error);
  ASSERT_TRUE(parsed) << U8(error);
  // Positions and sizes are stored as edges: 4 + 100 = 104 here, and 2 + 12 = 14 for the control's
  // bottom below.
  EXPECT_EQ(parsed->units.right, 104);
  EXPECT_EQ(parsed->fontPoints, 9);
  EXPECT_EQ(parsed->fontFace, u"宋体");
  EXPECT_EQ(parsed->caption, u"标题");
  EXPECT_EQ(parsed->style, WS_POPUP | 0x40u);
  ASSERT_EQ(parsed->controls.size(), 1u);
  const auto& control = parsed->controls[0];
  EXPECT_EQ(control.text, u"a \"b\"\r\n");
  // The parser adds WS_CHILD without being told, and the entry with the exclamation mark keeps
  // WS_VISIBLE out of the result.
  EXPECT_EQ(control.style, WS_CHILD | WS_TABSTOP);
  EXPECT_EQ(control.exStyle, WS_EX_CLIENTEDGE);
  EXPECT_EQ(control.units.bottom, 14);
  // One 'share' line makes one group. Controls 6 and 7 are not declared in this template, and the
  // parser accepts the line all the same.
  EXPECT_EQ(parsed->sharedPlaces, (std::vector<std::vector<int>>{{5, 6, 7}}));
}

// Nothing in this test program registers the view controls itself.
TEST_F(ControlTest, TemplatesMakeViewControlsWithoutRegisteringFirst) {
  std::u16string error;
  const auto parsed = DialogTemplate::Parse(
      "dialog 0 0 200 150\nstyle WS_POPUP\n"
      "control SysListView32 11 \"\" LVS_REPORT 2 2 90 40\n"
      "control SysTreeView32 12 \"\" 0 100 2 90 40\n"
      "control RichEdit20W 13 \"rich\" ES_MULTILINE 2 50 90 40\n"
      "control SysHeader32 14 \"\" 0 100 50 90 12\n"
      "control tooltips_class32 15 \"\" 0 0 0 0 0\n",
      &error);
  ASSERT_TRUE(parsed) << U8(error);
  HWND dialog = CreateDialogFromTemplate(*parsed, host.m_hWnd, 0);
  ASSERT_NE(dialog, nullptr) << U8(DialogLastError());
  const std::u16string classes[] = {u"SysListView32", u"SysTreeView32", u"RichEdit20W", u"SysHeader32",
                                    u"tooltips_class32"};
  for (int i = 0; i < 5; ++i) {
    // The template numbers its controls 11 to 15 in the order of the class list, so the index
    // leads to the matching id.
    HWND control = GetDlgItem(dialog, 11 + i);
    ASSERT_NE(control, nullptr) << U8(classes[i]);
    char16_t name[64] = {};
    GetClassName(control, name, 64);
    EXPECT_EQ(std::u16string(name), classes[i]);
  }
  char16_t text[16] = {};
  GetWindowText(GetDlgItem(dialog, 13), text, 16);
  EXPECT_EQ(std::u16string(text), u"rich");
  DestroyWindow(dialog);
  Pump();
}

TEST_F(ControlTest, BadTemplateResourcesFailCreateAndDoModal) {
  struct Case {
    UINT id;
    const char16_t* reason;
  } cases[] = {
      {999, u"dialog template 999: not found"},
      {IDD_MALFORMED, u"dialog template 101: line 2: unknown style 'WS_NOSUCHSTYLE'"},
      {IDD_UNKNOWN_CLASS, u"dialog template 102: control 1 (id 7): the window class 'NoSuchClass'"},
  };
  for (const Case& c : cases) {
    CDialog modeless;
    EXPECT_FALSE(modeless.Create(c.id, &host));
    EXPECT_EQ(modeless.m_hWnd, nullptr);
    EXPECT_EQ(std::u16string(modeless.GetCreateError().GetString()).rfind(c.reason, 0), 0u)
        << U8(modeless.GetCreateError().GetString());
    CDialog modal(c.id, &host);
    // A dialog that could not be made returns -1, which is distinct from any button's answer, and
    // the reason stays readable in the object.
    EXPECT_EQ(modal.DoModal(), -1);
    EXPECT_FALSE(modal.GetCreateError().IsEmpty());
    Pump();
  }
  // A failed modal start must not leave its owner disabled, as no dialog would remain to enable it
  // again.
  EXPECT_TRUE(host.IsWindowEnabled());
  // The first control came before the failing one and went with the dialog.
  EXPECT_EQ(FindWindow(WC_DIALOG, nullptr), nullptr);
}

}  // namespace
