// The rich edit control: coloured runs appended at the end, links that
// notify EN_LINK, scrolling to the end, limits, read-only, wrapping, mouse
// selection and inline objects.

#include <algorithm>
#include <string>

#include "platform/mfc/CRichEditCtrl.h"
#include "platform/win32/WinClipboard.h"
#include "tests/controls/ControlTestWindow.h"

namespace {

// Creates a rich edit under the test's parent window, changes it through its API or injected
// input, and checks what it reports: text, formats, positions, notices, painted pixels and
// clipboard contents. Make comes first in each test, because the other helpers need its window.
// Reading a colour or effect moves the selection, and Append moves it back to the end before
// inserting. The last test makes 300 repeatable pseudo-random edits and compares the layout after
// each with one computed from scratch.
constexpr UINT kViewId = 1300;

class RichEditTest : public ControlTest {
protected:
  // Tests call this themselves instead of relying on SetUp, since they need different styles and
  // sizes.
  void Make(DWORD style, CRect rect = CRect(10, 10, 410, 210)) {
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE | style, rect, &parent, kViewId));
    Pump();
  }
  // Appends text in a colour, as a chat view does.
  void Append(const char16_t* text, COLORREF color, DWORD effects = 0) {
    // Puts an empty selection at the end, wherever earlier queries left it. A format set on an
    // empty selection applies to the text inserted next.
    edit.SetSel(-1, -1);
    CHARFORMAT2 format{};
    format.cbSize = sizeof(format);
    // Link and bold are in the mask even when effects is 0, so a run does not inherit them from
    // the run before it.
    format.dwMask = CFM_COLOR | CFM_LINK | CFM_BOLD;
    format.dwEffects = effects;
    format.crTextColor = color;
    edit.SetSelectionCharFormat(format);
    edit.ReplaceSel(text);
  }
  COLORREF ColorAt(long position) {
    edit.SetSel(position, position + 1);
    CHARFORMAT2 format{};
    edit.GetSelectionCharFormat(format);
    return format.crTextColor;
  }
  DWORD EffectsAt(long position) {
    edit.SetSel(position, position + 1);
    CHARFORMAT2 format{};
    edit.GetSelectionCharFormat(format);
    return format.dwEffects;
  }
  // Gives client coordinates, moved 2 right and 5 down from the character's corner so that a click
  // lands on the character. Code that needs the exact edge subtracts them again.
  POINT CharPoint(long position) {
    POINTL at{};
    edit.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), position);
    return POINT{at.x + 2, at.y + 5};
  }
  CString Text() {
    CString text;
    edit.GetWindowText(text);
    return text;
  }

  // The clipboard's text, or "<none>" when it holds none.
  std::u16string ClipboardText() {
    std::u16string text = u"<none>";
    if (!::OpenClipboard(parent.m_hWnd)) return text;
    if (HANDLE memory = ::GetClipboardData(CF_UNICODETEXT)) {
      // The text is copied while the memory is locked. The handle still belongs to the clipboard,
      // so it is not freed here.
      text = static_cast<const char16_t*>(::GlobalLock(memory));
      ::GlobalUnlock(memory);
    }
    ::CloseClipboard();
    return text;
  }
  void EmptyTheClipboard() {
    ASSERT_TRUE(::OpenClipboard(parent.m_hWnd));
    ::EmptyClipboard();
    ::CloseClipboard();
  }

  CRichEditCtrl edit;
};

TEST_F(RichEditTest, EachRunKeepsItsColourAfterReplaceSelAtTheEnd) {
  Make(ES_READONLY);
  Append(u"red ", RGB(255, 0, 0));
  Append(u"green ", RGB(0, 160, 0));
  Append(u"blue", RGB(0, 0, 255), CFE_BOLD);
  EXPECT_EQ(std::u16string(Text().GetString()), u"red green blue");
  EXPECT_EQ(edit.GetTextLength(), 14);
  EXPECT_EQ(ColorAt(0), RGB(255, 0, 0));
  // Position 3 is the space ending the red run and 4 the first green letter, so these two checks
  // pin the border between the runs.
  EXPECT_EQ(ColorAt(3), RGB(255, 0, 0));
  EXPECT_EQ(ColorAt(4), RGB(0, 160, 0));
  EXPECT_EQ(ColorAt(13), RGB(0, 0, 255));
  EXPECT_TRUE(EffectsAt(13) & CFE_BOLD);
  EXPECT_FALSE(EffectsAt(0) & CFE_BOLD);

  // The pixels of each run are in its colour.
  edit.RedrawWindow();
  HDC dc = ::GetDC(edit.m_hWnd);
  // Searches the rectangle from the left edge of one character to the left edge of another,
  // undoing CharPoint's offsets. A single pixel of exactly this colour is enough, so blended glyph
  // edges do no harm.
  auto hasColor = [&](long from, long to, COLORREF color) {
    const POINT left = CharPoint(from);
    const POINT right = CharPoint(to);
    for (int x = left.x - 2; x < right.x - 2; ++x)
      for (int y = left.y - 5; y < left.y + 12; ++y)
        if (::GetPixel(dc, x, y) == color) return true;
    return false;
  };
  EXPECT_TRUE(hasColor(0, 3, RGB(255, 0, 0)));
  EXPECT_FALSE(hasColor(0, 3, RGB(0, 0, 255)));
  // Position 14 is the end of the text, and its place marks the right edge of the last letter.
  EXPECT_TRUE(hasColor(10, 14, RGB(0, 0, 255)));
  ::ReleaseDC(edit.m_hWnd, dc);
}

TEST_F(RichEditTest, ClickOnALinkSendsEnLinkWithItsRange) {
  Make(ES_READONLY);
  edit.SetEventMask(ENM_LINK);
  Append(u"see ", RGB(0, 0, 0));
  Append(u"Wanderer", RGB(0, 0, 200), CFE_LINK);
  Append(u" now", RGB(0, 0, 0));
  ASSERT_TRUE(EffectsAt(5) & CFE_LINK);

  InjectClick(edit.m_hWnd, CharPoint(6));
  Pump();
  // Moves over the link are told too; the buttons are what count here.
  std::erase_if(parent.links, [](const ENLINK& link) { return link.msg == WM_MOUSEMOVE || link.msg == WM_SETCURSOR; });
  ASSERT_EQ(parent.links.size(), 2u);
  EXPECT_EQ(parent.links[0].msg, UINT(WM_LBUTTONDOWN));
  EXPECT_EQ(parent.links[1].msg, UINT(WM_LBUTTONUP));
  // "see " takes positions 0 to 3, and the eight letters of the name run from 4 up to but not
  // including 12. The click at 6 still reports the full range.
  EXPECT_EQ(parent.links[0].chrg.cpMin, 4);
  EXPECT_EQ(parent.links[0].chrg.cpMax, 12);
  EXPECT_EQ(parent.links[0].nmhdr.idFrom, kViewId);
  CString name;
  edit.GetTextRange(parent.links[0].chrg.cpMin, parent.links[0].chrg.cpMax, name);
  EXPECT_EQ(std::u16string(name.GetString()), u"Wanderer");

  parent.links.clear();
  // Positions 1 and 14 lie on either side of the link.
  InjectClick(edit.m_hWnd, CharPoint(1));
  InjectClick(edit.m_hWnd, CharPoint(14));
  Pump();
  EXPECT_TRUE(parent.links.empty());
  // Hovering the link is told with the cursor message, and gets the hand.
  InjectMouseMoveTo(edit.m_hWnd, CharPoint(7));
  Pump();
  EXPECT_TRUE(std::any_of(parent.links.begin(), parent.links.end(),
                          [](const ENLINK& link) { return link.msg == WM_SETCURSOR; }));
  parent.links.clear();

  // Without ENM_LINK the parent hears nothing.
  edit.SetEventMask(0);
  InjectClick(edit.m_hWnd, CharPoint(6));
  Pump();
  EXPECT_TRUE(parent.links.empty());
}

TEST_F(RichEditTest, DetectedAddressesAreLinks) {
  Make(ES_READONLY);
  edit.SetEventMask(ENM_LINK);
  edit.SetAutoURLDetect(TRUE);
  // No link effect is passed, so a link here can come only from detection. The address starts
  // after "go " at 3 and is 20 characters long, hence the end at 23.
  Append(u"go http://example.org/a now", RGB(0, 0, 0));
  InjectClick(edit.m_hWnd, CharPoint(8));
  Pump();
  ASSERT_FALSE(parent.links.empty());
  EXPECT_EQ(parent.links[0].chrg.cpMin, 3);
  EXPECT_EQ(parent.links[0].chrg.cpMax, 23);
}

TEST_F(RichEditTest, ScrollToTheEndShowsTheLastLine) {
  Make(ES_READONLY, CRect(10, 10, 410, 110));
  for (int i = 0; i < 60; ++i) Append((u"line " + std::u16string(1, char16_t(u'a' + i % 26)) + u"\r").c_str(), 0);
  Append(u"last", 0);
  const int lines = edit.GetLineCount();
  EXPECT_EQ(lines, 61);
  // Appending alone leaves the view at the top; scrolling is a separate step.
  EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
  edit.ScrollToEnd();
  const int first = edit.GetFirstVisibleLine();
  EXPECT_GT(first, 50);
  const POINT last = CharPoint(edit.GetTextLength() - 1);
  CRect client;
  edit.GetClientRect(&client);
  EXPECT_GT(last.y, 0);
  // The last character has to lie inside the client area, not merely on a line below the first
  // visible one.
  EXPECT_LT(last.y, client.bottom);
  edit.LineScroll(-5);
  EXPECT_EQ(edit.GetFirstVisibleLine(), first - 5);
  // Scrolling past the end stops where the last line shows at the bottom.
  edit.LineScroll(100);
  EXPECT_EQ(edit.GetFirstVisibleLine(), first);
  edit.LineScroll(-100);
  EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
}

TEST_F(RichEditTest, TypingKeepsTheLimitAndReadOnlyRefusesIt) {
  Make(0);
  edit.LimitText(5);
  edit.SetFocus();
  InjectText(u"abcdefgh");
  Pump();
  EXPECT_EQ(std::u16string(Text().GetString()), u"abcde");
  // The caret moves between d and e, so the backspace removes d.
  Key(VK_LEFT);
  InjectText(u"\b");
  Pump();
  EXPECT_EQ(std::u16string(Text().GetString()), u"abce");
  // Four characters are left of the five allowed, so just the first of these two fits, and it goes
  // in at the caret.
  InjectText(u"中文");
  Pump();
  EXPECT_EQ(std::u16string(Text().GetString()), u"abc中e");
  edit.SetReadOnly(TRUE);
  // Both the backspace and the letters have to be ignored once the control is read-only.
  InjectText(u"\bxy");
  Pump();
  EXPECT_EQ(std::u16string(Text().GetString()), u"abc中e");
}

TEST_F(RichEditTest, WordWrapFollowsTheWindowUnlessTurnedOff) {
  Make(ES_READONLY, CRect(10, 10, 110, 210));
  Append(u"several words that cannot fit on one narrow line", 0);
  const int wrapped = edit.GetLineCount();
  EXPECT_GT(wrapped, 2);
  // No line starts with the space that ended the previous one.
  for (int line = 1; line < wrapped; ++line) {
    CString first;
    edit.GetTextRange(edit.LineIndex(line), edit.LineIndex(line) + 1, first);
    // The space at a wrap belongs to the end of the line before it.
    EXPECT_NE(first, CString(u" "));
  }
  // A null device with a nonzero width turns wrapping off, so the single paragraph becomes one
  // line.
  edit.SetTargetDevice(nullptr, 1);
  EXPECT_EQ(edit.GetLineCount(), 1);
}

TEST_F(RichEditTest, MouseDragSelectsAndShiftClickExtends) {
  Make(ES_READONLY);
  Append(u"select these words", 0);
  const POINT from = CharPoint(0);
  const POINT to = CharPoint(6);
  // Injected mouse input takes screen coordinates, while CharPoint gives client ones.
  POINT screenFrom = from;
  POINT screenTo = to;
  ::ClientToScreen(edit.m_hWnd, &screenFrom);
  ::ClientToScreen(edit.m_hWnd, &screenTo);
  InjectMouseMove(screenFrom);
  // Taking off the 2 pixels puts the press on the left edge of character 0 and the release on the
  // left edge of character 6, so the space at 6 stays outside the selection.
  InjectMouseButton(VK_LBUTTON, true, POINT{screenFrom.x - 2, screenFrom.y});
  InjectMouseMove(POINT{screenTo.x - 2, screenTo.y});
  InjectMouseButton(VK_LBUTTON, false, POINT{screenTo.x - 2, screenTo.y});
  Pump();
  EXPECT_EQ(std::u16string(edit.GetSelText().GetString()), u"select");
  long start = 0;
  long end = 0;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 6);
  // Character 9 is in the middle of "these", which covers 7 to 11; the space after the word is not
  // selected.
  DoubleClick(edit.m_hWnd, CharPoint(9));
  EXPECT_EQ(std::u16string(edit.GetSelText().GetString()), u"these");
  // An end of -1 means the end of the text, so all 18 characters are selected.
  edit.SetSel(0, -1);
  EXPECT_EQ(edit.GetSelText().GetLength(), 18);
}

TEST_F(RichEditTest, InlineObjectTakesItsPlaceAndIsDrawn) {
  Make(ES_READONLY);
  Append(u"before ", 0);
  std::vector<RECT> boxes;
  // The callback records a box for every time the object is drawn, which lets the test count
  // paints as well as measure them.
  REOBJECTSPAN object{SIZE{24, 20}, [&](HDC, const RECT& box) { boxes.push_back(box); }};
  edit.SetSel(-1, -1);
  EXPECT_GT(edit.InsertObject(object), 0);
  Append(u" after", 0);
  // The object counts as one character: 7 + 1 + 6 = 14.
  EXPECT_EQ(edit.GetTextLength(), 14);
  CString text = Text();
  EXPECT_EQ(text[7], WCH_EMBEDDING);
  edit.RedrawWindow();
  // No messages are pumped between the insertion and RedrawWindow, so one box means one paint.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].right - boxes[0].left, 24);
  EXPECT_EQ(boxes[0].bottom - boxes[0].top, 20);
  // The text after the object starts a full object width further on.
  EXPECT_EQ(CharPoint(8).x - CharPoint(7).x, 24);
  // Replacing the object's character removes it.
  edit.SetSel(7, 8);
  edit.ReplaceSel(u"");
  // Boxes from the earlier paint are dropped, so any entry found below would come from a removed
  // object.
  boxes.clear();
  edit.RedrawWindow();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RichEditTest, CopyPutsTheSelectionOnTheClipboardWithoutObjects) {
  Make(ES_READONLY);
  Append(u"one ", 0);
  REOBJECTSPAN object{SIZE{16, 16}, [](HDC, const RECT&) {}};
  edit.SetSel(-1, -1);
  ASSERT_GT(edit.InsertObject(object), 0);
  Append(u" two", 0);
  EmptyTheClipboard();
  edit.SetSel(2, 2);
  edit.Copy();
  EXPECT_EQ(ClipboardText(), u"<none>");  // nothing selected, nothing copied
  // Positions 2 to 6 hold e, a space, the object, a space and t. The object leaves no placeholder
  // in the copied text, so the two spaces end up side by side.
  edit.SetSel(2, 7);
  edit.Copy();
  EXPECT_EQ(ClipboardText(), u"e  t");
  // Read-only: cut copies nothing and keeps the text.
  EmptyTheClipboard();
  edit.SetSel(0, 3);
  edit.Cut();
  EXPECT_EQ(ClipboardText(), u"<none>");
  // Four characters, the object and four more make 9, so the refused cut removed nothing.
  EXPECT_EQ(edit.GetTextLength(), 9);
}

TEST_F(RichEditTest, CutMovesTheSelectionToTheClipboardAndCtrlCCopies) {
  Make(0);
  edit.SetWindowText(u"hello world");
  edit.SetSel(0, 6);
  edit.Cut();
  EXPECT_EQ(ClipboardText(), u"hello ");
  EXPECT_EQ(std::u16string(Text().GetString()), u"world");
  edit.SetFocus();
  edit.SetSel(1, 3);
  // Control has to be held while C is pressed for the pair to count as a copy. The clipboard still
  // holds "hello " from the cut, so finding "or" proves that a new copy was made.
  InjectKey(VK_CONTROL, true);
  Key('C');
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(ClipboardText(), u"or");
}

TEST_F(RichEditTest, StreamsTextInAndOut) {
  Make(0);
  // The callback is a plain function pointer and cannot capture, so the data and the read offset
  // travel through the cookie.
  struct Source {
    std::string bytes;
    std::size_t read = 0;
  } source{"héllo\r世界", 0};
  EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&source), 0, [](DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) -> DWORD {
                  auto* from = reinterpret_cast<Source*>(cookie);
                  // Hands over what fits in the buffer and is still unread. At the end the count
                  // is 0, which tells the control that the stream is finished.
                  const std::size_t count = std::min<std::size_t>(std::size_t(size), from->bytes.size() - from->read);
                  std::copy_n(from->bytes.data() + from->read, count, buffer);
                  from->read += count;
                  *done = LONG(count);
                  return 0;
                }};
  // The result counts characters, not bytes: the 13 UTF-8 bytes decode to 8 characters, with the
  // break as one of them.
  EXPECT_EQ(edit.StreamIn(SF_TEXT, in), 8);
  EXPECT_EQ(std::u16string(Text().GetString()), u"héllo\r世界");
  EXPECT_EQ(edit.GetLineCount(), 2);
  std::string out;
  EDITSTREAM sink{reinterpret_cast<DWORD_PTR>(&out), 0, [](DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) -> DWORD {
                    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<char*>(buffer), std::size_t(size));
                    *done = size;
                    return 0;
                  }};
  edit.StreamOut(SF_TEXT, sink);
  EXPECT_EQ(out, source.bytes);
  EXPECT_EQ(edit.StreamIn(SF_RTF, in), 0);
}

}  // namespace

namespace {

// Every line's start, every position's place and which characters are
// links, as the control reports them.
struct LayoutSnapshot {
  std::vector<long> lineStarts;
  std::vector<std::pair<LONG, LONG>> places;
  std::vector<bool> links;
  // Compares the three vectors in full, so a single moved character or changed link makes two
  // snapshots differ.
  bool operator==(const LayoutSnapshot&) const = default;
};

LayoutSnapshot Snapshot(CRichEditCtrl& edit) {
  LayoutSnapshot snapshot;
  const int lines = int(edit.SendMessage(EM_GETLINECOUNT, 0, 0));
  for (int line = 0; line < lines; ++line) snapshot.lineStarts.push_back(long(edit.SendMessage(EM_LINEINDEX, line, 0)));
  const long length = edit.GetTextLength();
  // Runs up to and including length, because the place after the last character is part of the
  // layout too. The link loop below stops one short, as it needs a character to select.
  for (long position = 0; position <= length; ++position) {
    POINTL at{};
    edit.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), position);
    snapshot.places.emplace_back(at.x, at.y);
  }
  for (long position = 0; position < length; ++position) {
    edit.SetSel(position, position + 1);
    CHARFORMAT2 format{};
    edit.GetSelectionCharFormat(format);
    snapshot.links.push_back((format.dwEffects & CFE_LINK) != 0);
  }
  return snapshot;
}

}  // namespace

// Edits anywhere (joined and split paragraphs, wrapped words, CJK text,
// CR LF pairs, links, a trimmed front) leave the same lines and links as
// detecting the addresses and laying the whole text out afresh.
TEST_F(RichEditTest, EditsLeaveTheLayoutOfAFreshPass) {
  // The window is narrow, so the longer pieces wrap and edits can shift line starts far from where
  // they happen.
  Make(WS_VSCROLL | ES_READONLY, CRect(10, 10, 170, 110));
  edit.SendMessage(EM_AUTOURLDETECT, TRUE, 0);
  const std::u16string pieces[] = {u"word ", u"\n", u"长长的中文句子没有空格", u"\r\n", u"http://example.org/x ",
                                   u"averyveryverylongwordthatmustbreakanywhere", u" ", u"a b c d e f g h i j k"};
  const COLORREF colors[] = {RGB(200, 0, 0), RGB(0, 0, 0), RGB(0, 90, 0)};
  // The fixed seed gives the same edits on each run, so a failing step can be reproduced.
  unsigned seed = 7;
  auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    // Uses the upper bits, which vary better in this kind of generator, and returns 0 to range -
    // 1. The range must not be 0. From seed 7 the first draw is 52332, and on the empty text % 1
    // turns it into start 0.
    return (seed >> 16) % range;
  };
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    const long length = edit.GetTextLength();
    const long start = long(next(unsigned(length) + 1));
    // Every fifth step may span up to 39 characters and so join several lines; the others take at
    // most 3. The end is clamped to the text.
    const long end = std::min(length, start + long(next(step % 5 == 0 ? 40 : 4)));
    edit.SetSel(start, end);
    CHARFORMAT2 format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR | CFM_BOLD;
    format.dwEffects = next(4) == 0 ? CFE_BOLD : 0;
    format.crTextColor = colors[next(3)];
    edit.SetSelectionCharFormat(format);
    // About one step in three drops the selection to a caret, so the piece is inserted without
    // replacing anything.
    if (next(3) == 0) edit.SetSel(start, start);
    // About one step in six uses an empty string, which deletes the selection if there is one.
    edit.ReplaceSel(next(6) == 0 ? u"" : pieces[next(std::size(pieces))].c_str());
    if (step % 50 == 49) {
      // As a bounded view drops its oldest line.
      const CString text = Text();
      const int cut = text.Find(u'\n');
      // Without a break Find returns -1, so the selection is 0 to 0 and nothing is removed.
      edit.SetSel(0, cut + 1);
      edit.ReplaceSel(u"");
    }
    // Has to be taken before the two messages below, which redo the work that the edit did
    // piecemeal.
    const LayoutSnapshot incremental = Snapshot(edit);
    edit.SendMessage(EM_AUTOURLDETECT, TRUE, 0);
    edit.SendMessage(WM_SIZE, 0, 0);
    ASSERT_EQ(incremental, Snapshot(edit));
  }
  // Guards against a run in which the text stayed too short to test much.
  EXPECT_GT(edit.SendMessage(EM_GETLINECOUNT, 0, 0), 20);
}
