#pragma once
// A window showing one society logo, centred in its client area in a frame:
// a system logo (drawn) or a custom logo picture. Pages subclass a static
// control with it.

#include <array>

#include "platform/facelore/CustomFacePicture.h"
#include "platform/mfc/CWnd.h"

class CLogoItemView : public CWnd {
public:
  static constexpr int LOGO_CX = CUSTOM_PICTURE_SIZE;
  static constexpr int LOGO_CY = CUSTOM_PICTURE_SIZE;

  CLogoItemView();
  ~CLogoItemView() override;

  void SetSystemLogo(WORD logoID);
  // 48 x 48 pixels, rows from the top; a null picture or id 0 shows system
  // logo 0.
  void SetCustomLogo(DWORD customID, const DWORD* pixels);

  DWORD GetCustomID() const { return m_dwCustomID; }
  const DWORD* GetCustomPixels() const { return m_CustomLogo.data(); }

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  void Refresh();

  WORD m_wLogoID = 0;
  DWORD m_dwCustomID = 0;
  std::array<DWORD, CUSTOM_PICTURE_PIXELS> m_CustomLogo{};
};
