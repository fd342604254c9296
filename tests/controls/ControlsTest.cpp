// The standard controls driven by synthetic mouse and keyboard input.

#include <algorithm>

#include "tests/controls/ControlHarness.h"

#include "platform/mfc/CClientDC.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CWindowDC.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/WinClipboard.h"
#include "platform/win32/WinDialog.h"

namespace {

// Edits ---------------------------------------------------------------------

TEST_F(ControlTest, ChineseTextStopsAtTheLengthLimit) {
  HWND edit = Make(WC_EDIT, u"", WS_BORDER, 10, 10, 200, 22, 50);
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  SetFocus(edit);
  // Eight characters against a limit of five: five are accepted with one EN_CHANGE apiece, and the
  // sixth is the first to bring EN_MAXTEXT.
  InjectText(u"五子棋规则很有趣");
  Pump();
  EXPECT_EQ(Text(edit), u"五子棋规则");
  EXPECT_EQ(host.Count(WM_COMMAND, EN_CHANGE), 5);
  EXPECT_GE(host.Count(WM_COMMAND, EN_MAXTEXT), 1);
  // Deleting one character makes room for exactly one more.
  Key(VK_BACK);
  // Four characters remain after the backspace, so the first of these two fits as the fifth and
  // the second is refused.
  InjectText(u"棋盘");
  Pump();
  EXPECT_EQ(Text(edit), u"五子棋规棋");
}

TEST_F(ControlTest, EditStylesFilterWhatIsTyped) {
  struct Case {
    DWORD style;
    std::u16string typed;
    std::u16string expected;
  } cases[] = {
      {ES_NUMBER, u"12a3-4 ５", u"1234"},
      {ES_UPPERCASE, u"Renju 5", u"RENJU 5"},
      {ES_READONLY, u"abc", u"fixed"},
      {ES_PASSWORD, u"s3cret", u"s3cret"},
  };
  // ES_NUMBER also drops the full-width five, which is a digit but not an ASCII one. The password
  // case shows that masking leaves the stored text alone.
  for (const Case& c : cases) {
    HWND edit = Make(WC_EDIT, c.style == ES_READONLY ? u"fixed" : u"", WS_BORDER | c.style, 10, 10, 200, 22, 51);
    SetFocus(edit);
    InjectText(c.typed);
    Pump();
    EXPECT_EQ(Text(edit), c.expected) << "style " << c.style;
    // The next case uses the same place and id, so the old edit has to go first.
    DestroyWindow(edit);
    Pump();
  }
}

TEST_F(ControlTest, PasswordIsMaskedAndNeverCopied) {
  HWND edit = Make(WC_EDIT, u"", ES_PASSWORD | WS_BORDER, 10, 10, 200, 22, 52);
  EXPECT_EQ(SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), u'*');
  SetFocus(edit);
  InjectText(u"hunter2");
  Pump();
  ASSERT_TRUE(OpenClipboard(host));
  // Text left from earlier would make the last check fail although this edit copied nothing.
  EmptyClipboard();
  CloseClipboard();
  Chord(VK_CONTROL, 'A');
  Chord(VK_CONTROL, 'C');
  // A cut that merely skipped the copy would still delete the text, so the content is checked as
  // well as the clipboard.
  Chord(VK_CONTROL, 'X');
  Pump();
  EXPECT_EQ(Text(edit), u"hunter2");
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(ControlTest, ShiftArrowsSelectAndTheClipboardCarriesText) {
  HWND from = Make(WC_EDIT, u"", WS_BORDER, 10, 10, 200, 22, 53);
  HWND to = Make(WC_EDIT, u"", WS_BORDER, 10, 40, 200, 22, 54);
  SetFocus(from);
  InjectText(u"hello world");
  Pump();
  Hold(VK_SHIFT, true);
  // Key pumps, so the queued Shift press is handled ahead of the first arrow. Five steps back from
  // the end at 11 put the caret at 6, which selects "world".
  for (int i = 0; i < 5; ++i) Key(VK_LEFT);
  Hold(VK_SHIFT, false);
  Pump();
  DWORD start = 0, end = 0;
  SendMessage(from, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 6u);
  EXPECT_EQ(end, 11u);
  Chord(VK_CONTROL, 'C');
  Pump();
  SetFocus(to);
  InjectText(u"<");
  // Pasting twice shows that the clipboard keeps its text after the first paste.
  Chord(VK_CONTROL, 'V');
  Chord(VK_CONTROL, 'V');
  InjectText(u">");
  Pump();
  EXPECT_EQ(Text(to), u"<worldworld>");
  SetFocus(from);
  // Selects "hello"; the cut leaves the space in front of "world", and one undo brings the whole
  // word back.
  SendMessage(from, EM_SETSEL, 0, 5);
  Chord(VK_CONTROL, 'X');
  Pump();
  EXPECT_EQ(Text(from), u" world");
  Chord(VK_CONTROL, 'Z');
  Pump();
  EXPECT_EQ(Text(from), u"hello world");
}

TEST_F(ControlTest, MouseDragSelectsAndReplaceSelNotifies) {
  HWND edit = Make(WC_EDIT, u"abcdef", WS_BORDER, 10, 10, 200, 22, 55);
  RECT rc;
  GetWindowRect(edit, &rc);
  // Starts one pixel inside the left edge at half the edit's height of 22. The move ends near the
  // right edge, well past the short text, so the selection stops at its end.
  InjectMouseButton(VK_LBUTTON, true, POINT{rc.left + 1, rc.top + 11});
  InjectMouseMove(POINT{rc.right - 2, rc.top + 11});
  InjectMouseButton(VK_LBUTTON, false, POINT{rc.right - 2, rc.top + 11});
  Pump();
  EXPECT_EQ(GetFocus(), edit);
  // Without pointers, EM_GETSEL returns the start in the low word and the end in the high word: 0
  // and 6 here.
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 6));
  // Leaves only what the replacement itself sends to be counted below.
  host.notices.clear();
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"xy"));
  EXPECT_EQ(Text(edit), u"xy");
  EXPECT_EQ(host.Count(WM_COMMAND, EN_UPDATE), 1);
  EXPECT_EQ(host.Count(WM_COMMAND, EN_CHANGE), 1);
}

TEST_F(ControlTest, MultiLineEditTakesReturnAndScrolls) {
  // At 40 pixels high the edit cannot show the seven lines typed below, so it has to scroll to
  // keep the caret visible.
  HWND edit = Make(WC_EDIT, u"", WS_BORDER | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, 10, 10, 200, 40, 56);
  SetFocus(edit);
  for (int i = 0; i < 6; ++i) {
    InjectText(u"line");
    Key(VK_RETURN);
  }
  Pump();
  // Six returns make seven lines, the last one empty, and each break is stored as a carriage
  // return and a line feed.
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 7);
  EXPECT_EQ(Text(edit).substr(0, 10), u"line\r\nline");
  EXPECT_GT(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the caret line is kept in view";
  Key(VK_UP);
  Pump();
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 5);
}

TEST_F(ControlTest, FocusNotificationsAndCaretBlinkOnTheClock) {
  HWND edit = Make(WC_EDIT, u"", WS_BORDER, 10, 10, 200, 22, 57);
  HWND other = Make(WC_EDIT, u"", WS_BORDER, 10, 40, 200, 22, 58);
  SetFocus(edit);
  InjectText(u"ab");
  Pump();
  POINT caret{};
  GetCaretPos(&caret);
  EXPECT_GT(caret.x, 3);
  HDC dc = GetDC(edit);
  // Two pixels below the caret's top, so the sample lies on the caret bar. It is read before the
  // clock moves, while the caret is still in its visible phase.
  const COLORREF on = GetPixel(dc, caret.x, caret.y + 2);
  // One blink time switches the caret off; the pump lets its timer run, so the test needs no real
  // waiting.
  AdvanceVirtualClock(GetCaretBlinkTime());
  Pump();
  const COLORREF off = GetPixel(dc, caret.x, caret.y + 2);
  ReleaseDC(edit, dc);
  EXPECT_EQ(on, ControlTheme::kText);
  EXPECT_NE(off, on);
  SetFocus(other);
  Pump();
  // Both edits gained the focus once, but only the first has lost it.
  EXPECT_EQ(host.Count(WM_COMMAND, EN_SETFOCUS), 2);
  EXPECT_EQ(host.Count(WM_COMMAND, EN_KILLFOCUS), 1);
}

// Buttons, statics and colours ---------------------------------------------------

TEST_F(ControlTest, ButtonsClickCheckAndReportState) {
  HWND push = Make(WC_BUTTON, u"Push", BS_PUSHBUTTON, 10, 10, 80, 24, 60);
  HWND check = Make(WC_BUTTON, u"Check", BS_AUTOCHECKBOX, 10, 40, 80, 20, 61);
  HWND three = Make(WC_BUTTON, u"Three", BS_AUTO3STATE, 10, 70, 80, 20, 62);
  Click(push, POINT{5, 5});
  Click(check, POINT{5, 5});
  Click(three, POINT{5, 5});
  // The second click takes the three-state box from checked to indeterminate. It counts as a plain
  // click although it follows at once, which makes four with the other two buttons.
  Click(three, POINT{5, 5});
  Pump();
  EXPECT_EQ(host.Count(WM_COMMAND, BN_CLICKED), 4);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_INDETERMINATE));
  // Space on the focused check box toggles it back.
  SetFocus(check);
  Key(VK_SPACE);
  Pump();
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  // A press released outside the button is no click.
  host.notices.clear();
  RECT rc;
  GetWindowRect(push, &rc);
  InjectMouseButton(VK_LBUTTON, true, POINT{rc.left + 5, rc.top + 5});
  Pump();
  EXPECT_TRUE(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // The release goes to a point 40 pixels to the right of the button. The button must still hear
  // of it, or it would stay pushed.
  InjectMouseMove(POINT{rc.right + 40, rc.top + 5});
  InjectMouseButton(VK_LBUTTON, false, POINT{rc.right + 40, rc.top + 5});
  Pump();
  EXPECT_EQ(host.Count(WM_COMMAND, BN_CLICKED), 0);
  EXPECT_FALSE(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // Only the pushed look changes here; the single BN_CLICKED counted below comes from BM_CLICK.
  SendMessage(push, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED);
  SendMessage(push, BM_CLICK, 0, 0);
  EXPECT_EQ(host.Count(WM_COMMAND, BN_CLICKED), 1);
  // A disabled button takes no clicks.
  EnableWindow(push, FALSE);
  // The count stays at one, so even a click sent by message is ignored while the button is
  // disabled.
  SendMessage(push, BM_CLICK, 0, 0);
  EXPECT_EQ(host.Count(WM_COMMAND, BN_CLICKED), 1);
}

TEST_F(ControlTest, DoubleClickOnARadioButtonIsReported) {
  HWND radio = Make(WC_BUTTON, u"Radio", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 63);
  Click(radio, POINT{5, 5});
  // Nothing moves the virtual clock between the clicks, so this one arrives as a double click. It
  // is reported by BN_DOUBLECLICKED in place of a second BN_CLICKED.
  Click(radio, POINT{5, 5});
  Pump();
  EXPECT_EQ(host.Count(WM_COMMAND, BN_CLICKED), 1);
  EXPECT_EQ(host.Count(WM_COMMAND, BN_DOUBLECLICKED), 1);
}

// A disabled group's chosen radio button keeps its label in the text
// colour; the others' labels are grey.
TEST_F(ControlTest, TheChosenOfDisabledRadioButtonsStillReads) {
  HWND chosen = Make(WC_BUTTON, u"读秒制", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 100, 20, 65);
  HWND other = Make(WC_BUTTON, u"加秒制", BS_AUTORADIOBUTTON, 10, 40, 100, 20, 66);
  SendMessage(chosen, BM_SETCHECK, BST_CHECKED, 0);
  EnableWindow(chosen, FALSE);
  EnableWindow(other, FALSE);
  // Finds the smallest sum of red, green and blue over the label, from 0 for black to 765 for
  // white. Columns before 20 are left out to keep the round mark from being measured.
  const auto darkest = [](HWND button) {
    // Paints what is still pending, since the pixels are read straight afterwards without a pump.
    UpdateWindow(button);
    HDC dc = GetDC(button);
    int least = 3 * 255;
    for (int y = 2; y < 18; ++y)
      for (int x = 20; x < 90; ++x) {
        const COLORREF p = GetPixel(dc, x, y);
        least = std::min(least, int(GetRValue(p) + GetGValue(p) + GetBValue(p)));
      }
    ReleaseDC(button, dc);
    return least;
  };
  EXPECT_LT(darkest(chosen), 3 * 60);
  // Three times the red part stands for the whole sum, which holds for a grey with equal parts. No
  // pixel of the other label may be darker than that.
  EXPECT_GE(darkest(other), 3 * GetRValue(ControlTheme::kTextDisabled));
}

// A parent's text colour reaches a check box, drawn on the parent, but not a
// push button, which draws its own face: white on it would not be read.
TEST_F(ControlTest, AParentsTextColourLeavesPushButtonsReadable) {
  // The host now offers white to both kinds of button through OnCtlColor; what differs is whether
  // the button uses it.
  host.buttonText = RGB(255, 255, 255);
  HWND push = Make(WC_BUTTON, u"更多头像>>", BS_PUSHBUTTON, 10, 10, 100, 22, 67);
  HWND check = Make(WC_BUTTON, u"记住密码", BS_AUTOCHECKBOX, 10, 40, 100, 20, 68);
  // Returns the darkest and the lightest channel sum from the given column on. Both are needed, as
  // one button is tested for dark ink and the other for white.
  const auto inkOf = [](HWND button, int left) {
    UpdateWindow(button);
    HDC dc = GetDC(button);
    int darkest = 3 * 255, whitest = 0;
    for (int y = 3; y < 18; ++y)
      for (int x = left; x < 90; ++x) {
        const COLORREF p = GetPixel(dc, x, y);
        const int sum = GetRValue(p) + GetGValue(p) + GetBValue(p);
        darkest = std::min(darkest, sum);
        whitest = std::max(whitest, sum);
      }
    ReleaseDC(button, dc);
    return std::pair<int, int>{darkest, whitest};
  };
  EXPECT_LT(inkOf(push, 4).first, 3 * 60) << "dark text on the push button's face";
  // A sum of 765 is reached by pure white alone, so one such pixel proves that the parent's colour
  // was used.
  EXPECT_EQ(inkOf(check, 20).second, 3 * 255) << "the parent's white on the check box";
  host.buttonText = CLR_INVALID;
}

TEST_F(ControlTest, AGroupBoxDrawsOnlyItsFrameAndLabel) {
  const COLORREF red = RGB(200, 0, 0);
  // A strong red that would show at once if a box filled its inside with the parent's brush.
  host.buttonBrush = CreateSolidBrush(red);
  HWND named = Make(WC_BUTTON, u"棋子样式：", BS_GROUPBOX, 10, 10, 200, 100, 69);
  HWND unnamed = Make(WC_BUTTON, u"", BS_GROUPBOX, 220, 10, 200, 100, 70);
  for (HWND box : {named, unnamed}) {
    UpdateWindow(box);
    HDC dc = GetDC(box);
    // What lies beneath shows inside the frame.
    EXPECT_NE(GetPixel(dc, 100, 60), red);
    // Walks down column 100, halfway across the box, to the frame's top line. The limit of 20 ends
    // the search when no line is found.
    int line = 0;
    while (line < 20 && GetPixel(dc, 100, line) != ControlTheme::kShadow) ++line;
    // On the line found, column 7 falls in the gap behind a label. The comparison below works both
    // ways: shadow colour is required there without a label and forbidden with one.
    ASSERT_LT(line, 20);
    // A label is set on the parent's colour; without one the top line is whole.
    EXPECT_EQ(GetPixel(dc, 7, line) == ControlTheme::kShadow, box == unnamed);
    ReleaseDC(box, dc);
    DestroyWindow(box);
  }
  // Deleted after the loop has destroyed both boxes, so no control is left that could ask for it.
  DeleteObject(host.buttonBrush);
  host.buttonBrush = nullptr;
}

TEST_F(ControlTest, ParentBrushColoursAStatic) {
  host.staticBrush = CreateSolidBrush(RGB(200, 0, 0));
  // With no text, the middle of the static shows the bare background brush.
  HWND label = Make(WC_STATIC, u"", SS_LEFT, 10, 10, 80, 20, 64);
  UpdateWindow(label);
  HDC dc = GetDC(label);
  EXPECT_EQ(GetPixel(dc, 40, 10), RGB(200, 0, 0));
  ReleaseDC(label, dc);
  // The static goes before the brush it paints with, and the field is then reset so that the host
  // does not hand out a deleted brush.
  DestroyWindow(label);
  DeleteObject(host.staticBrush);
  host.staticBrush = nullptr;
}

TEST_F(ControlTest, StaticNotifiesOnlyWithSsNotify) {
  HWND quiet = Make(WC_STATIC, u"quiet", SS_LEFT, 10, 10, 80, 20, 65);
  HWND loud = Make(WC_STATIC, u"loud", SS_LEFT | SS_NOTIFY, 10, 40, 80, 20, 66);
  Click(quiet, POINT{5, 5});
  Click(loud, POINT{5, 5});
  Pump();
  // Stops the test here on a wrong count, so that back() below is not called on an empty list.
  // Both statics were clicked, and the id tells which one answered.
  ASSERT_EQ(host.Count(WM_COMMAND, STN_CLICKED), 1);
  EXPECT_EQ(host.notices.back().id, 66);
}

// Lists -----------------------------------------------------------------------

TEST_F(ControlTest, ListBoxSelectsByMouseAndKeyboard) {
  HWND list = Make(WC_LISTBOX, u"", WS_BORDER | LBS_NOTIFY, 10, 10, 120, 120, 70);
  for (const char16_t* text : {u"黑方", u"白方", u"观众"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // Tied to the item and not to the selection; it is read back after the click has selected the
  // same item.
  SendMessage(list, LB_SETITEMDATA, 1, 777);
  RECT item;
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  Click(list, POINT{item.left + 5, item.top + 3});
  Pump();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 777);
  EXPECT_EQ(host.Count(WM_COMMAND, LBN_SELCHANGE), 1);
  // The same spot with the clock unmoved, so the list box takes it as the second half of a double
  // click.
  Click(list, POINT{item.left + 5, item.top + 3});
  Pump();
  EXPECT_EQ(host.Count(WM_COMMAND, LBN_DBLCLK), 1);
  Key(VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  // Starting at -1 searches from the top. The match must cover the whole string, so the first
  // character alone, tried next, finds nothing.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"白方")), 1);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"白")), LB_ERR);
}

TEST_F(ControlTest, ComboSelectionByMouseGivesTheItemData) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 150, 200), &host, 71));
  const std::pair<const char16_t*, DWORD_PTR> items[] = {{u"15 路", 15}, {u"19 路", 19}, {u"13 路", 13}};
  // AddString returns the index of the new item, which ties the data to the right text. The
  // numbers are not in sorted order, so a list that sorted itself would fail the checks below.
  for (const auto& [text, data] : items) combo.SetItemData(combo.AddString(text), data);
  combo.SetCurSel(1);
  RECT field;
  combo.GetWindowRect(&field);
  EXPECT_LT(field.bottom - field.top, 40) << "the field is one line; the rest is the drop-down";
  Click(combo, POINT{10, 5});
  Pump();
  ASSERT_TRUE(combo.GetDroppedState());
  EXPECT_EQ(host.Count(WM_COMMAND, CBN_DROPDOWN), 1);
  const int itemHeight = combo.GetItemHeight(0);
  // Screen point in the middle of the third row: below the field, one pixel of border, two full
  // rows and half a row. With rows 16 high that is 1 + 32 + 8 = 41 pixels below the field.
  const POINT third{field.left + 20, field.bottom + 1 + itemHeight * 2 + itemHeight / 2};
  InjectMouseMove(third);
  // Pressed at a screen position and not through Click, because the dropped list lies outside the
  // combo's own rectangle.
  InjectMouseButton(VK_LBUTTON, true, third);
  InjectMouseButton(VK_LBUTTON, false, third);
  Pump();
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(combo.GetItemData(combo.GetCurSel()), 13u);
  EXPECT_EQ(host.Count(WM_COMMAND, CBN_SELCHANGE), 1);
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString(u"13 路"));
  // A click outside the dropped list cancels and keeps the selection.
  Click(combo, POINT{10, 5});
  // The press alone must close the list; no release is sent.
  InjectMouseButton(VK_LBUTTON, true, POINT{field.right + 200, field.top});
  Pump();
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetCurSel(), 2);
  // Keys step the closed list.
  Key(VK_UP);
  Pump();
  EXPECT_EQ(combo.GetCurSel(), 1);
  // One change from the mouse and one from the key, so the cancelled list sent none.
  EXPECT_EQ(host.Count(WM_COMMAND, CBN_SELCHANGE), 2);
}

TEST_F(ControlTest, DropDownComboTakesFreeText) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 150, 200), &host, 72));
  combo.AddString(u"alpha");
  Click(combo, POINT{10, 5});
  InjectText(u"自由");
  Pump();
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString(u"自由"));
  // One notice for each of the two characters typed. Setting the selection afterwards replaces the
  // text without adding to the count.
  EXPECT_EQ(host.Count(WM_COMMAND, CBN_EDITCHANGE), 2);
  combo.SetCurSel(0);
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString(u"alpha"));
  EXPECT_EQ(host.Count(WM_COMMAND, CBN_EDITCHANGE), 2) << "a selection is no edit";
}

// Tabs, spins, scroll bars, hot keys ---------------------------------------------------

TEST_F(ControlTest, TabSwitchSendsChangingThenChange) {
  HWND tabs = Make(WC_TABCONTROL, u"", WS_TABSTOP, 10, 10, 300, 120, 80);
  const char16_t* names[] = {u"规则", u"时间", u"其他"};
  // Each tab carries 100 plus its index as its parameter, so tab 1 must give 101 when it is read
  // back at the end.
  for (int i = 0; i < 3; ++i) {
    TCITEM item{TCIF_TEXT | TCIF_PARAM, 0, 0, const_cast<LPTSTR>(names[i]), 0, 0, 100 + i};
    SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  // No tab was chosen, yet one is current: the first tab inserted becomes the selection.
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
  RECT rc;
  SendMessage(tabs, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc));
  Click(tabs, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  Pump();
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
  // Exactly two notices, so the order can be checked by index: the question to the parent comes
  // before the report of the change.
  ASSERT_EQ(host.notices.size(), 2u);
  EXPECT_EQ(host.notices[0].code, TCN_SELCHANGING);
  EXPECT_EQ(host.notices[1].code, TCN_SELCHANGE);
  EXPECT_EQ(host.notices[1].id, 80);
  // The click also gave the tabs the focus, so the arrow reaches them and steps from 2 to 1.
  Key(VK_LEFT);
  Pump();
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
  // The parent may refuse the change.
  host.refuseTabChange = true;
  Key(VK_LEFT);
  Pump();
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
  // The click and the first arrow account for both changes; the refused arrow adds none.
  EXPECT_EQ(host.Count(WM_NOTIFY, TCN_SELCHANGE), 2);
  TCITEM read{TCIF_PARAM, 0, 0, nullptr, 0, 0, 0};
  SendMessage(tabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(read.lParam, 101);
}

TEST_F(ControlTest, SpinChangesItsBuddy) {
  HWND buddy = Make(WC_EDIT, u"", WS_BORDER, 10, 10, 80, 22, 90);
  // The place given here does not last: UDS_ALIGNRIGHT moves the spin to its buddy's edge when the
  // buddy is set.
  HWND spin = Make(UPDOWN_CLASS, u"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 16, 22, 91);
  SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SendMessage(spin, UDM_SETRANGE32, 0, 1200);
  SendMessage(spin, UDM_SETPOS32, 0, 998);
  EXPECT_EQ(Text(buddy), u"998");
  RECT rc;
  GetWindowRect(spin, &rc);
  RECT buddyRect;
  GetWindowRect(buddy, &buddyRect);
  EXPECT_EQ(rc.left, buddyRect.right) << "aligned at the buddy's right edge";
  host.notices.clear();
  // The spin is 22 high, so y 3 is on the upper arrow and y 19, used further down, on the lower
  // one. Three steps from 998 give 1001, shown with a thousands separator.
  for (int i = 0; i < 3; ++i) Click(spin, POINT{5, 3});
  Pump();
  EXPECT_EQ(Text(buddy), u"1,001");
  EXPECT_EQ(host.Count(WM_NOTIFY, UDN_DELTAPOS), 3);
  // The list also holds the scroll messages sent with the steps, so the first WM_NOTIFY has to be
  // looked for.
  const auto delta = std::find_if(host.notices.begin(), host.notices.end(),
                                  [](const Notice& n) { return n.message == WM_NOTIFY; });
  ASSERT_NE(delta, host.notices.end());
  EXPECT_EQ(delta->value, 1);
  EXPECT_EQ(host.Count(WM_VSCROLL, SB_THUMBPOSITION), 3);
  Click(spin, POINT{5, 19});
  Pump();
  EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 1000);
  // The typed buddy text is where the next step starts; arrows in the buddy step.
  SetWindowText(buddy, u"5");
  // The arrow keys go to the edit, and UDS_ARROWKEYS lets the spin act on them. It starts from the
  // text 5 and not from its last position of 1000, so two steps give 7.
  SetFocus(buddy);
  Key(VK_UP);
  Key(VK_UP);
  Pump();
  EXPECT_EQ(Text(buddy), u"7");
  // The range holds.
  SendMessage(spin, UDM_SETPOS32, 0, 1200);
  // Already at the upper limit, so a step up must leave the value alone and not wrap round to 0.
  Click(spin, POINT{5, 3});
  Pump();
  EXPECT_EQ(Text(buddy), u"1,200");
}

TEST_F(ControlTest, WindowScrollBarReportsToItsWindow) {
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(host, SB_VERT, &info, TRUE);
  RECT frame;
  host.GetWindowRect(&frame);
  // The bar's lower arrow, in the window's bottom right corner.
  POINT down{frame.right - frame.left - 8, frame.bottom - frame.top - 8};
  // The host is 480 by 320, which puts the point at (472, 312), 8 pixels in from both edges.
  Click(host, down);
  Pump();
  ASSERT_GE(host.Count(WM_VSCROLL, SB_LINEDOWN), 1);
  EXPECT_EQ(host.Count(WM_VSCROLL, SB_ENDSCROLL), 1);
  // SetScrollPos returns the position before the call. It is still 0 because the host merely
  // records the scroll messages and does not move the thumb. The new position becomes 99 - 10 + 1
  // = 90.
  EXPECT_EQ(SetScrollPos(host, SB_VERT, 500, TRUE), 0);
  EXPECT_EQ(GetScrollPos(host, SB_VERT), 90) << "clamped to max - page + 1";
}

// A child that records the client sizes its WM_SIZE reports, and may
// refuse a horizontal bar as a list that never shows one does.
class SizedWnd : public CWnd {
public:
  std::vector<CSize> sizes;
  int scrolls = 0;
  bool refuseHorizontalBar = false;

protected:
  void OnSize(UINT, int cx, int cy) override { sizes.emplace_back(cx, cy); }
  void OnVScroll(UINT, UINT, CScrollBar*) override { ++scrolls; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The style is taken away before the base class handles the message, so the client area is
    // worked out without the bar.
    if (message == WM_NCCALCSIZE && refuseHorizontalBar) ModifyStyle(WS_HSCROLL, 0);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Finds a window's own scroll bar, which here is a child window of the scroll bar class, by its
// direction. Returns null if there is none, so callers check the result where they rely on it.
HWND WindowBar(HWND window, bool vertical) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    TCHAR name[16] = {};
    GetClassName(child, name, 16);
    if (std::u16string_view(name) == WC_SCROLLBAR && ((GetWindowLong(child, GWL_STYLE) & SBS_VERT) != 0) == vertical)
      return child;
  }
  return nullptr;
}

TEST_F(ControlTest, WindowScrollBarShowsOnlyWhileTheRangeOverflowsThePage) {
  struct Case {
    int min, max;
    UINT page, mask;
    bool shown;
  } cases[] = {
      {0, 99, 10, 0, true},
      {0, 9, 10, 0, false},                    // max - min + 1 == page
      {0, 10, 10, 0, true},                    // one more than the page
      {5, 5, 0, 0, false},                     // no range at all
      {0, 9, 10, SIF_DISABLENOSCROLL, true},   // shown, but disabled
      {0, 0, 0, 0, false},
  };
  // One pane serves the whole table, so the bar also has to change from shown to hidden and back
  // between cases.
  SizedWnd pane;
  ASSERT_TRUE(pane.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 210, 110), &host, 77));
  for (const Case& c : cases) {
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS | c.mask, c.min, c.max, c.page, 0, 0};
    SetScrollInfo(pane.m_hWnd, SB_VERT, &info, TRUE);
    Pump();
    const HWND bar = WindowBar(pane.m_hWnd, true);
    // The bar must exist in the hidden cases too: hiding it does not destroy it.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(IsWindowVisible(bar) != FALSE, c.shown) << c.min << ".." << c.max << " page " << c.page;
    CRect client;
    pane.GetClientRect(&client);
    // The pane is 200 wide, and a visible bar takes its width from the client area even when it is
    // disabled. The height stays whole, as no horizontal bar is involved.
    EXPECT_EQ(client.Width(), c.shown ? 200 - ControlTheme::kScrollBarSize : 200) << c.max << " page " << c.page;
    EXPECT_EQ(client.Height(), 100);
  }
  // The arrow of a bar that can scroll reports; a disabled one does not.
  const HWND bar = WindowBar(pane.m_hWnd, true);
  SCROLLINFO overflows{sizeof(overflows), SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
  SetScrollInfo(pane.m_hWnd, SB_VERT, &overflows, TRUE);
  // Near the lower end of a bar 100 pixels high, so the click lands on the down arrow.
  Click(bar, POINT{8, 90});
  EXPECT_GT(pane.scrolls, 0);
  SCROLLINFO fits{sizeof(fits), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10, 0, 0};
  SetScrollInfo(pane.m_hWnd, SB_VERT, &fits, TRUE);
  // Drops the count from the first click, so that the zero below speaks for the disabled bar
  // alone.
  pane.scrolls = 0;
  Click(bar, POINT{8, 90});
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_EQ(pane.scrolls, 0);
}

TEST_F(ControlTest, ClientAreaFollowsTheWindowBarsAndTheWindowHearsOfIt) {
  SizedWnd pane;
  ASSERT_TRUE(pane.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110), &host, 77));
  // Sizes reported during creation would otherwise come first in the list.
  pane.sizes.clear();
  const int bar = ControlTheme::kScrollBarSize;
  SCROLLINFO tall{sizeof(tall), SIF_RANGE | SIF_PAGE, 0, 299, 100, 0, 0};
  SetScrollInfo(pane.m_hWnd, SB_VERT, &tall, TRUE);
  SCROLLINFO wide{sizeof(wide), SIF_RANGE | SIF_PAGE, 0, 399, 200, 0, 0};
  SetScrollInfo(pane.m_hWnd, SB_HORZ, &wide, TRUE);
  Pump();
  // One report for each bar, in the order they appeared: first the width shrinks, then the height.
  const std::vector<CSize> bothShown = {CSize(200 - bar, 100), CSize(200 - bar, 100 - bar)};
  EXPECT_EQ(pane.sizes, bothShown);
  // The bars meet at the corner without covering each other.
  CRect vertical, horizontal;
  ::GetWindowRect(WindowBar(pane.m_hWnd, true), &vertical);
  ::GetWindowRect(WindowBar(pane.m_hWnd, false), &horizontal);
  // Each bar is shortened by the other, which leaves a free square in the corner.
  EXPECT_EQ(vertical.bottom, horizontal.top);
  EXPECT_EQ(horizontal.right, vertical.left);
  // Content that fits again gives the room back.
  pane.sizes.clear();
  // A range of 0 to 49 is 50 units against a page still at 100, so the vertical bar goes.
  tall.nMax = 49;
  SetScrollInfo(pane.m_hWnd, SB_VERT, &tall, TRUE);
  ShowScrollBar(pane.m_hWnd, SB_HORZ, FALSE);
  // No pump comes before this comparison, so the window must hear of its new sizes within the
  // calls themselves.
  const std::vector<CSize> bothHidden = {CSize(200, 100 - bar), CSize(200, 100)};
  EXPECT_EQ(pane.sizes, bothHidden);
  // A window that takes WS_HSCROLL away when asked to WM_NCCALCSIZE keeps
  // no horizontal bar.
  pane.refuseHorizontalBar = true;
  pane.sizes.clear();
  SetScrollInfo(pane.m_hWnd, SB_HORZ, &wide, TRUE);
  EXPECT_FALSE(IsWindowVisible(WindowBar(pane.m_hWnd, false)));
  // The bar was refused before it took any room, so the client area kept its size and there was
  // nothing to report.
  EXPECT_TRUE(pane.sizes.empty());
}

TEST_F(ControlTest, HotKeyRecordsModifiers) {
  HWND hotkey = Make(HOTKEY_CLASS, u"", WS_BORDER, 10, 10, 120, 22, 95);
  SetFocus(hotkey);
  Hold(VK_CONTROL, true);
  Hold(VK_SHIFT, true);
  // Key pumps while both modifiers are down. They are let go afterwards, and that must not change
  // what was recorded.
  Key('Q');
  Hold(VK_SHIFT, false);
  Hold(VK_CONTROL, false);
  Pump();
  // The key is in the low byte and the modifiers in the high one: Q is 0x51, Shift 1 and Control
  // 2, which makes 0x0351. The modifiers send no EN_CHANGE of their own.
  EXPECT_EQ(SendMessage(hotkey, HKM_GETHOTKEY, 0, 0), MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_SHIFT));
  EXPECT_EQ(host.Count(WM_COMMAND, EN_CHANGE), 1);
  Key(VK_BACK);
  Pump();
  EXPECT_EQ(SendMessage(hotkey, HKM_GETHOTKEY, 0, 0), 0);
}

}  // namespace

namespace {

// Device contexts of windows ---------------------------------------------------

class PaintedWnd : public CWnd {
public:
  int erased = 0;

protected:
  // Fills the client area with blue and returns TRUE to say that the background is done; the base
  // class is not asked.
  BOOL OnEraseBkgnd(CDC* dc) override {
    ++erased;
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, RGB(0, 0, 255));
    return TRUE;
  }
  void OnPaint() override {
    // Beginning the paint triggers the pending erase, so the blue is already there when the red
    // square is drawn over its corner.
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
  }
};

TEST_F(ControlTest, PaintAndClientDcsDrawOnTheWindow) {
  PaintedWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &host, 99));
  // TRUE asks for an erase as well, and UpdateWindow then paints at once. The count of one shows
  // that creation and this request end in a single erase.
  wnd.Invalidate(TRUE);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.erased, 1);
  {
    // The point (5, 5) lies in the red square of 10 by 10 and (30, 30) outside it. The block
    // releases this device context before the next is opened, so the green pixel has to be kept by
    // the window itself.
    CClientDC dc(&wnd);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(30, 30), RGB(0, 0, 255));
    dc.SetPixel(40, 40, RGB(0, 255, 0));
  }
  CWindowDC dc(&wnd);
  // The pane has no border or caption, so window and client coordinates agree and (40, 40) is the
  // same pixel in both.
  EXPECT_EQ(dc.GetPixel(40, 40), RGB(0, 255, 0));
}

}  // namespace
