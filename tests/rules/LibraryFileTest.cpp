/*
 * Pins the byte format of library files by comparing what LibraryFile writes with hand-built byte
 * strings, and by feeding it such strings to read. Written opens a file, writes a header, lets a
 * callback put data and returns the bytes after the checked 20-byte header. Tests that go on to
 * read data store their bytes in a scratch folder, open them with OpenRead and call CheckVersion
 * before Get, because that call settles whether reading goes on after the header or at the first
 * byte.
 */
#include "rules/LibraryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "rules/MoveNode.h"
#include "tests/rules/RecordFiles.h"

namespace {

Bytes Header(BYTE major, BYTE minor) {
  // The 20 bytes are filled with 0xFF after the version.
  Bytes header(20, 0xFF);
  const BYTE head[] = {0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF, major, minor};
  // Ten bytes are overwritten, so major and minor land at offsets 8 and 9 and bytes 10 to 19 stay
  // 0xFF.
  std::copy(std::begin(head), std::end(head), header.begin());
  return header;
}

// What a written file holds after the header.
Bytes Written(const ScratchFolder& folder, void (*put)(LibraryFile&)) {
  LibraryFile file;
  EXPECT_TRUE(file.OpenWrite(folder.File("out.lib")));
  file.WriteHeader(false);
  put(file);
  EXPECT_TRUE(file.Close());
  Bytes bytes = ReadBytes(folder.Path("out.lib"));
  EXPECT_GE(bytes.size(), 20u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 20), Header(3, 4));
  return Bytes(bytes.begin() + 20, bytes.end());
}

// The flag given to WriteHeader picks the minor version: true writes 3.0, false 3.4.
TEST(LibraryFileTest, HeaderVersions) {
  ScratchFolder folder;
  for (const bool zero : {false, true}) {
    LibraryFile file;
    ASSERT_TRUE(file.OpenWrite(folder.File("h.lib")));
    file.WriteHeader(zero);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(folder.Path("h.lib")), Header(3, zero ? 0 : 4));
  }
}

// The newest version accepted is 3.4, and 2.99 still passes. The version text is filled in even
// for a refused 3.5 or 4.0, but stays empty when no valid header was recognised.
TEST(LibraryFileTest, CheckVersionTable) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool accepted;
    const char16_t* version;
  };
  Bytes wrongMagic = Header(3, 0);
  wrongMagic[6] = 'B';
  Bytes short19 = Header(3, 4);
  short19.pop_back();
  // A first byte of 'x' is enough for a file without a header to be accepted; it has no version
  // text.
  Bytes headerless(20, 0);
  headerless[0] = 'x';
  const Case cases[] = {
      {"3.0", Header(3, 0), true, u"3.0"},
      {"3.4", Header(3, 4), true, u"3.4"},
      {"2.99", Header(2, 99), true, u"2.99"},
      {"3.5", Header(3, 5), false, u"3.5"},
      {"4.0", Header(4, 0), false, u"4.0"},
      {"wrong magic", wrongMagic, false, u""},
      {"starts with x", headerless, true, u""},
      {"one byte short", short19, false, u""},
      {"empty", Bytes(), false, u""},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    WriteBytes(folder.Path("v.lib"), c.bytes);
    LibraryFile file;
    ASSERT_TRUE(file.OpenRead(folder.File("v.lib"))) << c.name;
    EXPECT_EQ(file.CheckVersion(), c.accepted) << c.name;
    EXPECT_EQ(file.GetVersion(), CString(c.version)) << c.name;
    EXPECT_EQ(file.GetFilePath(), folder.File("v.lib"));
    file.Close();
  }
}

TEST(LibraryFileTest, HeaderlessFileIsReadFromItsFirstByte) {
  ScratchFolder folder;
  Bytes bytes = {'x', 0x01, 0x44, 0x00};
  // 22 bytes are 11 pairs when reading starts at byte 0. If 20 bytes were skipped as a header, a
  // single pair would be left.
  bytes.resize(22, 0x11);
  WriteBytes(folder.Path("x.lib"), bytes);
  LibraryFile file;
  ASSERT_TRUE(file.OpenRead(folder.File("x.lib")));
  ASSERT_TRUE(file.CheckVersion());
  int pairs = 0;
  BYTE first = 0;
  BYTE second = 0;
  ASSERT_TRUE(file.Get(first, second));
  EXPECT_EQ(first, 'x');
  EXPECT_EQ(second, 0x01);
  ++pairs;
  while (file.Get(first, second)) ++pairs;
  EXPECT_EQ(pairs, 11);
}

TEST(LibraryFileTest, PairsCrossTheBufferAndDropALastOddByte) {
  ScratchFolder folder;
  // 20 header bytes, then 1025 + 1024 + 3 bytes: pair k holds k, k + 1.
  Bytes bytes = Header(3, 4);
  // The body is odd for every buffer size, so its last byte has no partner. Bytes 6 and 7 hold 3
  // and 4, which make pair 3, and a byte lost or repeated at a refill would break the pattern at
  // once.
  const int body = 2 * LibraryFile::BUFFER_SIZE + 5;
  for (int i = 0; i < body; ++i) bytes.push_back(static_cast<BYTE>(i % 2 == 0 ? i / 2 : i / 2 + 1));
  WriteBytes(folder.Path("p.lib"), bytes);
  LibraryFile file;
  ASSERT_TRUE(file.OpenRead(folder.File("p.lib")));
  ASSERT_TRUE(file.CheckVersion());
  int pairs = 0;
  BYTE first = 0;
  BYTE second = 0;
  while (file.Get(first, second)) {
    ASSERT_EQ(first, static_cast<BYTE>(pairs)) << pairs;
    ASSERT_EQ(second, static_cast<BYTE>(pairs + 1)) << pairs;
    ++pairs;
  }
  EXPECT_EQ(pairs, body / 2);
  EXPECT_FALSE(file.Get(first, second)) << "stays at the end";
}

TEST(LibraryFileTest, NodeLayout) {
  ScratchFolder folder;
  const Bytes bytes = Written(folder, [](LibraryFile& file) {
    file.Put(MoveNode(CPoint(8, 8)));
    MoveNode extended(CPoint(15, 15));
    // The text doesn't show up in the expected bytes: putting a node writes its own pairs and
    // leaves the texts to separate calls.
    extended.setBoardText(u"B");
    extended.setExtendedInfo(0x3C, 0x01 | 0x02);
    file.Put(extended);
    file.Put(MoveNode());
  });
  // (8, 8): (8 - 1) * 16 + 8; (15, 15) with extension: bits 16..23, then 8..15.
  EXPECT_EQ(bytes, (Bytes{0x78, 0x00, 0xEF, 0x01, 0x3C, 0x03, 0x00, 0x00}));
}

// A text takes 2 * length + 2 bytes, where length counts UTF-16 units, and what its GBK bytes
// don't fill is zero. For u"a一" that is 2 * 2 + 2 = 6 bytes: one for the letter, two for the
// character, three zeros. No header is written here, so the text starts at byte 0.
TEST(LibraryFileTest, TextLayout) {
  struct Case {
    const char16_t* text;
    Bytes bytes;
  };
  const Case cases[] = {
      {u"", {0, 0}},
      {u"ab", {'a', 'b', 0, 0, 0, 0}},
      {u"放弃一手", {0xB7, 0xC5, 0xC6, 0xFA, 0xD2, 0xBB, 0xCA, 0xD6, 0, 0}},
      {u"a一", {'a', 0xD2, 0xBB, 0, 0, 0}},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    LibraryFile file;
    ASSERT_TRUE(file.OpenWrite(folder.File("t.lib")));
    file.Put(CString(c.text));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(folder.Path("t.lib")), c.bytes) << CString(c.text).ToUtf8();
  }
  // Nothing after an embedded NUL is kept, and the size stays 2 * 3 + 2.
  LibraryFile file;
  ASSERT_TRUE(file.OpenWrite(folder.File("t.lib")));
  file.Put(CString(std::u16string(u"a\0b", 3)));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ReadBytes(folder.Path("t.lib")), (Bytes{'a', 0, 0, 0, 0, 0, 0, 0}));
}

TEST(LibraryFileTest, WritesCrossTheBuffer) {
  ScratchFolder folder;
  const Bytes bytes = Written(folder, [](LibraryFile& file) {
    for (int i = 0; i < 700; ++i) file.Put(static_cast<BYTE>(i), static_cast<BYTE>(i >> 8));
    file.Put(CString(u"一二"));
  });
  ASSERT_EQ(bytes.size(), 1400u + 6u);
  for (int i = 0; i < 700; ++i) {
    ASSERT_EQ(bytes[2 * i], static_cast<BYTE>(i));
    ASSERT_EQ(bytes[2 * i + 1], static_cast<BYTE>(i >> 8));
  }
  EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), (Bytes{0xD2, 0xBB, 0xB6, 0xFE, 0, 0}));
}

TEST(LibraryFileTest, NodeReadBack) {
  ScratchFolder folder;
  WriteBytes(folder.Path("n.lib"), Concat({Header(3, 4), {0x78, 0x08, 0x12, 0x81, 0xAB, 0x01, 0x33}}));
  LibraryFile file;
  ASSERT_TRUE(file.OpenRead(folder.File("n.lib")));
  ASSERT_TRUE(file.CheckVersion());
  MoveNode node(CPoint(3, 3));
  node.setExtendedInfo(0x77, 0x77);
  ASSERT_TRUE(file.Get(node));
  EXPECT_EQ(node.getPos().x, 8);
  EXPECT_EQ(node.getPos().y, 8);
  EXPECT_EQ(node.getInformation(), 0x08u) << "position and information are cleared first";
  ASSERT_TRUE(file.Get(node));
  EXPECT_EQ(node.getPos().x, 2);
  EXPECT_EQ(node.getPos().y, 2);
  // The bit 0x01 in 0x81 announces a second pair. 0x81 fills the low byte, 0xAB bits 16 to 23 and
  // the last 0x01 bits 8 to 15.
  EXPECT_EQ(node.getInformation(), 0xAB0181u);
  EXPECT_FALSE(file.Get(node)) << "only an odd byte is left";
  EXPECT_EQ(node.getInformation(), 0u);
}

TEST(LibraryFileTest, TextReadBackIsBounded) {
  struct Case {
    const char* name;
    Bytes body;
    bool read;
    const char16_t* text;
  };
  // This text does end in a zero pair, so it's refused for its length and not for running into the
  // end of the file.
  Bytes endless(LibraryFile::MAX_TEXT_BYTES + 2, 'a');
  endless.push_back(0);
  endless.push_back(0);
  const Case cases[] = {
      {"empty", {0, 0}, true, u""},
      {"padded", {'a', 'b', 0, 0, 0, 0}, true, u"ab"},
      {"odd length", {'a', 'b', 'c', 0}, true, u"abc"},
      {"GBK", {0xB7, 0xC5, 0xC6, 0xFA, 0, 0}, true, u"放弃"},
      {"runs past the end", {'a', 'b', 'c', 'd'}, false, u""},
      {"cut to an odd byte", {'a', 'b', 'c'}, false, u""},
      {"longer than the limit", endless, false, u""},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    WriteBytes(folder.Path("t.lib"), Concat({Header(3, 4), c.body}));
    LibraryFile file;
    ASSERT_TRUE(file.OpenRead(folder.File("t.lib")));
    ASSERT_TRUE(file.CheckVersion());
    CString text;
    EXPECT_EQ(file.Get(text), c.read) << c.name;
    if (c.read) {
      EXPECT_EQ(text, CString(c.text)) << c.name;
    }
  }
}

TEST(LibraryFileTest, WriteToAMissingFolderFailsAndKeepsNothing) {
  ScratchFolder folder;
  LibraryFile file;
  EXPECT_FALSE(file.OpenWrite(folder.File("none/out.lib")));
  // After a failed open the writing calls must do nothing, and Close has to report the failure.
  file.WriteHeader(false);
  file.Put(1, 2);
  EXPECT_FALSE(file.Close());
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
