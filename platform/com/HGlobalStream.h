#pragma once
// A read stream over a block of global memory.

#include "platform/com/ComObject.h"
#include "platform/com/HGlobalBlock.h"
#include "platform/com/IStream.h"

class HGlobalStream : public ComObject<IStream> {
public:
  // Null when no block could be made.
  static IStream* Create(HANDLE memory, BOOL deleteOnRelease);

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;

private:
  HGlobalStream(HANDLE memory, BOOL deleteOnRelease) : ComObject(IID_IStream), m_block(memory, deleteOnRelease) {}

  HGlobalBlock m_block;
  ULONGLONG m_position = 0;
};
