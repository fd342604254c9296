/*
 * Wraps a solid-colour HBRUSH stored in the base class's m_hObject.
 */
#pragma once

#include "platform/mfc/CGdiObject.h"

class CBrush : public CGdiObject {
public:
  CBrush() = default;
  /* A constructor has no result to return; default-construct and call CreateSolidBrush where
     failure matters. */
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }

  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH brush) { return TemporaryFor<CBrush>(reinterpret_cast<HGDIOBJ>(brush)); }
};
