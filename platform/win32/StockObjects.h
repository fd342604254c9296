#pragma once
// The stock pens, brushes and fonts, and the one-pixel monochrome bitmap
// that a new memory DC holds. Made once, registered, never deleted.

#include <memory>

#include "platform/win32/GdiObject.h"

class GdiBitmap;

class StockObjects {
public:
  // Null for an index that is not a stock object.
  static std::shared_ptr<GdiObject> Get(int index);
  static std::shared_ptr<GdiBitmap> DefaultBitmap();
};
