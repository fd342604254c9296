/*
 * Builds stock GDI objects on first request and hands out the same shared instance from then on.
 * Get uses the stock index as a slot number, fills an empty slot through MakeStock and registers
 * the new object; the mutex makes that check and fill one step when several threads ask.
 * DefaultBitmap keeps its single bitmap in a static of its own, outside that table.
 */
#include "platform/win32/StockObjects.h"

#include <array>
#include <mutex>

#include "platform/win32/GdiBitmap.h"
#include "platform/win32/GdiBrush.h"
#include "platform/win32/GdiFont.h"
#include "platform/win32/GdiPen.h"

namespace {

// DEFAULT_GUI_FONT is the highest index MakeStock answers, so the table needs one slot more than
// its value.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

std::shared_ptr<GdiObject> MakeStock(int index) {
  switch (index) {
  case WHITE_BRUSH: return std::make_shared<GdiBrush>(RGB(255, 255, 255));
  case LTGRAY_BRUSH: return std::make_shared<GdiBrush>(RGB(192, 192, 192));
  case GRAY_BRUSH: return std::make_shared<GdiBrush>(RGB(128, 128, 128));
  case DKGRAY_BRUSH: return std::make_shared<GdiBrush>(RGB(64, 64, 64));
  case BLACK_BRUSH: return std::make_shared<GdiBrush>(RGB(0, 0, 0));
  case NULL_BRUSH: return std::make_shared<GdiBrush>(RGB(0, 0, 0), true);
  case WHITE_PEN: return std::make_shared<GdiPen>(PS_SOLID, 1, RGB(255, 255, 255));
  case BLACK_PEN: return std::make_shared<GdiPen>(PS_SOLID, 1, RGB(0, 0, 0));
  case NULL_PEN: return std::make_shared<GdiPen>(PS_NULL, 1, RGB(0, 0, 0));
  case SYSTEM_FONT:
  case DEFAULT_GUI_FONT: {
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    const char16_t face[] = u"宋体";
    for (std::size_t i = 0; i < CountArray(face); ++i)
      font.lfFaceName[i] = face[i];
    return std::make_shared<GdiFont>(font);
  }
  default: return nullptr;
  }
}

} // namespace

std::shared_ptr<GdiObject> StockObjects::Get(int index) {
  static std::mutex mutex;
  static std::array<std::shared_ptr<GdiObject>, kStockCount> made;
  if (index < 0 || index >= kStockCount)
    return nullptr;
  std::lock_guard lock(mutex);
  // An index in range that has no case in MakeStock leaves its slot null, so it is tried again on
  // each call and nothing is registered.
  if (!made[index]) {
    made[index] = MakeStock(index);
    if (made[index])
      GdiObject::Register(made[index], true);
  }
  return made[index];
}

std::shared_ptr<GdiBitmap> StockObjects::DefaultBitmap() {
  // The language runs this initialiser once even when first calls race, so no mutex is taken here.
  static std::shared_ptr<GdiBitmap> bitmap = [] {
    auto made = GdiBitmap::Make(1, 1, true, false);
    GdiObject::Register(made, true);
    return made;
  }();
  return bitmap;
}
