/*
 * Holds a reference on the byte array for the storage's whole life and answers Stat from it.
 */
#include "platform/com/DocfileStorage.h"

DocfileStorage::DocfileStorage(ILockBytes* bytes, DWORD mode)
    : ComObject(IID_IStorage), m_bytes(bytes), m_mode(mode) { m_bytes->AddRef(); }

DocfileStorage::~DocfileStorage() { m_bytes->Release(); }

HRESULT DocfileStorage::Stat(STATSTG* stat, DWORD flags) {
  if (!stat) return E_POINTER;
  const HRESULT result = m_bytes->Stat(stat, flags);
  // Set after the call above, which may overwrite the whole structure, mode included.
  stat->grfMode = m_mode;
  return result;
}
