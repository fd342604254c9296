// Loading the image library starts GDI+ and unloading it stops it; this
// program does not link the library, so the start and stop are its own.

#include <gtest/gtest.h>

#include "platform/gdiplus/GdiPlus.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinModule.h"

TEST(PictorelLoad, LoadStartsAndUnloadStopsGdiplus) {
  ASSERT_FALSE(Gdiplus::GdiplusIsRunning());
  HMODULE library = LoadLibraryW(Utf16FromUtf8(PICTOREL_FILE).c_str());
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(Gdiplus::GdiplusIsRunning());
  HMODULE again = LoadLibraryW(Utf16FromUtf8(PICTOREL_FILE).c_str());
  EXPECT_EQ(again, library);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_TRUE(Gdiplus::GdiplusIsRunning()) << "still loaded once";
  EXPECT_TRUE(FreeLibrary(library));
  EXPECT_FALSE(Gdiplus::GdiplusIsRunning());
  EXPECT_FALSE(FreeLibrary(library)) << "already freed";
}
