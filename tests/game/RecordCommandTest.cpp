// The save-record and open-record commands of the game window, answered
// through the real file dialog: routing by extension, the ".cm" made before
// its title dialog, the free-table-and-my-turn condition, the upload as
// sub-command 35 and the error texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameTable.h"
#include "game/CDlgManualSave.h"
#include "platform/cordwain/CInformation.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/WinCommDlg.h"
#include "rules/LibraryRecord.h"
#include "rules/ManualFile.h"

namespace fs = std::filesystem;

namespace {

constexpr BYTE kLibHeader[] = {0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF, 3, 4, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Reads the texts of each plain message box while it is up: its answer
// lets virtual time pass, and this window's timer looks at the active box.
class BoxReader : public CWnd {
public:
  BoxReader() {
    CreateEx(0, nullptr, u"", 0, CRect(0, 0, 0, 0), nullptr, 0);
    SetTimer(1, 10, nullptr);
  }
  ~BoxReader() override { DestroyWindow(); }
  std::vector<std::u16string> texts;

protected:
  void OnTimer(UINT_PTR) override {
    const HWND box = ::GetActiveWindow();
    if (box == nullptr || box == m_last) return;
    m_last = box;
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      TCHAR kind[16] = {};
      ::GetClassName(child, kind, 16);
      TCHAR text[256] = {};
      ::GetWindowText(child, text, 256);
      if (std::u16string(kind) == u"Static" && text[0] != 0) texts.emplace_back(text);
    }
  }

private:
  HWND m_last = nullptr;
};

// A box's answer: long enough for the reader to see it.
ModalAnswer ReadAndClose() { return ModalAnswer{IDOK, 100, 0, {}, false}; }

ModalAnswer Choose(const fs::path& path) { return ModalAnswer{IDOK, 0, FILE_DIALOG_NAME_EDIT, path.u16string(), false}; }

void WriteFile(const fs::path& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<BYTE> Lib(std::initializer_list<BYTE> nodes) {
  std::vector<BYTE> bytes(std::size(kLibHeader) + nodes.size());
  std::copy(nodes.begin(), nodes.end(), std::copy(std::begin(kLibHeader), std::end(kLibHeader), bytes.begin()));
  return bytes;
}

std::vector<BYTE> Cm(std::initializer_list<BYTE> moves, WORD moveBytes) {
  std::vector<BYTE> bytes(8 + moves.size());
  const BYTE head[] = {1, 0, LOBYTE(moveBytes), HIBYTE(moveBytes), 0, 0, 0, 0};
  std::copy(moves.begin(), moves.end(), std::copy(std::begin(head), std::end(head), bytes.begin()));
  return bytes;
}

class RecordCommands : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("kestrimo-records-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    CInformation::SetBoxObserver([this](const CString& text, UINT, UINT) { informed.emplace_back(text.GetString()); });
  }
  void TearDown() override {
    CInformation::SetBoxObserver(nullptr);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    fs::remove_all(folder);
  }
  // Three stones, then the game ends: the move list to save.
  void PlayShortGame() {
    ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_ABSOLUTE, 10))));
    ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(0, 1, 7, 7, STONE_BLACK, 1)));
    ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(1, 0, 8, 8, STONE_WHITE, 2)));
    ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(0, 1, 6, 8, STONE_BLACK, 3)));
  }
  // A free table where I am to move (Black's chair).
  void FreeTable(WORD blackChair = 0) {
    tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, RULE_TYPE_NOT_SET, TIME_MODE_ABSOLUTE, 10);
    rule.wBlackChair = blackChair;
    ASSERT_TRUE(table.FreeScene(rule));
  }
  bool Uploaded() const {
    const std::vector<WORD> subs = table.SentGameSubs();
    return std::find(subs.begin(), subs.end(), SUB_C_OPEN_MANUAL) != subs.end();
  }
  void Open(const fs::path& path) {
    PushModalAnswer(Choose(path));
    table.Command(IDM_OPEN_MANUAL);
  }

  fs::path folder;
  GameTable table;
  BoxReader boxes;
  std::vector<std::u16string> informed;
};

TEST_F(RecordCommands, SaveGoesByTheChosenExtension) {
  PlayShortGame();
  // ".lib", and a name typed without extension takes the first type's.
  for (const fs::path& name : {folder / "game.LIB", folder / "plain"}) {
    PushModalAnswer(Choose(name));
    table.Command(IDM_SAVE_MANUAL);
  }
  CDArray<tagStoneInfo> moves;
  ASSERT_EQ(LibraryRecord::Load(CString((folder / "game.LIB").u16string()), moves), LibraryRecord::LOADED);
  EXPECT_EQ(moves.m_nElementCount, 3);
  ASSERT_EQ(LibraryRecord::Load(CString((folder / "plain.lib").u16string()), moves), LibraryRecord::LOADED);
  EXPECT_EQ(moves.GetAt(2).x, 6);

  // ".cm": the title dialog follows and its texts are kept.
  PushModalAnswer(Choose(folder / "game.cm"));
  PushModalAnswer(ModalAnswer{CDlgManualSave::IDC_SAVE, 0, CDlgManualSave::IDC_TITLE, u"决赛", false});
  table.Command(IDM_SAVE_MANUAL);
  CString title;
  ASSERT_EQ(ManualFile::Load(CString((folder / "game.cm").u16string()), moves, &title), ManualFile::LOADED);
  EXPECT_EQ(moves.m_nElementCount, 3);
  EXPECT_EQ(title, CString(u"决赛"));

  // Any other extension writes nothing.
  PushModalAnswer(Choose(folder / "game.txt"));
  table.Command(IDM_SAVE_MANUAL);
  EXPECT_FALSE(fs::exists(folder / "game.txt"));
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(RecordCommands, ARecordFileThatCannotBeMadeIsToldBeforeTheTitleDialog) {
  PlayShortGame();
  // A name the folder cannot hold: the file cannot be made.
  PushModalAnswer(Choose(folder / (std::string(250, 'n') + ".cm")));
  PushModalAnswer(ReadAndClose());
  table.Command(IDM_SAVE_MANUAL);
  // The box took the answer after the file dialog's: no title dialog ran.
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(boxes.texts, std::vector<std::u16string>{u"无法创建文件，棋谱保存失败！"});
}

// The file is made, but the finished record cannot take its place: the
// player is told, and what stood there stays.
TEST_F(RecordCommands, ARecordThatCannotBeWrittenIsTold) {
  PlayShortGame();
  const fs::path target = folder / "taken.cm";
  struct Blocker : CWnd {
    fs::path path;
    void OnTimer(UINT_PTR id) override {
      KillTimer(id);
      fs::create_directories(path / "inside");
    }
  } blocker;
  blocker.path = target;
  blocker.CreateEx(0, nullptr, u"", 0, CRect(0, 0, 0, 0), nullptr, 0);
  blocker.SetTimer(1, 50, nullptr);
  PushModalAnswer(Choose(target));
  PushModalAnswer(ModalAnswer{CDlgManualSave::IDC_CLOSE, 200, 0, {}, false});
  PushModalAnswer(ReadAndClose());
  table.Command(IDM_SAVE_MANUAL);
  blocker.DestroyWindow();
  // The reader also saw the title dialog's labels.
  EXPECT_EQ(std::count(boxes.texts.begin(), boxes.texts.end(), u"无法创建文件，棋谱保存失败！"), 1);
  EXPECT_TRUE(fs::is_directory(target / "inside"));
}

TEST_F(RecordCommands, OpenOnlyAtAFreeTableOrInMyLectureWhenIAmToMove) {
  const fs::path record = folder / "game.lib";
  WriteFile(record, Lib({0x78, 0x00}));
  const auto refused = [&] {
    PushModalAnswer(Choose(record));
    table.Command(IDM_OPEN_MANUAL);
    // No dialog took the answer.
    EXPECT_EQ(PendingModalAnswers(), 1u);
    ClearModalAnswers();
    EXPECT_FALSE(Uploaded());
  };
  // A free table where the other player is to move.
  FreeTable(1);
  refused();
  // Free, and my turn: the dialog opens and the record goes up.
  FreeTable(0);
  Open(record);
  EXPECT_TRUE(Uploaded());
  // During a game.
  table.channel.sent.clear();
  PlayShortGame();
  refused();
  // The lecturer lays a record out in his lecture.
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(GAME_MODE_LECTURE, 7, TIME_MODE_NONE, 10))));
  Open(record);
  EXPECT_TRUE(Uploaded());
}

TEST_F(RecordCommands, OpenUploadsTheMovesAsSubCommand35) {
  FreeTable();
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    std::vector<BYTE> payload;
  };
  const Case cases[] = {
      // Nodes alternate Black and White; a leading (0, 0) node is skipped.
      {"game.lib", Lib({0x00, 0x00, 0x78, 0x00, 0x89, 0x00}), {7, 7, STONE_BLACK, 8, 8, STONE_WHITE}},
      {"empty.lib", Lib({}), {}},
      {"game.cm", Cm({7, 7, STONE_BLACK, 0, 0, PASS_WHITE}, 6), {7, 7, STONE_BLACK, 0, 0, PASS_WHITE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table.channel.sent.clear();
    WriteFile(folder / c.name, c.bytes);
    Open(folder / c.name);
    ASSERT_TRUE(Uploaded());
    EXPECT_EQ(table.SentPayload(SUB_C_OPEN_MANUAL), c.payload);
  }
  // Another extension: nothing is read or sent.
  table.channel.sent.clear();
  WriteFile(folder / "game.txt", Cm({7, 7, STONE_BLACK}, 3));
  Open(folder / "game.txt");
  EXPECT_FALSE(Uploaded());
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_TRUE(informed.empty());
}

TEST_F(RecordCommands, BadRecordsShowTheirTextAndSendNothing) {
  FreeTable();
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    std::u16string text;
    bool plainBox;
  };
  const Case cases[] = {
      {"short.cm", {1, 0, 0}, u"棋谱文件格式错误，棋谱打开失败！", true},
      {"version.cm", {2, 0, 3, 0, 0, 0, 0, 0, 7, 7, STONE_BLACK}, u"棋谱文件版本错误，棋谱打开失败！", true},
      {"length.cm", Cm({7, 7, STONE_BLACK, 0}, 3), u"棋谱文件长度错误，棋谱打开失败！", true},
      {"twice.cm", Cm({7, 7, STONE_BLACK, 8, 8, STONE_WHITE, 7, 7, STONE_BLACK}, 9), u"棋谱文件格式错误，棋谱打开失败！",
       true},
      {"off.lib", Lib({0x78, 0x00, 0xF3, 0x00}), u"读取文件错误!", false},
      {"branched.lib", Lib({0x78, 0x00, 0x79, 0x80}), u"本棋盘只能打开单分支的lib文件!", false},
      {"twice.lib", Lib({0x78, 0x00, 0x79, 0x00, 0x78, 0x00}), u"读取文件错误!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.texts.clear();
    informed.clear();
    table.channel.sent.clear();
    WriteFile(folder / c.name, c.bytes);
    PushModalAnswer(Choose(folder / c.name));
    PushModalAnswer(ReadAndClose());
    table.Command(IDM_OPEN_MANUAL);
    EXPECT_FALSE(Uploaded());
    EXPECT_EQ(c.plainBox ? boxes.texts : informed, std::vector<std::u16string>{c.text});
  }
}

}  // namespace
