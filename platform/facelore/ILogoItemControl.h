#pragma once
// The logo item control, created from the "Facelore" module: society logos
// of 48 x 48 pixels, drawn ones (system logos) and pictures (custom logos),
// and the frame drawn around a logo. The slot order is fixed.

#include "platform/win32/IUnknownEx.h"
#include "platform/win32/WinHandles.h"

class CDC;

constexpr GUID IID_ILogoItemControl = {0xFC9067A9, 0x162E, 0x4E13, {0xB0, 0x01, 0xF7, 0x57, 0x9E, 0xA4, 0x60, 0x6D}};

class ILogoItemControl : public IUnknownEx {
public:
  // The size of one logo in pixels.
  virtual SIZE GetLogoItemSize() = 0;  // 2
  // The frame around a logo drawn at (x, y).
  virtual bool DrawLogoItemFrame(CDC* dc, int x, int y) = 0;  // 3
  virtual bool DrawSystemLogo(CDC* dc, int x, int y, WORD logoID) = 0;  // 4
  // A custom logo: 48 x 48 pixels, rows from the top.
  virtual bool DrawCustomLogo(CDC* dc, int x, int y, const DWORD* pixels) = 0;  // 5

protected:
  ~ILogoItemControl() = default;
};

// The module's creation function, looked up by name.
extern "C" void* CreateLogoItemControl(const GUID* pGuid, DWORD dwVersion);
