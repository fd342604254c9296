#pragma once
// A byte array under a compound storage. The rich edit is handed one with
// each object; nothing in this layer reads or writes through it.

#include "platform/com/IUnknown.h"
#include "platform/com/STATSTG.h"

constexpr IID IID_ILockBytes = {0x0000000A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class ILockBytes : public IUnknown {
public:
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

protected:
  ~ILockBytes() = default;
};
