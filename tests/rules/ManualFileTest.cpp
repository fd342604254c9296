/*
 * Pins the manual file format: an 8-byte head with the version and three sizes, three bytes per
 * move, then title and information as UTF-16 text with no terminator. Saving takes two calls,
 * Create and then Write, and the old record must survive until Write succeeds. Loading goes
 * through a helper that stores given bytes and collects result, moves and texts, so the reader is
 * tested on fixed bytes as well as on what the writer produced.
 */
#include "rules/ManualFile.h"

#include <gtest/gtest.h>

#include "tests/rules/GameRecords.h"
#include "tests/rules/RecordFiles.h"

namespace {

// The short game's entries as they are.
const Bytes kShortGameEntries = {3, 4, 1, 7, 7, 2, 0, 0, 3, 14, 0, 2, 0, 14, 1};

// The sizes count bytes, low byte first, not moves or characters: 225 moves are 675 bytes, stored
// as 0xA3, 0x02.
Bytes Head(BYTE version, WORD moves, WORD title, WORD info) {
  return {version, 0, LOBYTE(moves), HIBYTE(moves), LOBYTE(title), HIBYTE(title), LOBYTE(info), HIBYTE(info)};
}

bool Write(const ScratchFolder& folder, const MoveList& entries, const CString& title, const CString& info) {
  CDArray<tagStoneInfo> moves;
  Fill(moves, entries);
  ManualFile file;
  if (!file.Create(folder.File("game.cm"))) return false;
  return file.Write(moves, title, info);
}

struct Loaded {
  ManualFile::LoadResult result;
  MoveList moves;
  CString title;
  CString info;
};

Loaded Load(const ScratchFolder& folder, const Bytes& bytes) {
  WriteBytes(folder.Path("in.cm"), bytes);
  CDArray<tagStoneInfo> moves;
  // With a stone already in the list, a failed load that didn't clear it would show a count of 1.
  moves.Add({1, 1, STONE_BLACK});
  Loaded loaded{};
  loaded.result = ManualFile::Load(folder.File("in.cm"), moves, &loaded.title, &loaded.info);
  loaded.moves = Entries(moves);
  return loaded;
}

TEST(ManualFileTest, ShortGameGoldenBytes) {
  ScratchFolder folder;
  ASSERT_TRUE(Write(folder, ShortGame(), u"对局", u"黑胜"));
  const Bytes expected = Concat({Head(1, 15, 4, 4), kShortGameEntries,
                                 {0xF9, 0x5B, 0x40, 0x5C},    // "对局"
                                 {0xD1, 0x9E, 0xDC, 0x80}});  // "黑胜"
  EXPECT_EQ(ReadBytes(folder.Path("game.cm")), expected);

  const Loaded loaded = Load(folder, expected);
  ASSERT_EQ(loaded.result, ManualFile::LOADED);
  EXPECT_EQ(loaded.moves, ShortGame());
  EXPECT_EQ(loaded.title, CString(u"对局"));
  EXPECT_EQ(loaded.info, CString(u"黑胜"));
}

// Letters are stored like moves with their character as the kind, and an empty text takes no bytes
// at all, not even a terminator.
TEST(ManualFileTest, LettersAndEmptyTextsAreWrittenAsTheyAre) {
  ScratchFolder folder;
  const MoveList moves = {{7, 7, STONE_BLACK}, {2, 3, 'A'}, {14, 14, 'Z'}};
  ASSERT_TRUE(Write(folder, moves, CString(), CString()));
  EXPECT_EQ(ReadBytes(folder.Path("game.cm")), Concat({Head(1, 9, 0, 0), {7, 7, 1, 2, 3, 'A', 14, 14, 'Z'}}));
  ASSERT_TRUE(Write(folder, {}, u"t", CString()));
  EXPECT_EQ(ReadBytes(folder.Path("game.cm")), Concat({Head(1, 0, 2, 0), {'t', 0}}));
}

TEST(ManualFileTest, LongTextsAreCutToFitTheirSizes) {
  struct Case {
    const char* name;
    std::u16string text;
    int written;
  };
  // The emoji is two UTF-16 units, and the first of them would be the last unit that fits. Cutting
  // there would leave half a character, so the text ends one unit earlier, at MAX_TEXT_LENGTH - 1.
  std::u16string pairAtTheCut(ManualFile::MAX_TEXT_LENGTH - 1, u'a');
  pairAtTheCut += u"\U0001F600b";
  const Case cases[] = {
      {"just fits", std::u16string(ManualFile::MAX_TEXT_LENGTH, u'x'), ManualFile::MAX_TEXT_LENGTH},
      {"one over", std::u16string(ManualFile::MAX_TEXT_LENGTH + 1, u'x'), ManualFile::MAX_TEXT_LENGTH},
      {"twice the room", std::u16string(2 * ManualFile::MAX_TEXT_LENGTH + 7, u'x'), ManualFile::MAX_TEXT_LENGTH},
      {"no half surrogate pair", pairAtTheCut, ManualFile::MAX_TEXT_LENGTH - 1},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    ASSERT_TRUE(Write(folder, ShortGame(), CString(c.text), CString(c.text))) << c.name;
    const Bytes bytes = ReadBytes(folder.Path("game.cm"));
    // A size field has 16 bits and counts bytes, so it can describe at most 32767 UTF-16 units;
    // longer texts must be cut rather than let the size wrap.
    const WORD size = static_cast<WORD>(2 * c.written);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), Head(1, 15, size, size)) << c.name;
    EXPECT_EQ(bytes.size(), 8u + 15u + 2u * size) << c.name;
    const Loaded loaded = Load(folder, bytes);
    ASSERT_EQ(loaded.result, ManualFile::LOADED) << c.name;
    EXPECT_EQ(loaded.title, CString(c.text.substr(0, c.written))) << c.name;
    EXPECT_EQ(loaded.info, loaded.title) << c.name;
  }
}

// A file must be exactly 8 bytes plus the three sizes long, else it's BAD_LENGTH. The cases with 4
// move bytes and with 3 + 1 text bytes do add up, so only their uneven sizes are at fault, which
// is BAD_FORMAT. Kinds 1 to 4 and the letters 'A' and 'Z' are accepted, and the bad kinds sit just
// outside: 0, 5, '@' and '['. A letter may share a point with a stone, two stones may not.
TEST(ManualFileTest, BadFiles) {
  struct Case {
    const char* name;
    Bytes bytes;
    ManualFile::LoadResult result;
    int moves;
  };
  Bytes stones225 = Head(1, 675, 0, 0);
  Bytes stones226 = Head(1, 678, 0, 0);
  for (int i = 0; i < 226; ++i) {
    // The 226th stone has i / 15 = 15, which wraps to row 0, so it lands on (0, 0) again. It's on
    // the board and can't be refused for its range.
    const Bytes stone = {static_cast<BYTE>(i % 15), static_cast<BYTE>(i / 15 % 15), static_cast<BYTE>(1 + i % 2)};
    if (i < 225) stones225.insert(stones225.end(), stone.begin(), stone.end());
    stones226.insert(stones226.end(), stone.begin(), stone.end());
  }
  const Case cases[] = {
      {"empty", {}, ManualFile::BAD_FORMAT, 0},
      {"shorter than the head", {1, 0, 0, 0, 0, 0, 0}, ManualFile::BAD_FORMAT, 0},
      {"version 2", Concat({Head(2, 3, 0, 0), {7, 7, 1}}), ManualFile::BAD_VERSION, 0},
      {"version 0", Head(0, 0, 0, 0), ManualFile::BAD_VERSION, 0},
      {"head only", Head(1, 0, 0, 0), ManualFile::LOADED, 0},
      {"6 move bytes give 2 moves", Concat({Head(1, 6, 0, 0), {7, 7, 1, 8, 8, 2}}), ManualFile::LOADED, 2},
      {"one byte short", Concat({Head(1, 6, 0, 0), {7, 7, 1, 8, 8}}), ManualFile::BAD_LENGTH, 0},
      {"one byte long", Concat({Head(1, 6, 0, 0), {7, 7, 1, 8, 8, 2, 0}}), ManualFile::BAD_LENGTH, 0},
      {"title past the end", Concat({Head(1, 3, 10, 0), {7, 7, 1, 'a', 0, 'b', 0}}), ManualFile::BAD_LENGTH, 0},
      {"information past the end", Concat({Head(1, 0, 2, 4), {'a', 0, 'b', 0}}), ManualFile::BAD_LENGTH, 0},
      {"move bytes not whole entries", Concat({Head(1, 4, 0, 0), {7, 7, 1, 8}}), ManualFile::BAD_FORMAT, 0},
      {"odd title bytes", Concat({Head(1, 3, 3, 1), {7, 7, 1, 'a', 0, 'b', 'c'}}), ManualFile::BAD_FORMAT, 0},
      {"x off the board", Concat({Head(1, 3, 0, 0), {15, 7, 1}}), ManualFile::BAD_FORMAT, 0},
      {"y off the board", Concat({Head(1, 3, 0, 0), {7, 200, 2}}), ManualFile::BAD_FORMAT, 0},
      {"kind 0", Concat({Head(1, 3, 0, 0), {7, 7, 0}}), ManualFile::BAD_FORMAT, 0},
      {"kind 5", Concat({Head(1, 3, 0, 0), {7, 7, 5}}), ManualFile::BAD_FORMAT, 0},
      {"kind '@'", Concat({Head(1, 3, 0, 0), {7, 7, '@'}}), ManualFile::BAD_FORMAT, 0},
      {"kind '['", Concat({Head(1, 3, 0, 0), {7, 7, '['}}), ManualFile::BAD_FORMAT, 0},
      {"passes and letters", Concat({Head(1, 9, 0, 0), {0, 0, 3, 0, 0, 4, 14, 14, 'Z'}}), ManualFile::LOADED, 3},
      {"225 stones", stones225, ManualFile::LOADED, 225},
      {"226 stones", stones226, ManualFile::BAD_FORMAT, 0},
      {"two stones on one point", Concat({Head(1, 9, 0, 0), {7, 7, 1, 8, 8, 2, 7, 7, 1}}), ManualFile::BAD_FORMAT, 0},
      {"a letter on a stone", Concat({Head(1, 6, 0, 0), {7, 7, 1, 7, 7, 'A'}}), ManualFile::LOADED, 2},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    const Loaded loaded = Load(folder, c.bytes);
    EXPECT_EQ(loaded.result, c.result) << c.name;
    EXPECT_EQ(static_cast<int>(loaded.moves.size()), c.moves) << c.name;
  }
}

TEST(ManualFileTest, MessagesAndMissingFiles) {
  ScratchFolder folder;
  // A folder with a record's name exists but can't be read as a file; it must give the same result
  // as a missing one.
  std::filesystem::create_directory(folder.Path("folder.cm"));
  CDArray<tagStoneInfo> moves;
  EXPECT_EQ(ManualFile::Load(folder.File("none.cm"), moves), ManualFile::NOT_OPENED);
  EXPECT_EQ(ManualFile::Load(folder.File("folder.cm"), moves), ManualFile::NOT_OPENED);
  struct Case {
    ManualFile::LoadResult result;
    const char16_t* text;
  };
  const Case cases[] = {
      {ManualFile::NOT_OPENED, u"无法打开文件，棋谱打开失败！"},
      {ManualFile::BAD_FORMAT, u"棋谱文件格式错误，棋谱打开失败！"},
      {ManualFile::BAD_VERSION, u"棋谱文件版本错误，棋谱打开失败！"},
      {ManualFile::BAD_LENGTH, u"棋谱文件长度错误，棋谱打开失败！"},
  };
  for (const Case& c : cases) EXPECT_EQ(CString(ManualFile::GetMessageText(c.result)), CString(c.text));
  EXPECT_EQ(ManualFile::GetMessageText(ManualFile::LOADED), nullptr);
  EXPECT_EQ(CString(ManualFile::GetCreateFailedText()), CString(u"无法创建文件，棋谱保存失败！"));
}

TEST(ManualFileTest, AFailedOrAbandonedSaveKeepsTheOldRecord) {
  ScratchFolder folder;
  const Bytes old = Concat({Head(1, 3, 0, 0), {7, 7, 1}});
  WriteBytes(folder.Path("game.cm"), old);
  CDArray<tagStoneInfo> moves;
  Fill(moves, ShortGame());
  {
    // The record-title dialog is up while the file is open; the window goes.
    ManualFile file;
    // The block ends without Write, so the destructor has to give up the save. Each attempt has
    // its own block so that it's over before the folder is checked.
    ASSERT_TRUE(file.Create(folder.File("game.cm")));
  }
  {
    ManualFile file;
    ASSERT_TRUE(file.Create(folder.File("game.cm")));
    file.Abort();
    EXPECT_FALSE(file.Write(moves, u"t", u"i"));
  }
  {
    ManualFile file;
    ASSERT_TRUE(file.Create(folder.File("game.cm")));
    CDArray<tagStoneInfo> bad;
    // Row 15 is off the board; the good stone before it must not reach the old record.
    Fill(bad, {{7, 7, STONE_BLACK}, {7, 15, STONE_WHITE}});
    EXPECT_FALSE(file.Write(bad, u"t", u"i"));
  }
  EXPECT_EQ(ReadBytes(folder.Path("game.cm")), old);
  // No temporary file may be left by any of the three attempts.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"game.cm"});

  ManualFile file;
  EXPECT_FALSE(file.Create(folder.File("none/game.cm")));
  // Without a successful Create, Write has nothing to write to and returns false.
  EXPECT_FALSE(file.Write(moves, u"t", u"i"));
}

}  // namespace
