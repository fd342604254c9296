// One frame of a 960 x 960 board: a 250 x 250 background tiled over it and
// 225 stones of 60 x 60 drawn with per-pixel alpha, on a memory DC; beside
// it the same frame composed by pixman directly, the floor to compare with.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "image/CBitImage.h"
#include "image/CPngImage.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/DibSection32.h"
#include "platform/win32/SurfacePng.h"
#include "platform/win32/Utf.h"

namespace {

constexpr int kBoard = 960;
constexpr int kLines = 15;
constexpr int kStone = 60;
// 960 / 15 gives a pitch of 64, so a 60-pixel stone drawn 2 pixels into its cell has a 2-pixel
// margin on each side. The last one covers 898 to 957 and stays on the board.
constexpr int kPitch = kBoard / kLines;

// A round stone with a soft edge: alpha falls off over the last pixel.
Surface StonePixels() {
  Surface stone(kStone, kStone, 0);
  const double radius = kStone / 2.0;
  for (int y = 0; y < kStone; ++y)
    for (int x = 0; x < kStone; ++x) {
      // Distance is taken from the pixel's centre, hence the 0.5. At x = 0, y = 30 it is about
      // 29.504, so a is 0.496 and the stored alpha 126; at the corner radius - d is negative and
      // clamps to 0.
      double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
      double a = std::clamp(radius - d, 0.0, 1.0);
      BYTE shade = BYTE(30 + (x + y) / 4);
      // The shade is not multiplied by alpha here, so code that needs premultiplied pixels must
      // convert them first.
      stone.At(x, y) = (DWORD(a * 255) << 24) | (DWORD(shade) << 16) | (DWORD(shade) << 8) | shade;
    }
  return stone;
}

// Holds everything a frame needs, built once in the constructor so that the timed loop only draws.
// Loaded() has to be checked before the first DrawFrame().
class Board {
public:
  Board() {
    void* bits = nullptr;
    m_bitmap = CreateDibSection32(kBoard, -kBoard, &bits);
    m_dc.Attach(CreateCompatibleDC(nullptr));
    // The DC's previous bitmap is kept because a bitmap must be deselected before it can be
    // deleted.
    m_old = SelectObject(m_dc, m_bitmap);

    m_background.Create(250, 250, 24);
    for (int y = 0; y < 250; ++y)
      for (int x = 0; x < 250; ++x)
        m_background.SetPixel(x, y, RGB(BYTE(180 + (x * 7 + y) % 40), BYTE(140 + (y * 3) % 30), 80));

    // The process id in the name keeps benchmark processes running at the same time from sharing
    // the file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pictorel_stone_" + std::to_string(getpid()) + ".png");
    m_loaded = WriteSurfacePng(StonePixels(), file.string()) &&
               m_stone.LoadImageW(Utf16FromUtf8(file.string()).c_str());
    std::filesystem::remove(file);
  }
  ~Board() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
  }
  // A copy would delete the same bitmap a second time.
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  bool Loaded() const { return m_loaded; }

  bool DrawFrame() {
    // &= does not short-circuit, so a failed draw still leaves the remaining stones to be drawn
    // and the frame's work unchanged.
    bool drawn = m_background.DrawImageTile(&m_dc, 0, 0, kBoard, kBoard);
    for (int row = 0; row < kLines; ++row)
      for (int column = 0; column < kLines; ++column)
        drawn &= m_stone.DrawImage(&m_dc, column * kPitch + 2, row * kPitch + 2);
    return drawn;
  }

private:
  HBITMAP m_bitmap = nullptr;
  CDC m_dc;
  HGDIOBJ m_old = nullptr;
  CBitImage m_background;
  CPngImage m_stone;
  bool m_loaded = false;
};

void BM_BoardFrame(benchmark::State& state) {
  Board board;
  if (!board.Loaded()) {
    state.SkipWithError("the stone picture did not load");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(board.DrawFrame());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);

// The image refers to the surface's own pixels without copying them, so the surface must outlive
// it.
pixman_image_t* ImageOf(Surface& surface) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, surface.Width(), surface.Height(),
                                  reinterpret_cast<uint32_t*>(surface.Data()), surface.Pitch());
}

void BM_BoardFramePixmanAlone(benchmark::State& state) {
  Surface board(kBoard, kBoard);
  Surface background(250, 250);
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 250; ++x)
      background.At(x, y) = PixelFromColor(RGB(BYTE(180 + (x * 7 + y) % 40), BYTE(140 + (y * 3) % 30), 80));
  Surface stone = StonePixels();
  // Pixman's OVER expects premultiplied colour. With alpha 126, shade 37 becomes (37 * 126 + 127)
  // / 255 = 18.
  for (int y = 0; y < kStone; ++y)
    for (int x = 0; x < kStone; ++x) {
      DWORD p = stone.At(x, y);
      DWORD a = p >> 24;
      auto mul = [a](DWORD c) { return (c * a + 127) / 255; };
      stone.At(x, y) = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
    }
  pixman_image_t* target = ImageOf(board);
  pixman_image_t* tile = ImageOf(background);
  // Without the repeat, pixels beyond the 250 x 250 source would count as transparent and SRC
  // would clear the rest of the board.
  pixman_image_set_repeat(tile, PIXMAN_REPEAT_NORMAL);
  pixman_image_t* stoneImage = ImageOf(stone);
  for (auto _ : state) {
    // SRC overwrites the whole board, so no frame blends onto the stones of the one before.
    pixman_image_composite32(PIXMAN_OP_SRC, tile, nullptr, target, 0, 0, 0, 0, 0, 0, kBoard, kBoard);
    for (int row = 0; row < kLines; ++row)
      for (int column = 0; column < kLines; ++column)
        pixman_image_composite32(PIXMAN_OP_OVER, stoneImage, nullptr, target, 0, 0, 0, 0, column * kPitch + 2,
                                 row * kPitch + 2, kStone, kStone);
    benchmark::DoNotOptimize(board.Data());
  }
  pixman_image_unref(stoneImage);
  pixman_image_unref(tile);
  pixman_image_unref(target);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardFramePixmanAlone)->Unit(benchmark::kMillisecond);

} // namespace
