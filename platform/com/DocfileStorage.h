#pragma once
// A new, empty compound storage on a byte array, which it keeps alive.

#include "platform/com/ComObject.h"
#include "platform/com/ILockBytes.h"
#include "platform/com/IStorage.h"

class DocfileStorage : public ComObject<IStorage> {
public:
  DocfileStorage(ILockBytes* bytes, DWORD mode);

  HRESULT Stat(STATSTG* stat, DWORD flags) override;

private:
  ~DocfileStorage() override;

  ILockBytes* m_bytes;
  DWORD m_mode;
};
