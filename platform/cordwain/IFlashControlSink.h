#pragma once
// Told by the flash control when it wants to be hidden.

#include "platform/win32/IUnknownEx.h"

constexpr GUID IID_IFlashControlSink = {0xB10C2BD0, 0x1F03, 0x431C, {0xB2, 0x4B, 0xD9, 0x9F, 0x50, 0xFB, 0xFF, 0x70}};

class IFlashControlSink : public IUnknownEx {
public:
  virtual void OnFlashHide() = 0;  // 2

protected:
  ~IFlashControlSink() = default;
};
