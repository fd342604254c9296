/*
 * Creates fonts from full metrics or from a point size, and hands the handle to Attach, which
 * turns a null one into FALSE.
 */
#include "platform/mfc/CFont.h"

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCWSTR face) {
  return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                              outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC* dc) {
  LOGFONTW font{};
  font.lfHeight = pointSize;
  font.lfCharSet = DEFAULT_CHARSET;
  // Stops one short of LF_FACESIZE, so the zeroed last element still ends a cut name.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i)
    font.lfFaceName[i] = face[i];
  return CreatePointFontIndirect(&font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* font, CDC*) {
  if (!font)
    return FALSE;
  LOGFONTW scaled = *font;
  constexpr int kDotsPerInch = 96;
  // Tenths of a point to pixels, rounded: 90 gives (8640 + 360) / 720 = 12.
  int pixels = (font->lfHeight * kDotsPerInch + 360) / 720;
  // A negative height asks for character height, not cell height.
  scaled.lfHeight = -(pixels < 0 ? -pixels : pixels);
  return CreateFontIndirect(&scaled);
}
