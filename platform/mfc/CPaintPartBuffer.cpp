/*
 * Composes the part to be painted in a memory bitmap, which Present copies to the window in one
 * step.
 */
#include "platform/mfc/CPaintPartBuffer.h"

CPaintPartBuffer::CPaintPartBuffer(CPaintDC& paint, const CRect& client) : m_Paint(paint) {
  // With nothing to paint, no bitmap is made and m_pOldBitmap stays null.
  if (!m_Part.IntersectRect(&client, &paint.m_ps.rcPaint))
    return;
  m_DC.CreateCompatibleDC(&paint);
  m_Surface.CreateCompatibleBitmap(&paint, m_Part.Width(), m_Part.Height());
  m_pOldBitmap = m_DC.SelectObject(&m_Surface);
  // For a part from (100, 50) to (300, 200) the bitmap is 200 by 150, and client point (100, 50)
  // lands on its pixel (0, 0).
  m_DC.SetViewportOrg(-m_Part.left, -m_Part.top);
}

CPaintPartBuffer::~CPaintPartBuffer() {
  if (m_pOldBitmap != nullptr)
    m_DC.SelectObject(m_pOldBitmap);
}

void CPaintPartBuffer::Present() {
  if (!IsEmpty())
    m_Paint.BitBlt(m_Part.left, m_Part.top, m_Part.Width(), m_Part.Height(), &m_DC, m_Part.left, m_Part.top,
                   SRCCOPY);
}
