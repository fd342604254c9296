#pragma once
// A compound storage: where an embedded object would save itself. The
// objects of this layer never save, so it describes itself only.

#include "platform/com/IUnknown.h"
#include "platform/com/STATSTG.h"

constexpr IID IID_IStorage = {0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IStorage : public IUnknown {
public:
  // cbSize: the bytes of the array beneath; grfMode: the mode it was made with.
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

protected:
  ~IStorage() = default;
};
