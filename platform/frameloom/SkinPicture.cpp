/*
 * Fills a CImage from a module's resources. LoadPng decodes the data and copies the first frame
 * into a 32-bit image with premultiplied colours, while LoadBitmap leaves the work to CImage.
 */
#include "platform/frameloom/SkinPicture.h"

#include "platform/gdiplus/PictureDecoder.h"
#include "platform/win32/WinResource.h"

namespace SkinPicture {

bool LoadPng(CImage& image, HINSTANCE module, LPCWSTR name) {
  // The old picture goes first, so an early failure leaves the image empty.
  image.Destroy();
  if (!name) return false;
  HRSRC resource = FindResourceW(module, name, u"PNG");
  if (!resource) return false;
  const void* data = LockResource(LoadResource(module, resource));
  Picture picture;
  if (!data || !PictureDecoder::Decode(data, SizeofResource(module, resource), &picture) || picture.frames.empty())
    return false;
  if (!image.Create(picture.width, picture.height, 32, picture.hasAlpha ? CImage::createAlphaChannel : 0)) return false;
  const Surface& pixels = picture.frames.front().pixels;
  for (int y = 0; y < picture.height; ++y) {
    auto* row = static_cast<DWORD*>(image.GetPixelAddress(0, y));
    for (int x = 0; x < picture.width; ++x) {
      const DWORD p = pixels.At(x, y);
      const DWORD a = picture.hasAlpha ? p >> 24 : 0xFF;
      // Each colour is scaled by alpha with rounding: 200 at alpha 128 gives (25600 + 127) / 255 =
      // 100. At alpha 255 it stays unchanged.
      const auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
      row[x] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  return true;
}

bool LoadBitmap(CImage& image, HINSTANCE module, UINT id) {
  image.LoadFromResource(module, id);
  // Success is judged by whether the image now holds a bitmap.
  return !image.IsNull();
}

}  // namespace SkinPicture
