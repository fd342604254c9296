/*
 * Draws a scroll bar inside its owner's client area and turns mouse input into positions of the
 * ScrollRange beneath it. The owner passes the same client rectangle to each call, since the strip
 * stores no geometry. MouseDown starts a drag or pages, MouseMove follows the drag and MouseUp
 * ends it.
 */
#include "platform/win32/ScrollStrip.h"

#include <algorithm>
#include <utility>

#include "platform/win32/ControlSupport.h"
#include "platform/win32/ViewControlColors.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinGdi.h"

namespace {

constexpr int kMinThumb = 16;

}  // namespace

void ScrollStrip::SetRange(int content, int page) {
  ScrollRange::SetRange(content, page);
  // A bar that vanishes during a drag must not go on taking mouse moves.
  if (!Visible()) m_dragging = false;
}

RECT ScrollStrip::Track(const RECT& client) const {
  return RECT{client.right - kWidth, client.top, client.right, client.bottom};
}

RECT ScrollStrip::Thumb(const RECT& client) const {
  const RECT track = Track(client);
  const int trackHeight = track.bottom - track.top;
  if (Content() <= 0) return track;
  // The page's share of the track, but at least kMinThumb: on a track of 200, page 100 of content
  // 1000 gives 20, and of content 10000 gives 2, raised to 16.
  const int thumbHeight = std::min(trackHeight, std::max(kMinThumb, trackHeight * Page() / Content()));
  const int travel = trackHeight - thumbHeight;
  const int max = MaxPosition();
  const int top = track.top + (max > 0 ? travel * Position() / max : 0);
  return RECT{track.left + 2, top, track.right - 2, top + thumbHeight};
}

bool ScrollStrip::MouseDown(POINT point, const RECT& client, int line) {
  if (!Visible()) return false;
  const RECT track = Track(client);
  if (!::PtInRect(&track, point)) return false;
  const RECT thumb = Thumb(client);
  if (point.y >= thumb.top && point.y < thumb.bottom) {
    m_dragging = true;
    m_dragOffset = point.y - thumb.top;
  } else {
    Request(point.y < thumb.top ? SB_PAGEUP : SB_PAGEDOWN, 0, line);
  }
  return true;
}

bool ScrollStrip::MouseMove(POINT point, const RECT& client) {
  if (!m_dragging) return false;
  const RECT track = Track(client);
  const RECT thumb = Thumb(client);
  const int travel = (track.bottom - track.top) - (thumb.bottom - thumb.top);
  if (travel > 0) {
    const int top = std::clamp(int(point.y) - m_dragOffset - int(track.top), 0, travel);
    // The reverse of the sum in Thumb: with travel 180 and MaxPosition 900, a top of 90 gives 450.
    SetPosition(top * MaxPosition() / travel);
  }
  return true;
}

bool ScrollStrip::MouseUp() { return std::exchange(m_dragging, false); }

void ScrollStrip::Paint(HDC dc, const RECT& client) const {
  if (!Visible()) return;
  ControlSupport::Fill(dc, Track(client), view_colors::kScrollTrack);
  ControlSupport::Fill(dc, Thumb(client), view_colors::kScrollThumb);
}
