#pragma once
// The face picker, created from the "Facelore" module: a modal window in
// which the user picks one system face. The slot order is fixed.

#include "platform/win32/IUnknownEx.h"

constexpr GUID IID_IFaceSelectControl = {0x8514020B, 0x82A2, 0x42D9, {0x90, 0x19, 0x32, 0xA4, 0xEA, 0xCE, 0x9F, 0x75}};

class IFaceSelectControl : public IUnknownEx {
public:
  // Forgets the last pick and offers the basic faces only.
  virtual void ResetFaceSelect() = 0;  // 2
  // Offers the members' faces as well.
  virtual void SetAllowItemFull(bool allowFull) = 0;  // 3
  // Runs the picker; true with *pFaceID set when the user picked a face.
  virtual bool GetSelectFaceID(WORD* pFaceID) = 0;  // 4

protected:
  ~IFaceSelectControl() = default;
};

// The module's creation function, looked up by name.
extern "C" void* CreateFaceSelectControl(const GUID* pGuid, DWORD dwVersion);
