#pragma once
// A pop-up that shows a picture with per-pixel alpha around and under a
// window: the window's picture outside the window's own (region-cut)
// area, so its soft edges and shadow show. The owner shows, hides and
// moves it together with itself.

#include "platform/atl/CImage.h"
#include "platform/mfc/CWnd.h"

class CSkinLayered : public CWnd {
public:
  // A hidden pop-up owned by `owner` over `windowRect` (screen).
  BOOL CreateLayered(CWnd* owner, const CRect& windowRect);
  // The picture at opacity `alpha` (0 to 255); the area `area` (in the
  // picture, corners curved by an ellipse of `round`) is left clear, as the
  // owner's own window covers it.
  void InitLayeredArea(const CImage& image, BYTE alpha, const CRect& area, CPoint round);
  // The pixels shown, premultiplied BGRA.
  const CImage& GetLayeredImage() const { return m_picture; }
  // Puts the pop-up over the owner's window rectangle, shown when the
  // owner is.
  void FollowOwner();

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  static bool InsideRounded(const CRect& area, CPoint round, int x, int y);

  CImage m_picture;
  HWND m_owner = nullptr;
};
