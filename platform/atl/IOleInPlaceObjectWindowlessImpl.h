#pragma once
// In-place activation of a windowless control in the ATL manner: it has no
// window of its own, keeps the place the container gives it and leaves
// forwarded messages unhandled.

#include "platform/atl/CComControl.h"
#include "platform/atl/WindowlessOleWindow.h"

namespace ATL {

template <class T>
class IOleInPlaceObjectWindowlessImpl : public WindowlessOleWindow<IOleInPlaceObjectWindowless> {
public:
  HRESULT InPlaceDeactivate() override { return S_OK; }
  HRESULT UIDeactivate() override { return S_OK; }
  HRESULT SetObjectRects(const RECT* position, const RECT*) override {
    if (!position) return E_POINTER;
    static_cast<T*>(this)->m_rcPos = *position;
    return S_OK;
  }
  HRESULT ReactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT OnWindowMessage(UINT, WPARAM, LPARAM, LRESULT* result) override {
    if (result) *result = 0;
    return S_FALSE;
  }
  HRESULT GetDropTarget(IUnknown** target) override {
    if (!target) return E_POINTER;
    *target = nullptr;
    return E_NOTIMPL;
  }

protected:
  ~IOleInPlaceObjectWindowlessImpl() = default;
};

} // namespace ATL
