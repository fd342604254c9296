// Text with real fonts: extents, DrawText layouts checked by measured
// extents and by where the ink lands, and Chinese glyphs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CFont.h"
#include "platform/win32/Surface.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/WinGdi.h"

namespace {

// Draws text with real fonts onto a small white surface and judges it by measured extents and by
// where non-white pixels land. Glyph shapes depend on the installed fonts, so most checks compare
// two measurements or allow a small margin instead of expecting exact pictures. A canvas object
// ties surface, DC and font together; tests draw through its DC, read the ink back from the
// surface and clear it between drawings. Any other font a test selects must be selected out again
// before it is destroyed.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white surface with a DC and a 16-pixel font selected.
class TextCanvas {
public:
  explicit TextCanvas(int width = 200, int height = 60, const char16_t* face = u"宋体")
      : m_surface(width, height, PixelFromColor(kWhite)) {
    // The DC draws straight into m_surface, with its origin at the corner and the whole surface as
    // its clip area. Ink cut off in a test is therefore cut by the rectangle given to DrawText or
    // by the surface edge.
    m_dc.Attach(CreateSurfaceDC(&m_surface, POINT{0, 0}, Region(RECT{0, 0, width, height})));
    m_font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, face);
    m_dc.SelectObject(&m_font);
    // Leaves the background untouched, so that ink means strokes, whatever background colour the
    // DC has.
    m_dc.SetBkMode(TRANSPARENT);
  }
  // m_font is destroyed before m_dc, so the font has to leave the DC first.
  ~TextCanvas() { m_dc.SelectStockObject(SYSTEM_FONT); }

  CDC& dc() { return m_dc; }
  Surface& surface() { return m_surface; }

  // Bounds of every non-white pixel; empty when there is none.
  RECT Ink() const {
    // Starts inside out, with left at the width and right at 0, so the first inked pixel sets all
    // four edges. Without ink, left stays greater than right, which callers can test for.
    RECT box{m_surface.Width(), m_surface.Height(), 0, 0};
    for (int y = 0; y < m_surface.Height(); ++y)
      for (int x = 0; x < m_surface.Width(); ++x)
        if (ColorFromPixel(m_surface.At(x, y)) != kWhite) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          // The + 1 puts the right and bottom edges just outside the ink, as in other rectangles:
          // one pixel at (5, 7) gives {5, 7, 6, 8}.
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  // Counts a faint edge pixel the same as a full black one, so the number measures covered area,
  // not darkness.
  int InkCount() const {
    int n = 0;
    for (int y = 0; y < m_surface.Height(); ++y)
      for (int x = 0; x < m_surface.Width(); ++x)
        n += ColorFromPixel(m_surface.At(x, y)) != kWhite;
    return n;
  }
  // Resets the pixels alone. The font, colours and modes set on the DC stay as they were.
  void Clear() {
    for (int y = 0; y < m_surface.Height(); ++y)
      for (int x = 0; x < m_surface.Width(); ++x)
        m_surface.At(x, y) = PixelFromColor(kWhite);
  }

private:
  // Members are destroyed in reverse order, so the surface outlives the DC that draws into it.
  // Keep it first.
  Surface m_surface;
  CDC m_dc;
  CFont m_font;
};

} // namespace

TEST(Text, ExtentsAddUpAndFollowTheFontHeight) {
  TextCanvas canvas;
  CSize ab = canvas.dc().GetTextExtent(u"ab", 2);
  CSize a = canvas.dc().GetTextExtent(u"a", 1);
  CSize b = canvas.dc().GetTextExtent(u"b", 1);
  EXPECT_EQ(ab.cx, a.cx + b.cx);
  // Equal widths here would mean that letters are placed in fixed cells instead of by their own
  // widths.
  EXPECT_GT(canvas.dc().GetTextExtent(u"WWW", 3).cx, canvas.dc().GetTextExtent(u"iii", 3).cx);
  TEXTMETRICW metrics{};
  ASSERT_TRUE(canvas.dc().GetTextMetrics(&metrics));
  EXPECT_EQ(ab.cy, metrics.tmHeight);
  // The font was made with height -16, which sets the character height. The cell adds some room
  // above it, hence the range from 16 to 24.
  EXPECT_GE(metrics.tmHeight, 16);
  EXPECT_LE(metrics.tmHeight, 24);
  EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);

  CFont bigger;
  // Point sizes are given in tenths, so 240 is 24 points, or 32 pixels at 96 dots per inch.
  bigger.CreatePointFont(240, u"Arial");
  canvas.dc().SelectObject(&bigger);
  EXPECT_GT(canvas.dc().GetTextExtent(u"ab", 2).cy, ab.cy) << "a 24-point font is taller than a 16-pixel one";
  // The local font is destroyed before the canvas, so it must not stay selected.
  canvas.dc().SelectStockObject(SYSTEM_FONT);
}

TEST(Text, CalcRectMeasuresLinesAndWraps) {
  TextCanvas canvas;
  CSize one = canvas.dc().GetTextExtent(u"Hello", 5);
  // Starts away from the origin, so the measured width is the difference of the edges and not the
  // right edge alone.
  RECT rect{10, 10, 300, 100};
  int height = canvas.dc().DrawText(u"Hello", 5, &rect, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(height, one.cy);
  EXPECT_EQ(rect.right - rect.left, one.cx);
  EXPECT_EQ(canvas.InkCount(), 0) << "DT_CALCRECT draws nothing";

  const char16_t* words = u"one two three four five six";
  // The width holds the pair "three four" exactly. The bottom of 0 is no limit: DT_CALCRECT fills
  // it in.
  RECT narrow{0, 0, canvas.dc().GetTextExtent(u"three four", 10).cx, 0};
  height = canvas.dc().DrawText(words, -1, &narrow, DT_WORDBREAK | DT_CALCRECT);
  // Wrapped text has to be a whole number of lines high. The count is only bounded from below,
  // since the breaks depend on the font's widths.
  EXPECT_EQ(height % one.cy, 0);
  EXPECT_GE(height / one.cy, 3);
  EXPECT_EQ(narrow.bottom, height);
  EXPECT_LE(narrow.right, canvas.dc().GetTextExtent(u"three four", 10).cx);

  RECT cjk{0, 0, canvas.dc().GetTextExtent(u"中文字", 3).cx, 0};
  height = canvas.dc().DrawText(u"中文字符测试中文", -1, &cjk, DT_WORDBREAK | DT_CALCRECT);
  // Lines of 3, 3 and 2 characters.
  EXPECT_EQ(height, 3 * one.cy) << "eight CJK characters, three to a line";
}

TEST(Text, CentringPlacesTheInkInTheMiddle) {
  TextCanvas canvas(200, 60);
  RECT rect{20, 0, 180, 60};
  canvas.dc().SetTextColor(RGB(0, 0, 0));
  int height = canvas.dc().DrawText(u"Mid", 3, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT ink = canvas.Ink();
  ASSERT_LT(ink.left, ink.right);
  CSize extent = canvas.dc().GetTextExtent(u"Mid", 3);
  // Half of the free width in the 160-pixel rectangle, plus its left edge at 20. An extent of 30
  // would give 20 + 65 = 85.
  int expectedLeft = 20 + (160 - extent.cx) / 2;
  // Strokes may begin or end slightly outside the measured extent, so 2 pixels are allowed on
  // either side.
  EXPECT_GE(ink.left, expectedLeft - 2);
  EXPECT_LE(ink.right, expectedLeft + extent.cx + 2);
  int top = (60 - extent.cy) / 2;
  EXPECT_GE(ink.top, top);
  EXPECT_LE(ink.bottom, top + extent.cy);
  EXPECT_EQ(height, top + extent.cy);

  canvas.Clear();
  RECT right{0, 0, 200, 60};
  canvas.dc().DrawText(u"End", 3, &right, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  ink = canvas.Ink();
  EXPECT_GE(ink.left, 200 - canvas.dc().GetTextExtent(u"End", 3).cx - 2);
  EXPECT_GT(ink.top, 60 - extent.cy - 1);
}

TEST(Text, EllipsisKeepsTheInkInsideTheRectangle) {
  TextCanvas canvas(300, 40);
  const char16_t* text = u"A rather long caption that will not fit";
  RECT rect{0, 0, 100, 40};
  // DT_CALCRECT overwrites its rectangle, so measuring uses a copy and the drawing below still
  // gets the full 100 pixels.
  RECT measured = rect;
  canvas.dc().DrawText(text, -1, &measured, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(measured.right, 100);
  // Guards against shortening too much: a lone ellipsis would also fit into 100.
  EXPECT_GT(measured.right, 50);
  // With clipping off, nothing but the shortening can keep the ink inside the rectangle.
  canvas.dc().DrawText(text, -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  RECT ink = canvas.Ink();
  EXPECT_LE(ink.right, 100) << "even unclipped, the shortened text ends inside";

  canvas.Clear();
  RECT clipped{0, 0, 100, 40};
  canvas.dc().DrawText(text, -1, &clipped, DT_SINGLELINE);
  EXPECT_LE(canvas.Ink().right, 100) << "DrawText clips to its rectangle";
  canvas.Clear();
  canvas.dc().DrawText(text, -1, &clipped, DT_SINGLELINE | DT_NOCLIP);
  // The counter-check: without clipping the same text does run past 100, so the clipped result
  // above was not just a short text.
  EXPECT_GT(canvas.Ink().right, 100);
}

TEST(Text, ChineseIsDrawnWithRealGlyphs) {
  TextCanvas canvas(120, 40);
  canvas.dc().SetTextColor(RGB(0, 0, 0));
  canvas.dc().TextOut(2, 2, u"中", 1);
  int zhong = canvas.InkCount();
  // Keeps the first character's picture, which must happen before Clear wipes the canvas.
  Surface first = canvas.surface();
  canvas.Clear();
  canvas.dc().TextOut(2, 2, u"文", 1);
  int wen = canvas.InkCount();
  EXPECT_GT(zhong, 20);
  EXPECT_GT(wen, 20);
  bool differ = false;
  for (int y = 0; y < 40 && !differ; ++y)
    for (int x = 0; x < 120 && !differ; ++x)
      differ = first.At(x, y) != canvas.surface().At(x, y);
  EXPECT_TRUE(differ) << "two characters drawn alike means a missing-glyph box";
  EXPECT_GT(canvas.dc().GetTextExtent(u"中", 1).cx, canvas.dc().GetTextExtent(u"i", 1).cx);
}

TEST(Text, LatinFaceFallsBackForChinese) {
  TextCanvas canvas(120, 40, u"Arial");
  canvas.dc().SetTextColor(RGB(0, 0, 0));
  canvas.dc().TextOut(0, 0, u"汉字", 2);
  // Arial has no Chinese glyphs, so this ink has to come from another font. The limit is the 20
  // pixels per character used above, taken twice.
  EXPECT_GT(canvas.InkCount(), 40);
}

TEST(Text, OpaqueBackgroundAndAlignment) {
  TextCanvas canvas(100, 30);
  canvas.dc().SetBkMode(OPAQUE);
  canvas.dc().SetBkColor(RGB(0, 0, 255));
  canvas.dc().SetTextAlign(TA_RIGHT | TA_TOP);
  canvas.dc().TextOut(90, 0, u"ab", 2);
  CSize extent = canvas.dc().GetTextExtent(u"ab", 2);
  RECT ink = canvas.Ink();
  // The opaque background fills the whole text cell with blue, so the ink box equals the extent
  // exactly and needs no margin. TA_RIGHT makes x = 90 the right edge: an extent of 16 would cover
  // x from 74 to 89.
  EXPECT_EQ(ink.right, 90);
  EXPECT_EQ(ink.left, 90 - extent.cx);
  EXPECT_EQ(ink.bottom - ink.top, extent.cy);
}

TEST(Text, FontParametersShapeTheGlyphs) {
  // low and high are inclusive limits for the measured cell height, one pixel either way for
  // positive requests.
  struct Height {
    LONG requested;
    int low;
    int high;
  };
  // Positive heights are cells (ascent plus descent); negative ones the
  // character height, so the cell is somewhat taller.
  const Height heights[] = {{12, 11, 13}, {20, 19, 21}, {32, 31, 33}, {-12, 12, 18}, {-20, 20, 30}};
  for (const Height& h : heights) {
    TextCanvas canvas;
    CFont font;
    font.CreateFont(h.requested, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
    canvas.dc().SelectObject(&font);
    TEXTMETRICW metrics{};
    canvas.dc().GetTextMetrics(&metrics);
    EXPECT_GE(metrics.tmHeight, h.low) << h.requested;
    EXPECT_LE(metrics.tmHeight, h.high) << h.requested;
    canvas.dc().SelectStockObject(SYSTEM_FONT);
  }

  // Draws the same mixed Latin and Chinese text at the same place on a fresh canvas, so weight and
  // underline are the only differences between runs. It returns the ink count and hands the ink
  // box back through the pointer.
  auto inkOf = [](LONG weight, BYTE underline, RECT* box) {
    TextCanvas canvas;
    CFont font;
    font.CreateFont(-20, 0, 0, 0, weight, 0, underline, 0, GB2312_CHARSET, 0, 0, 0, 0, u"宋体");
    canvas.dc().SelectObject(&font);
    canvas.dc().SetTextColor(RGB(0, 0, 0));
    canvas.dc().TextOut(4, 4, u"Hi 棋", 4);
    *box = canvas.Ink();
    int count = canvas.InkCount();
    canvas.dc().SelectStockObject(SYSTEM_FONT);
    return count;
  };
  RECT regularBox{};
  RECT boldBox{};
  RECT underlinedBox{};
  int regular = inkOf(FW_NORMAL, 0, &regularBox);
  int bold = inkOf(FW_BOLD, 0, &boldBox);
  inkOf(FW_NORMAL, 1, &underlinedBox);
  // Asks for more than a tenth of extra ink: 200 regular pixels would require at least 221 bold
  // ones.
  EXPECT_GT(bold, regular * 11 / 10) << "bold strokes are heavier";
  EXPECT_GT(underlinedBox.bottom, regularBox.bottom) << "the underline lies below the glyphs";
}
