#pragma once
// The class side of a COM class in the ATL manner: its class id and the
// creation of its instances, which do not aggregate.

#include "platform/atl/CComObject.h"

namespace ATL {

template <class T, const CLSID* pclsid>
class CComCoClass {
public:
  static const CLSID& GetObjectCLSID() { return *pclsid; }

  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    CComObject<T>* made = nullptr;
    HRESULT result = CComObject<T>::CreateInstance(&made);
    if (FAILED(result)) return result;
    made->AddRef();
    result = made->QueryInterface(iid, object);
    made->Release();
    return result;
  }
};

} // namespace ATL
