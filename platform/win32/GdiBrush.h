#pragma once
// A brush: a solid colour, or the null brush that paints nothing.

#include "platform/win32/GdiObject.h"
#include "platform/win32/WinGdi.h"

class GdiBrush : public GdiObject {
public:
  explicit GdiBrush(COLORREF color, bool isNull = false) : GdiObject(OBJ_BRUSH), m_color(color), m_null(isNull) {}

  COLORREF Color() const { return m_color; }
  bool IsNull() const { return m_null; }

private:
  COLORREF m_color;
  bool m_null;
};
