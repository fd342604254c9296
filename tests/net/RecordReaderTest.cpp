/*
 * Feeds small byte arrays to a CRecordReader and checks the values read, the bytes left and the
 * good flag, for whole records, overruns and fixed-width texts.
 */
#include <gtest/gtest.h>

#include "platform/netharbor/CRecordReader.h"

TEST(RecordReader, ReadsLittleEndianFieldsInOrder) {
  const BYTE record[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 1, 2, 3, 4, 5, 6, 7, 8};
  CRecordReader reader(record, sizeof record);
  EXPECT_EQ(reader.ReadByte(), 0x01);
  EXPECT_EQ(reader.ReadWord(), 0x0302);
  EXPECT_EQ(reader.ReadDword(), 0x07060504u);
  EXPECT_EQ(reader.ReadQword(), 0x0807060504030201ull);
  EXPECT_TRUE(reader.IsGood());
  EXPECT_EQ(reader.GetRemaining(), 0u);
}

TEST(RecordReader, OverrunMarksBadReadsZeroAndStaysBad) {
  const BYTE record[] = {0xFF, 0xFF, 0xFF};
  CRecordReader reader(record, sizeof record);
  EXPECT_EQ(reader.ReadDword(), 0u);
  EXPECT_FALSE(reader.IsGood());
  // The failed four-byte read takes nothing, so 3 bytes remain; the one-byte read after it would
  // fit, yet gives 0 instead of 0xFF.
  EXPECT_EQ(reader.GetRemaining(), 3u);
  EXPECT_EQ(reader.ReadByte(), 0);
  CRecordReader empty(nullptr, 10);
  EXPECT_EQ(empty.ReadByte(), 0);
  EXPECT_FALSE(empty.IsGood());
}

TEST(RecordReader, FixedTextsEndAtNulOrArrayEnd) {
  struct Case {
    std::vector<BYTE> bytes;
    std::size_t chars;
    std::u16string text;
    bool good;
  };
  // The width counts 16-bit units: 4 of them take 8 bytes, and the c behind the NUL is dropped.
  // The last row asks for 6 bytes but holds 4.
  const Case cases[] = {
      {{'a', 0, 'b', 0, 0, 0, 'c', 0}, 4, u"ab", true},
      {{'a', 0, 'b', 0, 'c', 0}, 3, u"abc", true},
      {{0x4F, 0x60, 0x7D, 0x59}, 2, u"\u604F\u597D", true},
      {{'a', 0, 'b', 0}, 3, u"", false},
  };
  for (const Case& c : cases) {
    CRecordReader reader(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(reader.ReadFixedText(c.chars), c.text);
    EXPECT_EQ(reader.IsGood(), c.good);
  }
}
