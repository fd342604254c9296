/*
 * Keeps one GDI+ image and passes loading, measuring and drawing on to the PngImageDraw functions.
 * A load fills m_pImage, and the draw methods hand it over with the destination and source
 * rectangles. A held image is not replaced, so DestroyImage must come before a second load.
 */
#include "image/CPngImage.h"

#include "platform/gdiplus/PngImageDraw.h"

CPngImage::~CPngImage() { DestroyImage(); }

bool CPngImage::LoadImageW(LPCWSTR path) {
  if (m_pImage)
    return false;
  m_pImage = PngImageDraw::LoadFile(path);
  return m_pImage != nullptr;
}

bool CPngImage::LoadImageW(HINSTANCE module, LPCWSTR name) {
  if (m_pImage)
    return false;
  m_pImage = PngImageDraw::LoadResource(module, name);
  return m_pImage != nullptr;
}

bool CPngImage::IsNull() { return PngImageDraw::IsNull(m_pImage); }

int CPngImage::GetWidth() { return PngImageDraw::Width(m_pImage); }

int CPngImage::GetHeight() { return PngImageDraw::Height(m_pImage); }

// Clearing the pointer lets LoadImageW work again and makes a repeated call harmless, as deleting
// null does nothing.
bool CPngImage::DestroyImage() {
  delete m_pImage;
  m_pImage = nullptr;
  return true;
}

bool CPngImage::DrawImage(CDC* dc, int x, int y) {
  if (!m_pImage)
    return false;
  int width = GetWidth();
  int height = GetHeight();
  return PngImageDraw::Draw(m_pImage, dc, x, y, width, height, 0, 0, width, height);
}

// cx and cy serve as destination and source size, so the part is drawn unscaled.
bool CPngImage::DrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc) {
  return PngImageDraw::Draw(m_pImage, dc, x, y, cx, cy, xSrc, ySrc, cx, cy);
}

bool CPngImage::DrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc) {
  return PngImageDraw::Draw(m_pImage, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
}

// Covers the whole image at its own size through the next overload.
bool CPngImage::AlphaDrawImage(CDC* dc, int x, int y, BYTE alpha) {
  int height = GetHeight();
  int width = GetWidth();
  return AlphaDrawImage(dc, x, y, width, height, 0, 0, alpha);
}

bool CPngImage::AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, BYTE alpha) {
  return PngImageDraw::DrawAlpha(m_pImage, dc, x, y, cx, cy, xSrc, ySrc, cx, cy, alpha);
}

bool CPngImage::AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                               BYTE alpha) {
  return PngImageDraw::DrawAlpha(m_pImage, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, alpha);
}
