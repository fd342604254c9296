#pragma once
// The pictures the game view and its players panel draw the timing with:
// the digit strip (0 to 9, colon, minus, plus, seconds, slash) for the
// rule's timing and the clocks, and the flag sheet of two rows (black,
// white) by four faces. The clocks follow the view's rule; the rule's name
// is drawn in the view's title font. Each drawing is true when every glyph
// was drawn.

#include "image/CBitImageEx.h"
#include "image/CDFontEx.h"
#include "image/CPngImage.h"
#include "protocol/GameRuleInfo.h"

// Glyphs of the digit strip after the digits 0 to 9.
constexpr int CLOCK_GLYPH_COLON = 10;
constexpr int CLOCK_GLYPH_MINUS = 11;
constexpr int CLOCK_GLYPH_PLUS = 12;
constexpr int CLOCK_GLYPH_SECONDS = 13;
constexpr int CLOCK_GLYPH_SLASH = 14;
constexpr int CLOCK_GLYPH_WIDTH = 9;
constexpr int CLOCK_GLYPH_HEIGHT = 16;
// Glyph pitch: the glyph's width and three pixels.
constexpr int CLOCK_GLYPH_PITCH = CLOCK_GLYPH_WIDTH + 3;

constexpr UINT IDB_CLOCK_DIGITS = 167;

class CGameClockFaces {
public:
  CGameClockFaces(const tagGameRuleInfo& rule, CDFontEx& titleFont) : m_Rule(rule), m_TitleFont(titleFont) {}

  void Load(CWnd* view, HINSTANCE module);

  // The rule's name, then its base time and its period or increment.
  bool DrawRuleTiming(CDC* dc, int x, int y);
  // Minutes and seconds; in a byo-yomi period also the moves left of it.
  bool DrawUserClock(CDC* dc, int x, int y, WORD seconds, WORD moves, BYTE state, bool leftAligned);
  // The offline count-down, while under ten minutes.
  bool DrawOfflineTiming(CDC* dc, int x, int y, WORD seconds);
  // The face of a chair's row (0 black, 1 white) and column.
  bool DrawFlag(CDC* dc, int x, int y, int row, int column);
  CSize FlagSize();
  CSize FlagSheetSize();

private:
  // One glyph of the digit strip at slot k from x; false when not drawn.
  bool DrawGlyph(CDC* dc, int x, int y, int slot, int glyph);

  const tagGameRuleInfo& m_Rule;
  CDFontEx& m_TitleFont;
  CBitImageEx m_ImageDigits;
  CPngImage m_ImageFlag;
};
