#pragma once
// A realised font: a FreeType face at one pixel size, found through
// fontconfig from a LOGFONT, with a fallback CJK face for the characters the
// first face lacks. Faces are shared by every font of the same parameters.

#include <memory>
#include <vector>

#include "platform/win32/WinGdi.h"

struct GlyphImage {
  int left = 0;    // from the pen position to the bitmap's left column
  int top = 0;     // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  int advance = 0; // pen movement in pixels
  std::vector<BYTE> coverage; // width * height, 0..255
};

class FontFace {
public:
  // Never null: a face that cannot be found falls back to any usable face,
  // and without any font file the face has no glyphs but sane metrics.
  static std::shared_ptr<FontFace> Get(const LOGFONTW& font);
  // The Song faces ("宋体", "新宋体", SimSun, NSimSun) are fixed-cell CJK
  // faces: lines one em high, Latin characters half an em wide. The face
  // standing in for them is given that cell, so texts laid out for them fit.
  static bool IsSongFace(const LOGFONTW& font);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int Ascent() const { return m_ascent; }
  int Descent() const { return m_descent; }
  int Height() const { return m_ascent + m_descent; }
  int InternalLeading() const { return m_internalLeading; }
  int AverageWidth() const { return m_averageWidth; }
  int MaxWidth() const { return m_maxWidth; }
  bool Underline() const { return m_underline; }
  bool StrikeOut() const { return m_strikeOut; }
  LONG Weight() const { return m_weight; }
  bool Italic() const { return m_italic; }
  // A Song face's cell, which holds the glyphs whole.
  bool FixedCell() const { return m_fixedCell; }

  const GlyphImage& Glyph(char32_t ch);
  int Advance(char32_t ch) { return Glyph(ch).advance; }

private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> m_impl;
  int m_ascent = 0;
  int m_descent = 0;
  int m_internalLeading = 0;
  int m_averageWidth = 0;
  int m_maxWidth = 0;
  bool m_underline = false;
  bool m_strikeOut = false;
  bool m_italic = false;
  bool m_fixedCell = false;
  LONG m_weight = FW_NORMAL;
};
