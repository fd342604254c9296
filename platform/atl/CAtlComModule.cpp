/*
 * Registers and revokes the classes of an object map, with the cookie in each entry telling which
 * state it is in. Both walks skip entries already done, so either can be called again after a
 * failure.
 */
#include "platform/atl/CAtlComModule.h"

#include "platform/com/ObjBase.h"

namespace ATL {

HRESULT CAtlComModule::RegisterClassObjects(DWORD context, DWORD flags) {
  for (_ATL_OBJMAP_ENTRY& entry : m_objectMap) {
    if (entry.dwRegister != 0) continue;
    auto* factory = new CComClassFactory(entry.pfnCreateInstance);
    const HRESULT result = CoRegisterClassObject(*entry.pclsid, factory, context, flags, &entry.dwRegister);
    // The local reference is given up on either outcome, before the result is looked at.
    factory->Release();
    if (FAILED(result)) {
      entry.dwRegister = 0;
      return result;
    }
  }
  return S_OK;
}

HRESULT CAtlComModule::RevokeClassObjects() {
  for (_ATL_OBJMAP_ENTRY& entry : m_objectMap) {
    if (entry.dwRegister == 0) continue;
    const HRESULT result = CoRevokeClassObject(entry.dwRegister);
    if (FAILED(result)) return result;
    entry.dwRegister = 0;
  }
  return S_OK;
}

} // namespace ATL
