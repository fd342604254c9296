#pragma once
// The view of a control in the ATL manner: a draw request becomes an
// ATL_DRAWINFO for the control's OnDraw; the view's extent is the
// control's, and it covers its whole rectangle with solid paint.

#include "platform/atl/CComControl.h"

namespace ATL {

template <class T>
class IViewObjectExImpl : public IViewObjectEx {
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
  HRESULT GetExtent(DWORD aspect, LONG, void*, SIZE* size) override {
    if (aspect != DVASPECT_CONTENT) return E_INVALIDARG;
    if (!size) return E_POINTER;
    *size = static_cast<T*>(this)->m_sizeExtent;
    return S_OK;
  }
  HRESULT GetViewStatus(DWORD* status) override {
    if (!status) return E_POINTER;
    *status = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
    return S_OK;
  }
  HRESULT QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT point, LONG, DWORD* result) override {
    if (!result || !bounds) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return E_INVALIDARG;
    const bool inside = point.x >= bounds->left && point.x < bounds->right && point.y >= bounds->top &&
                        point.y < bounds->bottom;
    *result = inside ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
  }

protected:
  ~IViewObjectExImpl() = default;
};

} // namespace ATL
