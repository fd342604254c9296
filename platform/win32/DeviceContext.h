#pragma once
// The object behind an HDC: a target of pixels (a window's part of its
// top-level surface, or the bitmap selected into a memory DC), the selected
// pen, brush, font and bitmap, colours, origins and a clip region. Drawing
// writes opaque pixels (alpha 0xFF) except blits, which carry the source's.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/win32/PixelView.h"
#include "platform/win32/Region.h"
#include "platform/win32/Surface.h"
#include "platform/win32/WinGdi.h"

class GdiBitmap;
class GdiBrush;
class GdiFont;
class GdiPen;

// A DC that draws on a window's part of a surface: logical (0, 0) is origin
// on the surface, and nothing outside clip (surface coordinates) is touched.
HDC CreateSurfaceDC(Surface* surface, POINT origin, const Region& clip);

class DeviceContext {
public:
  struct State {
    std::shared_ptr<GdiPen> pen;
    std::shared_ptr<GdiBrush> brush;
    std::shared_ptr<GdiFont> font;
    std::shared_ptr<GdiBitmap> bitmap; // memory DCs only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    POINT current{0, 0};
    std::optional<Region> clip; // device coordinates; none = the whole target
  };

  static HDC CreateForSurface(Surface* surface, POINT origin, const Region& clip);
  static HDC CreateMemory();
  // Null for a handle that is not a live DC.
  static DeviceContext* Find(HDC dc);
  static bool Delete(HDC dc);

  HDC Handle() const { return reinterpret_cast<HDC>(const_cast<DeviceContext*>(this)); }
  bool IsMemory() const { return m_surface == nullptr; }
  State& Attributes() { return m_state; }

  HGDIOBJ Select(HGDIOBJ object);
  HGDIOBJ Current(DWORD type) const;
  int Save();
  bool Restore(int saved);

  int SelectClip(const Region* deviceRegion);
  int IntersectClip(const RECT& logical);
  int ClipBox(RECT* logical) const;

  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;
  void MoveTo(int x, int y) { m_state.current = POINT{x, y}; }
  void LineTo(int x, int y);
  void Rectangle(const RECT& rect);
  void RoundRect(const RECT& rect, int ellipseWidth, int ellipseHeight);
  void Ellipse(const RECT& rect);
  void FillRect(const RECT& rect, const GdiBrush& brush);
  void FrameRect(const RECT& rect, const GdiBrush& brush);
  bool PatBlt(int x, int y, int width, int height, DWORD rop);

  bool StretchBlt(const RECT& dest, DeviceContext& src, const RECT& source, DWORD rop);
  bool TransparentBlt(const RECT& dest, DeviceContext& src, const RECT& source, COLORREF key);
  bool AlphaBlend(const RECT& dest, DeviceContext& src, const RECT& source, BLENDFUNCTION blend);
  // Blends pixels held outside any DC (source lies inside them) onto dest.
  bool BlendPixels(const RECT& dest, const Surface& pixels, const RECT& source, BLENDFUNCTION blend);

  int DrawText(std::u16string_view text, RECT* rect, UINT format);
  void TextOut(int x, int y, std::u16string_view text, UINT options = 0, const RECT* rect = nullptr);
  SIZE TextExtent(std::u16string_view text) const;
  TEXTMETRICW Metrics() const;

private:
  DeviceContext(Surface* surface, POINT origin, const Region& clip);

  enum class BlitKind { Rop, ColorKey, Alpha };
  struct BlitParams {
    BlitKind kind = BlitKind::Rop;
    DWORD rop = SRCCOPY;
    COLORREF key = 0;
    BLENDFUNCTION blend{};
  };

  PixelView Target() const;
  POINT ToTarget(int x, int y) const;
  RECT ToTarget(const RECT& logical) const;
  POINT DeviceOrigin() const;
  Region Clip() const;
  void FillSpans(const Region& clip, const RECT& target, DWORD pixel) const;
  void DrawThinLine(const Region& clip, POINT from, POINT to, bool includeEnd);
  void DrawWideLine(const Region& clip, POINT from, POINT to);
  void DrawRoundShape(const RECT& target, double rx, double ry);
  void DrawString(const Region& clip, int x, int baseline, std::u16string_view text);
  bool Blit(const RECT& dest, DeviceContext* src, const RECT& source, const BlitParams& params);

  Surface* m_surface = nullptr;
  POINT m_origin{0, 0};
  Region m_baseClip;  // surface DCs: the window's part that may be drawn
  State m_state;
  std::vector<State> m_saved;
};

