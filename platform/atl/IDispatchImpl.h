#pragma once
// A dual interface in the ATL manner for an interface with no members of
// its own: no type description to offer, no name to find, nothing to call.

#include "platform/com/IDispatch.h"

namespace ATL {

template <class Interface>
class IDispatchImpl : public Interface {
public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPWSTR* names, UINT count, LCID, DISPID* ids) override {
    if ((!names || !ids) && count) return E_POINTER;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return count ? DISP_E_UNKNOWNNAME : S_OK;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

protected:
  ~IDispatchImpl() = default;
};

} // namespace ATL
