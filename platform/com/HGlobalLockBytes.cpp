/*
 * Builds a byte array over global memory; without a valid block, Release drops the only reference
 * and so deletes the new object.
 */
#include "platform/com/HGlobalLockBytes.h"

ILockBytes* HGlobalLockBytes::Create(HANDLE memory, BOOL deleteOnRelease) {
  auto* bytes = new HGlobalLockBytes(memory, deleteOnRelease);
  if (bytes->m_block.Valid()) return bytes;
  bytes->Release();
  return nullptr;
}

HRESULT HGlobalLockBytes::Stat(STATSTG* stat, DWORD) {
  if (!stat) return E_POINTER;
  *stat = STATSTG{m_block.Size(), 0};
  return S_OK;
}
