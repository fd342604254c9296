/*
 * Lays the faces out in a grid that wraps to the client width and maps mouse positions back to
 * face indexes. Drawing and hit testing share ColumnCount and GetFacePosition, so a click matches
 * the picture drawn there. Selection and hover are plain indexes, with INVALID_FACE for none.
 * Changing them invalidates the window, and OnPaint redraws the grid from them.
 */
#include "platform/facelore/CFaceItemSelectWnd.h"

#include <algorithm>

#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CPaintDC.h"

CFaceItemSelectWnd::CFaceItemSelectWnd() = default;

CFaceItemSelectWnd::~CFaceItemSelectWnd() = default;

BOOL CFaceItemSelectWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

void CFaceItemSelectWnd::SetAllowItemFull(bool allowFull) {
  m_bAllowItemFull = allowFull;
  // Narrowing the offer drops a selection that is no longer shown: with 12 faces offered, 11 stays
  // and 12 is cleared.
  if (m_wSelectFace != INVALID_FACE && m_wSelectFace >= GetItemCount())
    m_wSelectFace = INVALID_FACE;
  if (m_hWnd != nullptr)
    Invalidate(FALSE);
}

WORD CFaceItemSelectWnd::GetItemCount() {
  const WORD faces = m_FaceItemControl.GetFaceCount();
  return m_bAllowItemFull ? faces : std::min(faces, BASIC_FACE_COUNT);
}

void CFaceItemSelectWnd::SetSelectFace(WORD faceID) {
  // An id past the offered faces clears the selection. The select event is not told; it hears of
  // clicks.
  m_wSelectFace = faceID < GetItemCount() ? faceID : INVALID_FACE;
  if (m_hWnd != nullptr)
    Invalidate(FALSE);
}

int CFaceItemSelectWnd::ColumnCount() {
  CRect client;
  if (m_hWnd != nullptr)
    GetClientRect(&client);
  // At least one column, because GetFacePosition divides by the count. A client 250 wide holds 4
  // columns.
  return std::max(1, int(client.Width() / ITEM_CX));
}

CPoint CFaceItemSelectWnd::GetFacePosition(WORD index) {
  const int columns = ColumnCount();
  // With 4 columns, index 5 falls in column 1, row 1, so its cell starts at (60, 60); half the
  // spare space then centres the picture.
  return CPoint((index % columns) * ITEM_CX + (ITEM_CX - CFaceItemControl::FACE_CX) / 2,
                (index / columns) * ITEM_CY + (ITEM_CY - CFaceItemControl::FACE_CY) / 2);
}

WORD CFaceItemSelectWnd::HitTestFace(CPoint point) {
  // Tested before dividing: -5 / 60 is 0 and would count as the first column.
  if (point.x < 0 || point.y < 0)
    return INVALID_FACE;
  const int columns = ColumnCount();
  const int column = point.x / ITEM_CX;
  // With 4 columns in 250 pixels, x = 245 gives column 4, which would index the first face of the
  // next row.
  if (column >= columns)
    return INVALID_FACE;
  const int index = (point.y / ITEM_CY) * columns + column;
  if (index >= GetItemCount())
    return INVALID_FACE;
  const CPoint face = GetFacePosition(WORD(index));
  const CRect picture(face.x, face.y, face.x + CFaceItemControl::FACE_CX, face.y + CFaceItemControl::FACE_CY);
  return picture.PtInRect(point) ? WORD(index) : INVALID_FACE;
}

void CFaceItemSelectWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, CSkinDialog::GetBackColor());
  const WORD count = GetItemCount();
  for (WORD index = 0; index < count; ++index) {
    const CPoint at = GetFacePosition(index);
    BYTE state = FACE_FRAME_NORMAL;
    // Selection goes before hover, so the chosen face keeps its pressed frame under the mouse.
    if (index == m_wSelectFace)
      state = FACE_FRAME_DOWN;
    else if (index == m_wHoverFace)
      state = FACE_FRAME_HOVER;
    m_FaceItemControl.DrawFaceItemFrame(&dc, at.x, at.y, state);
    m_FaceItemControl.DrawFaceNormal(&dc, at.x, at.y, index);
  }
}

BOOL CFaceItemSelectWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CFaceItemSelectWnd::OnLButtonDown(UINT, CPoint point) {
  const WORD face = HitTestFace(point);
  if (face == INVALID_FACE)
    return;
  m_wSelectFace = face;
  Invalidate(FALSE);
  // Sent after the selection is stored, so a handler that calls GetSelectFace gets the new face.
  if (m_pIFaceItemSelectEvent != nullptr)
    m_pIFaceItemSelectEvent->OnEventFaceSelect(face);
}

void CFaceItemSelectWnd::SetHoverFace(WORD faceID) {
  if (faceID == m_wHoverFace)
    return;
  m_wHoverFace = faceID;
  Invalidate(FALSE);
}

void CFaceItemSelectWnd::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) {
    // TME_LEAVE is a one-shot request, so OnMouseLeave clears the flag and the next move asks
    // again.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_bTracking = TrackMouseEvent(&track) != FALSE;
  }
  SetHoverFace(HitTestFace(point));
}

void CFaceItemSelectWnd::OnMouseLeave() {
  m_bTracking = false;
  SetHoverFace(INVALID_FACE);
}
