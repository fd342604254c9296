/*
 * Forwards drawing calls to GDI on the single handle m_hDC. State such as colours, modes, origins
 * and selected objects lives in the DC itself, so wrappers around the same HDC see each other's
 * changes. Setters hand back the previous value, which lets a caller restore it; SaveDC and
 * RestoreDC do that for the whole state at once.
 */
#pragma once
// A device context in the MFC manner. A CDC that owns its handle (made by
// CreateCompatibleDC or Attach) deletes it on destruction; a paint or client
// DC derived from it releases its handle in its own destructor and Detaches
// first. FromHandle gives a temporary CDC that never deletes the handle.

#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CBrush.h"
#include "platform/mfc/CFont.h"
#include "platform/mfc/CPen.h"
#include "platform/mfc/CPoint.h"
#include "platform/mfc/CRgn.h"
#include "platform/mfc/CSize.h"
#include "platform/mfc/CString.h"
#include "platform/win32/WinGdi.h"

class CDC {
public:
  CDC() = default;
  // Virtual, so deleting through a CDC pointer runs the derived destructor, which must give up its
  // handle before this one runs.
  virtual ~CDC();
  // A copy would hold the same handle, and both destructors would delete it.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL Attach(HDC dc);
  HDC Detach();
  BOOL DeleteDC();
  // A null dc gives a memory DC compatible with the screen. A new memory DC holds a 1 by 1
  // monochrome bitmap, so select a bitmap into it before drawing.
  BOOL CreateCompatibleDC(CDC* dc);
  static CDC* FromHandle(HDC dc);
  // Frees the temporary CDCs of FromHandle; call when none is in use.
  static void DeleteTempMap();

  // A GDI object must not be deleted while selected; select the returned one back first.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectObject(CGdiObject* object);
  CGdiObject* SelectStockObject(int index);
  // Returns the level to pass to RestoreDC, or 0 on failure.
  int SaveDC() { return ::SaveDC(m_hDC); }
  // A positive number names a level from SaveDC; a negative one counts back, so -1 is the latest.
  // Levels saved after the restored one are dropped.
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }

  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }

  // A null region removes the clipping.
  int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? HRGN(*region) : nullptr); }
  // Can only shrink the clip region; to widen it again, restore a saved DC or select another
  // region.
  int IntersectClipRect(int left, int top, int right, int bottom) {
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
  }
  // Like the other overloads that unpack a rectangle into four numbers, this reads rect without a
  // check, so it must not be null.
  int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
  int GetClipBox(LPRECT box) const { return ::GetClipBox(m_hDC, box); }

  // Returns the colour really set, which may be an approximation of the one asked for.
  COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
  COLORREF SetPixel(POINT point, COLORREF color) { return ::SetPixel(m_hDC, point.x, point.y, color); }
  // Gives CLR_INVALID for a point outside the clip region.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // Draws from the current position up to but not including the end point, which becomes the new
  // current position.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
  // Neither uses nor moves the current position, unlike LineTo.
  BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
  // The selected pen draws the outline and the selected brush fills the inside; the right and
  // bottom coordinates are excluded.
  BOOL Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
  BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    return ::RoundRect(m_hDC, left, top, right, bottom, ellipseWidth, ellipseHeight);
  }
  BOOL RoundRect(LPCRECT rect, POINT ellipse) {
    return RoundRect(rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y);
  }
  BOOL Ellipse(int left, int top, int right, int bottom) { return ::Ellipse(m_hDC, left, top, right, bottom); }
  BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
  // Uses the brush passed in, not the selected one, and leaves out the right and bottom edges.
  void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
  void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
  // NOTE: leaves the background colour set to color, as MFC's does.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  // A negative cx or cy extends the rectangle left or up from the point.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }

  // src may be null for raster operations that need no source, such as BLACKNESS.
  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, rop);
  }
  // The stretch mode that applies is the one set on this DC, not on src.
  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, srcWidth, srcHeight, rop);
  }
  // Source pixels of the colour key are left out, so the destination shows through there.
  BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, UINT key) {
    return ::TransparentBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, srcWidth, srcHeight,
                            key);
  }
  // With AC_SRC_ALPHA in blend, the source colours must already be multiplied by their alpha.
  BOOL AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  BLENDFUNCTION blend) {
    return ::AlphaBlend(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, srcWidth, srcHeight,
                        blend);
  }

  // With DT_CALCRECT in format nothing is drawn; rect is resized to fit the text instead.
  int DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawTextW(m_hDC, text.GetString(), text.GetLength(), rect, format);
  }
  int DrawText(LPCWSTR text, int length, LPRECT rect, UINT format) {
    return ::DrawTextW(m_hDC, text, length, rect, format);
  }
  BOOL TextOut(int x, int y, const CString& text) {
    return ::TextOutW(m_hDC, x, y, text.GetString(), text.GetLength());
  }
  BOOL TextOut(int x, int y, LPCWSTR text, int length) { return ::TextOutW(m_hDC, x, y, text, length); }
  // Measures with the font now selected, so select the font before asking.
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
  CSize GetTextExtent(LPCWSTR text, int length) const;
  BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }

  HDC m_hDC = nullptr;
};
