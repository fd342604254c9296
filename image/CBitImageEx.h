/*
 * Declares an image that holds two forms of one picture: a GDI bitmap in its base class, and an
 * owner and key by which the engine finds its own. Loading fills both, and the draw methods then
 * pick one form per call.
 */
#pragma once
// The drawing set of CBitImage that goes to the drawing engine, on the
// owner's engine surface, when the engine is there; with GDI otherwise.
// The GDI bitmap is loaded in either case.

#include "image/ID2DInterface.h"
#include "image/tagImageRender.h"
#include "platform/atl/CImage.h"
#include "platform/mfc/CRect.h"

class CBitmap;
class CDC;
class CRgn;
class CWnd;

// The methods named like those of CImage hide all base overloads of that name, so a base version
// has to be called with its class name in front.
class CBitImageEx : public ATL::CImage {
public:
  CBitImageEx() = default;
  ~CBitImageEx() override = default;

  // Has to run before any draw; owner is the window passed along with later engine calls.
  void LoadFromResource(CWnd* owner, HINSTANCE module, UINT id);

  // The rop arguments matter only when GDI draws.
  int BitBlt(HDC dc, int x, int y, DWORD rop = SRCCOPY);
  int BitBlt(HDC dc, const POINT& point, DWORD rop = SRCCOPY);
  int BitBlt(HDC dc, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD rop = SRCCOPY);
  int BitBlt(HDC dc, const RECT& dest, const POINT& source, DWORD rop = SRCCOPY);

  bool TransDrawImage(CDC* dc, int x, int y, COLORREF key);
  bool TransDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key);
  bool TransDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                      COLORREF key);

  bool AlphaDrawImage(CDC* dc, int x, int y, BYTE alpha);
  bool AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, BYTE alpha);
  bool AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, BYTE alpha);

  bool BlendDrawImage(CDC* dc, int x, int y, COLORREF key, BYTE alpha);
  bool BlendDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key, BYTE alpha);
  bool BlendDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                      COLORREF key, BYTE alpha);

  bool DrawImageTile(CDC* dc, CRect& area);
  bool DrawImageTile(CDC* dc, int x, int y, int cx, int cy);

  // Always from the GDI bitmap, engine or not.
  bool CreateImageRegion(CRgn& region, COLORREF key);
  bool CreateImageRegion(CRgn& region, int x, int y, int cx, int cy, COLORREF key);

  // Static because it uses neither the key nor the bitmap of an object.
  static bool D2DDrawCustomImage(CWnd* owner, int x, int y, int cx, int cy, DWORD* pixels, int width, int height,
                                 BYTE alpha);

  operator CBitmap*();
  bool IsRectIntersect(const CRect& r, int x, int y, int cx, int cy);
  bool GetDrawImageArea(int x, int y, int cx, int cy, int xSrc, int ySrc, CRect& clip, tagImageRender& area);

private:
  // Not owned; the window must outlive the engine draws that use it. Null until a load with the
  // engine present.
  CWnd* m_pOwner = nullptr;
  // Written by the engine during loading and handed back unchanged with each draw.
  WCHAR m_szImageKey[kImageKeyLength] = {};
};
