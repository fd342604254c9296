#pragma once
// Where a board's points lie in its client area: a virtual square of 960
// units, cells of 60 after a margin of 30, scaled to the client width.

#include "game/BoardPoint.h"
#include "platform/mfc/CPoint.h"
#include "platform/mfc/CRect.h"

class CBoardGeometry {
public:
  void SetWidth(int width) { m_fScale = width / 960.0f; }
  float Scale() const { return m_fScale; }

  int CellSize() const { return static_cast<int>(60 * m_fScale); }
  int CellLeft(int x) const { return static_cast<int>(CellSize() * x + 30 * m_fScale); }
  int CellTop(int y) const { return CellLeft(y); }
  CRect CellRect(int x, int y) const;
  CPoint CellCentre(int x, int y) const;
  // A client point as board coordinates 0 to 15, or BOARD_NO_POINT outside
  // the grid.
  void MapPoint(CPoint point, BYTE& x, BYTE& y) const;

private:
  float m_fScale = 1.0f;
};
