/*
 * Draws a button from a strip of pictures, one cell per state, or as a rounded face in the skin's
 * colours when it has no picture. Create and SubclassWindow switch the control to owner-draw, so
 * its look comes from DrawItem. The mouse handlers keep m_bHovering, GetCurrentCell turns it and
 * the window state into a cell, and that cell picks the picture part, the colours and the label
 * position.
 */
#include "platform/frameloom/CSkinButton.h"

#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/frameloom/SkinPicture.h"
#include "platform/mfc/CDC.h"

BOOL CSkinButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The low four bits hold the button type as one value, not as flags, so they are cleared first:
  // type 7 combined with BS_OWNERDRAW (0xB) would give 0xF.
  return CButton::Create(caption, (style & ~0xFu) | BS_OWNERDRAW, rect, parent, id);
}

BOOL CSkinButton::SubclassWindow(HWND hwnd) {
  if (!CButton::SubclassWindow(hwnd)) return FALSE;
  ModifyStyle(0xF, BS_OWNERDRAW);
  return TRUE;
}

bool CSkinButton::SetButtonImage(UINT bitmapId, HINSTANCE module, bool fitToImage, bool renderImage) {
  SkinPicture::LoadBitmap(m_image, module, bitmapId);
  return TakeImage(fitToImage, renderImage);
}

bool CSkinButton::SetButtonImage(UINT bitmapId, LPCTSTR pngName, HINSTANCE module, bool fitToImage,
                                 bool renderImage) {
  // The bitmap is only a fallback for a PNG that does not load.
  if (!SkinPicture::LoadPng(m_image, module, pngName)) SkinPicture::LoadBitmap(m_image, module, bitmapId);
  return TakeImage(fitToImage, renderImage);
}

bool CSkinButton::TakeImage(bool fitToImage, bool renderImage) {
  if (m_image.IsNull()) return false;
  // Bitmaps mark their see-through parts in magenta.
  if (!m_image.HasAlphaChannel()) m_image.SetTransparentColor(RGB(255, 0, 255));
  if (renderImage) CSkinRenderManager::GetInstance()->RenderImage(m_image);
  // Without a window only the picture is kept, so fitToImage has no effect before the control
  // exists.
  if (m_hWnd) {
    if (fitToImage) {
      const CSize cell = GetCellSize();
      SetWindowPos(nullptr, 0, 0, cell.cx, cell.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate(FALSE);
  }
  return true;
}

CSize CSkinButton::GetCellSize() const {
  if (m_image.IsNull()) return CSize(0, 0);
  // Cells lie side by side at equal width; a remainder of the division is not used.
  return CSize(m_image.GetWidth() / kCellCount, m_image.GetHeight());
}

CSkinButton::ButtonCell CSkinButton::GetCurrentCell() const {
  // A button held down (BM_SETSTATE) shows so even while disabled, so a
  // marked choice in a locked group stays visible.
  if (GetState() & BST_PUSHED) return kPressed;
  if (!IsWindowEnabled()) return kDisabled;
  return m_bHovering ? kHover : kNormal;
}

void CSkinButton::DrawFace(CDC* dc, const CRect& rect, ButtonCell cell) {
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  COLORREF face = skin->GetFaceColor();
  if (cell == kHover) face = skin->GetFaceHotColor();
  else if (cell == kPressed) face = skin->GetFacePressedColor();
  CBrush brush(face);
  CPen pen(PS_SOLID, 1, cell == kDisabled ? skin->GetEditBorderColor() : skin->GetBorderColor());
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  // Also covers the corners outside the rounded shape, which OnEraseBkgnd leaves unpainted.
  dc->FillSolidRect(&rect, skin->GetBackColor());
  dc->RoundRect(rect.left, rect.top, rect.right, rect.bottom, 5, 5);
  // The old objects go back before brush and pen are destroyed, since GDI objects must not be
  // deleted while selected.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  const CRect rect(item->rcItem);
  const ButtonCell cell = GetCurrentCell();
  if (!m_image.IsNull()) {
    const CSize size = GetCellSize();
    // The cell's value is its column in the strip: value 2 with cells 20 pixels wide reads from x
    // = 40. The cell is stretched to the button's size.
    m_image.Draw(dc->m_hDC, rect.left, rect.top, rect.Width(), rect.Height(), size.cx * cell, 0, size.cx, size.cy);
  } else {
    DrawFace(dc, rect, cell);
  }
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, skin->GetDefaultFont());
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(cell == kDisabled ? skin->GetDisabledTextColor() : skin->GetTextColor());
  CRect label = rect;
  if (cell == kPressed) label.OffsetRect(1, 1);
  dc->DrawText(text, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc->m_hDC, oldFont);
}

void CSkinButton::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bHovering) {
    // Windows sends one WM_MOUSELEAVE per request, so tracking is requested anew each time the
    // mouse enters; m_bHovering keeps further moves from repeating the request and the repaint.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_bHovering = true;
    Invalidate(FALSE);
  }
  CButton::OnMouseMove(flags, point);
}

void CSkinButton::OnMouseLeave() {
  m_bHovering = false;
  Invalidate(FALSE);
  CButton::OnMouseLeave();
}

BOOL CSkinButton::OnEraseBkgnd(CDC*) { return TRUE; }
