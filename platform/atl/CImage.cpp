/*
 * Wraps one bitmap handle with its size, pitch and top-row pointer, and draws it through a memory
 * DC. Create, Load and LoadFromResource pass their bitmap on to Attach, which drops the previous
 * one and reads the geometry back from GDI. Pixel access goes straight to the bits, while blits
 * borrow the DC through WithDC. Draw chooses between blending, keying and copying by the alpha
 * flag and the transparent colour.
 */
#include "platform/atl/CImage.h"

#include <utility>

#include "platform/gdiplus/PictureDecoder.h"
#include "platform/win32/DibSection32.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinResource.h"

namespace ATL {

CImage::~CImage() { Destroy(); }

BOOL CImage::Create(int width, int height, int bpp, DWORD flags) {
  // The old bitmap goes first, so a rejected size or depth still leaves the image empty.
  Destroy();
  if (width <= 0 || height == 0 || (bpp != 24 && bpp != 32))
    return FALSE;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDibSection32(width, height, &bits);
  if (!bitmap)
    return FALSE;
  Attach(bitmap);
  // Set after Attach, because ReadBitmapInfo clears the flag. A 24-bit request gets no alpha even
  // with createAlphaChannel.
  m_hasAlpha = bpp == 32 && (flags & createAlphaChannel);
  return TRUE;
}

void CImage::Destroy() {
  // The bitmap has to be selected out before DeleteObject, since GDI does not delete one that a DC
  // still holds. A DC handed out by GetDC ends here too, whatever its use count.
  if (m_dc) {
    SelectObject(m_dc, m_dcOldBitmap);
    DeleteDC(m_dc);
    m_dc = nullptr;
    m_dcUses = 0;
  }
  HBITMAP bitmap = Detach();
  if (bitmap)
    DeleteObject(bitmap);
}

HRESULT CImage::Load(LPCWSTR path) {
  if (!path)
    return E_INVALIDARG;
  Picture picture;
  // Decoding comes before Create, so an unreadable file leaves the current picture in place.
  if (!PictureDecoder::DecodeFile(Utf8FromUtf16(path).c_str(), &picture) || picture.frames.empty())
    return E_FAIL;
  if (!Create(picture.width, picture.height, 32, picture.hasAlpha ? createAlphaChannel : 0))
    return E_OUTOFMEMORY;
  const Surface& pixels = picture.frames.front().pixels;
  for (int y = 0; y < m_height; ++y) {
    auto* row = static_cast<DWORD*>(GetPixelAddress(0, y));
    for (int x = 0; x < m_width; ++x) {
      DWORD p = pixels.At(x, y);
      if (!m_hasAlpha) {
        row[x] = p | 0xFF000000;
        continue;
      }
      DWORD a = p >> 24;
      // Scales a channel by alpha with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      auto premultiplied = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
      row[x] = (a << 24) | premultiplied(16) | premultiplied(8) | premultiplied(0);
    }
  }
  return S_OK;
}

void CImage::LoadFromResource(HINSTANCE module, LPCWSTR name) {
  Destroy();
  auto bitmap = static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap)
    Attach(bitmap);
}

void CImage::LoadFromResource(HINSTANCE module, UINT id) { LoadFromResource(module, MAKEINTRESOURCEW(id)); }

// Takes ownership: Destroy will delete the handle unless Detach gives it back first.
void CImage::Attach(HBITMAP bitmap, DIBOrientation) {
  Destroy();
  m_bitmap = bitmap;
  ReadBitmapInfo();
}

HBITMAP CImage::Detach() {
  HBITMAP bitmap = std::exchange(m_bitmap, nullptr);
  m_width = m_height = m_pitch = 0;
  m_bits = nullptr;
  m_hasAlpha = false;
  // Attach reaches this through Destroy, so a transparent colour must be set again after each new
  // bitmap.
  m_transparent = CLR_INVALID;
  return bitmap;
}

void CImage::ReadBitmapInfo() {
  DIBSECTION info{};
  int got = GetObjectW(m_bitmap, sizeof(info), &info);
  // GDI does not know the handle, so it is forgotten and the image stays null.
  if (got == 0) {
    m_bitmap = nullptr;
    return;
  }
  m_width = info.dsBm.bmWidth;
  m_height = info.dsBm.bmHeight;
  m_hasAlpha = false;
  // A bitmap that is not a DIB section reports less data. It keeps its size and can still be
  // drawn, but has no bits for pixel access.
  if (got < int(sizeof(DIBSECTION)) || !info.dsBm.bmBits) {
    m_bits = nullptr;
    m_pitch = 0;
    return;
  }
  int stride = info.dsBm.bmWidthBytes;
  auto* base = static_cast<BYTE*>(info.dsBm.bmBits);
  if (info.dsBmih.biHeight > 0) {
    // Bottom-up: the top row is the last in memory.
    m_pitch = -stride;
    // With 3 rows of stride 40 the top row is at base + 80, and row 2, at pitch -40, lands on
    // base.
    m_bits = base + std::size_t(m_height - 1) * std::size_t(stride);
  } else {
    m_pitch = stride;
    m_bits = base;
  }
}

void* CImage::GetPixelAddress(int x, int y) const {
  if (!m_bits)
    return nullptr;
  // The signed casts matter because the pitch may be negative. The range of x and y is left to the
  // caller, as GetPixel and SetPixel check it themselves.
  return static_cast<BYTE*>(m_bits) + static_cast<std::ptrdiff_t>(y) * m_pitch + static_cast<std::ptrdiff_t>(x) * 4;
}

COLORREF CImage::GetPixel(int x, int y) const {
  if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
    return CLR_INVALID;
  return ColorFromPixel(*static_cast<const DWORD*>(GetPixelAddress(x, y)));
}

void CImage::SetPixel(int x, int y, COLORREF color) {
  if (m_bits && x >= 0 && y >= 0 && x < m_width && y < m_height)
    *static_cast<DWORD*>(GetPixelAddress(x, y)) = PixelFromColor(color);
}

COLORREF CImage::SetTransparentColor(COLORREF color) { return std::exchange(m_transparent, color); }

HDC CImage::GetDC() const {
  if (!m_bitmap)
    return nullptr;
  // The first user creates the DC and selects the bitmap; nested users share it.
  if (m_dcUses++ == 0) {
    m_dc = CreateCompatibleDC(nullptr);
    m_dcOldBitmap = SelectObject(m_dc, m_bitmap);
  }
  return m_dc;
}

void CImage::ReleaseDC() const {
  // A surplus call is ignored. The last matching one selects the bitmap out, which frees it for
  // another DC.
  if (m_dcUses == 0 || --m_dcUses > 0)
    return;
  SelectObject(m_dc, m_dcOldBitmap);
  DeleteDC(m_dc);
  m_dc = nullptr;
}

template <typename F>
BOOL CImage::WithDC(F&& draw) const {
  HDC dc = GetDC();
  if (!dc)
    return FALSE;
  BOOL result = draw(dc);
  ReleaseDC();
  return result;
}

BOOL CImage::BitBlt(HDC dest, int x, int y, DWORD rop) const {
  return BitBlt(dest, x, y, m_width, m_height, 0, 0, rop);
}

BOOL CImage::BitBlt(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, DWORD rop) const {
  return WithDC([&](HDC dc) { return ::BitBlt(dest, x, y, width, height, dc, xSrc, ySrc, rop); });
}

BOOL CImage::StretchBlt(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, DWORD rop) const {
  return WithDC(
      [&](HDC dc) { return ::StretchBlt(dest, x, y, width, height, dc, xSrc, ySrc, srcWidth, srcHeight, rop); });
}

BOOL CImage::Draw(HDC dest, int x, int y) const { return Draw(dest, x, y, m_width, m_height); }

BOOL CImage::Draw(HDC dest, int x, int y, int width, int height) const {
  return Draw(dest, x, y, width, height, 0, 0, m_width, m_height);
}

BOOL CImage::Draw(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                  int srcHeight) const {
  // Alpha is tested first, so an image with alpha ignores its transparent colour here.
  if (m_hasAlpha)
    return AlphaBlend(dest, x, y, width, height, xSrc, ySrc, srcWidth, srcHeight);
  if (m_transparent != CLR_INVALID)
    return TransparentBlt(dest, x, y, width, height, xSrc, ySrc, srcWidth, srcHeight);
  return StretchBlt(dest, x, y, width, height, xSrc, ySrc, srcWidth, srcHeight);
}

BOOL CImage::AlphaBlend(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, BYTE alpha, BYTE op) const {
  // Without an alpha channel the per-pixel flag is off, and the constant alpha alone sets the mix.
  BLENDFUNCTION blend{op, 0, alpha, BYTE(m_hasAlpha ? AC_SRC_ALPHA : 0)};
  return WithDC(
      [&](HDC dc) { return ::AlphaBlend(dest, x, y, width, height, dc, xSrc, ySrc, srcWidth, srcHeight, blend); });
}

BOOL CImage::TransparentBlt(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                            int srcHeight, UINT key) const {
  // A key passed in overrides the stored colour; with neither, nothing is drawn.
  UINT used = key == CLR_INVALID ? m_transparent : key;
  if (used == CLR_INVALID)
    return FALSE;
  return WithDC([&](HDC dc) {
    return ::TransparentBlt(dest, x, y, width, height, dc, xSrc, ySrc, srcWidth, srcHeight, used);
  });
}

} // namespace ATL
