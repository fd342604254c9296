/*
 * Reports a decoded image's size in HIMETRIC units and draws a part of it on a device context,
 * turning HIMETRIC source rectangles back into pixels.
 */
#include "platform/olepicture/OlePicture.h"

#include "platform/com/Ole2.h"
#include "platform/gdiplus/Graphics.h"

HRESULT OlePicture::get_Width(OLE_XSIZE_HIMETRIC* width) {
  if (!width) return E_POINTER;
  *width = HimetricFromPixels(LONG(m_image->GetWidth()));
  return S_OK;
}

HRESULT OlePicture::get_Height(OLE_YSIZE_HIMETRIC* height) {
  if (!height) return E_POINTER;
  *height = HimetricFromPixels(LONG(m_image->GetHeight()));
  return S_OK;
}

HRESULT OlePicture::Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                           OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, LPCRECT) {
  if (!dc) return E_INVALIDARG;
  // A negative cySrc means the source runs down from ySrc, the upright form; zero or mirrored
  // sizes are refused here.
  if (cxSrc <= 0 || cySrc >= 0 || cx <= 0 || cy <= 0) return E_INVALIDARG;
  OLE_YSIZE_HIMETRIC height = 0;
  get_Height(&height);
  // HIMETRIC y runs up from the bottom edge; pixel rows run down from the top.
  const int left = PixelsFromHimetric(xSrc);
  // For the whole picture ySrc equals height and cySrc is -height, so top is 0 and rows covers the
  // full image.
  const int top = PixelsFromHimetric(height - ySrc);
  const int width = PixelsFromHimetric(cxSrc);
  const int rows = PixelsFromHimetric(-cySrc);
  Gdiplus::Graphics graphics(dc);
  const Gdiplus::Status status =
      graphics.DrawImage(m_image.get(), Gdiplus::Rect(x, y, cx, cy), left, top, width, rows, Gdiplus::UnitPixel);
  return status == Gdiplus::Ok ? S_OK : E_FAIL;
}
