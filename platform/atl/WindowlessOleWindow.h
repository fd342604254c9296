#pragma once
// The IOleWindow part of a windowless control's in-place interfaces: there
// is no window to give and no help mode.

#include "platform/com/IOleInPlaceObject.h"

namespace ATL {

template <class Interface>
class WindowlessOleWindow : public Interface {
public:
  HRESULT GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = nullptr;
    return E_FAIL;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

protected:
  ~WindowlessOleWindow() = default;
};

} // namespace ATL
