/*
 * Answers a container's questions about site, class and extent from the derived control, keeping
 * no state of its own. Each access to the control's fields goes through Control(), a static
 * downcast that holds only when T itself derives from IOleObjectImpl<T>. An extent set here lands
 * in m_sizeExtent, the field the quick-activation and view templates also use.
 */
#pragma once
// IOleObject of a control in the ATL manner, on the control's state
// (CComControl) and class id (CComCoClass).

#include "platform/com/IOleObject.h"

namespace ATL {

template <class T>
class IOleObjectImpl : public IOleObject {
public:
  HRESULT SetClientSite(IOleClientSite* site) override {
    Control().m_spClientSite = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = Control().m_spClientSite;
    // The caller owns this reference and must release it; with no site set it gets null and still
    // S_OK.
    if (*site) (*site)->AddRef();
    return S_OK;
  }
  HRESULT GetUserClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = T::GetObjectCLSID();
    return S_OK;
  }
  HRESULT SetExtent(DWORD aspect, SIZEL* size) override {
    if (aspect != DVASPECT_CONTENT) return E_INVALIDARG;
    if (!size) return E_POINTER;
    Control().m_sizeExtent = *size;
    return S_OK;
  }
  HRESULT GetExtent(DWORD aspect, SIZEL* size) override {
    if (aspect != DVASPECT_CONTENT) return E_INVALIDARG;
    if (!size) return E_POINTER;
    *size = Control().m_sizeExtent;
    return S_OK;
  }

protected:
  ~IOleObjectImpl() = default;

private:
  T& Control() { return *static_cast<T*>(this); }
};

} // namespace ATL
