/*
 * Plays a picture with a timer that is set anew for each frame: Draw starts it, OnTimer draws a
 * frame, and ScheduleNextFrame takes the next delay from the frame then current. Load stops the
 * playing and drops the old picture first, so Draw has to follow a Load before anything moves.
 * OnPaint shows the current frame whenever the window needs painting.
 */
#include "lobby/room/CPictureEx.h"

#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CClientDC.h"
#include "platform/mfc/CPaintDC.h"

namespace {

constexpr UINT_PTR IDI_NEXT_FRAME = 1;
// Frames without a delay of their own.
constexpr UINT DEFAULT_FRAME_MS = 100;
constexpr UINT SHORTEST_FRAME_MS = 20;

} // namespace

CPictureEx::CPictureEx() = default;

CPictureEx::~CPictureEx() = default;

bool CPictureEx::Load(LPCWSTR path) {
  UnLoad();
  if (path == nullptr || !m_Image.LoadFromFile(path)) {
    m_Image.DestroyImage();
    return false;
  }
  if (m_hWnd != nullptr)
    Invalidate();
  return true;
}

bool CPictureEx::Draw() {
  if (m_Image.IsNull())
    return false;
  m_bPlaying = true;
  if (m_hWnd != nullptr) {
    Invalidate();
    ScheduleNextFrame();
  }
  return true;
}

void CPictureEx::Stop() {
  m_bPlaying = false;
  if (m_hWnd != nullptr)
    KillTimer(IDI_NEXT_FRAME);
}

void CPictureEx::UnLoad() {
  Stop();
  m_Image.DestroyImage();
  if (m_hWnd != nullptr)
    Invalidate();
}

void CPictureEx::ScheduleNextFrame() {
  const tagGIFFrameInfo* frame = m_Image.GetCurrentFrame();
  // Delays count in hundredths of a second: 5 gives 50 ms, 1 gives 10 ms and is raised to 20, and
  // 0 or 0xFFFF gives 100.
  UINT delay = frame != nullptr && frame->nDelayTime != 0 && frame->nDelayTime != 0xFFFF ? frame->nDelayTime * 10
                                                                                          : DEFAULT_FRAME_MS;
  if (delay < SHORTEST_FRAME_MS)
    delay = SHORTEST_FRAME_MS;
  SetTimer(IDI_NEXT_FRAME, delay, nullptr);
}

void CPictureEx::OnTimer(UINT_PTR id) {
  if (id != IDI_NEXT_FRAME) {
    CStatic::OnTimer(id);
    return;
  }
  KillTimer(IDI_NEXT_FRAME);
  if (!m_bPlaying || m_Image.IsNull() || m_Image.GetFrameCount() < 2)
    return;
  CClientDC dc(this);
  m_Image.DrawImageFrame(&dc, 0, 0);
  ScheduleNextFrame();
}

// OnPaint fills the whole client area itself, so erasing first would only add flicker.
BOOL CPictureEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CPictureEx::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (m_Image.IsNull()) {
    dc.FillSolidRect(&client, CSkinDialog::GetBackColor());
    return;
  }
  dc.FillSolidRect(&client, m_Image.GetBackgroundColor());
  m_Image.DrawImageFrame(&dc, 0, 0, m_Image.GetCurrentIndex());
}
