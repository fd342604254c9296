#pragma once
// A 32-bit DIB section in the ATL manner. Bottom-up by default, so the
// pitch is negative and GetBits points at the top row, as callers of the
// bits expect; Create with a negative height gives a top-down one. A picture
// with alpha is kept premultiplied, which Draw and AlphaBlend expect.

#include "platform/win32/WinError.h"
#include "platform/win32/WinGdi.h"

namespace ATL {

class CImage {
public:
  static constexpr DWORD createAlphaChannel = 0x01;
  enum DIBOrientation { DIBOR_DEFAULT, DIBOR_BOTTOMUP, DIBOR_TOPDOWN };

  CImage() = default;
  virtual ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // bpp 24 or 32; both are kept as 32 bits per pixel.
  BOOL Create(int width, int height, int bpp, DWORD flags = 0);
  void Destroy();
  bool IsNull() const { return m_bitmap == nullptr; }
  // PNG, GIF (first frame), JPEG or BMP.
  HRESULT Load(LPCWSTR path);
  void LoadFromResource(HINSTANCE module, LPCWSTR name);
  void LoadFromResource(HINSTANCE module, UINT id);
  void Attach(HBITMAP bitmap, DIBOrientation orientation = DIBOR_DEFAULT);
  HBITMAP Detach();
  operator HBITMAP() const { return m_bitmap; }

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetBPP() const { return m_bitmap ? 32 : 0; }
  int GetPitch() const { return m_pitch; }
  void* GetBits() const { return m_bits; }
  void* GetPixelAddress(int x, int y) const;
  bool HasAlphaChannel() const { return m_hasAlpha; }
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF color);
  // The colour Draw and TransparentBlt leave out (CLR_INVALID: none);
  // returns the previous one.
  COLORREF SetTransparentColor(COLORREF color);
  COLORREF GetTransparentColor() const { return m_transparent; }

  // One memory DC per image, counted: each GetDC needs a ReleaseDC.
  HDC GetDC() const;
  void ReleaseDC() const;

  BOOL BitBlt(HDC dest, int x, int y, DWORD rop = SRCCOPY) const;
  BOOL BitBlt(HDC dest, const POINT& point, DWORD rop = SRCCOPY) const { return BitBlt(dest, point.x, point.y, rop); }
  BOOL BitBlt(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, DWORD rop = SRCCOPY) const;

  BOOL StretchBlt(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  DWORD rop = SRCCOPY) const;

  // With alpha: blended; with a transparent colour: keyed; else copied.
  BOOL Draw(HDC dest, int x, int y) const;
  BOOL Draw(HDC dest, const POINT& point) const { return Draw(dest, point.x, point.y); }
  BOOL Draw(HDC dest, int x, int y, int width, int height) const;
  BOOL Draw(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight) const;

  BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  BYTE alpha = 0xFF, BYTE op = AC_SRC_OVER) const;

  BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                      UINT key = CLR_INVALID) const;

private:
  void ReadBitmapInfo();
  // Calls draw(imageDc) with the image's DC held; FALSE without a bitmap.
  template <typename F>
  BOOL WithDC(F&& draw) const;

  HBITMAP m_bitmap = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_pitch = 0;
  void* m_bits = nullptr;
  bool m_hasAlpha = false;
  COLORREF m_transparent = CLR_INVALID;
  mutable HDC m_dc = nullptr;
  mutable int m_dcUses = 0;
  mutable HGDIOBJ m_dcOldBitmap = nullptr;
};

} // namespace ATL

using ATL::CImage;
