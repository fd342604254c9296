#pragma once
// The drawing engine's object, as the outside Drawlith module gives it from
// its exported "CreateDrawlith". The order of the operations is the
// engine's table and must not change. key is the caller's image key of
// kImageKeyLength characters, filled on load and handed back on every call;
// owner is the window whose engine surface is drawn on.

#include "platform/win32/WinGdi.h"

class CWnd;

constexpr int kImageKeyLength = 260;

class ID2DInterface {
public:
  virtual void LoadBitmapResource(CWnd* owner, HINSTANCE module, UINT id, WCHAR* key) = 0;
  virtual void LoadImageResource(CWnd* owner, HINSTANCE module, LPCWSTR name, LPCWSTR type, WCHAR* key) = 0;
  virtual void LoadImageFile(CWnd* owner, LPCWSTR path, WCHAR* key) = 0;
  virtual void BeginDraw(CWnd* owner) = 0;
  virtual void EndDraw(CWnd* owner) = 0;
  virtual void Release() = 0;
  virtual void DestroyImage(CWnd* owner, const WCHAR* key) = 0;
  virtual int GetImageWidth(CWnd* owner, const WCHAR* key) = 0;
  virtual int GetImageHeight(CWnd* owner, const WCHAR* key) = 0;
  virtual void DrawImageKeyed(CWnd* owner, const WCHAR* key, int x, int y, int cx, int cy, int xSrc, int ySrc,
                              int cxSrc, int cySrc, COLORREF colorKey, BYTE alpha) = 0;
  virtual void DrawImageStretched(CWnd* owner, const WCHAR* key, int x, int y, int cx, int cy, int xSrc, int ySrc,
                                  int cxSrc, int cySrc, BYTE alpha) = 0;
  virtual void DrawImagePart(CWnd* owner, const WCHAR* key, int x, int y, int cx, int cy, int xSrc, int ySrc,
                             BYTE alpha) = 0;
  virtual void DrawImage(CWnd* owner, const WCHAR* key, int x, int y, BYTE alpha) = 0;
  virtual int CreateFont(LPCWSTR face, int height, int weight) = 0;
  // Slots 14 and 15 of the engine are not called.
  virtual void Unused14() = 0;
  virtual void Unused15() = 0;
  virtual void DrawTextAt(CWnd* owner, int font, LPCWSTR text, int x, int y, COLORREF color, UINT format) = 0;
  virtual void DrawTextInRect(CWnd* owner, int font, LPCWSTR text, RECT* rect, COLORREF color, UINT format) = 0;
  virtual void DeleteFont(int font) = 0;
  virtual void DrawCustomImage(CWnd* owner, int x, int y, int cx, int cy, DWORD* pixels, int width, int height,
                               BYTE alpha) = 0;

protected:
  ~ID2DInterface() = default;
};

// The engine module's creation function.
using CreateDrawlithFunction = ID2DInterface* (*)();
