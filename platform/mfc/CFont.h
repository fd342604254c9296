#pragma once
// A font in the MFC manner. Point sizes are tenths of a point at 96 dots
// per inch, so CreatePointFont(90, ...) is a 12-pixel character height.

#include "platform/mfc/CGdiObject.h"

class CDC;

class CFont : public CGdiObject {
public:
  BOOL CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirectW(font)); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCWSTR face);
  BOOL CreatePointFont(int pointSize, LPCWSTR face, CDC* dc = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONTW* font, CDC* dc = nullptr);
  int GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }

  operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
  static CFont* FromHandle(HFONT font) { return TemporaryFor<CFont>(reinterpret_cast<HGDIOBJ>(font)); }
};
