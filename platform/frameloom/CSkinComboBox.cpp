/*
 * Paints the whole combo box from its own paint handler. OnPaint fills the client, lets the
 * virtual DrawField paint the space left of the drop button, then draws the button and lays the
 * frame over them. GetButtonCell works out the button's look from the enabled and dropped states
 * and the hover flag, which OnMouseMove and OnMouseLeave maintain. The setters store their value
 * and repaint if a window exists, so they can be called before creation.
 */
#include "platform/frameloom/CSkinComboBox.h"

#include <algorithm>

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/frameloom/SkinPicture.h"
#include "platform/mfc/CDC.h"

bool CSkinComboBox::SetButtonImage(HINSTANCE module, UINT bitmapId, CSize cellSize) {
  if (!SkinPicture::LoadBitmap(m_button, module, bitmapId)) return false;
  // Bitmaps without an alpha channel use magenta as their see-through colour.
  if (!m_button.HasAlphaChannel()) m_button.SetTransparentColor(RGB(255, 0, 255));
  // With cellSize (16, 0) and a picture 64 by 16, the cell becomes 16 by 16.
  m_cellSize = CSize(cellSize.cx, cellSize.cy > 0 ? cellSize.cy : m_button.GetHeight());
  if (m_hWnd) Invalidate(FALSE);
  return true;
}

void CSkinComboBox::SetDrawBorder(bool draw) {
  m_bDrawBorder = draw;
  if (m_hWnd) Invalidate(FALSE);
}

CRect CSkinComboBox::GetButtonRect() const {
  CRect client;
  GetClientRect(&client);
  // The plain control takes presses in a square at the right; a picture
  // drawn there is centred in it.
  const int side = client.Height();
  return CRect(client.right - side, client.top, client.right, client.bottom);
}

CSkinComboBox::ButtonCell CSkinComboBox::GetButtonCell() const {
  // The order sets the priority: disabled wins over dropped, and dropped wins over hover.
  if (!IsWindowEnabled()) return kDisabled;
  if (GetDroppedState()) return kPressed;
  return m_bHovering ? kHover : kNormal;
}

// OnPaint fills the full client, so erasing first would just add flicker.
BOOL CSkinComboBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinComboBox::DrawButton(CDC* dc, const CRect& rect, ButtonCell cell) {
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  if (!m_button.IsNull() && m_cellSize.cx > 0) {
    // A strip with too few cells shows its last one: 32 pixels of 16-pixel cells give 32 / 16 - 1
    // = 1, so pressed (2) draws cell 1. A strip narrower than one cell gives -1, which the max
    // below lifts to 0.
    const int column = std::min<int>(cell, m_button.GetWidth() / m_cellSize.cx - 1);
    const int x = rect.left + (rect.Width() - m_cellSize.cx) / 2;
    const int y = rect.top + (rect.Height() - m_cellSize.cy) / 2;
    m_button.Draw(dc->m_hDC, x, y, m_cellSize.cx, m_cellSize.cy, m_cellSize.cx * std::max(column, 0), 0,
                  m_cellSize.cx, m_cellSize.cy);
    return;
  }
  COLORREF face = skin->GetFaceColor();
  if (cell == kHover) face = skin->GetFaceHotColor();
  else if (cell == kPressed) face = skin->GetFacePressedColor();
  CRect inner = rect;
  inner.DeflateRect(1, 1);
  dc->FillSolidRect(&inner, face);
  dc->FillSolidRect(inner.left, inner.top, 1, inner.Height(), skin->GetEditBorderColor());
  const COLORREF glyph = cell == kDisabled ? skin->GetDisabledTextColor() : skin->GetBorderColor();
  const CPoint middle = inner.CenterPoint();
  // The rows are 7, 5, 3 and 1 pixels wide, so the arrow's tip lands on middle.x, two pixels below
  // the middle.
  for (int row = 0; row < 4; ++row) dc->FillSolidRect(middle.x - 3 + row, middle.y - 1 + row, 7 - 2 * row, 1, glyph);
}

void CSkinComboBox::DrawField(CDC*, const CRect&) {}

void CSkinComboBox::OnPaint() {
  PAINTSTRUCT paint{};
  CDC* dc = CDC::FromHandle(::BeginPaint(m_hWnd, &paint));
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  CRect client;
  GetClientRect(&client);
  const bool enabled = IsWindowEnabled() != FALSE;
  dc->FillSolidRect(&client, enabled ? RGB(255, 255, 255) : skin->GetBackColor());
  const CRect button = GetButtonRect();
  CRect field(client.left + 2, client.top + 2, button.left - 1, client.bottom - 2);
  DrawField(dc, field);
  DrawButton(dc, button, GetButtonCell());
  if (m_bDrawBorder) {
    const COLORREF frame = m_bHovering || GetDroppedState() ? skin->GetCaptionColor() : skin->GetEditBorderColor();
    dc->Draw3dRect(&client, frame, frame);
  }
  ::EndPaint(m_hWnd, &paint);
}

void CSkinComboBox::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bHovering) {
    // A leave request ends once WM_MOUSELEAVE has been delivered, so it is made again on the first
    // move of the next visit.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_bHovering = true;
    Invalidate(FALSE);
  }
  CComboBox::OnMouseMove(flags, point);
}

void CSkinComboBox::OnMouseLeave() {
  m_bHovering = false;
  Invalidate(FALSE);
  CComboBox::OnMouseLeave();
}
