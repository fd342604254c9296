// With a drawing engine next to the program: the binding finds it by name,
// and the Ex classes and CDFontEx send their work to it with the values
// their forms give; CDFontEx breaks lines itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/CBitImageEx.h"
#include "image/CDFontEx.h"
#include "image/CDrawlith.h"
#include "image/CPngImageEx.h"
#include "platform/mfc/CRgn.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/WinModule.h"
#include "platform/win32/WinResource.h"
#include "tests/image/ImageTestSupport.h"
#include "tests/image/RecordingEngine.h"

namespace {

using Values = std::vector<long long>;

// Each test drives the drawing classes, then reads what the engine recorded. The record belongs to
// the loaded module and is reached through one pointer fetched in SetUp, so nothing here keeps a
// copy unless Take or TakeAll makes one. A test takes the record after each step, because
// leftovers would be counted with the next step's calls.
class EngineTest : public ::testing::Test {
protected:
  // A fatal assertion here makes the test framework skip the test body, so no test runs with a
  // null record pointer.
  void SetUp() override {
    m_module = LoadLibraryW(u"Drawlith.dll");
    ASSERT_NE(m_module, nullptr);
    auto calls = reinterpret_cast<RecordedEngineCallsFunction>(GetProcAddress(m_module, "RecordedEngineCalls"));
    ASSERT_NE(calls, nullptr);
    m_calls = calls();
    // Objects destroyed at the end of an earlier test can record calls too, so each test starts
    // from an empty record.
    m_calls->clear();
  }
  void TearDown() override { FreeLibrary(m_module); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const EngineCall& call : *m_calls)
      names.push_back(call.name);
    return names;
  }
  // The only call recorded since the last Take, which clears the record.
  EngineCall Take() {
    // This is EXPECT and not ASSERT because a fatal assertion can only stand in a function that
    // returns void. With no call recorded, a default EngineCall is returned, and the caller's
    // comparisons fail without reading an empty vector.
    EXPECT_EQ(m_calls->size(), 1u) << (m_calls->empty() ? "none" : m_calls->front().name);
    EngineCall call = m_calls->empty() ? EngineCall{} : m_calls->back();
    m_calls->clear();
    return call;
  }
  std::vector<EngineCall> TakeAll() {
    // The copy has to come before the clear, since m_calls points at the live record.
    std::vector<EngineCall> all = *m_calls;
    m_calls->clear();
    return all;
  }

  HMODULE m_module = nullptr;
  std::vector<EngineCall>* m_calls = nullptr;
  // No window is created for it. The tests only compare its address with the owner that the engine
  // received.
  CWnd m_owner;
};

HINSTANCE Module() { return GetModuleHandleW(u"PictorelTests"); }

} // namespace

// Each Take also proves that one binding call makes exactly one engine call.
TEST_F(EngineTest, BindingFindsTheEngineByName) {
  ASSERT_NE(CDrawlith::GetDrawlith(), nullptr);
  EXPECT_TRUE(CDrawlith::BeginDraw(&m_owner));
  EngineCall begin = Take();
  EXPECT_EQ(begin.name, "BeginDraw");
  EXPECT_EQ(begin.owner, &m_owner);
  EXPECT_TRUE(CDrawlith::EndDraw(&m_owner));
  EXPECT_EQ(Take().name, "EndDraw");
}

TEST_F(EngineTest, BitImageExDrawsThroughTheEngine) {
  CBitImageEx image;
  // One load has two effects: the engine gets the resource number, and a GDI bitmap is loaded
  // beside it. The bitmap supplies the 4 by 2 size that the whole-image forms below send.
  image.LoadFromResource(&m_owner, Module(), 141);
  EngineCall load = Take();
  EXPECT_EQ(load.name, "LoadBitmapResource");
  EXPECT_EQ(load.owner, &m_owner);
  EXPECT_EQ(load.values, Values{141});
  ASSERT_EQ(image.GetWidth(), 4) << "the GDI bitmap is loaded as well";

  struct Case {
    const char* what;
    // Lambdas that capture nothing convert to this plain function pointer, so each row can hold
    // its own call.
    bool (*draw)(CBitImageEx&);
    const char* call;
    Values values;
  };
  const COLORREF key = RGB(1, 2, 3);
  // Values run destination x, y, width, height, then source x and y. The keyed and stretched calls
  // add a source width and height, and opacity comes last. The part forms draw unscaled: "keyed
  // part" repeats 3, 4 as the source size. The whole form at 5, 6 fills in 4, 2 for both sizes and
  // 0, 0 for the source corner. Forms without an opacity argument send 255.
  const Case cases[] = {
      {"keyed whole", [](CBitImageEx& i) { return i.TransDrawImage(nullptr, 5, 6, RGB(1, 2, 3)); }, "DrawImageKeyed",
       {5, 6, 4, 2, 0, 0, 4, 2, key, 255}},
      {"keyed part", [](CBitImageEx& i) { return i.TransDrawImage(nullptr, 1, 2, 3, 4, 5, 6, RGB(1, 2, 3)); },
       "DrawImageKeyed", {1, 2, 3, 4, 5, 6, 3, 4, key, 255}},
      {"keyed stretched",
       [](CBitImageEx& i) { return i.TransDrawImage(nullptr, 1, 2, 3, 4, 5, 6, 7, 8, RGB(1, 2, 3)); },
       "DrawImageKeyed", {1, 2, 3, 4, 5, 6, 7, 8, key, 255}},
      {"alpha whole", [](CBitImageEx& i) { return i.AlphaDrawImage(nullptr, 3, 4, 90); }, "DrawImagePart",
       {3, 4, 4, 2, 0, 0, 90}},
      {"alpha part", [](CBitImageEx& i) { return i.AlphaDrawImage(nullptr, 1, 2, 3, 4, 5, 6, 90); },
       "DrawImagePart", {1, 2, 3, 4, 5, 6, 90}},
      {"alpha stretched", [](CBitImageEx& i) { return i.AlphaDrawImage(nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 90); },
       "DrawImageStretched", {1, 2, 3, 4, 5, 6, 7, 8, 90}},
      {"blend part", [](CBitImageEx& i) { return i.BlendDrawImage(nullptr, 1, 2, 3, 4, 5, 6, RGB(1, 2, 3), 40); },
       "DrawImageKeyed", {1, 2, 3, 4, 5, 6, 3, 4, key, 40}},
      {"blend stretched",
       [](CBitImageEx& i) { return i.BlendDrawImage(nullptr, 1, 2, 3, 4, 5, 6, 7, 8, RGB(1, 2, 3), 40); },
       "DrawImageKeyed", {1, 2, 3, 4, 5, 6, 7, 8, key, 40}},
      {"blit with a null HDC", [](CBitImageEx& i) { return i.BitBlt(nullptr, 1, 2, 3, 4, 5, 6, SRCCOPY) == 1; },
       "DrawImagePart", {1, 2, 3, 4, 5, 6, 255}},
      {"blit whole", [](CBitImageEx& i) { return i.BitBlt(nullptr, 7, 8) == 1; }, "DrawImagePart",
       {7, 8, 4, 2, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.draw(image)) << c.what;
    EngineCall call = Take();
    EXPECT_EQ(call.name, c.call) << c.what;
    EXPECT_EQ(call.owner, &m_owner) << c.what;
    // The key ties the draw to the image loaded above, by its resource number.
    EXPECT_EQ(call.key, "bitmap:141") << c.what;
    EXPECT_EQ(call.values, c.values) << c.what;
  }

  // Two pixels make a 2 by 1 picture. The record holds the value of the first pixel, 0x11223344,
  // in the place of the pointer.
  DWORD pixels[2] = {0x11223344, 0};
  EXPECT_TRUE(CBitImageEx::D2DDrawCustomImage(&m_owner, 1, 2, 3, 4, pixels, 2, 1, 128));
  EngineCall custom = Take();
  EXPECT_EQ(custom.name, "DrawCustomImage");
  EXPECT_EQ(custom.values, (Values{1, 2, 3, 4, 0x11223344, 2, 1, 128}));
}

TEST_F(EngineTest, TilesGoToTheEngineOneByOne) {
  CBitImageEx image;
  image.LoadFromResource(&m_owner, Module(), 141);
  TakeAll();
  // A 4 by 2 image over a 10 by 3 area gives columns at 0, 4 and 8 and rows at 0 and 2. The last
  // column is cut to 2 wide and the last row to 1 high, with no scaling. Tiles go down a column
  // before moving right, and the expected list depends on that order.
  ASSERT_TRUE(image.DrawImageTile(nullptr, 0, 0, 10, 3));
  std::vector<EngineCall> tiles = TakeAll();
  const Values want[] = {{0, 0, 4, 2, 0, 0, 255}, {0, 2, 4, 1, 0, 0, 255}, {4, 0, 4, 2, 0, 0, 255},
                         {4, 2, 4, 1, 0, 0, 255}, {8, 0, 2, 2, 0, 0, 255}, {8, 2, 2, 1, 0, 0, 255}};
  // This must be fatal, because the loop below indexes the expected list by the recorded count.
  ASSERT_EQ(tiles.size(), std::size(want));
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(tiles[i].name, "DrawImagePart");
    EXPECT_EQ(tiles[i].values, want[i]) << "tile " << i;
  }
  Canvas canvas(20, 20, kGrey);
  // The clip box covers x 0 to 2 in row 0, which touches only the first tile, so the other five
  // are skipped before they reach the engine.
  IntersectClipRect(canvas.dc(), 0, 0, 3, 1);
  ASSERT_TRUE(image.DrawImageTile(DcOf(canvas), 0, 0, 10, 3));
  EXPECT_EQ(TakeAll().size(), 1u) << "only the tile in the clip box";
  // 400 is the whole 20 by 20 canvas. The DC supplies the clip box and nothing more.
  EXPECT_EQ(canvas.Count(kGrey), 400) << "the DC is not drawn on";

  CRgn region;
  // Pixel 0, 0 has the key colour and falls outside the region, while its neighbour is inside. The
  // engine is not asked at all.
  ASSERT_TRUE(image.CreateImageRegion(region, kKey));
  EXPECT_FALSE(region.PtInRegion(0, 0)) << "the region comes from the GDI bitmap";
  EXPECT_TRUE(region.PtInRegion(1, 0));
  EXPECT_TRUE(TakeAll().empty());
}

TEST_F(EngineTest, PngImageExLoadsAndDrawsThroughTheEngine) {
  CPngImageEx never;
  EXPECT_TRUE(never.IsNull());

  CPngImageEx image;
  // A true result therefore says only that the request was sent, not that a picture exists.
  EXPECT_TRUE(image.LoadImageW(&m_owner, Module(), u"PNG_NONE")) << "the engine's result is not examined";
  EngineCall load = Take();
  EXPECT_EQ(load.name, "LoadImageResource");
  EXPECT_EQ(load.text, "PNG_NONE/PNG");
  EXPECT_FALSE(image.IsNull());
  EXPECT_EQ(image.GetWidth(), kEngineImageWidth);
  EXPECT_EQ(image.GetHeight(), kEngineImageHeight);
  // The image takes its size from the engine, so asking for it leaves calls in the record that
  // would upset the first case below.
  TakeAll();

  struct Case {
    const char* what;
    bool (*draw)(CPngImageEx&);
    std::vector<std::string> calls;
    Values values; // of the last call
  };
  // Only "alpha whole" needs the picture's size, so it asks for height and then width before
  // drawing a part that covers the full picture. The names are compared in order, so swapping the
  // two queries would fail.
  const Case cases[] = {
      {"whole", [](CPngImageEx& i) { return i.DrawImage(nullptr, 3, 4); }, {"DrawImage"}, {3, 4, 255}},
      {"part", [](CPngImageEx& i) { return i.DrawImage(nullptr, 1, 2, 3, 4, 5, 6); }, {"DrawImagePart"},
       {1, 2, 3, 4, 5, 6, 255}},
      {"stretched", [](CPngImageEx& i) { return i.DrawImage(nullptr, 1, 2, 3, 4, 5, 6, 7, 8); },
       {"DrawImageStretched"}, {1, 2, 3, 4, 5, 6, 7, 8, 255}},
      {"alpha whole", [](CPngImageEx& i) { return i.AlphaDrawImage(nullptr, 3, 4, 50); },
       {"GetImageHeight", "GetImageWidth", "DrawImagePart"}, {3, 4, kEngineImageWidth, kEngineImageHeight, 0, 0, 50}},
      {"alpha part", [](CPngImageEx& i) { return i.AlphaDrawImage(nullptr, 1, 2, 3, 4, 5, 6, 50); },
       {"DrawImagePart"}, {1, 2, 3, 4, 5, 6, 50}},
      {"alpha stretched", [](CPngImageEx& i) { return i.AlphaDrawImage(nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 50); },
       {"DrawImageStretched"}, {1, 2, 3, 4, 5, 6, 7, 8, 50}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.draw(image)) << c.what;
    // Names must be read first, because TakeAll empties the record.
    EXPECT_EQ(Names(), c.calls) << c.what;
    std::vector<EngineCall> calls = TakeAll();
    ASSERT_FALSE(calls.empty()) << c.what;
    EXPECT_EQ(calls.back().key, "resource:PNG_NONE") << c.what;
    EXPECT_EQ(calls.back().owner, &m_owner) << c.what;
    EXPECT_EQ(calls.back().values, c.values) << c.what;
  }

  // The first call reaches the engine and leaves the object null. A second one still returns true
  // but sends nothing, so destroying twice is harmless to the engine's count.
  EXPECT_TRUE(image.DestroyImage());
  EngineCall destroyed = Take();
  EXPECT_EQ(destroyed.name, "DestroyImage");
  EXPECT_EQ(destroyed.key, "resource:PNG_NONE");
  EXPECT_TRUE(image.IsNull());
  EXPECT_TRUE(image.DestroyImage());
  EXPECT_TRUE(TakeAll().empty()) << "nothing left for the engine to destroy";

  CPngImageEx file;
  // As with resources, the load reports true for a path that names no picture, and the key is
  // built from that path.
  EXPECT_TRUE(file.LoadImageW(&m_owner, u"/no/such/picture.png"));
  EngineCall fromFile = Take();
  EXPECT_EQ(fromFile.name, "LoadImageFile");
  EXPECT_EQ(fromFile.key, "file:/no/such/picture.png");
}

TEST_F(EngineTest, FontDrawsPointsAndBreaksLinesInRectangles) {
  {
    // The inner block ends the font's life early, so that the engine call made by its destructor
    // can be checked after it.
    CDFontEx font;
    font.CreateFontW(&m_owner, u"宋体", 12, FW_NORMAL);
    EngineCall created = Take();
    EXPECT_EQ(created.name, "CreateFont");
    EXPECT_EQ(created.text, "宋体");
    EXPECT_EQ(created.values, (Values{12, FW_NORMAL, kEngineFirstFont}));
    // The third recorded value is the handle the engine gave out. Every later draw with this font
    // has to carry it.
    const int fontHandle = int(created.values[2]);

    // The point form passes position and format through untouched: DT_CENTER is left for the
    // engine to apply.
    font.DrawTextW(nullptr, u"Renju", 30, 40, RGB(9, 8, 7), DT_CENTER);
    EngineCall at = Take();
    EXPECT_EQ(at.name, "DrawTextAt");
    EXPECT_EQ(at.owner, &m_owner);
    EXPECT_EQ(at.text, "Renju");
    EXPECT_EQ(at.values, (Values{fontHandle, 30, 40, RGB(9, 8, 7), DT_CENTER}));

    struct Line {
      std::string text;
      long long top;
    };
    struct Case {
      const char* what;
      const char16_t* text;
      RECT rect;
      UINT format;
      std::vector<Line> lines;
    };
    // At height 12 a Latin letter counts 6 and a Chinese character 12. Nine letters make 54; a
    // tenth would reach 60, the full width, so it wraps. Lines start 12 + 5 = 17 apart. A second
    // line at 17 would end at 29, past a bottom of 20, so it is dropped, or with DT_END_ELLIPSIS
    // the first line becomes six letters and three dots, again 54. A character wider than the
    // rectangle still gets a line of its own, so breaking always advances.
    const Case cases[] = {
        {"fits", u"ABC", {0, 0, 60, 100}, DT_LEFT, {{"ABC", 0}}},
        {"empty", u"", {0, 0, 60, 100}, DT_LEFT, {{"", 0}}},
        {"latin wraps 5 pixels apart", u"ABCDEFGHIJKLMNOP", {0, 0, 60, 100}, DT_LEFT,
         {{"ABCDEFGHI", 0}, {"JKLMNOP", 17}}},
        {"chinese wraps", u"五子棋大厅对局", {0, 10, 40, 200}, DT_LEFT, {{"五子棋", 10}, {"大厅对", 27}, {"局", 44}}},
        {"no room for a second line", u"ABCDEFGHIJKLMNOP", {0, 0, 60, 20}, DT_LEFT, {{"ABCDEFGHI", 0}}},
        {"ellipsis", u"ABCDEFGHIJKLMNOP", {0, 0, 60, 20}, DT_LEFT | DT_END_ELLIPSIS, {{"ABCDEF...", 0}}},
        {"ellipsis on the second line", u"ABCDEFGHIJKLMNOPQRSTU", {0, 0, 60, 45}, DT_END_ELLIPSIS,
         {{"ABCDEFGHI", 0}, {"JKLMNO...", 17}}},
        {"wider than the rectangle", u"五五", {0, 0, 5, 100}, DT_LEFT, {{"五", 0}, {"五", 17}}},
        {"ellipsis in a tiny rectangle", u"五五", {0, 0, 5, 10}, DT_END_ELLIPSIS, {{".", 0}}},
    };
    for (const Case& c : cases) {
      // The call gets a pointer, so it works on a copy that can be compared with the original
      // afterwards.
      RECT rect = c.rect;
      font.DrawTextW(nullptr, c.text, &rect, RGB(1, 1, 1), c.format);
      std::vector<EngineCall> calls = TakeAll();
      ASSERT_EQ(calls.size(), c.lines.size()) << c.what;
      for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, "DrawTextInRect") << c.what;
        EXPECT_EQ(calls[i].text, c.lines[i].text) << c.what << " line " << i;
        // Only the top moves from line to line; left, right and bottom stay those of the caller's
        // rectangle.
        EXPECT_EQ(calls[i].values, (Values{fontHandle, c.rect.left, c.lines[i].top, c.rect.right, c.rect.bottom,
                                           RGB(1, 1, 1), c.format}))
            << c.what << " line " << i;
      }
      EXPECT_EQ(rect.top, c.rect.top) << "the caller's rectangle is not changed";
    }
  }
  // Destroying the font object sends exactly one delete, for the handle received at creation.
  EngineCall deleted = Take();
  EXPECT_EQ(deleted.name, "DeleteFont");
  EXPECT_EQ(deleted.values, Values{kEngineFirstFont});
}

TEST_F(EngineTest, OneShotFormsMakeAndDeleteAnEngineFont) {
  RECT rect{0, 0, 200, 50};
  // The static form takes no face name and uses "宋体" itself.
  CDFontEx::DrawTextW(&m_owner, nullptr, 14, FW_BOLD, u"房间", &rect, RGB(2, 2, 2), DT_CENTER);
  EXPECT_EQ(Names(), (std::vector<std::string>{"CreateFont", "DrawTextInRect", "DeleteFont"}));
  std::vector<EngineCall> calls = TakeAll();
  EXPECT_EQ(calls[0].text, "宋体");
  EXPECT_EQ(calls[0].values[0], 14);
  EXPECT_EQ(calls[0].values[1], FW_BOLD);
  EXPECT_EQ(calls[1].text, "房间");
  // The handle drawn with is the one deleted, so the temporary font does not outlive the call.
  EXPECT_EQ(calls[1].values[0], calls[2].values[0]);

  CDFontEx::DrawTextW(&m_owner, nullptr, 14, FW_NORMAL, u"Go", 5, 6, RGB(2, 2, 2), DT_LEFT);
  EXPECT_EQ(Names(), (std::vector<std::string>{"CreateFont", "DrawTextAt", "DeleteFont"}));
  TakeAll();

  CDFontEx::DrawTextW(nullptr, nullptr, 14, FW_NORMAL, u"Go", 5, 6, RGB(2, 2, 2), DT_LEFT);
  EXPECT_TRUE(TakeAll().empty()) << "the point form does nothing without an owner";
  // Unlike the point form, this one makes the font before it finds there is no owner to draw for.
  // The delete still follows, so creates and deletes stay paired.
  CDFontEx::DrawTextW(nullptr, nullptr, 14, FW_NORMAL, u"Go", &rect, RGB(2, 2, 2), DT_LEFT);
  EXPECT_EQ(Names(), (std::vector<std::string>{"CreateFont", "DeleteFont"})) << "no surface to draw on";
}
