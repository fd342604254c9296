#pragma once
// The picture set of CPngImage that loads into and draws through the
// drawing engine, on the owner's engine surface, when the engine is there.

#include "image/ID2DInterface.h"
#include "platform/gdiplus/Image.h"

class CDC;
class CWnd;

class CPngImageEx {
public:
  CPngImageEx() = default;
  virtual ~CPngImageEx();
  CPngImageEx(const CPngImageEx&) = delete;
  CPngImageEx& operator=(const CPngImageEx&) = delete;

  // With the engine these hand the load to it and return true.
  bool LoadImageW(CWnd* owner, LPCWSTR path);
  bool LoadImageW(CWnd* owner, HINSTANCE module, LPCWSTR name);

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
  CWnd* m_pOwner = nullptr;
  WCHAR m_szImageKey[kImageKeyLength] = {};
};
