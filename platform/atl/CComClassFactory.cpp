/*
 * Hands creation to the stored function after clearing the out pointer and refusing aggregation,
 * and keeps a lock count that stops at zero.
 */
#include "platform/atl/CComClassFactory.h"

namespace ATL {

HRESULT CComClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  return m_create(outer, iid, object);
}

HRESULT CComClassFactory::LockServer(BOOL lock) {
  if (lock) ++m_locks;
  else if (m_locks > 0) --m_locks;
  return S_OK;
}

} // namespace ATL
