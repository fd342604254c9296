#pragma once
// The part of a window that a WM_PAINT is for, composed off screen: drawing
// goes to DC() in client coordinates, and Present puts the part on screen.

#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CPaintDC.h"

class CPaintPartBuffer {
public:
  CPaintPartBuffer(CPaintDC& paint, const CRect& client);
  ~CPaintPartBuffer();

  // True when none of the client area is to be painted.
  bool IsEmpty() const { return m_Part.IsRectEmpty(); }
  CDC& DC() { return m_DC; }
  void Present();

private:
  CPaintDC& m_Paint;
  CRect m_Part;
  CDC m_DC;
  CBitmap m_Surface;
  CBitmap* m_pOldBitmap = nullptr;
};
