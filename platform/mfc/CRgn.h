/*
 * Wraps a GDI region. The create methods attach a new handle to the base object, and the others
 * pass that handle to the Win32 function of the same name.
 */
#pragma once

#include "platform/mfc/CGdiObject.h"

class CRgn : public CGdiObject {
public:
  BOOL CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
  }
  BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
  /* Replaces this region's shape, so this object must already hold a region. Operand b may be null
     for RGN_COPY, which uses only a. */
  int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(*this, a ? HRGN(*a) : nullptr, b ? HRGN(*b) : nullptr, mode);
  }
  BOOL EqualRgn(const CRgn* other) const { return other && ::EqualRgn(*this, *other); }
  int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
  int OffsetRgn(POINT delta) { return ::OffsetRgn(*this, delta.x, delta.y); }
  /* The return value tells the kind of region, such as NULLREGION for an empty one. */
  int GetRgnBox(LPRECT box) const { return ::GetRgnBox(*this, box); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
  BOOL PtInRegion(POINT point) const { return ::PtInRegion(*this, point.x, point.y); }

  operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
  static CRgn* FromHandle(HRGN region) { return TemporaryFor<CRgn>(reinterpret_cast<HGDIOBJ>(region)); }
};
