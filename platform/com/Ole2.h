#pragma once
// Embedding services and HIMETRIC sizes.

#include "platform/com/IStream.h"

// Marks an embedded object as held by a container; the object must be an
// OLE object.
HRESULT OleSetContainedObject(IUnknown* object, BOOL contained);

// 96 pixels per inch: 2540 HIMETRIC per inch.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;
constexpr LONG HimetricFromPixels(LONG pixels) {
  return LONG((LONGLONG(pixels) * kHimetricPerInch + (pixels >= 0 ? kPixelsPerInch / 2 : -kPixelsPerInch / 2)) /
              kPixelsPerInch);
}
constexpr LONG PixelsFromHimetric(LONG himetric) {
  return LONG((LONGLONG(himetric) * kPixelsPerInch + (himetric >= 0 ? kHimetricPerInch / 2 : -kHimetricPerInch / 2)) /
              kHimetricPerInch);
}
