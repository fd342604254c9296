#pragma once
// A picture loaded by OleLoadPicture, drawn through the GDI+ stand-in.

#include <memory>

#include "platform/com/ComObject.h"
#include "platform/com/IPicture.h"
#include "platform/gdiplus/Image.h"

class OlePicture : public ComObject<IPicture> {
public:
  explicit OlePicture(std::unique_ptr<Gdiplus::Image> image) : ComObject(IID_IPicture), m_image(std::move(image)) {}

  HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override;
  HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override;
  // Only the upright form (a negative source height) is drawn; another
  // source rectangle is E_INVALIDARG.
  HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                 OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, LPCRECT metafileBounds) override;

private:
  std::unique_ptr<Gdiplus::Image> m_image;
};
