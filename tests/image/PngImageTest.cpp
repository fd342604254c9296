// CPngImage and CPngImageEx (without the engine) on pictures written by the
// test and embedded into it: loading, failures, the status reset, and
// per-pixel alpha, constant opacity, partial and stretched draws.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "image/CPngImage.h"
#include "image/CPngImageEx.h"
#include "platform/win32/SurfacePng.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinResource.h"
#include "tests/image/ImageTestSupport.h"

namespace {

// The embedded PNG_STONE picture, (r, g, b, a) rows from the top.
struct Rgba {
  // Channels are ints so that the blend arithmetic on them neither wraps nor needs casts.
  int r, g, b, a;
};
// Indexed [y][x], so the picture is 3 wide and 2 high. The alphas cover opaque (255), invisible
// (0) and two partial values (128 and 64); a draw that ignores alpha would show blue at (2, 0),
// where the canvas must stay grey.
const Rgba kStone[2][3] = {
    {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}},
    {{10, 20, 30, 255}, {200, 200, 200, 64}, {255, 255, 255, 255}},
};

// An opaque 6 x 4 picture for the part and stretch forms.
COLORREF OpaquePicture(int x, int y) { return RGB(BYTE(30 + x * 35), BYTE(200 - y * 40), BYTE(x * y * 9)); }

HINSTANCE Module() { return GetModuleHandleW(u"PictorelTests"); }

// The PNG files are written once for the whole suite and only read by the tests, so no test
// depends on another having run. The process id in the folder name keeps parallel runs apart.
class PngImageTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    s_folder = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                         ("pictorel_png_" + std::to_string(getpid())));
    std::filesystem::create_directories(*s_folder);
    Surface opaque(6, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        opaque.At(x, y) = PixelFromColor(OpaquePicture(x, y));
    ASSERT_TRUE(WriteSurfacePng(opaque, Path("opaque.png")));
    Surface small(2, 2, PixelFromColor(RGB(1, 2, 3)));
    ASSERT_TRUE(WriteSurfacePng(small, Path("small.png")));
    // The PNG signature is intact and only what follows is text, so a check of the signature alone
    // would accept this file; the failure has to come from decoding. Binary mode keeps the
    // signature's line-end bytes unchanged.
    std::ofstream(Path("corrupt.png"), std::ios::binary) << "\x89PNG\r\n\x1a\nnot really a picture";
    // Opening and closing the temporary stream is enough to create a file of zero bytes.
    std::ofstream(Path("empty.png"), std::ios::binary);
  }
  static void TearDownTestSuite() {
    // The folder is removed first because its path is read through the pointer that is deleted
    // next.
    std::filesystem::remove_all(*s_folder);
    delete s_folder;
    s_folder = nullptr;
  }
  // Dereferences s_folder, so it may be called only between suite setup and teardown.
  static std::string Path(const char* name) { return (*s_folder / name).string(); }
  static std::u16string WidePath(const char* name) { return Utf16FromUtf8(Path(name)); }

  static std::filesystem::path* s_folder;
};

std::filesystem::path* PngImageTest::s_folder = nullptr;

// Expected colour of a picture pixel of alpha a over the grey canvas.
COLORREF Over(const Rgba& p, int a) {
  // The alpha is passed apart from p so that a caller can supply one already scaled by a constant
  // opacity. For the green pixel at alpha 128 over grey 90, red and blue give 90 * 127 / 255 = 44
  // and green gives (255 * 128 + 90 * 127) / 255 = 172.
  return RGB(Mixed(p.r, GetRValue(kGrey), a), Mixed(p.g, GetGValue(kGrey), a), Mixed(p.b, GetBValue(kGrey), a));
}

// Mixed truncates its division, so a blend that rounds may differ by one step per channel; more
// than that is a real error.
void ExpectNear(COLORREF got, COLORREF want, const std::string& where) {
  EXPECT_LE(std::abs(GetRValue(got) - GetRValue(want)), 1) << where;
  EXPECT_LE(std::abs(GetGValue(got) - GetGValue(want)), 1) << where;
  EXPECT_LE(std::abs(GetBValue(got) - GetBValue(want)), 1) << where;
}

} // namespace

TEST_F(PngImageTest, LoadsFilesAndKeepsTheFirstPicture) {
  CPngImage image;
  EXPECT_TRUE(image.IsNull());
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetHeight(), 0);
  ASSERT_TRUE(image.LoadImageW(WidePath("opaque.png").c_str()));
  EXPECT_FALSE(image.IsNull());
  EXPECT_EQ(image.GetWidth(), 6);
  EXPECT_EQ(image.GetHeight(), 4);
  EXPECT_NE(image.GetImage(), nullptr);
  EXPECT_EQ(image->GetWidth(), 6u);
  // A second load is refused and must leave the first picture in place; the width of 6, not 2,
  // shows that it did. DestroyImage has to come before another load.
  EXPECT_FALSE(image.LoadImageW(WidePath("small.png").c_str())) << "a picture is already held";
  EXPECT_EQ(image.GetWidth(), 6);
  EXPECT_TRUE(image.DestroyImage());
  EXPECT_TRUE(image.IsNull());
  EXPECT_EQ(image.GetImage(), nullptr);
  EXPECT_TRUE(image.DestroyImage()) << "always true";
  ASSERT_TRUE(image.LoadImageW(WidePath("small.png").c_str()));
  EXPECT_EQ(image.GetWidth(), 2);
}

TEST_F(PngImageTest, BadFilesAndResourcesFail) {
  struct Case {
    const char* what;
    std::u16string path;
  };
  const Case files[] = {
      {"missing file", WidePath("missing.png")},
      {"corrupt file", WidePath("corrupt.png")},
      {"empty file", WidePath("empty.png")},
      {"folder", Utf16FromUtf8(s_folder->string())},
  };
  // Each case gets new objects, because a load is also refused when a picture is already held and
  // that would hide the reason being tested.
  for (const Case& c : files) {
    CPngImage image;
    EXPECT_FALSE(image.LoadImageW(c.path.c_str())) << c.what;
    EXPECT_TRUE(image.IsNull()) << c.what;
    EXPECT_EQ(image.GetImage(), nullptr) << c.what << ": a failed picture is released";
    CPngImageEx routed;
    EXPECT_FALSE(routed.LoadImageW(nullptr, c.path.c_str())) << c.what;
    EXPECT_TRUE(routed.IsNull()) << c.what;
  }
  CPngImage none;
  EXPECT_FALSE(none.LoadImageW(nullptr));

  struct Resource {
    const char* what;
    HINSTANCE module;
    LPCWSTR name;
  };
  const Resource resources[] = {
      {"unknown name", Module(), u"PNG_NONE"},
      {"broken picture", Module(), u"PNG_BROKEN"},
      {"a bitmap, not of type PNG", Module(), MAKEINTRESOURCEW(141)},
  };
  for (const Resource& r : resources) {
    CPngImage image;
    EXPECT_FALSE(image.LoadImageW(r.module, r.name)) << r.what;
    EXPECT_TRUE(image.IsNull()) << r.what;
    CPngImageEx routed;
    EXPECT_FALSE(routed.LoadImageW(nullptr, r.module, r.name)) << r.what;
  }
}

TEST_F(PngImageTest, FailedCallIsReportedOnceAndThenReset) {
  CPngImage image;
  ASSERT_TRUE(image.LoadImageW(Module(), u"PNG_STONE"));
  ASSERT_FALSE(image.IsNull());
  // The failed call leaves an error status in the GDI+ image, and reading that status resets it.
  // The next query therefore sees the failure and the one after it sees a good picture again,
  // which makes the order of the checks below matter.
  image->GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay); // not a GIF: fails
  EXPECT_TRUE(image.IsNull());
  EXPECT_FALSE(image.IsNull());
  image->GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay);
  // The size getters consume the status too: the first call gives 0, the second the real width.
  // The error has to be provoked again before GetHeight can be tested the same way.
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetWidth(), 3);
  image->GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay);
  EXPECT_EQ(image.GetHeight(), 0);
  EXPECT_EQ(image.GetHeight(), 2);
}

TEST_F(PngImageTest, PerPixelAlphaBlendsOverTheTarget) {
  CPngImage image;
  ASSERT_TRUE(image.LoadImageW(Module(), u"PNG_STONE"));
  Canvas canvas(6, 5, kGrey);
  EXPECT_TRUE(image.DrawImage(DcOf(canvas), 2, 1));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      // The 3 x 2 picture drawn at (2, 1) covers x 2 to 4 and y 1 to 2. Canvas pixel (3, 1) is
      // thus kStone[0][1].
      bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      COLORREF want = inside ? Over(kStone[y - 1][x - 2], kStone[y - 1][x - 2].a) : kGrey;
      ExpectNear(canvas.Color(x, y), want, std::to_string(x) + "," + std::to_string(y));
    }
}

TEST_F(PngImageTest, ConstantOpacityScalesThePixelsAlpha) {
  CPngImage image;
  ASSERT_TRUE(image.LoadImageW(Module(), u"PNG_STONE"));
  for (int alpha : {0, 64, 128, 255}) {
    const struct {
      const char* what;
      // Lambdas without captures convert to this plain function pointer, which lets three
      // overloads with different arguments share one table.
      bool (*draw)(CPngImage&, CDC*, BYTE);
    } forms[] = {
        {"whole", [](CPngImage& i, CDC* dc, BYTE a) { return i.AlphaDrawImage(dc, 0, 0, a); }},
        {"part", [](CPngImage& i, CDC* dc, BYTE a) { return i.AlphaDrawImage(dc, 0, 0, 3, 2, 0, 0, a); }},
        {"8 values, same size", [](CPngImage& i, CDC* dc, BYTE a) { return i.AlphaDrawImage(dc, 0, 0, 3, 2, 0, 0, 3, 2, a); }},
    };
    for (const auto& form : forms) {
      Canvas canvas(3, 2, kGrey);
      EXPECT_TRUE(form.draw(image, DcOf(canvas), BYTE(alpha))) << form.what;
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          // Both alphas multiply: pixel alpha 128 at opacity 64 gives 128 * 64 / 255 = 32.1, so
          // 32. Opacity 0 must leave the canvas grey, and 255 must match a plain draw.
          int effective = int(std::lround(kStone[y][x].a * alpha / 255.0));
          ExpectNear(canvas.Color(x, y), Over(kStone[y][x], effective),
                     std::string(form.what) + " alpha " + std::to_string(alpha) + " at " + std::to_string(x) + "," +
                         std::to_string(y));
        }
    }
  }
}

TEST_F(PngImageTest, PartialAndStretchedDrawsLandOnTheirRectangles) {
  CPngImage image;
  ASSERT_TRUE(image.LoadImageW(WidePath("opaque.png").c_str()));
  struct Case {
    const char* what;
    bool (*draw)(CPngImage&, CDC*);
    // Right and bottom are exclusive: an 8 x 6 draw at (1, 1) gives {1, 1, 9, 7}.
    RECT dest;
    POINT source;
    int scale;
  };
  const Case cases[] = {
      {"whole", [](CPngImage& i, CDC* dc) { return i.DrawImage(dc, 3, 2); }, {3, 2, 9, 6}, {0, 0}, 1},
      {"part", [](CPngImage& i, CDC* dc) { return i.DrawImage(dc, 5, 4, 3, 2, 2, 1); }, {5, 4, 8, 6}, {2, 1}, 1},
      {"stretched twice", [](CPngImage& i, CDC* dc) { return i.DrawImage(dc, 1, 1, 8, 6, 1, 1, 4, 3); },
       {1, 1, 9, 7}, {1, 1}, 2},
      {"alpha 255 stretched", [](CPngImage& i, CDC* dc) { return i.AlphaDrawImage(dc, 0, 2, 12, 8, 0, 0, 6, 4, 255); },
       {0, 2, 12, 10}, {0, 0}, 2},
  };
  for (const Case& c : cases) {
    Canvas canvas(14, 11, kGrey);
    EXPECT_TRUE(c.draw(image, DcOf(canvas))) << c.what;
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 14; ++x) {
        bool inside = x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom;
        // Integer division maps each block of scale x scale target pixels to one source pixel. In
        // the "stretched twice" case, canvas (4, 3) reads source 1 + 3 / 2 = 2 across and 1 + 2 /
        // 2 = 2 down.
        COLORREF want = inside ? OpaquePicture(c.source.x + (x - c.dest.left) / c.scale,
                                        c.source.y + (y - c.dest.top) / c.scale)
                               : kGrey;
        // The match is exact, as opaque pixels need no blending; a stretch that smooths between
        // neighbouring pixels would fail here.
        ASSERT_EQ(canvas.Color(x, y), want) << c.what << " at " << x << "," << y;
      }
  }
}

TEST_F(PngImageTest, DrawsFailWithoutAPictureOrATarget) {
  CPngImage empty;
  Canvas canvas(4, 4, kGrey);
  EXPECT_FALSE(empty.DrawImage(DcOf(canvas), 0, 0));
  EXPECT_FALSE(empty.DrawImage(DcOf(canvas), 0, 0, 2, 2, 0, 0));
  EXPECT_FALSE(empty.DrawImage(DcOf(canvas), 0, 0, 2, 2, 0, 0, 1, 1));
  EXPECT_FALSE(empty.AlphaDrawImage(DcOf(canvas), 0, 0, 100));
  CPngImage image;
  ASSERT_TRUE(image.LoadImageW(Module(), u"PNG_STONE"));
  EXPECT_FALSE(image.DrawImage(nullptr, 0, 0));
  EXPECT_FALSE(image.AlphaDrawImage(nullptr, 0, 0, 3, 2, 0, 0, 100));
  // The refused draws must not have touched any of the 4 x 4 pixels.
  EXPECT_EQ(canvas.Count(kGrey), 16);
}

TEST_F(PngImageTest, ExWithoutTheEngineDrawsAsPngImage) {
  CPngImage plain;
  CPngImageEx routed;
  ASSERT_TRUE(plain.LoadImageW(Module(), u"PNG_STONE"));
  ASSERT_TRUE(routed.LoadImageW(nullptr, Module(), u"PNG_STONE"));
  EXPECT_FALSE(routed.LoadImageW(nullptr, Module(), u"PNG_STONE")) << "a picture is already held";
  EXPECT_FALSE(routed.IsNull());
  EXPECT_EQ(routed.GetWidth(), 3);
  EXPECT_EQ(routed.GetHeight(), 2);
  EXPECT_EQ(routed->GetWidth(), 3u);
  const char* const forms[] = {"whole", "part", "stretched", "alpha whole", "alpha part", "alpha stretched"};
  // The parameter is generic so that both classes run the very same calls. The case numbers follow
  // the order of forms, with the last one handled by default.
  auto run = [](auto& image, CDC* dc, int form) {
    switch (form) {
    case 0: return image.DrawImage(dc, 1, 1);
    case 1: return image.DrawImage(dc, 2, 0, 2, 2, 1, 0);
    case 2: return image.DrawImage(dc, 0, 0, 9, 6, 0, 0, 3, 2);
    case 3: return image.AlphaDrawImage(dc, 3, 2, 150);
    case 4: return image.AlphaDrawImage(dc, 1, 3, 2, 1, 1, 1, 90);
    default: return image.AlphaDrawImage(dc, 0, 1, 6, 4, 0, 0, 3, 2, 200);
    }
  };
  for (int form = 0; form < int(std::size(forms)); ++form) {
    // Both canvases are new for each form, since blended draws would otherwise build on earlier
    // results.
    Canvas expected(9, 6, kGrey);
    Canvas got(9, 6, kGrey);
    EXPECT_TRUE(run(plain, DcOf(expected), form)) << forms[form];
    EXPECT_TRUE(run(routed, DcOf(got), form)) << forms[form];
    // Two untouched canvases would also compare equal, so the reference must first show that it
    // changed at least one pixel.
    EXPECT_LT(expected.Count(kGrey), 9 * 6) << forms[form] << " drew nothing";
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 9; ++x)
        ASSERT_EQ(got.Color(x, y), expected.Color(x, y)) << forms[form] << " at " << x << "," << y;
  }
  EXPECT_TRUE(routed.DestroyImage());
  EXPECT_TRUE(routed.IsNull());
  EXPECT_EQ(routed.GetWidth(), 0);
  ASSERT_TRUE(routed.LoadImageW(nullptr, WidePath("small.png").c_str()));
  EXPECT_EQ(routed.GetWidth(), 2);
}
