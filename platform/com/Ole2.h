#pragma once
// Embedding services and picture loading.

#include "platform/com/IPicture.h"
#include "platform/com/IStream.h"

// Marks an embedded object as held by a container; the object must be an
// OLE object.
HRESULT OleSetContainedObject(IUnknown* object, BOOL contained);

// Decodes the stream from its position to its end (a picture file: GIF,
// PNG, JPEG, BMP) into a picture offering IPicture. The size (the caller's
// count of the picture's bytes) and the palette ownership flag are taken
// as hints.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL ownPalette, REFIID iid, void** picture);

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
