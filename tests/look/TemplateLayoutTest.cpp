// Every dialog template under resources/, opened with its real controls and
// font: each text fits its control, none is an English word, and no two
// controls overlap unless one frames the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinUser.h"
#include "tests/look/LayoutCheck.h"

namespace {

namespace fs = std::filesystem;

// Walks one level down, so resources/hallmoor/dialog/137.dlg is found but a .dlg in a deeper
// folder is not; a module folder without dialog/ is skipped. A missing resources folder makes
// directory_iterator throw instead of giving an empty list.
std::vector<fs::path> TemplateFiles() {
  std::vector<fs::path> files;
  for (const auto& module : fs::directory_iterator(fs::path(KESTRIMO_SOURCE_DIR) / "resources")) {
    const fs::path folder = module.path() / "dialog";
    if (!fs::is_directory(folder)) continue;
    for (const auto& file : fs::directory_iterator(folder))
      if (file.path().extension() == ".dlg") files.push_back(file.path());
  }
  // Directory iteration has no set order; sorting keeps the failures of one run comparable with
  // those of the next.
  std::sort(files.begin(), files.end());
  return files;
}

// A parse failure is recorded but does not stop the test: the caller gets an empty template and
// goes on. A file that cannot be opened reaches the parser as empty text. ASSERT macros cannot be
// used here, since they return without a value.
DialogTemplate Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  std::u16string error;
  auto parsed = DialogTemplate::Parse(source.str(), &error);
  EXPECT_TRUE(parsed.has_value()) << file << ": " << Utf8FromUtf16(error);
  return parsed.value_or(DialogTemplate{});
}

// A template's dialog, shown; a page template stands on a window of its own.
class OpenTemplate {
public:
  explicit OpenTemplate(const DialogTemplate& t) {
    // The common controls' window classes must be there before a template that names one, such as
    // SysListView32, is opened.
    InitCommonControls();
    // A WS_CHILD dialog needs a parent. The host is itself visible because a child counts as
    // visible only when its ancestors are, and the check looks at visible windows.
    if (t.style & WS_CHILD) {
      m_host = CreateWindowEx(0, WC_DIALOG, u"页", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900, nullptr, nullptr,
                              nullptr, nullptr);
    }
    // For a template without WS_CHILD m_host is still null here, and the dialog opens without a
    // parent.
    m_dialog = CreateDialogFromTemplate(t, m_host, 0);
    if (m_dialog) ShowWindow(m_dialog, SW_SHOW);
    PumpPendingMessages();
  }
  // The dialog goes before the host, since destroying the host would take its child along and
  // leave a dead handle. IsWindow covers a dialog that has already gone by itself. The last pump
  // empties the queue before the next template opens.
  ~OpenTemplate() {
    if (m_dialog && IsWindow(m_dialog)) DestroyWindow(m_dialog);
    if (m_host) DestroyWindow(m_host);
    PumpPendingMessages();
  }
  OpenTemplate(const OpenTemplate&) = delete;
  OpenTemplate& operator=(const OpenTemplate&) = delete;
  HWND Dialog() const { return m_dialog; }

private:
  HWND m_host = nullptr;
  HWND m_dialog = nullptr;
};

TEST(TemplateLayout, EveryTemplateReadsRight) {
  const std::vector<fs::path> files = TemplateFiles();
  // Without this floor, a wrong source folder or a changed extension would leave the loop with
  // nothing to do and the test would pass.
  ASSERT_GT(files.size(), 50u);
  for (const fs::path& file : files) {
    const DialogTemplate t = Read(file);
    // The check is new for each file because control ids repeat between templates: a shared place
    // allowed for one must not excuse an overlap in another.
    LayoutCheck check;
    for (const std::vector<int>& ids : t.sharedPlaces) check.AllowSharedPlace(ids);
    OpenTemplate open(t);
    ASSERT_NE(open.Dialog(), nullptr) << file << ": " << Utf8FromUtf16(DialogLastError());
    const auto faults = check.Check(open.Dialog());
    // Two steps up from the file is its module, so resources/hallmoor/dialog/137.dlg is reported
    // as "hallmoor/137.dlg". EXPECT lets the remaining templates be checked in the same run.
    EXPECT_TRUE(faults.empty()) << file.parent_path().parent_path().filename().string() << "/"
                                << file.filename().string() << "\n"
                                << LayoutCheck::Describe(faults);
  }
}

// The longest label a control shows passes; one character more fails.
TEST(TemplateLayout, ALabelOneCharacterLongerThanItsControlShowsFails) {
  struct Case {
    const char* file;
    int id;
  };
  const LayoutCheck check;
  for (const Case& c : {Case{"resources/hallmoor/dialog/3001.dlg", 1106}, Case{"resources/hallmoor/dialog/137.dlg", 1064},
                        Case{"resources/Stonewick/dialog/360.dlg", 1030}}) {
    // Only this copy in memory is changed; the .dlg file keeps its label.
    DialogTemplate t = Read(fs::path(KESTRIMO_SOURCE_DIR) / c.file);
    auto label = std::find_if(t.controls.begin(), t.controls.end(), [&](const auto& control) { return control.id == c.id; });
    ASSERT_NE(label, t.controls.end()) << c.file << " " << c.id;
    const std::u16string fits = label->text;
    std::u16string longer = fits;
    std::vector<LayoutFault> faults;
    // The first round checks the label as written, and each later one a label one character
    // longer. The text grows only after a clean check, so longer ends as the first text that
    // failed: if five characters fit and six do not, it holds six. The limit of 80 ends the loop
    // when nothing is ever reported, and the size check below then fails.
    for (int added = 0; faults.empty() && added < 80; ++added) {
      label->text = longer;
      OpenTemplate open(t);
      ASSERT_NE(open.Dialog(), nullptr);
      faults = check.Check(open.Dialog());
      if (faults.empty()) longer += u"长";
    }
    // Exactly one fault means that the long label is reported and nothing else on the dialog is.
    ASSERT_EQ(faults.size(), 1u) << c.file << "\n" << LayoutCheck::Describe(faults);
    EXPECT_NE(faults[0].where.find(std::to_string(c.id) + " \"" + Utf8FromUtf16(longer) + "\""), std::string::npos)
        << faults[0].where;
    // One character less is the longest that fits.
    label->text = longer.substr(0, longer.size() - 1);
    OpenTemplate open(t);
    EXPECT_TRUE(check.Check(open.Dialog()).empty()) << c.file;
  }
}

// The check is exact to the pixel: a label as wide and as high as its text
// passes, one pixel narrower or lower fails.
TEST(TemplateLayout, ALabelOnePixelSmallerThanItsTextFails) {
  std::u16string error;
  auto t = DialogTemplate::Parse("dialog 0 0 200 100\nfont 9 \"宋体\"\nstyle WS_POPUP\n"
                                 "control Static 7 \"五子棋对局\" SS_LEFTNOWORDWRAP 4 4 150 20\n",
                                 &error);
  ASSERT_TRUE(t.has_value()) << Utf8FromUtf16(error);
  OpenTemplate open(*t);
  const HWND label = GetDlgItem(open.Dialog(), 7);
  ASSERT_NE(label, nullptr);
  // The text is measured in the label's own font, taken by WM_GETFONT, because another font would
  // give another size. The old object is selected back before the DC is deleted, so the label's
  // font is not left in it.
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(label, WM_GETFONT, 0, 0)));
  // DT_CALCRECT draws nothing; for a single line it sets right and bottom to the text's width and
  // height. The wide start value leaves room for any width.
  RECT need{0, 0, 0x7FFF, 0};
  DrawTextW(dc, u"五子棋对局", 5, &need, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteDC(dc);
  // A measurement of zero would turn the narrower and lower cases into negative sizes that prove
  // nothing.
  ASSERT_GT(need.right, 0);
  ASSERT_GT(need.bottom, 0);
  const LayoutCheck check;
  struct Case {
    int width, height;
    bool fits;
  };
  // For a text measuring 60x12 the cases are 60x12, which passes, then 59x12 and 60x11, each short
  // in one direction only.
  for (const Case& c : {Case{need.right, need.bottom, true}, Case{need.right - 1, need.bottom, false},
                        Case{need.right, need.bottom - 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    MoveWindow(label, 4, 4, c.width, c.height, TRUE);
    const auto faults = check.Check(open.Dialog());
    EXPECT_EQ(faults.empty(), c.fits) << LayoutCheck::Describe(faults);
  }
}

// A list's cell text that its column cuts is a fault too: a full date and
// time fits a 120-pixel column, one more digit does not.
TEST(TemplateLayout, AListCellItsColumnCutsFails) {
  std::u16string error;
  auto t = DialogTemplate::Parse("dialog 0 0 200 100\nfont 9 \"宋体\"\nstyle WS_POPUP\n"
                                 "control SysListView32 10 \"\" LVS_REPORT 4 4 190 90\n",
                                 &error);
  ASSERT_TRUE(t.has_value()) << Utf8FromUtf16(error);
  const LayoutCheck check;
  // The two texts differ by one digit, 19 against 20 characters, and the length alone picks the
  // expected result below.
  for (const std::u16string& time : {std::u16string(u"2026-12-24 20:17:10"), std::u16string(u"2026-12-24 20:17:100")}) {
    // Each text gets a dialog of its own, so the list starts without the column and row of the
    // round before.
    OpenTemplate open(*t);
    const HWND list = GetDlgItem(open.Dialog(), 10);
    ASSERT_NE(list, nullptr);
    char16_t caption[] = u"时间";
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, LVCFMT_CENTER, 120, caption, 0, 0, 0, 0};
    // The column goes in first, so that the row's text has a 120-pixel cell to be measured
    // against.
    SendMessage(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // pszText is a pointer to writable characters, so the const loop text is copied.
    std::u16string text = time;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = text.data();
    SendMessage(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    const auto faults = check.Check(open.Dialog());
    if (time.size() == 19) {
      EXPECT_TRUE(faults.empty()) << LayoutCheck::Describe(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u) << LayoutCheck::Describe(faults);
      EXPECT_NE(faults[0].where.find("row 0 \"" + Utf8FromUtf16(time) + "\""), std::string::npos) << faults[0].where;
    }
  }
}

TEST(TemplateLayout, LatinWordsAreTheProgramsOwnUnlessTheyCameFromData) {
  LayoutCheck check;
  EXPECT_EQ(check.LatinWords(u"Kestrimo -- 用户登录"), std::vector<std::u16string>{});
  EXPECT_EQ(check.LatinWords(u"Save As"), (std::vector<std::u16string>{u"Save", u"As"}));
  EXPECT_EQ(check.LatinWords(u"第 3 局 x 2"), std::vector<std::u16string>{});
  // The allowance covers the name inside a longer text too, but not other words: Hallmoor, also a
  // module's folder name, is still reported.
  check.AllowDataText(u"Demo_Two");
  EXPECT_EQ(check.LatinWords(u"昵称：Demo_Two"), std::vector<std::u16string>{});
  EXPECT_EQ(check.LatinWords(u"Hallmoor"), std::vector<std::u16string>{u"Hallmoor"});
}

// Two labels on each other are a fault; a group box around them is not, nor
// two that the template puts in one place.
TEST(TemplateLayout, SiblingsOverlapOnlyInsideAFrame) {
  std::u16string error;
  // In dialog units, control 2 covers x 10 to 50 and y 20 to 28, control 3 covers x 30 to 70 and y
  // 22 to 30, so they share x 30 to 50 and y 22 to 28. Controls 4 and 5 lie exactly on each other
  // but are named by the share line. The group box holds all four.
  auto t = DialogTemplate::Parse("dialog 0 0 200 100\nfont 9 \"宋体\"\nstyle WS_POPUP\n"
                                 "control Button 1 \"组\" BS_GROUPBOX 2 2 190 90\n"
                                 "control Static 2 \"甲\" 0 10 20 40 8\n"
                                 "control Static 3 \"乙\" 0 30 22 40 8\n"
                                 "control Static 4 \"丙\" 0 10 60 40 8\n"
                                 "control Static 5 \"丁\" 0 10 60 40 8\n"
                                 "share 4 5\n",
                                 &error);
  ASSERT_TRUE(t.has_value()) << Utf8FromUtf16(error);
  OpenTemplate open(*t);
  LayoutCheck check;
  // Without these allowances controls 4 and 5 would be a second fault.
  for (const std::vector<int>& ids : t->sharedPlaces) check.AllowSharedPlace(ids);
  const auto faults = check.Check(open.Dialog());
  ASSERT_EQ(faults.size(), 1u) << LayoutCheck::Describe(faults);
  EXPECT_NE(faults[0].what.find("control 3 \"乙\" overlaps control 2 \"甲\""), std::string::npos) << faults[0].what;
}

} // namespace
