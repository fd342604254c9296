// The chat message view: each kind of line lands on a line of its own with
// its parts in order, nicknames are links, texts keep their colours, and
// expression pictures sit inline.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cordwain/CRichEditMessage.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/win32/Utf.h"
#include "tests/controls/ControlTestWindow.h"

namespace {

// Feeds chat lines to a CRichEditMessage and reads them back through ordinary rich edit queries:
// the text split at breaks, the format of single characters, and the link notices collected in
// parent.links. One fixture lets the view create its own window, another attaches it to a plain
// rich edit that already exists, and the last test has no window at all. Text is located by its
// first match, so the strings looked up within a test have to be distinct.
constexpr UINT kViewId = 1300;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);

// A 2 x 3 picture as a 24-bit bitmap file.
std::string WritePicture() {
  const std::string path = ::testing::TempDir() + "message_view_face.bmp";
  // Bitmap rows are padded to a multiple of four bytes: 2 pixels of 3 bytes make 6, rounded up to
  // 8. The whole file is 54 + 8 * 3 = 78 bytes.
  const int width = 2, height = 3, stride = 8;
  const unsigned size = 54 + stride * height;
  std::vector<unsigned char> file(size, 0);
  // Writes the low byte first, as the bitmap format requires; 78 becomes 4E 00 00 00.
  auto put32 = [&](int at, unsigned value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, size);
  // The pixels start at 54, after a 14-byte file header and the 40-byte info header whose size
  // goes in at offset 14.
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  // Planes and bit depth are 16-bit fields; one byte is enough because the vector starts out
  // zeroed. The compression field also stays 0, which means uncompressed.
  file[26] = 1;
  file[28] = 24;
  for (int i = 54; i < int(size); ++i) file[i] = 0x80;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a caller can open it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  return path;
}

class MessageViewTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(view.Create(WS_VISIBLE | WS_CHILD, CRect(0, 0, 500, 300), &parent, kViewId));
  }
  std::u16string Text() {
    CString text;
    view.GetWindowText(text);
    return std::u16string(text.GetString());
  }
  std::vector<std::u16string> Lines() {
    // Starting with one empty entry means that n breaks give n + 1 lines. A doubled, leading or
    // trailing break therefore shows up as an empty string and fails the comparison.
    std::vector<std::u16string> lines(1);
    for (char16_t c : Text()) {
      if (c == u'\n')
        lines.emplace_back();
      else
        lines.back() += c;
    }
    return lines;
  }
  // Selects exactly one character so that the format is not a mixture of several runs. The
  // selection stays there, so a Show call made afterwards has to find the end of the text by
  // itself.
  CHARFORMAT2 FormatAt(long position) {
    view.SetSel(position, position + 1);
    CHARFORMAT2 format{};
    view.GetSelectionCharFormat(format);
    return format;
  }
  // A missing part gives npos, which the cast turns into -1; callers test for a result of at least
  // 0.
  long Find(const std::u16string& part) { return long(Text().find(part)); }
  // Checks the first and the last character, which catches a link that starts late or stops early.
  bool IsLinkAt(const std::u16string& part) {
    const long at = Find(part);
    return at >= 0 && (FormatAt(at).dwEffects & CFE_LINK) != 0 &&
           (FormatAt(at + long(part.size()) - 1).dwEffects & CFE_LINK) != 0;
  }

  CRichEditMessage view;
};

TEST_F(MessageViewTest, EveryKindOfLineGoesOnALineOfItsOwn) {
  // The calls go through the interface, so its overrides are what is tested.
  IMessageView& lines = view;
  EXPECT_TRUE(lines.ShowUserEnter(u"甲", u"棋圣"));
  // With a null title the line has no bracketed part, unlike the line above.
  EXPECT_TRUE(lines.ShowUserLeave(u"乙", nullptr));
  EXPECT_TRUE(lines.ShowSystemLine(u"房间将在十分钟后关闭"));
  EXPECT_TRUE(lines.ShowPromptLine(u"请勿透露密码"));
  EXPECT_TRUE(lines.ShowColorLine(u"灰色的一行", RGB(125, 125, 125)));
  EXPECT_TRUE(lines.ShowChat(1, u"甲", u"大家好", kRed, nullptr));
  // The expected text shows what the arguments add: 2 as the first one brings the [社团] tag and the
  // last one the [棋王] title. The call before, with 1 and null, gets neither.
  EXPECT_TRUE(lines.ShowChat(2, u"乙", u"社团见", kGreen, u"棋王"));
  EXPECT_TRUE(lines.ShowChatTo(1, u"甲", u"乙", u"下一盘？", kRed, nullptr));
  EXPECT_TRUE(lines.ShowWhisperChat(u"丙", u"悄悄话", kGreen, true));
  EXPECT_TRUE(lines.ShowSmallTrumpet(u"丁", u"小喇叭的话", kRed));
  EXPECT_TRUE(lines.ShowBigTrumpet(u"戊", u"大喇叭的话", kGreen));

  const std::vector<std::u16string> expected = {
      u"[棋圣]甲 进入了房间",     u"乙 离开了房间",        u"【系统消息】房间将在十分钟后关闭",
      u"【提示】请勿透露密码",     u"灰色的一行",           u"甲 说：大家好",
      u"[社团][棋王]乙 说：社团见", u"甲 对 乙 说：下一盘？", u"丙 说：悄悄话",
      u"【小喇叭】丁：小喇叭的话", u"【大喇叭】戊：大喇叭的话"};
  EXPECT_EQ(Lines(), expected);
}

TEST_F(MessageViewTest, NamesAreLinksAndTextsKeepTheirColour) {
  view.ShowChatTo(1, u"Wanderer", u"Seeker", u"hello there", kRed, nullptr);
  EXPECT_TRUE(IsLinkAt(u"Wanderer"));
  EXPECT_TRUE(IsLinkAt(u"Seeker"));
  const long text = Find(u"hello there");
  ASSERT_GE(text, 0);
  EXPECT_EQ(FormatAt(text).crTextColor, kRed);
  EXPECT_EQ(FormatAt(text).dwEffects & CFE_LINK, 0u);
  // The words between the names are no link.
  EXPECT_EQ(FormatAt(Find(u" 对 ") + 1).dwEffects & CFE_LINK, 0u);

  // A big trumpet's text is bold, a small one's is not.
  view.ShowBigTrumpet(u"Herald", u"loud", kGreen);
  view.ShowSmallTrumpet(u"Herald", u"quiet", kGreen);
  EXPECT_NE(FormatAt(Find(u"loud")).dwEffects & CFE_BOLD, 0u);
  EXPECT_EQ(FormatAt(Find(u"quiet")).dwEffects & CFE_BOLD, 0u);
  EXPECT_EQ(FormatAt(Find(u"quiet")).crTextColor, kGreen);
}

TEST_F(MessageViewTest, ANoticeStartingWithABreakFollowsWithoutABlankLine) {
  view.ShowSystemLine(u"one");
  // The text brings its own break. If the view added another before it, Lines would return an
  // empty entry between "one" and this notice.
  view.InsertString(u"\n抱歉", kRed);
  view.ShowSystemLine(u"two");
  const std::vector<std::u16string> expected = {u"【系统消息】one", u"抱歉", u"【系统消息】two"};
  EXPECT_EQ(Lines(), expected);
}

TEST_F(MessageViewTest, ExpressionPicturesSitInlineAndAMissingOneShowsItsName) {
  const std::string picture = WritePicture();
  const std::u16string path = Utf16FromUtf8(picture);
  view.ShowExpression(u"甲", path.c_str());
  view.ShowExpressionTo(u"甲", u"乙", path.c_str());
  // The file does not exist, so the view falls back to the last part of the path in brackets.
  view.ShowWhisperExpression(u"丙", u"/nowhere/smile.gif", false);
  const std::vector<std::u16string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // A loaded picture counts as a single character in the text, the embedding placeholder.
  EXPECT_EQ(lines[0], std::u16string(u"甲 说：") + WCH_EMBEDDING);
  EXPECT_EQ(lines[1], std::u16string(u"甲 对 乙 说：") + WCH_EMBEDDING);
  EXPECT_EQ(lines[2], u"丙 说：[smile.gif]");
  std::remove(picture.c_str());
}

TEST_F(MessageViewTest, AClickOnANameTellsTheParentTheNicknameRange) {
  view.ShowChat(1, u"Wanderer", u"hi", kRed, nullptr);
  const long at = Find(u"Wanderer");
  POINTL point{};
  // The rich edit form of this message takes the point in wParam and the character index in
  // lParam. The index at + 2 is inside the name, and the small offset below moves from the
  // character's corner onto its body.
  view.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), at + 2);
  InjectClick(view.m_hWnd, POINT{point.x + 2, point.y + 5});
  Pump();
  bool down = false;
  // The list can also hold notices for other mouse messages, so the press is picked out. Its range
  // has to span the whole nickname although the click hit one letter.
  for (const ENLINK& link : parent.links)
    if (link.msg == WM_LBUTTONDOWN) {
      down = true;
      CString name;
      view.GetTextRange(link.chrg.cpMin, link.chrg.cpMax, name);
      EXPECT_EQ(std::u16string(name.GetString()), u"Wanderer");
    }
  EXPECT_TRUE(down);
}

TEST_F(MessageViewTest, ALongSessionKeepsTheNewestLinesOnly) {
  const std::size_t shown = CRichEditMessage::MAX_VIEW_LINES + 30;
  for (std::size_t i = 0; i < shown; ++i) {
    ASSERT_TRUE(view.ShowColorLine((u"line " + Utf16FromUtf8(std::to_string(i))).c_str(), kRed));
    // A notice after a line goes with it.
    if (i == 29) view.InsertString(u"\nnotice", kGreen);
  }
  const std::vector<std::u16string> lines = Lines();
  ASSERT_EQ(lines.size(), CRichEditMessage::MAX_VIEW_LINES);
  EXPECT_EQ(lines.front(), u"line 30");
  EXPECT_EQ(lines.back(), u"line " + Utf16FromUtf8(std::to_string(shown - 1)));
  // Trimming the front must not disturb the format of the line that becomes first.
  EXPECT_EQ(FormatAt(0).crTextColor, kRed);
  // A cleared view counts afresh.
  view.CleanScreen();
  ASSERT_TRUE(view.ShowColorLine(u"fresh", kGreen));
  // Exactly one entry also shows that no break was put before the first line of a cleared view.
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"fresh"});
}

// A dialog template's plain rich edit, bound to the view, becomes the same
// read-only view in the skin's font that reports name clicks.
class BoundMessageViewTest : public ControlTest {};

TEST_F(BoundMessageViewTest, AViewBoundToATemplatesRichEditWorksAsOneItMade) {
  ASSERT_TRUE(InitViewControls());
  // The style deliberately has neither ES_MULTILINE nor ES_READONLY, so finding both after
  // SubclassDlgItem proves that the binding added them.
  HWND plain = CreateWindowEx(0, RICHEDIT_CLASS, u"", WS_CHILD | WS_VISIBLE, 0, 0, 500, 300, parent.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kViewId)), nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  CRichEditMessage view;
  ASSERT_TRUE(view.SubclassDlgItem(kViewId, &parent));
  EXPECT_EQ(view.m_hWnd, plain);
  EXPECT_EQ(view.GetStyle() & (ES_MULTILINE | ES_READONLY), DWORD(ES_MULTILINE | ES_READONLY));
  EXPECT_EQ(reinterpret_cast<HFONT>(view.SendMessage(WM_GETFONT)),
            CSkinResourceManager::GetInstance()->GetDefaultFont());
  EXPECT_NE(view.GetEventMask() & ENM_LINK, 0u);

  ASSERT_TRUE(view.ShowChat(1, u"Wanderer", u"hi", kRed, nullptr));
  CString text;
  view.GetWindowText(text);
  const long at = long(std::u16string(text.GetString()).find(u"Wanderer"));
  ASSERT_GE(at, 0);
  POINTL point{};
  view.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), at + 2);
  InjectClick(view.m_hWnd, POINT{point.x + 2, point.y + 5});
  Pump();
  ASSERT_FALSE(parent.links.empty());
  CString name;
  // The first notice will do whichever mouse message caused it, since the link's range is the
  // same.
  view.GetTextRange(parent.links.front().chrg.cpMin, parent.links.front().chrg.cpMax, name);
  EXPECT_EQ(std::u16string(name.GetString()), u"Wanderer");
}

// A plain skinned rich edit bound to a template's control keeps the
// template's style: the mail body stays editable.
TEST_F(BoundMessageViewTest, APlainSkinnedRichEditBoundToATemplateStaysEditable) {
  ASSERT_TRUE(InitViewControls());
  ASSERT_NE(CreateWindowEx(0, RICHEDIT_CLASS, u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 500, 300,
                           parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kViewId)), nullptr,
                           nullptr),
            nullptr);
  CSkinRichEdit body;
  ASSERT_TRUE(body.SubclassDlgItem(kViewId, &parent));
  // CRichEditMessage turns read-only on when bound; its plain counterpart must leave the style
  // alone.
  EXPECT_EQ(body.GetStyle() & ES_READONLY, 0u);
  body.SetFocus();
  // A sent WM_CHAR is handled before SendMessage returns, so no pumping is needed before the text
  // is read.
  body.SendMessage(WM_CHAR, 'a', 0);
  CString text;
  body.GetWindowText(text);
  EXPECT_EQ(std::u16string(text.GetString()), u"a");
}

TEST(MessageViewWithoutWindow, EveryLineIsRefused) {
  // Create is not called, so the view has no window handle; the Show calls have to return false
  // instead of failing on it.
  CRichEditMessage view;
  IMessageView& lines = view;
  EXPECT_FALSE(lines.ShowSystemLine(u"x"));
  EXPECT_FALSE(lines.ShowChat(1, u"a", u"b", 0, nullptr));
  EXPECT_FALSE(lines.ShowBigTrumpet(u"a", u"b", 0));
  EXPECT_FALSE(lines.ShowUserEnter(u"a", nullptr));
}

}  // namespace
