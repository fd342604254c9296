#pragma once
// The logo item control: system logos are drawn shields in a few colours,
// custom logos pictures of 48 x 48 pixels, both in a thin frame. The logo
// views draw with the same routines.

#include "platform/facelore/ILogoItemControl.h"

class CLogoItemControl final : public ILogoItemControl {
public:
  static constexpr int LOGO_CX = 48;
  static constexpr int LOGO_CY = 48;

  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  SIZE GetLogoItemSize() override;
  bool DrawLogoItemFrame(CDC* dc, int x, int y) override;
  bool DrawSystemLogo(CDC* dc, int x, int y, WORD logoID) override;
  bool DrawCustomLogo(CDC* dc, int x, int y, const DWORD* pixels) override;

  static void DrawSystemLogoAt(CDC* dc, int x, int y, WORD logoID);
  static void DrawLogoFrameAt(CDC* dc, int x, int y);
};
