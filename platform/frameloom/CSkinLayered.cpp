#include "platform/frameloom/CSkinLayered.h"

#include "platform/mfc/CDC.h"

BOOL CSkinLayered::CreateLayered(CWnd* owner, const CRect& windowRect) {
  m_owner = owner ? owner->m_hWnd : nullptr;
  return CreateEx(WS_EX_TOOLWINDOW, nullptr, u"", WS_POPUP | WS_DISABLED, windowRect, owner, 0);
}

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

void CSkinLayered::InitLayeredArea(const CImage& image, BYTE alpha, const CRect& area, CPoint round) {
  m_picture.Destroy();
  if (image.IsNull() || !m_picture.Create(image.GetWidth(), image.GetHeight(), 32, CImage::createAlphaChannel))
    return;
  for (int y = 0; y < image.GetHeight(); ++y) {
    const auto* from = static_cast<const DWORD*>(image.GetPixelAddress(0, y));
    auto* to = static_cast<DWORD*>(m_picture.GetPixelAddress(0, y));
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (InsideRounded(area, round, x, y)) {
        to[x] = 0;
        continue;
      }
      const DWORD p = image.HasAlphaChannel() ? from[x] : (from[x] | 0xFF000000u);
      DWORD out = 0;
      for (int shift = 0; shift < 32; shift += 8) out |= (((p >> shift) & 0xFF) * alpha + 127) / 255 << shift;
      to[x] = out;
    }
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CSkinLayered::FollowOwner() {
  if (!m_hWnd || !::IsWindow(m_owner)) return;
  CRect rect;
  ::GetWindowRect(m_owner, &rect);
  SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(::IsWindowVisible(m_owner) ? SW_SHOWNA : SW_HIDE);
}

BOOL CSkinLayered::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinLayered::OnPaint() {
  PAINTSTRUCT paint{};
  CDC* dc = CDC::FromHandle(::BeginPaint(m_hWnd, &paint));
  CRect client;
  GetClientRect(&client);
  // Nothing lies under a pop-up on the stand-in's surfaces: blend over black.
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  if (!m_picture.IsNull()) m_picture.Draw(dc->m_hDC, 0, 0);
  ::EndPaint(m_hWnd, &paint);
}
