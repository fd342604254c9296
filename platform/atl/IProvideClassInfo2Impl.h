#pragma once
// IProvideClassInfo2 in the ATL manner: the class's default event
// interface by id. There is no type library to describe the class.

#include "platform/com/IProvideClassInfo.h"

namespace ATL {

template <const IID* psrcid>
class IProvideClassInfo2Impl : public IProvideClassInfo2 {
public:
  HRESULT GetClassInfo(ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetGUID(DWORD kind, GUID* guid) override {
    if (!guid) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = *psrcid;
    return S_OK;
  }

protected:
  ~IProvideClassInfo2Impl() = default;
};

} // namespace ATL
