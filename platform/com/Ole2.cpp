#include "platform/com/Ole2.h"

#include <memory>

#include "platform/com/IOleObject.h"
#include "platform/com/OlePicture.h"
#include "platform/gdiplus/Image.h"

HRESULT OleSetContainedObject(IUnknown* object, BOOL) {
  if (!object) return E_INVALIDARG;
  IOleObject* ole = nullptr;
  if (FAILED(object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)))) return E_INVALIDARG;
  ole->Release();
  return S_OK;
}

HRESULT OleLoadPicture(IStream* stream, LONG, BOOL, REFIID iid, void** picture) {
  if (!picture) return E_POINTER;
  *picture = nullptr;
  if (!stream) return E_INVALIDARG;
  std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromStream(stream));
  if (image->GetLastStatus() != Gdiplus::Ok) return CTL_E_INVALIDPICTURE;
  auto* loaded = new OlePicture(std::move(image));
  const HRESULT result = loaded->QueryInterface(iid, picture);
  loaded->Release();
  return result;
}
