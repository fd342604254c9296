#pragma once
// IQuickActivate of a control in the ATL manner: the container's site is
// taken in one call, the control answers how its view paints, and the
// content extent is the control's extent.

#include "platform/atl/CComControl.h"
#include "platform/com/IQuickActivate.h"
#include "platform/com/IViewObject.h"

namespace ATL {

template <class T>
class IQuickActivateImpl : public IQuickActivate {
public:
  HRESULT QuickActivate(QACONTAINER* container, QACONTROL* control) override {
    if (!container || !control) return E_POINTER;
    Control().m_spClientSite = container->pClientSite;
    const ULONG size = control->cbSize;
    *control = QACONTROL{};
    control->cbSize = size;
    control->dwViewStatus = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
    return S_OK;
  }
  HRESULT SetContentExtent(SIZEL* size) override {
    if (!size) return E_POINTER;
    Control().m_sizeExtent = *size;
    return S_OK;
  }
  HRESULT GetContentExtent(SIZEL* size) override {
    if (!size) return E_POINTER;
    *size = Control().m_sizeExtent;
    return S_OK;
  }

protected:
  ~IQuickActivateImpl() = default;

private:
  T& Control() { return *static_cast<T*>(this); }
};

} // namespace ATL
