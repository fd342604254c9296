/*
 * Wraps a GDI pen: creation attaches the new handle to the base object, and FromHandle gives a
 * temporary wrapper for an existing one.
 */
#pragma once

#include "platform/mfc/CGdiObject.h"

class CPen : public CGdiObject {
public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
  static CPen* FromHandle(HPEN pen) { return TemporaryFor<CPen>(reinterpret_cast<HGDIOBJ>(pen)); }
};
