/*
 * Turns a stream into an OlePicture and hands out the interface asked for.
 */
#include "platform/olepicture/OleLoadPicture.h"

#include <memory>

#include "platform/gdiplus/Image.h"
#include "platform/olepicture/OlePicture.h"

HRESULT OleLoadPicture(IStream* stream, LONG, BOOL, REFIID iid, void** picture) {
  if (!picture) return E_POINTER;
  *picture = nullptr;
  if (!stream) return E_INVALIDARG;
  std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromStream(stream));
  if (image->GetLastStatus() != Gdiplus::Ok) return CTL_E_INVALIDPICTURE;
  auto* loaded = new OlePicture(std::move(image));
  const HRESULT result = loaded->QueryInterface(iid, picture);
  // Drops the creation reference: after success the caller's is left, after a failed
  // QueryInterface the picture goes.
  loaded->Release();
  return result;
}
