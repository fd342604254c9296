/*
 * Builds the picture for a layered pop-up and pushes it to the screen whole. CreateLayered makes
 * the window hidden and disabled, InitLayeredArea fills m_picture and hands it to Windows, and
 * ShowLayered and FollowOwner then only change its visibility and place. The owner is kept as a
 * bare handle, so FollowOwner checks that it still names a window.
 */
#include "platform/frameloom/CSkinLayered.h"

#include "platform/gdiplus/Image.h"
#include "platform/win32/Surface.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"

BOOL CSkinLayered::CreateLayered(CWnd* owner, const CRect& windowRect) {
  m_owner = owner ? owner->m_hWnd : nullptr;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_LAYERED | WS_EX_NOACTIVATE, nullptr, u"", WS_POPUP | WS_DISABLED, windowRect,
                  owner, 0);
}

// `round` holds the full width and height of the corner ellipse, so it is halved into radii; a
// zero or negative one means square corners. Pixels are tested at their centres: with `round` 10
// by 10, the corner pixel gives dx = dy = -0.9, and 1.62 is over 1, so it lies outside.
bool CSkinLayered::InsideRounded(const CRect& area, CPoint round, int x, int y) {
  if (!area.PtInRect(CPoint(x, y))) return false;
  const double rx = round.x / 2.0, ry = round.y / 2.0;
  if (rx <= 0 || ry <= 0) return true;
  // Distance into the corner's quarter ellipse, measured from its centre.
  const double cx = x + 0.5 < area.left + rx ? area.left + rx : (x + 0.5 > area.right - rx ? area.right - rx : x + 0.5);
  const double cy = y + 0.5 < area.top + ry ? area.top + ry : (y + 0.5 > area.bottom - ry ? area.bottom - ry : y + 0.5);
  const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

void CSkinLayered::InitLayeredArea(Gdiplus::Image* image, BYTE alpha, const CRect& area, CPoint round) {
  m_picture.Destroy();
  const Surface* pixels = image ? image->ActivePremultipliedPixels() : nullptr;
  // With no pixels the old picture is already gone, but the window keeps showing what it was last
  // given.
  if (!pixels || !m_picture.Create(pixels->Width(), pixels->Height(), 32, CImage::createAlphaChannel)) return;
  for (int y = 0; y < pixels->Height(); ++y) {
    const DWORD* from = pixels->Row(y);
    auto* to = static_cast<DWORD*>(m_picture.GetPixelAddress(0, y));
    for (int x = 0; x < pixels->Width(); ++x) {
      DWORD out = 0;
      if (!InsideRounded(area, round, x, y)) {
        // The source is premultiplied, so all four bytes, alpha included, are scaled alike. Adding
        // 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
        for (int shift = 0; shift < 32; shift += 8) out |= (((from[x] >> shift) & 0xFF) * alpha + 127) / 255 << shift;
      }
      to[x] = out;
    }
  }
  // Without a window the picture is still built and can be read through GetLayeredImage.
  if (!m_hWnd) return;
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA};
  ::UpdateLayeredWindow(m_hWnd, nullptr, nullptr, nullptr, m_picture.GetDC(), &origin, 0, &blend, ULW_ALPHA);
  m_picture.ReleaseDC();
}

void CSkinLayered::ShowLayered(BOOL show) {
  if (m_hWnd) ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

void CSkinLayered::FollowOwner() {
  if (!m_hWnd || !::IsWindow(m_owner)) return;
  CRect rect;
  ::GetWindowRect(m_owner, &rect);
  if (rect.Width() < 0 || rect.Height() < 1) return;
  SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}
