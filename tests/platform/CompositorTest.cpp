// Copies, stretches and alpha blends on random pictures, against the plain
// per-pixel definition: nearest source pixel under the target pixel's
// centre, rounded 8-bit arithmetic, nothing outside the clip touched.

#include <gtest/gtest.h>

#include <random>

#include "tests/platform/Canvas.h"
#include "platform/win32/WinGdi.h"

namespace {

// Adding 127 rounds to the nearest integer: 3 * 128 / 255 is about 1.51, and (384 + 127) / 255
// gives 2.
BYTE Scale(int value, int factor) { return BYTE((value * factor + 127) / 255); }

BYTE ChannelOf(DWORD pixel, int c) { return BYTE(pixel >> (8 * c)); }

// Works out one blended pixel, alpha channel included. Kind 1 takes the source as premultiplied,
// so its channels are scaled by the constant alone and the target keeps 255 minus the scaled
// source alpha. Kind 2 ignores the source alpha and weights both pixels by the constant.
DWORD Expected(DWORD src, DWORD dst, int kind, BYTE constant) {
  if (kind == 0)
    return src;
  DWORD out = 0;
  for (int c = 0; c < 4; ++c) {
    int s = ChannelOf(src, c);
    int d = ChannelOf(dst, c);
    int value = kind == 1 ? Scale(s, constant) + Scale(d, 255 - Scale(ChannelOf(src, 3), constant))
                          : Scale(s, constant) + Scale(d, 255 - constant);
    // A sum passes 255 only if a channel exceeds its alpha: 200 with alpha 100 at constant 255,
    // over 255, gives 200 + 155 = 355. Without the limit it would spill into the next channel.
    out |= DWORD(std::min(255, value)) << (8 * c);
  }
  return out;
}

// This is floor((offset + 0.5) * source / target), doubled to stay in integers. Stretching 3
// pixels onto 5 samples 0, 0, 1, 2, 2. For offsets within the target the result stays below
// sourceLength.
int Sample(int offset, int sourceLength, int targetLength) {
  return int((2LL * offset + 1) * sourceLength / (2LL * targetLength));
}

} // namespace

TEST(Compositing, RandomBlitsMatchThePerPixelDefinition) {
  // The fixed seed lets a failing round be repeated. An added or reordered draw changes all the
  // picks after it.
  std::mt19937 random(20261219);
  // Both ends are included, and low must not exceed high.
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int round = 0; round < 1000; ++round) {
    bool sourceBottomUp = pick(0, 1) == 1;
    bool targetBottomUp = pick(0, 1) == 1;
    int sw = pick(1, 40), sh = pick(1, 40);
    Canvas source(sw, sh, RGB(0, 0, 0), sourceBottomUp);
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        BYTE alpha = BYTE(pick(0, 255));
        DWORD colour = DWORD(random()) & 0xFFFFFF;
        // Premultiplied pixels keep each colour channel within the alpha.
        DWORD pixel = DWORD(alpha) << 24;
        for (int c = 0; c < 3; ++c)
          pixel |= DWORD(Scale(ChannelOf(colour, c), alpha)) << (8 * c);
        source.Pixel(x, y) = pixel;
      }
    int tw = pick(1, 60), th = pick(1, 60);
    Canvas target(tw, th, RGB(0, 0, 0), targetBottomUp);
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x)
        target.Pixel(x, y) = DWORD(random());
    // Blends need the old target pixels, and pixels outside the clip must keep them, so they are
    // saved before the call.
    std::vector<DWORD> before(std::size_t(tw) * th);
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x)
        before[std::size_t(y) * tw + x] = target.Pixel(x, y);

    // Left and top stop one short of the size, which leaves room for a source rectangle at least
    // one pixel wide and high.
    RECT from{pick(0, sw - 1), pick(0, sh - 1), 0, 0};
    from.right = pick(from.left + 1, sw);
    from.bottom = pick(from.top + 1, sh);
    bool stretched = pick(0, 2) != 0;
    // The target rectangle may begin up to 5 pixels outside the picture and run past its far
    // edges, so clipping by the bitmap is tested too.
    RECT to{pick(-5, tw - 1), pick(-5, th - 1), 0, 0};
    to.right = to.left + (stretched ? pick(1, 70) : from.right - from.left);
    to.bottom = to.top + (stretched ? pick(1, 70) : from.bottom - from.top);
    RECT clip{pick(0, tw - 1), pick(0, th - 1), 0, 0};
    clip.right = pick(clip.left + 1, tw);
    clip.bottom = pick(clip.top + 1, th);
    HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
    // The DC keeps its own copy of the region, so the handle can be deleted at once.
    SelectClipRgn(target.dc(), region);
    DeleteObject(region);

    int kind = pick(0, 2); // 0 copy, 1 premultiplied blend, 2 constant blend
    BYTE constant = BYTE(pick(0, 3) == 0 ? 255 : pick(0, 255));
    int w = to.right - to.left, h = to.bottom - to.top;
    int fw = from.right - from.left, fh = from.bottom - from.top;
    if (kind == 0) {
      ASSERT_TRUE(StretchBlt(target.dc(), to.left, to.top, w, h, source.dc(), from.left, from.top, fw, fh, SRCCOPY));
    } else {
      BLENDFUNCTION blend{AC_SRC_OVER, 0, constant, BYTE(kind == 1 ? AC_SRC_ALPHA : 0)};
      ASSERT_TRUE(AlphaBlend(target.dc(), to.left, to.top, w, h, source.dc(), from.left, from.top, fw, fh, blend));
    }

    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        DWORD old = before[std::size_t(y) * tw + x];
        DWORD want = old;
        bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom && x >= to.left &&
                      x < to.right && y >= to.top && y < to.bottom;
        if (inside) {
          // Sampling counts from the unclipped edge: with to.left at -5, column 0 has offset 5.
          int sx = from.left + Sample(x - to.left, fw, w);
          int sy = from.top + Sample(y - to.top, fh, h);
          want = Expected(source.Pixel(sx, sy), old, kind, constant);
        }
        ASSERT_EQ(target.Pixel(x, y), want)
            << "round " << round << " kind " << kind << " at " << x << "," << y << " source " << fw << "x" << fh
            << " onto " << w << "x" << h;
      }
  }
}

TEST(Compositing, LongStretchesOfThinSourcesReachTheTargetsEnd) {
  struct Case {
    int sourceWidth, sourceHeight, targetWidth, targetHeight;
  };
  const Case cases[] = {{1, 1, 700, 3}, {1, 4, 997, 4}, {3, 1, 3, 640}, {2, 2, 513, 777}};
  for (const Case& c : cases) {
    // The source sits inside a larger picture whose other pixels must
    // never be sampled.
    Canvas source(c.sourceWidth + 2, c.sourceHeight + 2, RGB(255, 0, 0));
    // Each source pixel gets its own value, with green at most 120 and blue at most 200. Neither
    // the 255 red border nor the 255 blue target fill can pass for one.
    for (int y = 1; y <= c.sourceHeight; ++y)
      for (int x = 1; x <= c.sourceWidth; ++x)
        source.Pixel(x, y) = 0xFF000000u | DWORD(x * 40) << 8 | DWORD(y * 50);
    Canvas target(c.targetWidth, c.targetHeight, RGB(0, 0, 255));
    ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, c.targetWidth, c.targetHeight, source.dc(), 1, 1, c.sourceWidth,
                           c.sourceHeight, SRCCOPY));
    for (int y = 0; y < c.targetHeight; ++y)
      for (int x = 0; x < c.targetWidth; ++x) {
        // The 1 steps over the border.
        int sx = 1 + Sample(x, c.sourceWidth, c.targetWidth);
        int sy = 1 + Sample(y, c.sourceHeight, c.targetHeight);
        ASSERT_EQ(target.Pixel(x, y), source.Pixel(sx, sy))
            << c.sourceWidth << "x" << c.sourceHeight << " onto " << c.targetWidth << "x" << c.targetHeight << " at "
            << x << "," << y;
      }
  }
}
