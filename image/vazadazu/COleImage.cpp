/*
 * Renders each frame of a picture once into its own memory DC at load, so that playing it takes
 * only a table lookup and a blit. LoadAnimation fixes the size, has MakeTicks build the table from
 * tick to frame and has RenderFrames draw the bitmaps. OnAnimationTick then moves the tick on and
 * asks the owner to repaint when the frame changes, while OnDraw copies the current frame and
 * records the rectangle that the next change invalidates. A frame count of zero means that nothing
 * is loaded.
 */
#include "image/vazadazu/COleImage.h"

#include <new>
#include <vector>

#include "image/vazadazu/CRichEditCtrlEx.h"
#include "platform/gdiplus/GdiPlus.h"
#include "platform/win32/DibSection32.h"

namespace {

// A 32-bit top-down DIB section, so frames keep their colours whatever DC
// they are selected into.
HBITMAP MakeFrameBitmap(int width, int height) {
  void* bits = nullptr;
  return CreateDibSection32(width, -height, &bits);
}

} // namespace

HRESULT COleImage::FinalConstruct() {
  m_nFrameCount = 0;
  m_nTotalTicks = 0;
  m_nLastFrame = 0;
  m_nCurrentTick = 0;
  m_pOwner = nullptr;
  m_bReleased = false;
  return S_OK;
}

void COleImage::FinalRelease() {
  if (m_bReleased || m_nFrameCount == 0) return;
  // The queue holds bare pointers, so this one must leave it before the object dies, or
  // InsertImage could later unload freed memory.
  CRichEditCtrlEx::ms_CriticalSection.Lock();
  CDArray<COleImage*>& queue = CRichEditCtrlEx::ms_OleImageQueue;
  for (int i = 0; i < queue.m_nElementCount; ++i) {
    if (queue.m_pData[i] == this) {
      queue.RemoveAt(i);
      break;
    }
  }
  CRichEditCtrlEx::ms_CriticalSection.Unlock();
  FreeFrames();
  m_bReleased = true;
}

void COleImage::FreeFrames() {
  for (int i = 0; i < m_nFrameCount; ++i) {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in
    // first. The null tests let through a set that RenderFrames left half built.
    if (m_ppOldBitmaps && m_ppOldBitmaps[i]) m_pFrameDCs[i].SelectObject(m_ppOldBitmaps[i]);
    if (m_pFrameBitmaps) m_pFrameBitmaps[i].DeleteObject();
    if (m_pFrameDCs) m_pFrameDCs[i].DeleteDC();
  }
  m_pFrameDCs.reset();
  m_pFrameBitmaps.reset();
  m_ppOldBitmaps.reset();
  m_pTickFrames.reset();
  m_nFrameCount = 0;
  m_nTotalTicks = 0;
  m_nLastFrame = 0;
  m_nCurrentTick = 0;
  m_pOwner = nullptr;
  m_rcPos.SetRectEmpty();
}

void COleImage::UnloadFrames() {
  if (m_bReleased || m_nFrameCount == 0) return;
  FreeFrames();
  m_bReleased = true;
}

void COleImage::MakeTicks(const LONG* delays, int count) {
  // A frame gets at least one tick, so the total is above zero once frames exist and
  // OnAnimationTick can take a remainder by it.
  std::vector<int> ticks(std::size_t(m_nFrameCount), 1);
  if (m_nFrameCount > 1) {
    for (int i = 0; i < m_nFrameCount; ++i) {
      LONG delay = i < count ? delays[i] : 0;
      if (delay < 2) delay = 2;
      // A delay of 10 hundredths gives (50 + 10) * 2 / 40 = 3 ticks; the floor of 2 gives 20 * 2 /
      // 40 = 1.
      const int frameTicks = int((5 * delay + 10) * 2 / kTickMs);
      ticks[std::size_t(i)] = frameTicks < 1 ? 1 : frameTicks;
    }
  }
  m_nTotalTicks = 0;
  for (int frameTicks : ticks) m_nTotalTicks += frameTicks;
  // Tick counts of 3 and 1 make the table 0, 0, 0, 1.
  m_pTickFrames.reset(new int[std::size_t(m_nTotalTicks)]);
  int tick = 0;
  for (int i = 0; i < m_nFrameCount; ++i)
    for (int t = 0; t < ticks[std::size_t(i)]; ++t) m_pTickFrames[std::size_t(tick++)] = i;
}

bool COleImage::RenderFrames(Gdiplus::Image& picture, int width, int height) {
  m_pFrameDCs.reset(new CDC[std::size_t(m_nFrameCount)]);
  m_pFrameBitmaps.reset(new CBitmap[std::size_t(m_nFrameCount)]);
  // The trailing parentheses null the array, so after a failure FreeFrames can tell which DCs had
  // a bitmap selected.
  m_ppOldBitmaps.reset(new CBitmap*[std::size_t(m_nFrameCount)]());
  const INT sourceWidth = INT(picture.GetWidth());
  const INT sourceHeight = INT(picture.GetHeight());
  const GUID& dimension = m_nFrameCount > 1 ? Gdiplus::FrameDimensionTime : Gdiplus::FrameDimensionPage;
  for (int i = 0; i < m_nFrameCount; ++i) {
    CDC& dc = m_pFrameDCs[std::size_t(i)];
    CBitmap& bitmap = m_pFrameBitmaps[std::size_t(i)];
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.Attach(MakeFrameBitmap(width, height))) return false;
    m_ppOldBitmaps[std::size_t(i)] = dc.SelectObject(&bitmap);
    // White is what shows wherever the picture is transparent.
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    if (m_nFrameCount > 1) picture.SelectActiveFrame(&dimension, UINT(i));
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.DrawImage(&picture, Gdiplus::Rect(0, 0, width, height), 0, 0, sourceWidth, sourceHeight,
                       Gdiplus::UnitPixel);
  }
  return true;
}

HRESULT COleImage::LoadAnimation(BSTR path, CRichEditCtrlEx* owner) {
  UnloadFrames();
  m_bReleased = false;
  m_pOwner = owner;
  if (!path) return E_FAIL;
  std::unique_ptr<Gdiplus::Image> picture(Gdiplus::Image::FromFile(path));
  if (picture->GetLastStatus() != Gdiplus::Ok) return E_FAIL;

  const UINT frames = picture->GetFrameCount(&Gdiplus::FrameDimensionTime);
  int width = int(picture->GetWidth());
  int height = int(picture->GetHeight());
  if (width > kMaxWidth) {
    // An 800 by 600 picture becomes 400 by 300. The height comes first because it needs the old
    // width.
    height = height * kMaxWidth / width;
    width = kMaxWidth;
  }
  SIZEL pixels{width, height};
  ATL::AtlPixelToHiMetric(&pixels, &m_sizeNatural);
  m_sizeExtent = m_sizeNatural;

  try {
    m_nFrameCount = frames == 0 ? 1 : int(frames);
    std::vector<BYTE> delays;
    if (m_nFrameCount > 1) {
      // The item's value pointer leads into this same buffer, so the buffer must outlive the
      // MakeTicks call.
      delays.resize(picture->GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay));
      auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(delays.data());
      if (delays.empty() || picture->GetPropertyItem(Gdiplus::PropertyTagFrameDelay, UINT(delays.size()), item) != Gdiplus::Ok)
        MakeTicks(nullptr, 0);
      else
        MakeTicks(static_cast<const LONG*>(item->value), int(item->length / sizeof(LONG)));
    } else {
      MakeTicks(nullptr, 0);
    }
    if (!RenderFrames(*picture, width, height)) {
      FreeFrames();
      return S_FALSE;
    }
  } catch (const std::bad_alloc&) {
    FreeFrames();
    return S_FALSE;
  }
  m_pOwner = owner;
  return S_OK;
}

void COleImage::OnAnimationTick() {
  if (m_nFrameCount < 2 || !m_pOwner) return;
  m_nCurrentTick = (m_nCurrentTick + 1) % m_nTotalTicks;
  const int frame = m_pTickFrames[std::size_t(m_nCurrentTick)];
  if (frame != m_nLastFrame) {
    m_pOwner->InvalidateRect(&m_rcPos, FALSE);
    m_nLastFrame = frame;
  }
}

HRESULT COleImage::OnDraw(ATL::ATL_DRAWINFO& info) {
  const RECTL& bounds = *info.prcBounds;
  m_rcPos.SetRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
  if (m_nFrameCount > 0) {
    CDC& frame = m_pFrameDCs[std::size_t(m_pTickFrames[std::size_t(m_nCurrentTick)])];
    ::BitBlt(info.hdcDraw, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
             frame.GetSafeHdc(), 0, 0, SRCCOPY);
  }
  return S_OK;
}
