/*
 * Holds a system face id or its own copy of a custom picture and paints it centred on the skin
 * background. A nonzero m_dwCustomID selects the custom picture. The setters update this state and
 * invalidate, and DrawFaceView reads it at the next paint.
 */
#include "platform/facelore/CFaceItemView.h"

#include <cstring>

#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CPaintDC.h"

CFaceItemView::CFaceItemView() = default;

CFaceItemView::~CFaceItemView() = default;

void CFaceItemView::SetSystemFace(WORD faceID) {
  m_wFaceID = faceID;
  m_dwCustomID = 0;
  Refresh();
}

void CFaceItemView::SetCustomFace(DWORD customID, const DWORD* pixels) {
  if (pixels == nullptr || customID == 0) {
    SetSystemFace(0);
    return;
  }
  // m_wFaceID is left alone, so GetFaceID still returns the last system face while a custom one is
  // shown.
  m_dwCustomID = customID;
  // Reads 48 * 48 * 4 = 9216 bytes, so pixels must hold a full picture.
  std::memcpy(m_CustomFace.data(), pixels, sizeof m_CustomFace);
  Refresh();
}

void CFaceItemView::Refresh() {
  if (m_hWnd != nullptr)
    Invalidate(FALSE);
}

void CFaceItemView::DrawFaceView(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, CSkinDialog::GetBackColor());
  const int x = (client.Width() - CFaceItemControl::FACE_CX) / 2;
  const int y = (client.Height() - CFaceItemControl::FACE_CY) / 2;
  m_FaceItemControl.DrawFaceItemFrame(dc, x, y, FACE_FRAME_NORMAL);
  if (m_dwCustomID != 0)
    m_FaceItemControl.DrawFaceNormal(dc, x, y, m_CustomFace.data());
  else
    m_FaceItemControl.DrawFaceNormal(dc, x, y, m_wFaceID);
}

void CFaceItemView::OnPaint() {
  CPaintDC dc(this);
  DrawFaceView(&dc);
}

BOOL CFaceItemView::OnEraseBkgnd(CDC*) { return TRUE; }
