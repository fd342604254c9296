#pragma once
// COM's base interface: interface lookup by id and reference counting.

#include "platform/com/ComError.h"
#include "platform/win32/Guid.h"

using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IUnknown {
public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  // Objects go away through Release only.
  ~IUnknown() = default;
};
