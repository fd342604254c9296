/*
 * Shows one logo, held as a system id or as its own copy of a custom picture. A nonzero
 * m_dwCustomID selects the picture. The setters store and invalidate; OnPaint then draws with the
 * static routines of CLogoItemControl or with CustomFacePicture.
 */
#include "platform/facelore/CLogoItemView.h"

#include <cstring>

#include "platform/facelore/CLogoItemControl.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CPaintDC.h"

CLogoItemView::CLogoItemView() = default;

CLogoItemView::~CLogoItemView() = default;

void CLogoItemView::SetSystemLogo(WORD logoID) {
  m_wLogoID = logoID;
  // The pixels of an earlier custom logo stay in m_CustomLogo; id 0 tells that they are not shown.
  m_dwCustomID = 0;
  Refresh();
}

void CLogoItemView::SetCustomLogo(DWORD customID, const DWORD* pixels) {
  if (pixels == nullptr || customID == 0) {
    SetSystemLogo(0);
    return;
  }
  m_dwCustomID = customID;
  std::memcpy(m_CustomLogo.data(), pixels, sizeof m_CustomLogo);
  Refresh();
}

void CLogoItemView::Refresh() {
  // A logo may be set before the window exists; the first paint picks it up.
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CLogoItemView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, CSkinDialog::GetBackColor());
  const int x = (client.Width() - LOGO_CX) / 2;
  const int y = (client.Height() - LOGO_CY) / 2;
  CLogoItemControl::DrawLogoFrameAt(&dc, x, y);
  if (m_dwCustomID != 0) {
    CustomFacePicture::Draw(&dc, x, y, LOGO_CX, LOGO_CY, m_CustomLogo.data(), false);
  } else {
    CLogoItemControl::DrawSystemLogoAt(&dc, x, y, m_wLogoID);
  }
}

BOOL CLogoItemView::OnEraseBkgnd(CDC*) { return TRUE; }
