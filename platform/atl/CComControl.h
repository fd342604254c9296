#pragma once
// The state of an ActiveX control in the ATL manner: its extents (natural
// and current, HIMETRIC), its place in the container, its client site, and
// the description of one draw that its OnDraw receives.

#include "platform/atl/CComPtr.h"
#include "platform/com/IOleObject.h"
#include "platform/com/IViewObject.h"
#include "platform/com/Ole2.h"
#include "platform/mfc/CRect.h"

namespace ATL {

struct ATL_DRAWINFO {
  UINT cbSize;
  DWORD dwDrawAspect;
  LONG lindex;
  HDC hicTargetDev;
  HDC hdcDraw;
  LPCRECTL prcBounds;   // where to draw, device pixels
  LPCRECTL prcWBounds;  // metafile bounds, null
  BOOL bOptimize;
  BOOL bZoomed;
  BOOL bRectInHimetric;
  SIZEL ZoomNum;
  SIZEL ZoomDen;
};

inline void AtlPixelToHiMetric(const SIZEL* pixels, SIZEL* himetric) {
  himetric->cx = HimetricFromPixels(pixels->cx);
  himetric->cy = HimetricFromPixels(pixels->cy);
}

// T derives from it and from the control interface templates, and
// provides HRESULT OnDraw(ATL_DRAWINFO&).
template <class T>
class CComControl {
public:
  SIZEL m_sizeNatural{};
  SIZEL m_sizeExtent{};
  // Where it stands in the container's client area.
  CRect m_rcPos;
  CComPtr<IOleClientSite> m_spClientSite;
};

} // namespace ATL
