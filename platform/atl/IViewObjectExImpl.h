#pragma once
// The view of a control in the ATL manner: a draw request becomes an
// ATL_DRAWINFO for the control's OnDraw.

#include "platform/atl/CComControl.h"

namespace ATL {

template <class T>
class IViewObjectExImpl : public IViewObject {
public:
  HRESULT Draw(DWORD aspect, LONG index, void*, void*, HDC targetInfo, HDC dc, LPCRECTL bounds,
               LPCRECTL metafileBounds, BOOL (*)(ULONG_PTR), ULONG_PTR) override {
    if (!dc || !bounds) return E_INVALIDARG;
    ATL_DRAWINFO info{};
    info.cbSize = sizeof(info);
    info.dwDrawAspect = aspect;
    info.lindex = index;
    info.hicTargetDev = targetInfo;
    info.hdcDraw = dc;
    info.prcBounds = bounds;
    info.prcWBounds = metafileBounds;
    return static_cast<T*>(this)->OnDraw(info);
  }

protected:
  ~IViewObjectExImpl() = default;
};

} // namespace ATL
