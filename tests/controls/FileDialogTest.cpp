// The open and save file dialogs, answered through the modal seam; tasks
// posted before a dialog runs look at its folder view and drive it from
// inside its loop.

#include "tests/controls/ControlHarness.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/WinCommDlg.h"
#include "platform/win32/WinDialog.h"

namespace fs = std::filesystem;

namespace {

// Runs the open and save calls against a small folder that is built anew for each test. A test
// queues its answers with PushModalAnswer before the blocking call, one for each time the dialog
// or a message box waits, in the order they are used up. Posted tasks and the watch timer run
// inside that call and find the dialog or box as the active window. Request points the structure
// at the fixture's buffer and Chosen reads the result from there, so the next Request wipes the
// previous result.
constexpr char16_t kFilter[] = u"Library (*.lib)\0*.lib\0Records (*.cm)\0*.cm\0All files\0*.*\0";

class FileDialogTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("kestrimo-file-dialog-" + std::to_string(::getpid()));
    fs::create_directories(folder / "sub");
    // One file for each of the first two types, one that fits neither, and a dot file that fits
    // *.lib but must not be listed.
    for (const char* name : {"b.lib", "a.cm", "notes.txt", ".hidden.lib", "sub/inner.lib"}) Touch(folder / name);
  }
  void TearDown() override {
    fs::remove_all(folder);
    ControlTest::TearDown();
  }
  static void Touch(const fs::path& path, const char* text = "x") { std::ofstream(path) << text; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The structure borrows buffer and kFilter. It stays usable until the next Request refills the
  // buffer.
  OPENFILENAMEW Request(DWORD flags, DWORD type = 1, LPCWSTR defaultExtension = u"Save") {
    // Joining an empty name adds a trailing separator, so the dialog gets a folder without a file
    // name.
    start = (folder / "").u16string();
    buffer.assign(512, 0);
    std::copy(start.begin(), start.end(), buffer.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = host;
    // Names and patterns alternate, each closed by a null. The literal's own terminator adds the
    // second null that ends the list.
    ofn.lpstrFilter = kFilter;
    // Counted from 1, unlike the combo box index that PickType takes: filter 1 is combo row 0.
    ofn.nFilterIndex = type;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrDefExt = defaultExtension;
    ofn.Flags = flags;
    return ofn;
  }
  std::u16string Chosen() const { return buffer.data(); }
  // The rows of the open dialog's folder view.
  static std::vector<std::u16string> Rows() {
    // Works from inside the dialog's loop, while the dialog itself is the active window.
    const HWND list = GetDlgItem(GetActiveWindow(), FILE_DIALOG_FOLDER_LIST);
    std::vector<std::u16string> rows;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      TCHAR text[256] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      rows.emplace_back(text);
    }
    return rows;
  }
  // What a person does with the mouse: a row picked or double-clicked, a
  // type chosen.
  static void PickRow(const std::u16string& row, UINT code) {
    const HWND dialog = GetActiveWindow();
    const HWND list = GetDlgItem(dialog, FILE_DIALOG_FOLDER_LIST);
    // Starting at -1 searches the whole list from the top.
    const LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(row.c_str()));
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // LB_SETCURSEL does not notify the parent, so the command a mouse would cause is sent by hand.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(FILE_DIALOG_FOLDER_LIST, code), reinterpret_cast<LPARAM>(list));
  }
  static void PickType(int index) {
    const HWND dialog = GetActiveWindow();
    const HWND types = GetDlgItem(dialog, FILE_DIALOG_TYPE_COMBO);
    SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL is silent as well; without this command the dialog would not hear of the new
    // type.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(FILE_DIALOG_TYPE_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
  }
  static std::u16string NameText() {
    TCHAR text[256] = {};
    GetDlgItemText(GetActiveWindow(), FILE_DIALOG_NAME_EDIT, text, 256);
    return text;
  }

  // Writes down the text of each message box that opens, from inside its
  // loop (its answer lets time pass for the look to run).
  void WatchBoxes() {
    boxes.clear();
    // The timer callback is a plain function pointer and cannot capture the fixture, so it reaches
    // the list through this static pointer.
    watched = &boxes;
    SetTimer(host, kWatchTimer, 5, [](HWND, UINT, UINT_PTR, DWORD) {
      // The box's text line, as the message box builds it.
      constexpr int kBoxTextId = 0x7FF1;
      const HWND line = GetDlgItem(GetActiveWindow(), kBoxTextId);
      TCHAR text[256] = {};
      // The timer ticks many times while one box is open, so a text equal to the last one is not
      // added again. Two boxes in a row with the same text would therefore count as one.
      if (line != nullptr && GetWindowText(line, text, 256) > 0 && (watched->empty() || watched->back() != text))
        watched->emplace_back(text);
    });
  }
  // Called as soon as the dialog returns, so that no later tick adds to the list being compared.
  void StopWatchingBoxes() { KillTimer(host, kWatchTimer); }

  static constexpr UINT_PTR kWatchTimer = 0x51A7;
  static inline std::vector<std::u16string>* watched = nullptr;
  fs::path folder;
  std::u16string start;
  std::vector<char16_t> buffer;
  std::vector<std::u16string> boxes;
};

TEST_F(FileDialogTest, TheFolderViewShowsFoldersAndTheFilesOfTheChosenType) {
  std::vector<std::vector<std::u16string>> seen;
  std::u16string picked;
  // Posted before the dialog opens and run within its loop, so the locals captured by reference
  // are still alive.
  PostTaskToUiThread([&] {
    seen.push_back(Rows());
    PickType(1);
    seen.push_back(Rows());
    PickType(0);
    // Folders are listed in brackets, and a double click enters one.
    PickRow(u"[sub]", LBN_DBLCLK);
    seen.push_back(Rows());
    PickRow(u"inner.lib", LBN_SELCHANGE);
    picked = NameText();
  });
  // The delay of 100 leaves the posted task time to finish before OK is pressed. No text is typed,
  // so the name picked from the list is what gets accepted.
  PushModalAnswer(ModalAnswer{IDOK, 100, 0, {}, false});
  OPENFILENAMEW ofn = Request(OFN_FILEMUSTEXIST);
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  ASSERT_EQ(seen.size(), 3u);
  // The way up comes first, then folders, then the files of the type.
  EXPECT_EQ(seen[0], (std::vector<std::u16string>{u"[..]", u"[sub]", u"b.lib"}));
  EXPECT_EQ(seen[1], (std::vector<std::u16string>{u"[..]", u"[sub]", u"a.cm"}));
  EXPECT_EQ(seen[2], (std::vector<std::u16string>{u"[..]", u"inner.lib"}));
  EXPECT_EQ(picked, u"inner.lib");
  EXPECT_EQ(Chosen(), (folder / "sub" / "inner.lib").u16string());
  EXPECT_EQ(ofn.nFilterIndex, 1u);
  // nFileOffset and nFileExtension are character positions in the buffer: the start of the name
  // and the place just after the dot.
  EXPECT_EQ(Chosen().substr(ofn.nFileOffset), u"inner.lib");
  EXPECT_EQ(Chosen().substr(ofn.nFileExtension), u"lib");
}

TEST_F(FileDialogTest, ANameWithoutExtensionTakesTheTypesOrTheDefaultOne) {
  struct Case {
    DWORD type;
    LPCWSTR defaultExtension;
    const char* expected;
  };
  // Type 1 gives .lib and type 2 gives .cm even though a default is set. Type 3 is *.* and has no
  // extension to give, so the default "Save" is used. With a null default nothing is added,
  // although type 2 names one.
  for (const Case& c : {Case{1, u"Save", "game.lib"}, Case{2, u"Save", "game.cm"}, Case{3, u"Save", "game.Save"},
                        Case{2, nullptr, "game"}}) {
    PushModalAnswer(ModalAnswer{IDOK, 0, FILE_DIALOG_NAME_EDIT, u"game", false});
    OPENFILENAMEW ofn = Request(OFN_OVERWRITEPROMPT, c.type, c.defaultExtension);
    ASSERT_TRUE(GetSaveFileNameW(&ofn)) << c.expected;
    EXPECT_EQ(Chosen(), (folder / c.expected).u16string());
  }
}

TEST_F(FileDialogTest, ReplacingAFileIsAskedAndAMissingOneRefused) {
  // "No" keeps the dialog open; then it is cancelled.
  PushModalAnswer(ModalAnswer{IDOK, 0, FILE_DIALOG_NAME_EDIT, u"b.lib", false});
  // The delay of 50 keeps the box open long enough for several 5 ms ticks of the watch timer.
  PushModalAnswer(IDNO, 50);
  PushModalAnswer(IDCANCEL);
  OPENFILENAMEW ofn = Request(OFN_OVERWRITEPROMPT);
  WatchBoxes();
  EXPECT_FALSE(GetSaveFileNameW(&ofn));
  StopWatchingBoxes();
  EXPECT_EQ(boxes, std::vector<std::u16string>{u"b.lib 已经存在。\n要替换它吗？"});
  PushModalAnswer(ModalAnswer{IDOK, 0, FILE_DIALOG_NAME_EDIT, u"b.lib", false});
  PushModalAnswer(IDYES);
  // The cancelled round is over, so a fresh request puts the folder and flags back to their start.
  ofn = Request(OFN_OVERWRITEPROMPT);
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  EXPECT_EQ(Chosen(), (folder / "b.lib").u16string());
  // The dialog returns a name and leaves the file alone, so the old content is still there.
  EXPECT_EQ(Read(folder / "b.lib"), "x");

  // Opening a file that is not there, or one in a folder that is not, is
  // refused with a box.
  for (const auto& [name, text] :
       {std::pair<std::u16string, std::u16string>{u"missing.lib", u"missing.lib\n找不到文件。\n请检查文件名后再试。"},
        {u"nowhere/inner.lib", u"inner.lib\n文件夹不存在。\n请检查路径后再试。"}}) {
    // Three answers for each case: OK with the bad name, OK on the box, then Cancel on the dialog,
    // which the refusal leaves open.
    PushModalAnswer(ModalAnswer{IDOK, 0, FILE_DIALOG_NAME_EDIT, name, false});
    PushModalAnswer(IDOK, 50);
    PushModalAnswer(IDCANCEL);
    ofn = Request(OFN_FILEMUSTEXIST);
    WatchBoxes();
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    StopWatchingBoxes();
    // For the missing folder the box shows the last part of the typed path, not
    // "nowhere/inner.lib".
    EXPECT_EQ(boxes, std::vector<std::u16string>{text});
  }
  // A typed folder is entered rather than chosen.
  PushModalAnswer(ModalAnswer{IDOK, 0, FILE_DIALOG_NAME_EDIT, u"sub", false});
  // The first OK moves into sub and the dialog stays open, so a second name is needed to finish.
  PushModalAnswer(ModalAnswer{IDOK, 0, FILE_DIALOG_NAME_EDIT, u"inner.lib", false});
  ofn = Request(OFN_FILEMUSTEXIST);
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(Chosen(), (folder / "sub" / "inner.lib").u16string());
}

TEST_F(FileDialogTest, ItStartsInTheFolderOfTheGivenPathWithItsName) {
  std::vector<std::u16string> rows;
  std::u16string name;
  PostTaskToUiThread([&] {
    rows = Rows();
    name = NameText();
  });
  PushModalAnswer(ModalAnswer{IDOK, 100, 0, {}, false});
  OPENFILENAMEW ofn = Request(OFN_OVERWRITEPROMPT);
  const std::u16string given = (folder / "sub" / "start.lib").u16string();
  // Request has put the folder path in the buffer; it is cleared so that nothing of it remains
  // behind the new path.
  std::fill(buffer.begin(), buffer.end(), 0);
  std::copy(given.begin(), given.end(), buffer.begin());
  ASSERT_TRUE(GetSaveFileNameW(&ofn));
  // start.lib does not exist, so it is missing from the rows but still stands in the name field.
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"[..]", u"inner.lib"}));
  EXPECT_EQ(name, u"start.lib");
  EXPECT_EQ(Chosen(), given);

  // A path longer than the caller's buffer is no answer.
  PushModalAnswer(ModalAnswer{IDOK, 0, FILE_DIALOG_NAME_EDIT, std::u16string(20, u'n') + u".lib", false});
  ofn = Request(OFN_OVERWRITEPROMPT);
  // The limit counts characters including the closing null. The 24-character name alone is over 8,
  // whatever the folder.
  ofn.nMaxFile = 8;
  EXPECT_FALSE(GetSaveFileNameW(&ofn));
}

}  // namespace
