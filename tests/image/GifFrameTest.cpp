// CGIFImage on GIFs written by the test: frames, delays, disposal methods,
// positions, the block walk (extensions, tables, corrupt data), drawing
// frames by index and in turn, and index errors.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "image/CGIFImage.h"
#include "platform/win32/Utf.h"
#include "tests/image/GifBuilder.h"
#include "tests/image/ImageTestSupport.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
const std::vector<COLORREF> kPalette = {kWhite, kRed, kGreen, kBlue};

bool Load(CGIFImage& gif, const std::vector<BYTE>& bytes) { return gif.LoadFromMemroy(bytes.data(), long(bytes.size())); }

// Three frames on an 8 x 6 screen: red over all of it, green at (2, 1)
// 3 x 2, blue at (5, 3) 2 x 2; delays 10, 20 and 30.
std::vector<BYTE> ThreeFrames() {
  return GifBuilder(8, 6, kPalette)
      .Loop(0)
      .Control(10, 1)
      .Fill(0, 0, 8, 6, 1)
      .Control(20, 1)
      .Fill(2, 1, 3, 2, 2)
      .Control(30, 1)
      .Fill(5, 3, 2, 2, 3)
      .Bytes();
}

TEST(GifFrameTest, ReadsFramesDelaysAndPositions) {
  CGIFImage gif;
  ASSERT_TRUE(Load(gif, ThreeFrames()));
  EXPECT_FALSE(gif.IsNull());
  EXPECT_EQ(gif.GetFrameCount(), 3);
  EXPECT_EQ(gif.GetWidth(), 8);
  EXPECT_EQ(gif.GetHeight(), 6);
  struct Expected {
    DWORD delay;
    WORD left, top, width, height;
  };
  const Expected expected[] = {{10, 0, 0, 8, 6}, {20, 2, 1, 3, 2}, {30, 5, 3, 2, 2}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const tagGIFFrameInfo* frame = gif.GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->nDelayTime, expected[i].delay);
    EXPECT_EQ(frame->nDisposalMethod, 1u);
    EXPECT_EQ(frame->nLeft, expected[i].left);
    EXPECT_EQ(frame->nTop, expected[i].top);
    EXPECT_EQ(frame->nWidth, expected[i].width);
    EXPECT_EQ(frame->nHeight, expected[i].height);
    EXPECT_NE(frame->pPicture, nullptr);
    Canvas canvas(8, 6);
    gif.DrawImageFrame(DcOf(canvas), 0, 0);
  }
  EXPECT_EQ(gif.GetCurrentIndex(), 0);
  gif.DestroyImage();
  EXPECT_TRUE(gif.IsNull());
  EXPECT_EQ(gif.GetCurrentFrame(), nullptr);
  EXPECT_EQ(gif.GetWidth(), 0);
}

// Each frame is its own picture: the method is kept for the caller, and a
// later frame draws only its own pixels whatever the one before asked for.
TEST(GifFrameTest, KeepsEachDisposalMethodAndDrawsFramesUncomposed) {
  struct Case {
    int disposal;
    int frames;
  };
  const Case cases[] = {{0, 2}, {1, 2}, {2, 3}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disposal);
    GifBuilder builder(6, 4, kPalette);
    builder.Control(5, c.disposal).Fill(0, 0, 6, 4, 1);
    builder.Control(5, c.disposal).Fill(1, 1, 2, 2, 2);
    if (c.frames == 3) builder.Control(5, (c.disposal + 1) % 4).Fill(4, 2, 2, 2, 3);
    CGIFImage gif;
    ASSERT_TRUE(Load(gif, builder.Bytes()));
    ASSERT_EQ(gif.GetFrameCount(), c.frames);
    EXPECT_EQ(gif.GetCurrentFrame()->nDisposalMethod, DWORD(c.disposal));
    Canvas canvas(6, 4, kGrey);
    gif.DrawImageFrame(DcOf(canvas), 0, 0, 1);
    EXPECT_EQ(canvas.Count(kGreen), 4);
    EXPECT_EQ(canvas.Count(kGrey), 24 - 4);
    if (c.frames == 3) {
      gif.DrawImageFrame(DcOf(canvas), 0, 0, 2);
      EXPECT_EQ(canvas.Color(4, 2), kBlue);
      EXPECT_EQ(canvas.Color(5, 3), kBlue);
      EXPECT_EQ(canvas.Color(1, 1), kGreen);
    }
  }
}

TEST(GifFrameTest, DrawsEachIndexAtItsPositionAndTheCurrentFrameInTurn) {
  CGIFImage gif;
  ASSERT_TRUE(Load(gif, ThreeFrames()));
  // By index, offset by (3, 2) on a larger canvas.
  struct Case {
    int index;
    POINT inside;
    COLORREF color;
    int count;
  };
  const Case cases[] = {{0, {3, 2}, kRed, 48}, {1, {5, 3}, kGreen, 6}, {2, {8, 5}, kBlue, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Canvas canvas(14, 10, kGrey);
    gif.DrawImageFrame(DcOf(canvas), 3, 2, c.index);
    EXPECT_EQ(canvas.Color(c.inside.x, c.inside.y), c.color);
    EXPECT_EQ(canvas.Count(c.color), c.count);
    EXPECT_EQ(canvas.Count(kGrey), 140 - c.count);
  }
  EXPECT_EQ(gif.GetCurrentIndex(), 0);
  // In turn: 0, 1, 2 and back to 0 on the fourth call.
  const COLORREF turn[] = {kRed, kGreen, kBlue, kRed};
  const POINT probe[] = {{0, 0}, {2, 1}, {5, 3}, {0, 0}};
  for (int call = 0; call < 4; ++call) {
    SCOPED_TRACE(call);
    EXPECT_EQ(gif.GetCurrentIndex(), call % 3);
    Canvas canvas(8, 6, kGrey);
    gif.DrawImageFrame(DcOf(canvas), 0, 0);
    EXPECT_EQ(canvas.Color(probe[call].x, probe[call].y), turn[call]);
  }
  EXPECT_EQ(gif.GetCurrentIndex(), 1);
}

TEST(GifFrameTest, TransparentPixelsKeepTheTarget) {
  CGIFImage gif;
  // Index 0 transparent: a checker of red and see-through.
  ASSERT_TRUE(Load(gif, GifBuilder(2, 2, kPalette).Control(0, 0, 0).Image(0, 0, 2, 2, {1, 0, 0, 1}).Bytes()));
  Canvas canvas(2, 2, kGrey);
  gif.DrawImageFrame(DcOf(canvas), 0, 0, 0);
  EXPECT_EQ(canvas.Color(0, 0), kRed);
  EXPECT_EQ(canvas.Color(1, 0), kGrey);
  EXPECT_EQ(canvas.Color(0, 1), kGrey);
  EXPECT_EQ(canvas.Color(1, 1), kRed);
}

TEST(GifFrameTest, AnIndexOutsideTheFramesThrows) {
  CGIFImage gif;
  Canvas canvas(8, 6);
  // No frames: the current-frame form has nothing to draw either.
  EXPECT_EQ(gif.GetCurrentFrame(), nullptr);
  EXPECT_THROW(gif.DrawImageFrame(DcOf(canvas), 0, 0), const char*);
  ASSERT_TRUE(Load(gif, ThreeFrames()));
  for (int index : {3, -1, 100}) {
    SCOPED_TRACE(index);
    try {
      gif.DrawImageFrame(DcOf(canvas), 0, 0, index);
      ADD_FAILURE() << "no exception";
    } catch (const char* text) {
      EXPECT_STREQ(text, "Arguments Exception");
    }
  }
  EXPECT_NO_THROW(gif.DrawImageFrame(DcOf(canvas), 0, 0, 2));
}

TEST(GifFrameTest, WalksTheBlocksAroundTheImages) {
  // An image without a control extension: delay 0xFFFF, disposal 0.
  {
    CGIFImage gif;
    ASSERT_TRUE(Load(gif, GifBuilder(4, 4, kPalette).Fill(0, 0, 4, 4, 3).Bytes()));
    ASSERT_EQ(gif.GetFrameCount(), 1);
    EXPECT_EQ(gif.GetCurrentFrame()->nDelayTime, 0xFFFFu);
    EXPECT_EQ(gif.GetCurrentFrame()->nDisposalMethod, 0u);
  }
  // A comment and a looping extension between the control extension and
  // its image still belong to that frame.
  {
    CGIFImage gif;
    ASSERT_TRUE(Load(gif, GifBuilder(4, 4, kPalette)
                              .Control(42, 2)
                              .Comment("between")
                              .Loop(3)
                              .Fill(1, 1, 2, 2, 2)
                              .Comment("after")
                              .Bytes()));
    ASSERT_EQ(gif.GetFrameCount(), 1);
    EXPECT_EQ(gif.GetCurrentFrame()->nDelayTime, 42u);
    EXPECT_EQ(gif.GetCurrentFrame()->nDisposalMethod, 2u);
    Canvas canvas(4, 4, kGrey);
    gif.DrawImageFrame(DcOf(canvas), 0, 0, 0);
    EXPECT_EQ(canvas.Count(kGreen), 4);
  }
  // A control extension that governs plain text is skipped with the text.
  {
    CGIFImage gif;
    ASSERT_TRUE(Load(gif, GifBuilder(4, 4, kPalette).Control(7, 1).PlainText("hi").Control(9, 0).Fill(0, 0, 4, 4, 1).Bytes()));
    ASSERT_EQ(gif.GetFrameCount(), 1);
    EXPECT_EQ(gif.GetCurrentFrame()->nDelayTime, 9u);
  }
  // A local colour table is part of the image block.
  {
    CGIFImage gif;
    ASSERT_TRUE(Load(gif, GifBuilder(2, 1, kPalette)
                              .Control(1, 0)
                              .Image(0, 0, 2, 1, {0, 1}, {kBlue, kGreen})
                              .Control(2, 0)
                              .Fill(0, 0, 2, 1, 1)
                              .Bytes()));
    ASSERT_EQ(gif.GetFrameCount(), 2);
    Canvas canvas(2, 1, kGrey);
    gif.DrawImageFrame(DcOf(canvas), 0, 0, 0);
    EXPECT_EQ(canvas.Color(0, 0), kBlue);
    EXPECT_EQ(canvas.Color(1, 0), kGreen);
    gif.DrawImageFrame(DcOf(canvas), 0, 0, 1);
    EXPECT_EQ(canvas.Color(0, 0), kRed);
  }
  // A header with no image: true and empty.
  {
    CGIFImage gif;
    EXPECT_TRUE(Load(gif, GifBuilder(4, 4, kPalette).Comment("nothing").Bytes()));
    EXPECT_TRUE(gif.IsNull());
  }
}

TEST(GifFrameTest, ReadsTheGlobalTableAndBackground) {
  // Flag 1, n = 7: a 768-byte table; the background is entry 200.
  std::vector<COLORREF> table(256, kWhite);
  table[200] = RGB(12, 34, 56);
  table[5] = kBlue;
  const std::vector<BYTE> bytes = GifBuilder(3, 3, table, 200).Control(4, 0).Fill(0, 0, 3, 3, 5).Bytes();
  ASSERT_EQ(bytes[10] & 0x87, 0x87);
  CGIFImage gif;
  ASSERT_TRUE(Load(gif, bytes));
  EXPECT_EQ(gif.GetBackgroundColor(), RGB(12, 34, 56));
  ASSERT_EQ(gif.GetFrameCount(), 1);
  Canvas canvas(3, 3, kGrey);
  gif.DrawImageFrame(DcOf(canvas), 0, 0, 0);
  EXPECT_EQ(canvas.Count(kBlue), 9);
  // Without a global table the background stays white.
  CGIFImage bare;
  ASSERT_TRUE(Load(bare, GifBuilder(2, 2, {}, 3).Image(0, 0, 2, 2, {0, 1, 1, 0}, {kRed, kGreen}).Bytes()));
  EXPECT_EQ(bare.GetBackgroundColor(), kWhite);
  EXPECT_EQ(bare.GetFrameCount(), 1);
}

TEST(GifFrameTest, CorruptDataFailsCleanly) {
  const std::vector<BYTE> good = ThreeFrames();
  std::vector<BYTE> version87 = good;
  std::memcpy(version87.data() + 3, "87a", 3);
  std::vector<BYTE> wrongVersion = good;
  std::memcpy(wrongVersion.data() + 3, "88a", 3);
  std::vector<BYTE> notGif = good;
  notGif[0] = 'J';
  // A control extension followed by a byte that starts no block.
  std::vector<BYTE> strayByte = GifBuilder(4, 4, kPalette).Control(5, 0).Raw({0x77}).Fill(0, 0, 4, 4, 1).Bytes();
  // A control extension with nothing after it.
  std::vector<BYTE> endsAfterControl = GifBuilder(4, 4, kPalette).Control(5, 0).Unfinished();
  // A control extension followed by the trailer.
  std::vector<BYTE> controlThenTrailer = GifBuilder(4, 4, kPalette).Control(5, 0).Bytes();
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    long size;  // -1: the whole data
    bool result;
    int frames;
  };
  const Case cases[] = {
      {"87a", version87, -1, true, 3},
      {"version 88a", wrongVersion, -1, false, 0},
      {"not GIF", notGif, -1, false, 0},
      // Too short to look at: refused before the frames held are dropped.
      {"five bytes", good, 5, false, 3},
      {"header only", good, 10, false, 0},
      {"stray byte", strayByte, -1, false, 0},
      {"ends after control", endsAfterControl, -1, false, 0},
      {"control then trailer", controlThenTrailer, -1, false, 0},
      // Cut inside the second image's data: the first frame stays.
      {"cut in second image", good, long(good.size()) - 30, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGIFImage gif;
    ASSERT_TRUE(Load(gif, ThreeFrames()));
    const long size = c.size < 0 ? long(c.bytes.size()) : c.size;
    EXPECT_EQ(gif.LoadFromMemroy(c.bytes.data(), size), c.result);
    EXPECT_EQ(gif.GetFrameCount(), c.frames);
  }
  CGIFImage gif;
  EXPECT_FALSE(gif.LoadFromMemroy(nullptr, 100));
  // Image data that does not decode ends the load with what was made.
  std::vector<BYTE> garbled = GifBuilder(4, 4, kPalette).Control(1, 0).Fill(0, 0, 4, 4, 1).Control(2, 0).Bytes();
  garbled.pop_back();
  const std::vector<BYTE> broken = {0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0, 0x02, 0x02, 0xFF, 0xFF, 0x00, 0x3B};
  garbled.insert(garbled.end(), broken.begin(), broken.end());
  EXPECT_TRUE(Load(gif, garbled));
  EXPECT_EQ(gif.GetFrameCount(), 1);
}

TEST(GifFrameTest, LoadsFromAFileAndRefusesMissingOnes) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pictorel_gif_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "three.gif").string();
  ASSERT_TRUE(GifBuilder(8, 6, kPalette).Control(10, 0).Fill(0, 0, 8, 6, 1).Control(20, 0).Fill(0, 0, 2, 2, 2).Write(path));
  CGIFImage gif;
  EXPECT_TRUE(gif.LoadFromFile(Utf16FromUtf8(path).c_str()));
  EXPECT_EQ(gif.GetFrameCount(), 2);
  EXPECT_FALSE(gif.LoadFromFile(Utf16FromUtf8((folder / "missing.gif").string()).c_str()));
  EXPECT_TRUE(gif.IsNull());
  EXPECT_FALSE(gif.LoadFromFile(nullptr));
  EXPECT_FALSE(gif.LoadFromResource(u"NO_SUCH_GIF", u"GIF"));
  EXPECT_FALSE(gif.LoadFromResource(nullptr, u"GIF"));
  std::filesystem::remove_all(folder);
}

} // namespace
