/*
 * Loads eight border pictures, works out the space they leave inside a rectangle and draws them
 * around it. LoadEncircleImage either fills all of m_pieces or empties it. GetInsideRect takes its
 * margins from GetEncircleInfo, and DeferWindowPos uses the result to place a window, so layout
 * and drawing follow the same pictures.
 */
#include "platform/frameloom/CEncircleBMP.h"

#include <algorithm>

#include "platform/frameloom/SkinPicture.h"

bool CEncircleBMP::LoadEncircleImage(HINSTANCE module, UINT bottomLeft, UINT bottom, UINT bottomRight, UINT left,
                                     UINT right, UINT topLeft, UINT top, UINT topRight) {
  // The order must match the Piece enum, whose values index m_pieces.
  const UINT ids[kPieceCount] = {bottomLeft, bottom, bottomRight, left, right, topLeft, top, topRight};
  for (int i = 0; i < kPieceCount; ++i) {
    if (SkinPicture::LoadBitmap(m_pieces[i], module, ids[i])) continue;
    for (CImage& piece : m_pieces) piece.Destroy();
    return false;
  }
  return true;
}

// One piece stands for all eight, because a failed load destroys every piece.
bool CEncircleBMP::IsLoaded() const { return !m_pieces[kTopLeft].IsNull(); }

void CEncircleBMP::GetEncircleInfo(tagEncircleInfo& info) const {
  info.nLBorder = m_pieces[kLeft].GetWidth();
  info.nRBorder = m_pieces[kRight].GetWidth();
  info.nTBorder = m_pieces[kTop].GetHeight();
  info.nBBorder = m_pieces[kBottom].GetHeight();
}

CRect CEncircleBMP::GetInsideRect(const CRect& rect) const {
  tagEncircleInfo info;
  GetEncircleInfo(info);
  CRect inside(rect.left + info.nLBorder, rect.top + info.nTBorder, rect.right - info.nRBorder,
               rect.bottom - info.nBBorder);
  // A rectangle smaller than its borders gets an empty inside, not a negative one: from 0 to 6
  // with borders of 4 and 4, left is 4 and right is 2, which is raised to 4.
  inside.right = std::max(inside.left, inside.right);
  inside.bottom = std::max(inside.top, inside.bottom);
  return inside;
}

void CEncircleBMP::DeferWindowPos(CWnd* window, HDWP& batch, const CRect& rect) const {
  if (!window || !window->m_hWnd) return;
  const CRect inside = GetInsideRect(rect);
  // The batch handle may change with the call, so the caller has to go on with the new one.
  // SWP_NOCOPYBITS discards the old contents, so the window is repainted whole in its new place.
  batch = window->DeferWindowPos(batch, nullptr, inside.left, inside.top, inside.Width(), inside.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

void CEncircleBMP::DrawPiece(CDC* dc, Piece piece, int x, int y, int width, int height) const {
  const CImage& image = m_pieces[piece];
  // Edge lengths turn negative when the corners need more room than there is: a width of 30 with
  // two corners of 20 gives -10, and the edge is left out.
  if (image.IsNull() || width <= 0 || height <= 0) return;
  image.Draw(dc->m_hDC, x, y, width, height, 0, 0, image.GetWidth(), image.GetHeight());
}

void CEncircleBMP::DrawEncircleFrame(CDC* dc, const CRect& rect) const {
  if (!dc || !IsLoaded() || rect.IsRectEmpty()) return;
  const auto w = [this](Piece p) { return m_pieces[p].GetWidth(); };
  const auto h = [this](Piece p) { return m_pieces[p].GetHeight(); };
  const int topY = rect.top, bottomY = rect.bottom - h(kBottom);
  // Edges first, stretched between the corners; the corners over them.
  DrawPiece(dc, kTop, rect.left + w(kTopLeft), topY, rect.Width() - w(kTopLeft) - w(kTopRight), h(kTop));
  DrawPiece(dc, kBottom, rect.left + w(kBottomLeft), bottomY, rect.Width() - w(kBottomLeft) - w(kBottomRight),
            h(kBottom));
  DrawPiece(dc, kLeft, rect.left, rect.top + h(kTopLeft), w(kLeft), rect.Height() - h(kTopLeft) - h(kBottomLeft));
  DrawPiece(dc, kRight, rect.right - w(kRight), rect.top + h(kTopRight), w(kRight),
            rect.Height() - h(kTopRight) - h(kBottomRight));
  DrawPiece(dc, kTopLeft, rect.left, topY, w(kTopLeft), h(kTopLeft));
  DrawPiece(dc, kTopRight, rect.right - w(kTopRight), topY, w(kTopRight), h(kTopRight));
  DrawPiece(dc, kBottomLeft, rect.left, rect.bottom - h(kBottomLeft), w(kBottomLeft), h(kBottomLeft));
  DrawPiece(dc, kBottomRight, rect.right - w(kBottomRight), rect.bottom - h(kBottomRight), w(kBottomRight),
            h(kBottomRight));
}
