/*
 * Keeps the picture as an array of pixels and shows it as a grid, where dividing a mouse position
 * by CELL_SIZE gives the cell. Edits from SetEditImage and PaintCell end in Changed, which
 * repaints and tells the event sink. A drag starts with a press on a cell, paints on each move and
 * ends when the button is released.
 */
#include "platform/facelore/CLogoItemCustomWnd.h"

#include <cstring>

#include "platform/mfc/CPaintDC.h"

namespace {

// Pixels as a 32-bit picture holds them: blue, green, red, fourth byte.
constexpr DWORD kPalette[CLogoItemCustomWnd::PALETTE_COUNT] = {
    0xFF000000, 0xFFFFFFFF, 0xFFD60000, 0xFF00A704, 0xFFAF7D06, 0xFF075ED5, 0xFFC51D90, 0xFF40A0E0,
};

COLORREF ColorOf(DWORD pixel) {
  // A COLORREF has red in its low byte where a pixel has blue, so the two change places:
  // 0xFFD60000 becomes RGB(214, 0, 0).
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

}  // namespace

CLogoItemCustomWnd::CLogoItemCustomWnd() = default;

CLogoItemCustomWnd::~CLogoItemCustomWnd() = default;

DWORD CLogoItemCustomWnd::GetCurrentColor() const { return kPalette[m_nColorIndex]; }

void CLogoItemCustomWnd::SetEditImage(const DWORD* pixels) {
  if (!pixels) return;
  std::memcpy(m_Pixels.data(), pixels, sizeof m_Pixels);
  m_bNull = false;
  Changed();
}

void CLogoItemCustomWnd::Changed() {
  if (m_hWnd) Invalidate(FALSE);
  if (m_pImageEditorEvent) m_pImageEditorEvent->OnEventImageChanged();
}

bool CLogoItemCustomWnd::DrawEditImage(CDC* dc, int x, int y, int cx, int cy) const {
  if (m_bNull) return false;
  return CustomFacePicture::Draw(dc, x, y, cx, cy, m_Pixels.data(), false);
}

bool CLogoItemCustomWnd::PaintCell(CPoint point) {
  const int column = point.x / CELL_SIZE, row = point.y / CELL_SIZE;
  // The sign is tested on the point because -3 / 8 is 0 and would pass as column 0.
  if (point.x < 0 || point.y < 0 || column >= CUSTOM_PICTURE_SIZE || row >= CUSTOM_PICTURE_SIZE) return false;
  if (m_bNull) {
    // The first cell painted in an empty editor starts from white, the same grid OnPaint shows
    // while empty.
    m_Pixels.fill(kPalette[1]);
    m_bNull = false;
  }
  // Row 2, column 5 is pixel 2 * 48 + 5 = 101.
  m_Pixels[std::size_t(row * CUSTOM_PICTURE_SIZE + column)] = GetCurrentColor();
  Changed();
  return true;
}

void CLogoItemCustomWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(240, 240, 240));
  for (int row = 0; row < CUSTOM_PICTURE_SIZE; ++row) {
    for (int column = 0; column < CUSTOM_PICTURE_SIZE; ++column) {
      const COLORREF color = m_bNull ? RGB(255, 255, 255) : ColorOf(m_Pixels[std::size_t(row * CUSTOM_PICTURE_SIZE + column)]);
      // One pixel short of the cell, so the grey background shows through as grid lines.
      dc.FillSolidRect(column * CELL_SIZE, row * CELL_SIZE, CELL_SIZE - 1, CELL_SIZE - 1, color);
    }
  }
  // The current colour below the grid.
  dc.FillSolidRect(0, CUSTOM_PICTURE_SIZE * CELL_SIZE + 4, 3 * CELL_SIZE, 2 * CELL_SIZE, ColorOf(GetCurrentColor()));
}

BOOL CLogoItemCustomWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CLogoItemCustomWnd::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  // A press outside the grid starts no drag. Capture keeps moves and the release coming when the
  // mouse leaves the window.
  if (PaintCell(point)) {
    m_bPainting = true;
    SetCapture();
  }
  CWnd::OnLButtonDown(flags, point);
}

void CLogoItemCustomWnd::OnMouseMove(UINT flags, CPoint point) {
  if (m_bPainting) PaintCell(point);
  CWnd::OnMouseMove(flags, point);
}

void CLogoItemCustomWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bPainting) {
    m_bPainting = false;
    ::ReleaseCapture();
  }
  CWnd::OnLButtonUp(flags, point);
}

void CLogoItemCustomWnd::OnRButtonDown(UINT flags, CPoint point) {
  // Wraps from 7 to 0, keeping the index inside kPalette.
  m_nColorIndex = (m_nColorIndex + 1) % PALETTE_COUNT;
  if (m_hWnd) Invalidate(FALSE);
  CWnd::OnRButtonDown(flags, point);
}
