/*
 * Packs texts as items into a byte area with the writer and reads them back with the reader,
 * checking the bytes, the sizes and the refusals at the area's end. An item is a 4-byte head, size
 * then type, followed by its data. Both sides move a used size forward by whole items, so the
 * writer's final used size tells the reader how many bytes are valid.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocol/CPacketItemReader.h"
#include "protocol/CPacketItemWriter.h"

namespace {

TEST(PacketItems, TextsRoundTripInOrder) {
  BYTE area[64] = {};
  CPacketItemWriter writer(area, sizeof(area));
  ASSERT_TRUE(writer.AddPacket(u"ab", 10));
  ASSERT_TRUE(writer.AddPacket(u"", 11));  // adds nothing
  ASSERT_TRUE(writer.AddPacket(u"棋", 12));
  // Sizes count the closing null: "ab" is 3 units of 2 bytes, so 6, and the single character is 4.
  // With two heads the total is 18.
  EXPECT_EQ(writer.GetUsedSize(), (4 + 6) + (4 + 4));
  // Head of the first item, little-endian {size, type}.
  EXPECT_EQ(area[0], 6);
  EXPECT_EQ(area[2], 10);

  CPacketItemReader reader(area, writer.GetUsedSize());
  tagPacketItemHead head{};
  const void* data = reader.GetPacketData(head);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(head.wDataSize, 6);
  EXPECT_EQ(head.wDataDescribe, 10);
  // No length is passed here, so the comparison relies on the null stored with the text.
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(data)), u"ab");
  data = reader.GetPacketData(head);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(head.wDataDescribe, 12);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(data)), u"棋");
  // At the end: null and a zero head.
  EXPECT_EQ(reader.GetPacketData(head), nullptr);
  EXPECT_EQ(head.wDataSize, 0);
  EXPECT_EQ(head.wDataDescribe, 0);
}

TEST(PacketItems, WriterRefusesAnItemPastTheLimit) {
  // "abc" takes 4 + 8 = 12 bytes.
  struct Case {
    WORD limit;
    bool fits;
  } cases[] = {{12, true}, {11, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    BYTE area[16];
    // The filler shows whether a refused item touched the area: with limit 11 the first byte must
    // still be 0xEE.
    std::memset(area, 0xEE, sizeof(area));
    CPacketItemWriter writer(area, c.limit);
    EXPECT_EQ(writer.AddPacket(u"abc", 3), c.fits);
    EXPECT_EQ(writer.GetUsedSize(), c.fits ? 12 : 0);
    EXPECT_EQ(area[0], c.fits ? 8 : 0xEE);
  }
}

TEST(PacketItems, ReaderRefusesAnItemRunningPastTheValidBytes) {
  BYTE area[32] = {};
  CPacketItemWriter writer(area, sizeof(area));
  ASSERT_TRUE(writer.AddPacket(u"a", 1));
  ASSERT_TRUE(writer.AddPacket(u"bc", 2));
  // The valid bytes end one byte before the second item's end.
  CPacketItemReader reader(area, static_cast<WORD>(writer.GetUsedSize() - 1));
  tagPacketItemHead head{};
  ASSERT_NE(reader.GetPacketData(head), nullptr);
  const WORD after = reader.GetUsedSize();
  EXPECT_EQ(reader.GetPacketData(head), nullptr);
  EXPECT_EQ(head.wDataSize, 0);
  EXPECT_EQ(head.wDataDescribe, 0);
  EXPECT_EQ(reader.GetUsedSize(), after);
}

TEST(PacketItems, ReaderStopsWhenLessThanAHeadRemains) {
  const BYTE area[3] = {1, 0, 5};
  CPacketItemReader reader(area, sizeof(area));
  // Starts nonzero, so a zero afterwards proves that the reader cleared it.
  tagPacketItemHead head{9, 9};
  EXPECT_EQ(reader.GetPacketData(head), nullptr);
  EXPECT_EQ(head.wDataDescribe, 0);
}

TEST(PacketItems, EmptyItemGivesNullDataButMovesOn) {
  const BYTE area[8] = {0, 0, 4, 0, 0, 0, 0, 0};
  CPacketItemReader reader(area, 4);
  tagPacketItemHead head{};
  // Null alone does not mean the end: here the head still carries type 4 and the reader has moved
  // past its 4 bytes.
  EXPECT_EQ(reader.GetPacketData(head), nullptr);
  EXPECT_EQ(head.wDataDescribe, 4);
  EXPECT_EQ(reader.GetUsedSize(), 4);
}

} // namespace
