#pragma once
// A pen: style (PS_*), width in pixels (0 is one pixel) and colour.

#include "platform/win32/GdiObject.h"
#include "platform/win32/WinGdi.h"

class GdiPen : public GdiObject {
public:
  GdiPen(int style, int width, COLORREF color)
      : GdiObject(OBJ_PEN), m_style(style), m_width(width < 1 ? 1 : width), m_color(color) {}

  int Style() const { return m_style; }
  int Width() const { return m_width; }
  COLORREF Color() const { return m_color; }
  bool IsNull() const { return m_style == PS_NULL; }

private:
  int m_style;
  int m_width;
  COLORREF m_color;
};
