/*
 * Turns clock values and the table's timing into rows of glyph numbers and draws them from one
 * digit strip at a fixed pitch per slot. Load must run first: without the pictures the glyph and
 * flag drawings return false and the flag sizes are zero. The rule is held by reference, so a
 * change of the view's rule shows at the next drawing with no call here.
 */
#include "game/CGameClockFaces.h"

#include "platform/mfc/CDC.h"


namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr UINT kTextFormat = DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// Digits of a value: tens only from 10, hundreds only from 100.
int AppendNumber(int* glyphs, int count, int value, int minimumDigits) {
  // A value of 5 with two minimum digits gives 0 and 5. Thousands are dropped, so 1234 becomes
  // 234, and the caller's array needs room for three more entries.
  if (value >= 100 || minimumDigits >= 3) glyphs[count++] = (value / 100) % 10;
  if (value >= 10 || minimumDigits >= 2) glyphs[count++] = (value / 10) % 10;
  glyphs[count++] = value % 10;
  return count;
}

}  // namespace

void CGameClockFaces::Load(CWnd* view, HINSTANCE module) {
  m_ImageDigits.LoadFromResource(view, module, IDB_CLOCK_DIGITS);
  m_ImageFlag.LoadImageW(module, u"CHESS_FLAG");
}

bool CGameClockFaces::DrawGlyph(CDC* dc, int x, int y, int slot, int glyph) {
  if (m_ImageDigits.IsNull()) return false;
  // Slot 3 lands 36 pixels right of x, and the colon, glyph 10, is cut from the strip at 90.
  return m_ImageDigits.TransDrawImage(dc, x + slot * CLOCK_GLYPH_PITCH, y, CLOCK_GLYPH_WIDTH, CLOCK_GLYPH_HEIGHT,
                                      glyph * CLOCK_GLYPH_WIDTH, 0, kMagenta);
}

bool CGameClockFaces::DrawRuleTiming(CDC* dc, int x, int y) {
  const tagGameRuleInfo& rule = m_Rule;
  const BYTE mode = rule.cbGameMode;
  CRect title(x - 14, y, x + 166, y + 16);
  if (mode == GAME_MODE_BROADCAST || mode == GAME_MODE_BETTING || mode == GAME_MODE_LECTURE) title.OffsetRect(84, 0);
  const TCHAR* name = nullptr;
  if (mode == GAME_MODE_LECTURE || mode == GAME_MODE_BETTING || mode == GAME_MODE_PUZZLE) {
    name = GameRule::GameModeName(mode);
  } else {
    name = GameRule::RuleName(rule.cbRuleType);
  }
  if (name) m_TitleFont.DrawTextW(dc, name, &title, RGB(255, 255, 255), kTextFormat);
  // These modes show a name only. Having no timing to draw counts as success.
  if (mode == GAME_MODE_LECTURE || mode == GAME_MODE_BETTING || mode == GAME_MODE_PUZZLE) return true;
  if (mode == GAME_MODE_BROADCAST || rule.cbRuleType == RULE_TYPE_NOT_SET) return true;

  int glyphs[16];
  int slots[16];
  int count = 0;
  const auto put = [&](int slot, int glyph) {
    slots[count] = slot;
    glyphs[count++] = glyph;
  };
  const int minutes = rule.wBaseMinutes;
  // Short base times leave slots 0 and 1 blank, so the colon stays in slot 3: 15 minutes fills
  // slots 1 and 2 and reads 15:00.
  if (minutes / 100 != 0) put(0, (minutes / 100) % 10);
  if (minutes / 10 != 0) put(1, (minutes / 10) % 10);
  put(2, minutes % 10);
  put(3, CLOCK_GLYPH_COLON);
  put(4, 0);
  put(5, 0);
  int next = 6;
  const auto number = [&](int value, int minimumDigits) {
    int digits[3];
    const int n = AppendNumber(digits, 0, value, minimumDigits);
    for (int i = 0; i < n; ++i) put(next++, digits[i]);
  };
  // Slot 6 onwards holds the period or increment: 5 minutes for 10 moves reads /5-10, and 5 added
  // seconds read /+05 and the seconds glyph.
  if (rule.cbTimeMode == TIME_MODE_BYOYOMI) {
    put(next++, CLOCK_GLYPH_SLASH);
    number(rule.wPeriodMinutes, 1);
    put(next++, CLOCK_GLYPH_MINUS);
    number(rule.wPeriodMoves, 1);
  } else if (rule.cbTimeMode == TIME_MODE_INCREMENT) {
    put(next++, CLOCK_GLYPH_SLASH);
    put(next++, CLOCK_GLYPH_PLUS);
    number(rule.wAddSeconds, 2);
    put(next++, CLOCK_GLYPH_SECONDS);
  }
  bool drawn = true;
  // The call stands before the && so that one failed glyph does not stop the rest.
  for (int i = 0; i < count; ++i) drawn = DrawGlyph(dc, x + 160, y, slots[i], glyphs[i]) && drawn;
  return drawn;
}

bool CGameClockFaces::DrawUserClock(CDC* dc, int x, int y, WORD seconds, WORD moves, BYTE state, bool leftAligned) {
  constexpr int kEmpty = -1;
  int glyphs[16];
  int count = AppendNumber(glyphs, 0, seconds / 60, 1);
  glyphs[count++] = CLOCK_GLYPH_COLON;
  count = AppendNumber(glyphs, count, seconds % 60, 2);
  if (m_Rule.cbTimeMode == TIME_MODE_BYOYOMI && state == 2 && moves <= m_Rule.wPeriodMoves) {
    glyphs[count++] = kEmpty;
    count = AppendNumber(glyphs, count, moves % 100, 1);
    glyphs[count++] = CLOCK_GLYPH_SLASH;
    count = AppendNumber(glyphs, count, m_Rule.wPeriodMoves % 100, 1);
  }
  // A right-aligned clock ends at x: 125 seconds is 2:05, four glyphs, so the row starts 48 pixels
  // to the left. The empty slot before the moves counts too.
  const int left = leftAligned ? x : x - CLOCK_GLYPH_PITCH * count;
  bool drawn = true;
  for (int slot = 0; slot < count; ++slot) {
    if (glyphs[slot] != kEmpty) drawn = DrawGlyph(dc, left, y, slot, glyphs[slot]) && drawn;
  }
  return drawn;
}

bool CGameClockFaces::DrawOfflineTiming(CDC* dc, int x, int y, WORD seconds) {
  // Minutes have a single slot, so from 600 seconds on nothing is drawn.
  if (seconds / 60 > 9) return true;
  const int glyphs[4] = {seconds / 60, CLOCK_GLYPH_COLON, (seconds % 60) / 10, seconds % 10};
  bool drawn = true;
  for (int slot = 0; slot < 4; ++slot) drawn = DrawGlyph(dc, x, y, slot, glyphs[slot]) && drawn;
  return drawn;
}

CSize CGameClockFaces::FlagSize() {
  if (m_ImageFlag.IsNull()) return CSize(0, 0);
  return CSize(m_ImageFlag.GetWidth() / 4, m_ImageFlag.GetHeight() / 2);
}

bool CGameClockFaces::DrawFlag(CDC* dc, int x, int y, int row, int column) {
  const CSize face = FlagSize();
  if (face.cx == 0) return false;
  return m_ImageFlag.DrawImage(dc, x, y, face.cx, face.cy, column * face.cx, row * face.cy);
}

CSize CGameClockFaces::FlagSheetSize() {
  return m_ImageFlag.IsNull() ? CSize(0, 0) : CSize(m_ImageFlag.GetWidth(), m_ImageFlag.GetHeight());
}
