#pragma once
// A byte array over a block of global memory.

#include "platform/com/ComObject.h"
#include "platform/com/HGlobalBlock.h"
#include "platform/com/ILockBytes.h"

class HGlobalLockBytes : public ComObject<ILockBytes> {
public:
  // Null when no block could be made.
  static ILockBytes* Create(HANDLE memory, BOOL deleteOnRelease);

  HRESULT Stat(STATSTG* stat, DWORD flags) override;

private:
  HGlobalLockBytes(HANDLE memory, BOOL deleteOnRelease) : ComObject(IID_ILockBytes), m_block(memory, deleteOnRelease) {}

  HGlobalBlock m_block;
};
