#pragma once
// Which of an object's interfaces report their failures as error objects.

#include "platform/com/IUnknown.h"

constexpr IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

class ISupportErrorInfo : public IUnknown {
public:
  // S_OK for an interface that does, S_FALSE for any other.
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;

protected:
  ~ISupportErrorInfo() = default;
};
