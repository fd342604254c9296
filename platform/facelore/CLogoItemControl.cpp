/*
 * Draws logos and their frame, through the interface or through static routines that need no
 * object. The interface methods turn null arguments into false, while the static routines expect a
 * valid device context. System logos are built from filled rectangles; custom ones go to
 * CustomFacePicture::Draw.
 */
#include "platform/facelore/CLogoItemControl.h"

#include <iterator>

#include "platform/facelore/CustomFacePicture.h"
#include "platform/mfc/CBrush.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CRect.h"

namespace {

constexpr COLORREF kLogoColors[] = {RGB(176, 132, 64), RGB(6, 125, 175), RGB(214, 0, 0), RGB(4, 167, 0)};

}  // namespace

void CLogoItemControl::Release() { delete this; }

void* CLogoItemControl::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_ILogoItemControl || guid == IID_IUnknownEx)
    return static_cast<ILogoItemControl*>(this);
  return nullptr;
}

SIZE CLogoItemControl::GetLogoItemSize() { return SIZE{LOGO_CX, LOGO_CY}; }

bool CLogoItemControl::DrawLogoItemFrame(CDC* dc, int x, int y) {
  if (dc == nullptr)
    return false;
  DrawLogoFrameAt(dc, x, y);
  return true;
}

bool CLogoItemControl::DrawSystemLogo(CDC* dc, int x, int y, WORD logoID) {
  if (dc == nullptr)
    return false;
  DrawSystemLogoAt(dc, x, y, logoID);
  return true;
}

bool CLogoItemControl::DrawCustomLogo(CDC* dc, int x, int y, const DWORD* pixels) {
  if (dc == nullptr || pixels == nullptr)
    return false;
  CustomFacePicture::Draw(dc, x, y, LOGO_CX, LOGO_CY, pixels, false);
  return true;
}

void CLogoItemControl::DrawSystemLogoAt(CDC* dc, int x, int y, WORD logoID) {
  // The colours repeat, so each id is drawable: with four colours, logo 5 looks like logo 1.
  const COLORREF color = kLogoColors[logoID % std::size(kLogoColors)];
  dc->FillSolidRect(x + 8, y + 6, LOGO_CX - 16, 20, color);
  // The point of the shield: each row is 2 pixels narrower and stays centred, from 32 in row 0 to
  // 30 in row 1 and 2 in row 15.
  for (int row = 0; row < 18; ++row) {
    const int inset = 8 + row;
    dc->FillSolidRect(x + inset, y + 26 + row, LOGO_CX - 2 * inset, 1, color);
  }
  dc->FillSolidRect(x + 20, y + 12, 8, 8, RGB(250, 240, 220));
}

void CLogoItemControl::DrawLogoFrameAt(CDC* dc, int x, int y) {
  CBrush frame(RGB(170, 140, 96));
  // The frame lies one pixel outside the 48 x 48 picture, 50 x 50 in all, so neither covers the
  // other.
  CRect rect(x - 1, y - 1, x + LOGO_CX + 1, y + LOGO_CY + 1);
  dc->FrameRect(&rect, &frame);
}
