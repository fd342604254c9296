#include "platform/facelore/CLogoItemView.h"

#include <cstring>
#include <iterator>

#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CPaintDC.h"

namespace {

// System logos are drawn: a shield in one of a few colours.
constexpr COLORREF kLogoColors[] = {RGB(176, 132, 64), RGB(6, 125, 175), RGB(214, 0, 0), RGB(4, 167, 0)};

}  // namespace

CLogoItemView::CLogoItemView() = default;

CLogoItemView::~CLogoItemView() = default;

void CLogoItemView::SetSystemLogo(WORD logoID) {
  m_wLogoID = logoID;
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
  if (m_hWnd != nullptr) Invalidate(FALSE);
}

void CLogoItemView::DrawSystemLogo(CDC* dc, int x, int y, WORD logoID) {
  const COLORREF color = kLogoColors[logoID % std::size(kLogoColors)];
  dc->FillSolidRect(x + 8, y + 6, LOGO_CX - 16, 20, color);
  for (int row = 0; row < 18; ++row) {
    const int inset = 8 + row;
    dc->FillSolidRect(x + inset, y + 26 + row, LOGO_CX - 2 * inset, 1, color);
  }
  dc->FillSolidRect(x + 20, y + 12, 8, 8, RGB(250, 240, 220));
}

void CLogoItemView::DrawLogoFrame(CDC* dc, int x, int y) {
  CBrush frame(RGB(170, 140, 96));
  CRect rect(x - 1, y - 1, x + LOGO_CX + 1, y + LOGO_CY + 1);
  dc->FrameRect(&rect, &frame);
}

void CLogoItemView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, CSkinDialog::GetBackColor());
  const int x = (client.Width() - LOGO_CX) / 2;
  const int y = (client.Height() - LOGO_CY) / 2;
  DrawLogoFrame(&dc, x, y);
  if (m_dwCustomID != 0) {
    CustomFacePicture::Draw(&dc, x, y, LOGO_CX, LOGO_CY, m_CustomLogo.data(), false);
  } else {
    DrawSystemLogo(&dc, x, y, m_wLogoID);
  }
}

BOOL CLogoItemView::OnEraseBkgnd(CDC*) { return TRUE; }
