/*
 * Checks how units are laid out as bytes and how a reader cuts a byte stream back into units. Unit
 * encodes whole units and Head writes bare heads, so a test can join good and bad ones into one
 * stream. Bytes go in through Append, and Next is then called until it stops returning Unit:
 * NeedMore leaves the rest waiting, while Broken is final for that reader.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/netharbor/CUnitReader.h"

namespace {

std::vector<BYTE> Unit(WORD main, WORD sub, std::size_t size, BYTE fill = 0x5A) {
  std::vector<BYTE> data(size, fill);
  std::vector<BYTE> bytes(wire::UNIT_HEAD_SIZE + size);
  wire::EncodeUnit(bytes.data(), main, sub, data.data(), size);
  return bytes;
}

// Writes the head directly, since EncodeUnit takes no version and works out the size itself. The
// size counts the head, so 8 means no data.
std::vector<BYTE> Head(BYTE version, WORD size, WORD main = 1, WORD sub = 2) {
  return {version, 0, BYTE(size & 0xFF), BYTE(size >> 8), BYTE(main & 0xFF), BYTE(main >> 8), BYTE(sub & 0xFF),
          BYTE(sub >> 8)};
}

}  // namespace

TEST(UnitReader, EncodesHeadLittleEndian) {
  const std::vector<BYTE> bytes = Unit(0x0102, 0x0304, 3);
  const std::vector<BYTE> head(bytes.begin(), bytes.begin() + 8);
  EXPECT_EQ(head, (std::vector<BYTE>{1, 0, 11, 0, 0x02, 0x01, 0x04, 0x03}));
  // One byte more than fits: the largest unit is 16384 bytes with its head, and a longer one gives
  // 0.
  std::vector<BYTE> data(wire::UNIT_MAX_DATA + 1, 7);
  std::vector<BYTE> out(wire::UNIT_MAX_SIZE + 1);
  EXPECT_EQ(wire::EncodeUnit(out.data(), 1, 1, data.data(), wire::UNIT_MAX_DATA), wire::UNIT_MAX_SIZE);
  EXPECT_EQ(out[2] | (out[3] << 8), 16384);
  EXPECT_EQ(wire::EncodeUnit(out.data(), 1, 1, data.data(), wire::UNIT_MAX_DATA + 1), 0u);
}

TEST(UnitReader, ByteByByteAndManyInOneAppendArriveWholeInOrder) {
  std::vector<BYTE> stream;
  for (WORD i = 0; i < 20; ++i) {
    // The data size is 0 for unit 0, 296 for unit 8 and 33 again for unit 9.
    const auto unit = Unit(100, i, i * 37u % 300u, BYTE(i));
    stream.insert(stream.end(), unit.begin(), unit.end());
  }
  // Single bytes split the units at every place, 7 is one short of a head, and the full size puts
  // 20 units in one Append.
  for (std::size_t piece : {std::size_t(1), std::size_t(7), stream.size()}) {
    CUnitReader reader;
    WORD expected = 0;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      reader.Append(stream.data() + at, std::min(piece, stream.size() - at));
      tagUnitHead head{};
      const BYTE* data = nullptr;
      WORD size = 0;
      // Drained after each Append, as one piece can complete several units or none.
      while (reader.Next(head, data, size) == CUnitReader::Result::Unit) {
        EXPECT_EQ(head.wSubCmdID, expected) << "piece " << piece;
        EXPECT_EQ(size, expected * 37u % 300u);
        for (WORD b = 0; b < size; ++b) ASSERT_EQ(data[b], BYTE(expected));
        ++expected;
      }
    }
    EXPECT_EQ(expected, 20) << "piece " << piece;
    EXPECT_EQ(reader.GetPendingSize(), 0u);
  }
}

TEST(UnitReader, PartialUnitWaits) {
  const auto unit = Unit(1, 1, 100);
  CUnitReader reader;
  tagUnitHead head{};
  const BYTE* data = nullptr;
  WORD size = 0;
  reader.Append(unit.data(), 5);
  EXPECT_EQ(reader.Next(head, data, size), CUnitReader::Result::NeedMore);
  // The unit has 108 bytes: 5 stop inside the head, and 102 more leave exactly one data byte
  // missing.
  reader.Append(unit.data() + 5, unit.size() - 6);
  EXPECT_EQ(reader.Next(head, data, size), CUnitReader::Result::NeedMore);
  reader.Append(unit.data() + unit.size() - 1, 1);
  EXPECT_EQ(reader.Next(head, data, size), CUnitReader::Result::Unit);
  EXPECT_EQ(size, 100);
}

TEST(UnitReader, BadHeadsBreakTheReaderAndNothingPastThemIsRead) {
  struct Case {
    const char* name;
    std::vector<BYTE> head;
    bool good;
  };
  const Case cases[] = {
      {"version 0", Head(0, 8), false},
      {"version 2", Head(2, 8), false},
      {"size 7", Head(1, 7), false},
      {"size 0", Head(1, 0), false},
      {"size 16385", Head(1, 16385), false},
      {"size 65535", Head(1, 65535), false},
      {"size 8", Head(1, 8), true},
      {"size 16384", Head(1, 16384), true},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> stream = Unit(5, 5, 4);
    stream.insert(stream.end(), c.head.begin(), c.head.end());
    // A good head gets the data it announces: 16384 gives 0 + (64 << 8) - 8 = 16376 zero bytes. A
    // bad head gets none, so the next unit starts straight after it.
    stream.resize(stream.size() + (c.good ? c.head[2] + (c.head[3] << 8) - 8 : 0));
    const auto after = Unit(6, 6, 0);
    stream.insert(stream.end(), after.begin(), after.end());
    CUnitReader reader;
    reader.Append(stream.data(), stream.size());
    tagUnitHead head{};
    const BYTE* data = nullptr;
    WORD size = 0;
    ASSERT_EQ(reader.Next(head, data, size), CUnitReader::Result::Unit) << c.name;
    EXPECT_EQ(head.wMainCmdID, 5) << c.name;
    if (c.good) {
      EXPECT_EQ(reader.Next(head, data, size), CUnitReader::Result::Unit) << c.name;
      EXPECT_EQ(reader.Next(head, data, size), CUnitReader::Result::Unit) << c.name;
      EXPECT_EQ(head.wMainCmdID, 6) << c.name;
    } else {
      EXPECT_EQ(reader.Next(head, data, size), CUnitReader::Result::Broken) << c.name;
      EXPECT_TRUE(reader.IsBroken()) << c.name;
      // A complete good unit after the break must neither revive the reader nor stay pending.
      reader.Append(after.data(), after.size());
      EXPECT_EQ(reader.Next(head, data, size), CUnitReader::Result::Broken) << c.name;
      EXPECT_EQ(reader.GetPendingSize(), 0u) << c.name;
    }
  }
}
