#pragma once
// A layered pop-up that shows a window's picture with per-pixel alpha over
// and around the window: the picture outside the window's own (region-cut)
// area, so its soft edges and shadow show, over whatever lies beneath. It
// is clear, and lets the pointer through, over the window's area. The owner
// shows, hides and moves it together with itself; it goes with the owner.

#include "platform/atl/CImage.h"
#include "platform/mfc/CWnd.h"

namespace Gdiplus {
class Image;
}

class CSkinLayered : public CWnd {
public:
  // A hidden pop-up owned by `owner` over `windowRect` (screen).
  BOOL CreateLayered(CWnd* owner, const CRect& windowRect);
  // The picture at opacity `alpha` (0 to 255); the area `area` (in the
  // picture, corners curved by an ellipse of `round`) is left clear, as the
  // owner's own window covers it.
  void InitLayeredArea(Gdiplus::Image* image, BYTE alpha, const CRect& area, CPoint round);
  // The pixels shown, premultiplied BGRA.
  const CImage& GetLayeredImage() const { return m_picture; }
  // Shown or hidden as the owner is about to be (its WM_SHOWWINDOW).
  void ShowLayered(BOOL show);
  // Puts the pop-up over the owner's window rectangle, unless that has a
  // negative width or no height.
  void FollowOwner();

private:
  static bool InsideRounded(const CRect& area, CPoint round, int x, int y);

  CImage m_picture;
  HWND m_owner = nullptr;
};
