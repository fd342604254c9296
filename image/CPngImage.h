#pragma once
// Owner of one GDI+ picture (PNG or any other picture GDI+ decodes).

#include "platform/gdiplus/Image.h"

class CDC;

class CPngImage {
public:
  CPngImage() = default;
  virtual ~CPngImage();
  CPngImage(const CPngImage&) = delete;
  CPngImage& operator=(const CPngImage&) = delete;

  // False when a picture is already held or the picture does not load.
  bool LoadImageW(LPCWSTR path);
  // A resource of type "PNG" of the module.
  bool LoadImageW(HINSTANCE module, LPCWSTR name);

  // True without a picture or when its last call failed (which is reset).
  bool IsNull();
  int GetWidth();
  int GetHeight();
  bool DestroyImage();
  Gdiplus::Image* GetImage() { return m_pImage; }
  Gdiplus::Image* operator->() { return m_pImage; }

  bool DrawImage(CDC* dc, int x, int y);
  bool DrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc);
  bool DrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc);

  bool AlphaDrawImage(CDC* dc, int x, int y, BYTE alpha);
  bool AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, BYTE alpha);
  bool AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, BYTE alpha);

private:
  Gdiplus::Image* m_pImage = nullptr;
};
