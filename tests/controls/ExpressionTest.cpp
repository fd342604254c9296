// The expression catalogue, the message view's pictures for "/" and a
// shortcut, and the picker's grid.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/cordwain/CExpressionControl.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/win32/Utf.h"
#include "tests/controls/ControlTestWindow.h"

namespace {

// Carries a picture list from an ini file to the two controls that show it. Each test writes its
// list into an ExpressionFolder, loads that folder into a CExpressionManager and reads items back
// by index or by matching text. The message view is handed the manager by a call, while the picker
// is opened without one, after a check that the static m_pExpressionManager points at the loaded
// catalogue. The folder is declared before the catalogue, so it is removed after the catalogue is
// gone.
class ExpressionFolder {
public:
  explicit ExpressionFolder(const std::string& list) {
    // One folder per test program: ctest runs several at once.
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "expression-test-XXXXXX").string();
    // mkdtemp writes the unique letters over the six X's in place, so it needs a writable string.
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "Expression");
    // Binary mode keeps the \r\n of the list as written, and the temporary stream closes at the
    // end of the statement, so the file is complete before a test loads it.
    std::ofstream(root / "Expression" / "Expression.ini", std::ios::binary) << list;
    const std::filesystem::path shipped = std::filesystem::path(KESTRIMO_SOURCE_DIR) / "data" / "Expression";
    for (const char* name : {"smile.png", "laugh.png"})
      std::filesystem::copy_file(shipped / name, root / "Expression" / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  ~ExpressionFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::u16string Path() const { return Utf16FromUtf8(root.string()); }
  std::filesystem::path root;
};

// Items 3, 4 and 5 are left out but do not stop the reading. Item7 is missing, so Item8 is not
// reached, and items 1, 2 and 6 make the count of 3.
TEST(ExpressionCatalogue, EntriesAreReadUntilTheFirstGapAndBadOnesAreLeftOut) {
  ExpressionFolder folder(
      "[Expression]\r\nItem1=微笑|smile.png\r\nItem2=大笑|laugh.png\r\nItem3=坏|../escape.png\r\n"
      "Item4=无竖线\r\nItem5=太长的快捷文字一二三|x.png\r\nItem6=笑|smile.png\r\nItem8=远|laugh.png\r\n");
  CExpressionManager catalogue;
  ASSERT_TRUE(catalogue.LoadExpression(folder.Path().c_str()));
  ASSERT_EQ(catalogue.GetExpressionCount(), 3);
  EXPECT_EQ(catalogue.GetExpressionItem(0)->GetShortcut(), u"微笑");
  // Indexes have no holes: Item6 of the file is index 2 of the catalogue.
  EXPECT_EQ(catalogue.GetExpressionItem(2)->GetShortcut(), u"笑");
  EXPECT_EQ(catalogue.GetExpressionItem(3), nullptr);
  WCHAR path[260] = {};
  ASSERT_TRUE(catalogue.GetExpressionItem(1)->GetExpressionPath(path, 260));
  EXPECT_EQ(std::u16string(path), folder.Path() + u"/Expression/laugh.png");
  // Four characters cannot hold the full path, and the call has to say so.
  WCHAR tiny[4] = {};
  EXPECT_FALSE(catalogue.GetExpressionItem(1)->GetExpressionPath(tiny, 4));
  // The longest shortcut at the start of a text wins.
  EXPECT_EQ(catalogue.MatchShortcut(u"微笑吧"), catalogue.GetExpressionItem(0));
  EXPECT_EQ(catalogue.MatchShortcut(u"笑"), catalogue.GetExpressionItem(2));
  EXPECT_EQ(catalogue.MatchShortcut(u"哭"), nullptr);

  CExpressionManager empty;
  EXPECT_FALSE(empty.LoadExpression(u"/nowhere/at/all"));
  EXPECT_EQ(empty.GetExpressionCount(), 0);
}

class ExpressionViewTest : public ControlTest {};

TEST_F(ExpressionViewTest, ShortcutsInMessagesBecomePictures) {
  ExpressionFolder folder("[Expression]\r\nItem1=微笑|smile.png\r\nItem2=大笑|laugh.png\r\n");
  CExpressionManager catalogue;
  ASSERT_TRUE(catalogue.LoadExpression(folder.Path().c_str()));
  CRichEditMessage view;
  ASSERT_TRUE(view.Create(WS_VISIBLE | WS_CHILD, CRect(0, 0, 400, 200), &parent, 1300));
  view.ShowChat(1, u"甲", u"你好/微笑/大笑!/哭", RGB(0, 0, 0), nullptr);
  // Affects later messages; the line already shown keeps its plain text.
  view.SetExpressionManager(&catalogue, RGB(255, 255, 255));
  view.ShowChat(1, u"甲", u"你好/微笑/大笑!/哭", RGB(0, 0, 0), nullptr);
  CString text;
  view.GetWindowText(text);
  const std::u16string shown(text.GetString());
  // A slash and its shortcut together become one embedding character. The last word is not in the
  // catalogue, so its slash stays.
  EXPECT_EQ(shown, std::u16string(u"甲 说：你好/微笑/大笑!/哭\n甲 说：你好") + WCH_EMBEDDING + WCH_EMBEDDING +
                       u"!/哭");
}

class PickerSink : public IExpressionSink {
public:
  // Keeps the pointer itself, so the test can compare it with the catalogue's own item.
  void OnExpressionSelect(const CExpression* expression, WORD) override { picked.push_back(expression); }
  std::vector<const CExpression*> picked;
};

TEST_F(ExpressionViewTest, APickedPictureGoesToTheReceiver) {
  ExpressionFolder folder("[Expression]\r\nItem1=微笑|smile.png\r\nItem2=大笑|laugh.png\r\n");
  CExpressionManager catalogue;
  ASSERT_TRUE(catalogue.LoadExpression(folder.Path().c_str()));
  ASSERT_EQ(CExpressionManager::m_pExpressionManager, &catalogue);
  PickerSink sink;
  CExpressionControl picker;
  ASSERT_TRUE(picker.ShowExpression(&parent, 100, 300, &sink));
  CRect rect;
  picker.GetWindowRect(&rect);
  // The y passed in is the picker's bottom edge, so it opens above that point.
  EXPECT_EQ(rect.bottom, 300);
  EXPECT_EQ(rect.Width(), 2 * CExpressionControl::CELL_SIZE + 2);
  EXPECT_EQ(picker.HitExpression(CPoint(5, 5)), 0);
  EXPECT_EQ(picker.HitExpression(CPoint(CExpressionControl::CELL_SIZE + 5, 5)), 1);
  // Both items lie in one row, so a point one cell down hits nothing.
  EXPECT_EQ(picker.HitExpression(CPoint(5, CExpressionControl::CELL_SIZE + 5)), -1);
  InjectClick(picker.m_hWnd, POINT{CExpressionControl::CELL_SIZE + 5, 10});
  Pump();
  ASSERT_EQ(sink.picked.size(), 1u);
  EXPECT_EQ(sink.picked[0], catalogue.GetExpressionItem(1));
  EXPECT_FALSE(picker.IsWindowVisible());
}

}  // namespace
