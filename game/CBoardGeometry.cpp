/*
 * Turns board coordinates into pixel rectangles and centres, and a mouse point back into
 * coordinates, by one shared scale.
 */
#include "game/CBoardGeometry.h"

CRect CBoardGeometry::CellRect(int x, int y) const {
  const int left = CellLeft(x);
  const int top = CellTop(y);
  return CRect(left, top, static_cast<int>(left + 60 * m_fScale), static_cast<int>(top + 60 * m_fScale));
}

CPoint CBoardGeometry::CellCentre(int x, int y) const {
  return CPoint(static_cast<int>(CellLeft(x) + 30 * m_fScale), static_cast<int>(CellTop(y) + 30 * m_fScale));
}

void CBoardGeometry::MapPoint(CPoint point, BYTE& x, BYTE& y) const {
  const float low = 30 * m_fScale;
  const float high = 930 * m_fScale;
  if (point.x > low && point.x < high && point.y > low && point.y < high) {
    // Adding 0.5 rounds to the nearest unit. At scale 2, pixel 1859 gives 930 and (930 - 30) / 60
    // = 15, so callers still have to test the result with OnBoard.
    x = static_cast<BYTE>((static_cast<int>(point.x / m_fScale + 0.5f) - 30) / 60);
    y = static_cast<BYTE>((static_cast<int>(point.y / m_fScale + 0.5f) - 30) / 60);
  } else {
    x = y = BOARD_NO_POINT;
  }
}
