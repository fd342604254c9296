#pragma once
// The main window's face events: a user's system face or custom face has
// changed. The slot order is fixed.

#include "platform/sharedrift/CustomFaceInfo.h"
#include "platform/win32/IUnknownEx.h"

constexpr GUID IID_ICustomFaceEvent = {0xAF4303D8, 0x5CFD, 0x4D62, {0x82, 0x78, 0xD4, 0xDF, 0x1F, 0xA9, 0x73, 0x2C}};

class ICustomFaceEvent : public IUnknownEx {
public:
  virtual bool OnEventSystemFace(DWORD userID, WORD faceID) = 0;  // 2
  virtual bool OnEventCustomFace(DWORD userID, DWORD customID, const tagCustomFaceInfo& face) = 0;  // 3

protected:
  ~ICustomFaceEvent() = default;
};
