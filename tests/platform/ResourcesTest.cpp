// Embedded resources: lookups by id, name and type, per module, switching
// the current resource module, strings and bitmaps.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

// NOTE: WinUser.h ahead of WinResource.h on purpose: both offer
// MAKEINTRESOURCE, and either order must compile.
#include "platform/win32/WinUser.h"

#include "platform/atl/CImage.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinResource.h"

// Checks resource lookups against two loaded modules, the test program and a shared library. Both
// hold a bitmap 141 and a string 100 with different content, so the pixel or text that comes back
// tells which module answered. Other entries exist in the program alone and show a lookup in the
// library going on to the program. The later tests carry loaded bitmaps and icons through drawing,
// window use and destruction, and the current-module test puts back the handle it changed.
const char* ResourceLibraryName();

namespace {

HINSTANCE Program() { return GetModuleHandleW(u"TestProgram"); }
HINSTANCE Library() { return GetModuleHandleW(u"TestLibrary.dll"); }

// The view borrows the resource's memory and takes its length from SizeofResource, because
// resource data need not end in a zero and may hold zeros inside.
std::string_view Bytes(HMODULE module, HRSRC found) {
  HGLOBAL loaded = LoadResource(module, found);
  return std::string_view(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
}

// The colour of a bitmap's pixel through a memory DC.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF color = GetPixel(dc, x, y);
  // A bitmap cannot be deleted while it is selected into a DC. Selecting the old one back lets the
  // caller delete its bitmap afterwards.
  SelectObject(dc, old);
  DeleteDC(dc);
  return color;
}

} // namespace

TEST(Resources, ModulesAreFoundByName) {
  EXPECT_STREQ(ResourceLibraryName(), "TestLibrary");
  ASSERT_NE(Program(), nullptr);
  ASSERT_NE(Library(), nullptr);
  EXPECT_NE(Program(), Library());
  EXPECT_EQ(GetModuleHandleW(nullptr), Program()) << "a null name is the program";
  EXPECT_EQ(GetModuleHandleW(u"testlibrary"), Library()) << "names ignore case";
  EXPECT_EQ(GetModuleHandleW(u"Missing.dll"), nullptr);
}

TEST(Resources, FoundByIdNameAndType) {
  struct Case {
    const char* what;
    LPCWSTR name;
    LPCWSTR type;
    bool found;
  };
  // A name or type is either a string or a 16-bit id carried in the pointer value. The text "#141"
  // is a third spelling and means the same id as MAKEINTRESOURCEW(141). A name counts as found
  // only under its own type, so PNG_DOT is missing among the bitmaps.
  const Case cases[] = {
      {"bitmap by id", MAKEINTRESOURCEW(141), RT_BITMAP, true},
      {"bitmap by #id", u"#141", RT_BITMAP, true},
      {"bitmap by name", u"IDB_NAMED", RT_BITMAP, true},
      {"names ignore case", u"idb_named", RT_BITMAP, true},
      {"png by name and type name", u"PNG_DOT", u"PNG", true},
      {"dialog template", MAKEINTRESOURCEW(169), RT_DIALOG, true},
      {"wrong type", u"PNG_DOT", RT_BITMAP, false},
      {"missing id", MAKEINTRESOURCEW(142), RT_BITMAP, false},
      {"missing name", u"PNG_NONE", u"PNG", false},
      {"unknown type", MAKEINTRESOURCEW(141), u"GIF", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindResourceW(Program(), c.name, c.type) != nullptr, c.found) << c.what;

  HRSRC png = FindResourceW(Program(), u"PNG_DOT", u"PNG");
  std::string_view bytes = Bytes(Program(), png);
  ASSERT_GT(bytes.size(), 8u);
  // A PNG signature is 8 bytes long and has its letters at offsets 1 to 3, behind a non-ASCII
  // first byte. The size check above keeps substr within the data.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  HRSRC dialog = FindResourceW(Program(), MAKEINTRESOURCEW(169), RT_DIALOG);
  // This dialog resource holds a line of text, and the comparison includes its line end, so the
  // size must match to the byte.
  EXPECT_EQ(Bytes(Program(), dialog), "DIALOG 169 \"Options\"\n");
}

TEST(Resources, NumericNamesAreSixteenBitIdsFromEitherHeader) {
  EXPECT_EQ(MAKEINTRESOURCE(141), MAKEINTRESOURCEW(141));
  // 0x10000 + 141 is 65677. Keeping the low 16 bits leaves 141.
  EXPECT_EQ(MAKEINTRESOURCE(0x10000 + 141), MAKEINTRESOURCEW(141)) << "ids are 16 bits";
  EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(0xFFFF)));
  EXPECT_TRUE(IS_INTRESOURCE(IDC_ARROW));
  // A real string lies at an address above 0xFFFF, which is how the macro tells it from an id.
  EXPECT_FALSE(IS_INTRESOURCE(u"PNG_DOT"));
  EXPECT_NE(FindResourceW(Program(), MAKEINTRESOURCE(141), RT_BITMAP), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, MAKEINTRESOURCE(32512)));
}

TEST(Resources, EachModuleHasItsOwn) {
  // The same id gives red and blue pixels from the program and a green one from the library, so a
  // mixed-up module shows in the colour.
  HBITMAP mine = LoadBitmapW(Program(), MAKEINTRESOURCEW(141));
  HBITMAP theirs = LoadBitmapW(Library(), MAKEINTRESOURCEW(141));
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(PixelOf(mine, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(mine, 1, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(theirs, 0, 0), RGB(0, 255, 0));
  // The library has no such picture: its lookup goes on to the program's.
  HRSRC fallback = FindResourceW(Library(), u"PNG_DOT", u"PNG");
  // Comparing the handles proves that the fallback reaches the program's own entry, not just some
  // entry of that name.
  EXPECT_EQ(fallback, FindResourceW(Program(), u"PNG_DOT", u"PNG"));
  EXPECT_NE(fallback, nullptr);
  // A name that neither module holds must still end in null after the fallback.
  EXPECT_EQ(FindResourceW(Library(), u"PNG_NONE", u"PNG"), nullptr);
  EXPECT_NE(FindResourceW(nullptr, u"PNG_DOT", u"PNG"), nullptr) << "a null module searches all";
  DeleteObject(mine);
  DeleteObject(theirs);
}

TEST(Resources, StringsLoadFromTheirTables) {
  WCHAR buffer[32];
  // The result counts characters without the closing zero, so "Hello" gives 5.
  EXPECT_EQ(LoadStringW(Program(), 100, buffer, 32), 5);
  EXPECT_EQ(std::u16string(buffer), u"Hello");
  // The count is in UTF-16 units, not bytes: four Chinese characters and a full-width comma give
  // 5.
  EXPECT_EQ(LoadStringW(Program(), 101, buffer, 32), 5);
  EXPECT_EQ(std::u16string(buffer), u"你好，世界");
  LoadStringW(Program(), 102, buffer, 32);
  EXPECT_EQ(std::u16string(buffer), u"Two\nlines");
  // Room for 3 characters includes the closing zero, so two letters fit and 2 is returned.
  EXPECT_EQ(LoadStringW(Program(), 100, buffer, 3), 2) << "cut to the buffer";
  EXPECT_EQ(std::u16string(buffer), u"He");
  EXPECT_EQ(LoadStringW(Program(), 999, buffer, 32), 0);
  // Both modules define string 100. The library's own text wins over the program's, and the
  // fallback applies only to ids it lacks, such as 101 below.
  EXPECT_EQ(LoadStringW(Library(), 100, buffer, 32), 16);
  EXPECT_EQ(std::u16string(buffer), u"From the library");
  EXPECT_EQ(LoadStringW(Library(), 101, buffer, 32), 5) << "only the program has it";
  EXPECT_EQ(LoadStringW(Library(), 999, buffer, 32), 0);
}

TEST(Resources, CurrentModuleSwitchesWhereLookupsGo) {
  EXPECT_EQ(AfxGetResourceHandle(), Program());
  CBitmap mine;
  ASSERT_TRUE(mine.LoadBitmap(141));
  EXPECT_EQ(PixelOf(mine, 0, 0), RGB(255, 0, 0));
  // The current module outlives this test. It is saved here and restored at the end, because other
  // lookups, and the first check of this test, count on the program being current.
  HINSTANCE saved = AfxGetResourceHandle();
  AfxSetResourceHandle(Library());
  CBitmap theirs;
  ASSERT_TRUE(theirs.LoadBitmap(141));
  EXPECT_EQ(PixelOf(theirs, 0, 0), RGB(0, 255, 0));
  // A library that switched to its own module still finds what only the
  // program has; and so does the program's code running meanwhile.
  CBitmap programs;
  EXPECT_TRUE(programs.LoadBitmap(u"IDB_NAMED"));
  AfxSetResourceHandle(saved);
}

TEST(Resources, ImagesLoadFromBitmapResources) {
  CImage image;
  image.LoadFromResource(Program(), 141);
  ASSERT_FALSE(image.IsNull());
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetHeight(), 1);
  // A negative pitch means the next row down lies earlier in memory, so code that steps through
  // the rows must add the pitch with its sign.
  EXPECT_LT(image.GetPitch(), 0) << "a bottom-up DIB section";
  EXPECT_EQ(image.GetPixel(1, 0), RGB(0, 0, 255));
  CImage none;
  none.LoadFromResource(Program(), 4242);
  EXPECT_TRUE(none.IsNull());
}

TEST(Resources, IconsLoadFromPngResourcesAndBlendWhenDrawn) {
  HICON icon = LoadIcon(Program(), MAKEINTRESOURCEW(130));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIcon(Program(), MAKEINTRESOURCEW(4242)), nullptr);
  EXPECT_EQ(LoadIcon(Library(), MAKEINTRESOURCEW(4242)), nullptr);
  // Gives a second icon handle for the same resource, with its own lifetime. Sizes of 0 with
  // LR_DEFAULTCOLOR keep the picture's own size.
  HICON image = static_cast<HICON>(LoadImageW(Program(), MAKEINTRESOURCEW(130), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
  ASSERT_NE(image, nullptr);

  HDC dc = CreateCompatibleDC(nullptr);
  // The icon is 3 by 1 pixels: red, half-transparent blue, transparent. A 6 by 2 canvas leaves
  // room around it for DrawIcon and is exactly double for the stretched draw.
  HBITMAP canvas = CreateBitmap(6, 2, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 6, 2};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, white);
  EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  const COLORREF half = GetPixel(dc, 1, 0);
  // Half blue over white keeps about half of the white's red and green, 255 / 2 or near 127, while
  // blue stays at 255. The tolerance of 2 allows for rounding.
  EXPECT_NEAR(GetRValue(half), 127, 2);
  EXPECT_NEAR(GetGValue(half), 127, 2);
  EXPECT_EQ(GetBValue(half), 255);
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255)) << "transparent";
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 255, 255)) << "drawn at its own size";
  FillRect(dc, &all, white);
  EXPECT_TRUE(DrawIconEx(dc, 0, 0, image, 6, 2, 0, nullptr, DI_NORMAL));
  // At double size, target (1, 1) comes from source (0, 0), which is red, and (5, 1) from source
  // (2, 0), which is transparent.
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0)) << "stretched";
  EXPECT_EQ(GetPixel(dc, 5, 1), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteObject(white);
  DeleteObject(canvas);
  DeleteDC(dc);

  EXPECT_TRUE(DestroyIcon(image));
  // The handle died with the first call, so a second destroy must report failure. The other icon
  // is untouched by this and is still destroyed successfully at the end.
  EXPECT_FALSE(DestroyIcon(image));
  EXPECT_FALSE(DrawIcon(nullptr, 0, 0, image));
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST(Resources, WindowsKeepTheirIconsAndIconStaticsDrawThem) {
  InitCommonControls();
  HICON icon = LoadIcon(Program(), MAKEINTRESOURCEW(130));
  ASSERT_NE(icon, nullptr);
  HWND hwnd = CreateWindowEx(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE | SS_ICON, 0, 0, 5, 3, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  CWnd wnd;
  ASSERT_TRUE(wnd.Attach(hwnd));
  // SetIcon returns the icon that was set before: null the first time, then the icon itself when
  // it is cleared. TRUE selects the large icon, and setting it leaves the small one empty.
  EXPECT_EQ(wnd.SetIcon(icon, TRUE), nullptr);
  EXPECT_EQ(wnd.GetIcon(TRUE), icon);
  EXPECT_EQ(wnd.GetIcon(FALSE), nullptr);
  EXPECT_EQ(wnd.SetIcon(nullptr, TRUE), icon);
  EXPECT_EQ(wnd.GetIcon(TRUE), nullptr);
  // Lets go of the window before wnd is destroyed, since the handle is still used below and is
  // destroyed by hand.
  wnd.Detach();

  // Sets the picture the static control draws, which is separate from the window icon tested
  // above.
  SendMessage(hwnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  // Paints at once, so that the pixels read below already show the icon.
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  // The 3 by 1 icon in a 5 by 3 window starts at ((5 - 3) / 2, (3 - 1) / 2) = (1, 1). Row 0 lies
  // above it and must not be red.
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0)) << "centred";
  const COLORREF half = GetPixel(dc, 2, 1);
  // The background is the control's face colour, so the check asks for a clear lead of blue over
  // red instead of an exact mix.
  EXPECT_GT(GetBValue(half), GetRValue(half) + 60) << "half blue over the face";
  EXPECT_NE(GetPixel(dc, 1, 0), RGB(255, 0, 0));
  ReleaseDC(hwnd, dc);
  DestroyWindow(hwnd);
  DestroyIcon(icon);
}
