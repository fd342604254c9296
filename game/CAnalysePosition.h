#pragma once
// The position a board shows in analysis mode: the game position up to its
// view step as the start, then the stones the user places, and the step
// shown. Steps are move numbers, not stone counts: a pass numbers a move
// but lays no stone. The board is told what to repaint.

#include <functional>

#include "game/BoardPoint.h"

class CAnalysePosition {
public:
  using Repaint = std::function<void()>;
  using RepaintPoint = std::function<void(BYTE x, BYTE y)>;

  CAnalysePosition(Repaint repaint, RepaintPoint repaintPoint)
      : m_Repaint(std::move(repaint)), m_RepaintPoint(std::move(repaintPoint)) {}

  // The letters of the game position and its stones up to the view step;
  // the step shown is the last of them.
  void Begin(const BoardPosition& game, BYTE viewStep);
  // The point takes the kind and number; the step becomes that number.
  void Set(BYTE x, BYTE y, BYTE kind, BYTE number);
  // The next stone at the point: black after an even step, white after an
  // odd one.
  void PlaceNext(BYTE x, BYTE y);
  // Forgets the stones beyond the step shown.
  void ClearBeyondStep();
  // One step back, taking away the stones beyond it.
  void Undo();

  // The step shown, kept between 0 and the last.
  void First() { SetStep(0); }
  void Last() { SetStep(TotalSteps()); }
  void Previous() { SetStep(m_cbStep - 1); }
  void PreviousFast() { SetStep(m_cbStep - 5); }
  void Next() { SetStep(m_cbStep + 1); }
  void NextFast() { SetStep(m_cbStep + 5); }
  // Only ever moves back.
  void Goto(BYTE step);

  // The highest move number among the stones.
  BYTE TotalSteps() const;
  BYTE Step() const { return m_cbStep; }
  tagBoardInfo At(BYTE x, BYTE y) const { return OnBoard(x, y) ? m_Points[BoardIndex(x, y)] : tagBoardInfo{}; }
  const BoardPosition& Points() const { return m_Points; }

private:
  void SetStep(int step);

  Repaint m_Repaint;
  RepaintPoint m_RepaintPoint;
  BoardPosition m_Points = {};
  BYTE m_cbStep = 0;
};
