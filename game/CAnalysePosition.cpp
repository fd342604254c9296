/*
 * Keeps a copy of the position beside a separate step counter, so that moving the step back hides
 * stones by number without losing them. Begin seeds both; PlaceNext goes through Set, and the
 * stepping calls through SetStep. ClearBeyondStep has to run before PlaceNext, or stones numbered
 * above the step stay beside the new one.
 */
#include "game/CAnalysePosition.h"

void CAnalysePosition::Begin(const BoardPosition& game, BYTE viewStep) {
  EmptyPosition(m_Points);
  for (int i = 0; i < BOARD_POINTS; ++i) {
    const tagBoardInfo& point = game[i];
    if (IsBoardLetter(point.cbKind) || (point.cbKind != 0 && point.cbNumber <= viewStep)) m_Points[i] = point;
  }
  m_cbStep = TotalSteps();
}

void CAnalysePosition::Set(BYTE x, BYTE y, BYTE kind, BYTE number) {
  if (!OnBoard(x, y)) return;
  m_Points[BoardIndex(x, y)] = tagBoardInfo{kind, number};
  m_cbStep = number;
  m_RepaintPoint(x, y);
}

void CAnalysePosition::PlaceNext(BYTE x, BYTE y) {
  // From step 5 White gets number 6; from step 0 Black gets number 1.
  const BYTE kind = (m_cbStep % 2 == 1) ? STONE_WHITE : STONE_BLACK;
  Set(x, y, kind, static_cast<BYTE>(m_cbStep + 1));
}

void CAnalysePosition::ClearBeyondStep() {
  for (tagBoardInfo& point : m_Points) {
    if (IsBoardStone(point.cbKind) && point.cbNumber > m_cbStep) point = tagBoardInfo{};
  }
}

void CAnalysePosition::Undo() {
  if (m_cbStep == 0) return;
  // A pass has no stone, so undoing it lowers the step and clears nothing.
  --m_cbStep;
  for (int x = 0; x < RENJU_BOARD_SIZE; ++x) {
    for (int y = 0; y < RENJU_BOARD_SIZE; ++y) {
      tagBoardInfo& point = m_Points[BoardIndex(x, y)];
      if (IsBoardStone(point.cbKind) && point.cbNumber > m_cbStep) {
        point.cbKind = 0;
        m_RepaintPoint(static_cast<BYTE>(x), static_cast<BYTE>(y));
      }
    }
  }
}

void CAnalysePosition::Goto(BYTE step) {
  if (step < m_cbStep) m_cbStep = step;
  m_Repaint();
}

BYTE CAnalysePosition::TotalSteps() const {
  BYTE last = 0;
  for (const tagBoardInfo& point : m_Points) {
    if (IsBoardStone(point.cbKind)) last = std::max(last, point.cbNumber);
  }
  return last;
}

void CAnalysePosition::SetStep(int step) {
  // The int argument lets Previous at step 0 arrive as -1 and clamp to 0 instead of wrapping to
  // 255.
  m_cbStep = static_cast<BYTE>(std::clamp(step, 0, static_cast<int>(TotalSteps())));
  m_Repaint();
}
