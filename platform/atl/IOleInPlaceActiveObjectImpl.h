#pragma once
// The active object of a windowless control in the ATL manner: no window,
// no accelerators of its own, nothing to do on activation changes.

#include "platform/atl/WindowlessOleWindow.h"

namespace ATL {

template <class T>
class IOleInPlaceActiveObjectImpl : public WindowlessOleWindow<IOleInPlaceActiveObject> {
public:
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
  HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }

protected:
  ~IOleInPlaceActiveObjectImpl() = default;
};

} // namespace ATL
