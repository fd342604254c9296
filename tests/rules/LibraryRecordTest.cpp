/*
 * Tests saving a game to a library file and loading it back, byte for byte. The local Save and
 * Load helpers go through a scratch folder and hand back the result together with the file's bytes
 * or the moves, so one test can check both. The format holds no colours: loading gives them out by
 * turn, Black first, and a pass uses up a turn. Positions are stored from 1, so board point (x, y)
 * becomes y * 16 + x + 1, and (0, 0) nodes yield no move.
 */
#include "rules/LibraryRecord.h"

#include <gtest/gtest.h>

#include "rules/CGameLogic.h"
#include "tests/rules/GameRecords.h"
#include "tests/rules/RecordFiles.h"

namespace {

const Bytes kHeader = {0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF, 3, 4,
                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The pass node: (1, 1), comment and mark bits, then "放弃一手" in GBK.
const Bytes kPassNode = {0x01, 0x18, 0xB7, 0xC5, 0xC6, 0xFA, 0xD2, 0xBB, 0xCA, 0xD6, 0x00, 0x00};

// The bytes are what is on disk after the call, also after a refused save, which lets a test show
// that an old file was left alone.
struct Saved {
  LibraryRecord::SaveResult result;
  Bytes bytes;
};

Saved Save(const ScratchFolder& folder, const MoveList& entries) {
  CDArray<tagStoneInfo> moves;
  Fill(moves, entries);
  const LibraryRecord::SaveResult result = LibraryRecord::Save(folder.File("game.lib"), moves);
  return {result, ReadBytes(folder.Path("game.lib"))};
}

LibraryRecord::LoadResult Load(const ScratchFolder& folder, const Bytes& bytes, MoveList& entries) {
  WriteBytes(folder.Path("in.lib"), bytes);
  CDArray<tagStoneInfo> moves;
  // A leftover stone is put in first, so an empty list after a failed load proves that Load
  // cleared it.
  moves.Add({1, 1, STONE_BLACK});
  const LibraryRecord::LoadResult result = LibraryRecord::Load(folder.File("in.lib"), moves);
  entries = Entries(moves);
  return result;
}

TEST(LibraryRecordTest, ShortGameGoldenBytes) {
  ScratchFolder folder;
  const Saved saved = Save(folder, ShortGame());
  ASSERT_EQ(saved.result, LibraryRecord::SAVED);
  const Bytes expected = Concat({kHeader,
                                 {0x00, 0x00},  // first stone is not the centre
                                 {0x44, 0x00},  // (3, 4) -> (4, 5): 4 * 16 + 4
                                 {0x78, 0x00},  // (7, 7) -> (8, 8)
                                 kPassNode,
                                 {0x0F, 0x00},  // (14, 0) -> (15, 1)
                                 {0xE1, 0x00}}); // (0, 14) -> (1, 15): 14 * 16 + 1
  EXPECT_EQ(saved.bytes, expected);

  MoveList read;
  ASSERT_EQ(Load(folder, saved.bytes, read), LibraryRecord::LOADED);
  EXPECT_EQ(read, ShortGame());
}

// A (0, 0) pair comes first unless the list is empty or its first entry lies at the centre. That
// entry counts even if it's a letter: with 'C' at (7, 7) no pair is written, although the first
// stone kept is the one at (0, 0). Stones without texts have a zero second byte, so 0x01, 0x00 is
// that stone and not a pass.
TEST(LibraryRecordTest, WhatIsWrittenForEachKindOfFirstEntry) {
  struct Case {
    const char* name;
    MoveList moves;
    Bytes body;
  };
  const Case cases[] = {
      {"centre first", {{7, 7, STONE_BLACK}, {8, 7, STONE_WHITE}}, {0x78, 0x00, 0x79, 0x00}},
      {"pass first", {{0, 0, PASS_BLACK}, {7, 7, STONE_WHITE}}, Concat({{0x00, 0x00}, kPassNode, {0x78, 0x00}})},
      {"letters are left out",
       {{7, 7, STONE_BLACK}, {2, 2, 'A'}, {8, 8, STONE_WHITE}, {3, 3, 'Z'}},
       {0x78, 0x00, 0x89, 0x00}},
      {"a letter first at the centre", {{7, 7, 'C'}, {0, 0, STONE_BLACK}}, {0x01, 0x00}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const Saved saved = Save(folder, c.moves);
    EXPECT_EQ(saved.result, LibraryRecord::SAVED) << c.name;
    EXPECT_EQ(saved.bytes, Concat({kHeader, c.body})) << c.name;
  }
}

// The stone at (0, 0) and the passes share position byte 0x01, so the game comes back right only
// if Load tells them apart by mark and text, and doesn't count passes as stones on that point.
TEST(LibraryRecordTest, RoundTripOfAPlayedGame) {
  CGameLogic logic;
  logic.InitGameLogic();
  const BYTE stones[][2] = {{7, 7}, {7, 8}, {8, 8}, {6, 6}, {9, 9}, {10, 10}};
  for (int i = 0; i < 6; ++i) ASSERT_NE(logic.PlaceStone(stones[i][0], stones[i][1], i % 2 == 0 ? 1 : 2), 0);
  ASSERT_NE(logic.Pass(true), 0);
  ASSERT_NE(logic.PlaceStone(0, 0, 2), 0);
  ASSERT_NE(logic.Pass(true), 0);
  ASSERT_NE(logic.Pass(false), 0);

  ScratchFolder folder;
  ASSERT_EQ(LibraryRecord::Save(folder.File("game.lib"), logic.m_ChessManualArray), LibraryRecord::SAVED);
  CDArray<tagStoneInfo> moves;
  ASSERT_EQ(LibraryRecord::Load(folder.File("game.lib"), moves), LibraryRecord::LOADED);
  EXPECT_EQ(Entries(moves), Entries(logic.m_ChessManualArray));
}

// An odd byte is forgiven where a new node would start, but not inside a node's extension pair.
// The board range is checked before the down bit, so 0xF3, 0x80 is corrupt and not branched: 0xF3
// is 15 * 16 + 3, row 16. On a (0, 0) node the down bit has no effect.
TEST(LibraryRecordTest, BadFiles) {
  struct Case {
    const char* name;
    Bytes bytes;
    LibraryRecord::LoadResult result;
    MoveList moves;
  };
  Bytes wrongMagic = kHeader;
  wrongMagic[1] = 'r';
  Bytes version305 = kHeader;
  version305[9] = 5;
  Bytes version400 = kHeader;
  version400[8] = 4;
  version400[9] = 0;
  Bytes version300 = kHeader;
  version300[9] = 0;
  // Every point once (pos = (y - 1) * 16 + x); one more repeats a point.
  Bytes full = kHeader;
  // i = 15 gives 16 + 0 + 1 = 0x11, column 1 of row 2; i = 224 gives 14 * 16 + 15 = 0xEF, the last
  // point.
  for (int i = 0; i < 225; ++i) full.insert(full.end(), {static_cast<BYTE>((i / 15) * 16 + i % 15 + 1), 0x00});
  Bytes tooMany = Concat({full, {0x78, 0x00}});
  const MoveList stone = {{7, 7, STONE_BLACK}};
  const Case cases[] = {
      {"wrong magic", Concat({wrongMagic, {0x78, 0x00}}), LibraryRecord::UNREADABLE, {}},
      {"version 3.5", Concat({version305, {0x78, 0x00}}), LibraryRecord::UNREADABLE, {}},
      {"version 4.0", Concat({version400, {0x78, 0x00}}), LibraryRecord::UNREADABLE, {}},
      {"version 3.0", Concat({version300, {0x78, 0x00}}), LibraryRecord::LOADED, stone},
      {"header one byte short", Bytes(kHeader.begin(), kHeader.end() - 1), LibraryRecord::UNREADABLE, {}},
      {"header only", kHeader, LibraryRecord::LOADED, {}},
      {"one byte long", Concat({kHeader, {0x78, 0x00, 0x79}}), LibraryRecord::LOADED, stone},
      {"extension pair one byte short", Concat({kHeader, {0x78, 0x01, 0x00}}), LibraryRecord::CORRUPT, {}},
      {"extension pair missing", Concat({kHeader, {0x78, 0x00, 0x79, 0x01}}), LibraryRecord::CORRUPT, {}},
      {"down bit", Concat({kHeader, {0x78, 0x00, 0x79, 0x80}}), LibraryRecord::BRANCHED, {}},
      {"down bit on a (0, 0) node", Concat({kHeader, {0x00, 0x80, 0x78, 0x00}}), LibraryRecord::LOADED, stone},
      {"column 0", Concat({kHeader, {0x78, 0x00, 0x10, 0x00}}), LibraryRecord::CORRUPT, {}},
      {"row 16", Concat({kHeader, {0xF3, 0x00}}), LibraryRecord::CORRUPT, {}},
      {"off the board before the down bit", Concat({kHeader, {0xF3, 0x80}}), LibraryRecord::CORRUPT, {}},
      {"text past the end", Concat({kHeader, {0x78, 0x08, 'a', 'b', 'c', 'd'}}), LibraryRecord::CORRUPT, {}},
      {"board text past the end",
       Concat({kHeader, {0x78, 0x01, 0x00, 0x01, 'a', 'b'}}),
       LibraryRecord::CORRUPT,
       {}},
      {"226 stones", tooMany, LibraryRecord::CORRUPT, {}},
      {"two stones on one point", Concat({kHeader, {0x78, 0x00, 0x79, 0x00, 0x78, 0x00}}), LibraryRecord::CORRUPT, {}},
      {"225 stones", full, LibraryRecord::LOADED, {}},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    MoveList read;
    EXPECT_EQ(Load(folder, c.bytes, read), c.result) << c.name;
    // An empty list in a LOADED case means the moves aren't compared here; the 225 stones are
    // counted after the loop.
    if (c.result == LibraryRecord::LOADED && !c.moves.empty()) {
      EXPECT_EQ(read, c.moves) << c.name;
    }
    if (c.result != LibraryRecord::LOADED) {
      EXPECT_TRUE(read.empty()) << c.name;
    }
  }
  MoveList read;
  EXPECT_EQ(Load(folder, full, read), LibraryRecord::LOADED);
  EXPECT_EQ(read.size(), 225u);
}

TEST(LibraryRecordTest, MissingFileIsUnreadable) {
  ScratchFolder folder;
  CDArray<tagStoneInfo> moves;
  EXPECT_EQ(LibraryRecord::Load(folder.File("none.lib"), moves), LibraryRecord::UNREADABLE);
  // An unreadable file has no text of its own, so callers must expect a null pointer. The other
  // texts are wrapped in CString to compare characters and not addresses.
  EXPECT_EQ(LibraryRecord::GetMessageText(LibraryRecord::UNREADABLE), nullptr);
  EXPECT_EQ(CString(LibraryRecord::GetMessageText(LibraryRecord::CORRUPT)), CString(u"读取文件错误!"));
  EXPECT_EQ(CString(LibraryRecord::GetMessageText(LibraryRecord::BRANCHED)),
            CString(u"本棋盘只能打开单分支的lib文件!"));
}

TEST(LibraryRecordTest, HeaderlessFileIsReadAsNodes) {
  // 'x' is 0x78: the first pair is a stone at the centre.
  Bytes bytes = {'x', 0x00, 0x79, 0x00};
  bytes.resize(20, 0x00);
  ScratchFolder folder;
  MoveList read;
  EXPECT_EQ(Load(folder, bytes, read), LibraryRecord::LOADED);
  EXPECT_EQ(read, (MoveList{{7, 7, STONE_BLACK}, {8, 7, STONE_WHITE}}));
}

// A node's comment comes before its board text. The comment of the dropped (0, 0) node must be
// read too, or the next pair would start in the middle of a text. The last node carries the mark
// bits of a pass but another text, so it stays White's stone at (0, 0).
TEST(LibraryRecordTest, TextsAreKeptOnTheirNodes) {
  const Bytes bytes = Concat({kHeader,
                              {0x00, 0x08, 'r', 'o', 'o', 't', 0x00, 0x00},  // (0, 0) node with a comment
                              {0x78, 0x08, 0xBA, 0xC3, 0x00, 0x00},          // "好"
                              {0x79, 0x01, 0x00, 0x01, 'A', 0x00},           // board text "A"
                              {0x7A, 0x09, 0x00, 0x01, 'c', 0x00, 'B', 0x00}, // both
                              {0x01, 0x18, 'n', 'o', 0x00, 0x00}});            // marked, but not a pass
  ScratchFolder folder;
  WriteBytes(folder.Path("t.lib"), bytes);
  CDArray<tagStoneInfo> moves;
  MoveNodeArray nodes;
  ASSERT_EQ(LibraryRecord::Load(folder.File("t.lib"), moves, &nodes), LibraryRecord::LOADED);
  EXPECT_EQ(Entries(moves), (MoveList{{7, 7, STONE_BLACK},
                                      {8, 7, STONE_WHITE},
                                      {9, 7, STONE_BLACK},
                                      {0, 0, STONE_WHITE}}));
  // The nodes run parallel to the moves: five were read, and the (0, 0) one has no entry.
  ASSERT_EQ(nodes.m_nElementCount, 4);
  EXPECT_EQ(nodes.GetAt(0).getOneLineComment(), CString(u"好"));
  EXPECT_EQ(nodes.GetAt(1).getBoardText(), CString(u"A"));
  EXPECT_EQ(nodes.GetAt(2).getOneLineComment(), CString(u"c"));
  EXPECT_EQ(nodes.GetAt(2).getBoardText(), CString(u"B"));
  EXPECT_EQ(nodes.GetAt(3).getOneLineComment(), CString(u"no"));
}

TEST(LibraryRecordTest, NodesAndTextsAcrossTheBufferBoundary) {
  // After the header the buffer holds file bytes 20 .. 1043; padding with
  // (0, 0) nodes moves an extension pair and a text over every alignment.
  for (int padding = 500; padding <= 514; ++padding) {
    Bytes bytes = kHeader;
    for (int i = 0; i < padding; ++i) bytes.insert(bytes.end(), {0x00, 0x00});
    bytes.insert(bytes.end(), {0x78, 0x01, 0x00, 0x01, 'b', 't', 'x', 0x00});
    bytes.insert(bytes.end(), kPassNode.begin(), kPassNode.end());
    bytes.insert(bytes.end(), {0x79, 0x00});
    ScratchFolder folder;
    WriteBytes(folder.Path("b.lib"), bytes);
    CDArray<tagStoneInfo> moves;
    MoveNodeArray nodes;
    ASSERT_EQ(LibraryRecord::Load(folder.File("b.lib"), moves, &nodes), LibraryRecord::LOADED) << padding;
    EXPECT_EQ(Entries(moves), (MoveList{{7, 7, STONE_BLACK}, {0, 0, PASS_WHITE}, {8, 7, STONE_BLACK}})) << padding;
    ASSERT_EQ(nodes.m_nElementCount, 3);
    EXPECT_EQ(nodes.GetAt(0).getBoardText(), CString(u"btx")) << padding;
  }
}

TEST(LibraryRecordTest, SavesThatMustNotTouchTheTarget) {
  ScratchFolder folder;
  const Bytes old = Concat({kHeader, {0x78, 0x00}});
  WriteBytes(folder.Path("game.lib"), old);
  // The first stone is valid, so one bad entry further on must be enough to refuse the whole save.
  const MoveList offBoard = {{7, 7, STONE_BLACK}, {15, 0, STONE_WHITE}};
  const MoveList unknownKind = {{7, 7, 5}};
  for (const MoveList& moves : {offBoard, unknownKind}) {
    const Saved saved = Save(folder, moves);
    EXPECT_EQ(saved.result, LibraryRecord::NOT_SAVED);
    EXPECT_EQ(saved.bytes, old);
  }
  CDArray<tagStoneInfo> moves;
  Fill(moves, ShortGame());
  EXPECT_EQ(LibraryRecord::Save(folder.File("none/game.lib"), moves), LibraryRecord::NOT_CREATED);
  // The listing also shows that no half-written helper file stays behind.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"game.lib"});
}

}  // namespace
