#pragma once
// A frame of eight pictures drawn around a rectangle: four corners, and the
// four edges stretched between them. The frame's border widths are the
// left and right pictures' widths and the top and bottom pictures' heights;
// a window placed "inside the frame" takes the rectangle less those.

#include "platform/atl/CImage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

struct tagEncircleInfo {
  INT nLBorder = 0;
  INT nRBorder = 0;
  INT nTBorder = 0;
  INT nBBorder = 0;
};

class CEncircleBMP {
public:
  // Bitmap resources of `module`, in this order: bottom-left corner, bottom
  // edge, bottom-right corner, left edge, right edge, top-left corner, top
  // edge, top-right corner. False when any is missing (the frame is then
  // empty).
  bool LoadEncircleImage(HINSTANCE module, UINT bottomLeft, UINT bottom, UINT bottomRight, UINT left, UINT right,
                         UINT topLeft, UINT top, UINT topRight);
  bool IsLoaded() const;

  void GetEncircleInfo(tagEncircleInfo& info) const;
  // The inside of the frame drawn over `rect`.
  CRect GetInsideRect(const CRect& rect) const;
  // Queues the move of `window` to the inside of the frame over `rect`
  // into the batch `batch` (which is replaced by the call's result).
  void DeferWindowPos(CWnd* window, HDWP& batch, const CRect& rect) const;
  void DrawEncircleFrame(CDC* dc, const CRect& rect) const;

private:
  enum Piece { kBottomLeft, kBottom, kBottomRight, kLeft, kRight, kTopLeft, kTop, kTopRight, kPieceCount };

  void DrawPiece(CDC* dc, Piece piece, int x, int y, int width, int height) const;

  CImage m_pieces[kPieceCount];
};
