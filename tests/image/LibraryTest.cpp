// The library's entry and its engine binding when no engine module is
// there, and the module loader's failures.

#include <gtest/gtest.h>

#include "image/CDrawlith.h"
#include "image/PictorelLibrary.h"
#include "platform/gdiplus/GdiPlus.h"
#include "platform/win32/WinModule.h"

// These checks hold because GDI+ starts when the library loads; the test makes no startup call of
// its own.
TEST(PictorelLibrary, GdiplusRunsWhileTheLibraryIsLoaded) {
  EXPECT_NE(PictorelLibrary::GdiplusToken(), 0u);
  EXPECT_TRUE(Gdiplus::GdiplusIsRunning());
}

// With no engine module to bind to, the drawing calls must report failure.
TEST(Drawlith, MissingEngineLeavesTheBindingEmpty) {
  EXPECT_EQ(CDrawlith::GetDrawlith(), nullptr);
  EXPECT_FALSE(CDrawlith::BeginDraw(nullptr));
  EXPECT_FALSE(CDrawlith::EndDraw(nullptr));
}

TEST(ModuleLoader, MissingModulesAndSymbolsGiveNull) {
  EXPECT_EQ(LoadLibraryW(u"Drawlith.dll"), nullptr) << "no engine next to this program";
  EXPECT_EQ(LoadLibraryW(u"NoSuchModule"), nullptr);
  EXPECT_EQ(LoadLibraryW(u""), nullptr);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  // The address of a local variable stands in for a handle the loader never gave out, so both
  // calls below must reject an unknown handle and not only a null one.
  int notAModule = 0;
  auto bogus = reinterpret_cast<HMODULE>(&notAModule);
  EXPECT_EQ(GetProcAddress(bogus, "CreateDrawlith"), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "CreateDrawlith"), nullptr);
  EXPECT_FALSE(FreeLibrary(bogus));
  EXPECT_FALSE(FreeLibrary(nullptr));
}
