#pragma once
// The object behind an HFONT: its LOGFONT and the realised face.

#include <memory>

#include "platform/win32/FontFace.h"
#include "platform/win32/GdiObject.h"
#include "platform/win32/WinGdi.h"

class GdiFont : public GdiObject {
public:
  explicit GdiFont(const LOGFONTW& font) : GdiObject(OBJ_FONT), m_font(font), m_face(FontFace::Get(font)) {}

  const LOGFONTW& Describe() const { return m_font; }
  FontFace& Face() const { return *m_face; }

private:
  LOGFONTW m_font;
  std::shared_ptr<FontFace> m_face;
};
