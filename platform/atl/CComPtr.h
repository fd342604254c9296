#pragma once
// An interface pointer that holds one reference and releases it when it
// goes or is replaced.

#include "platform/com/IUnknown.h"

namespace ATL {

template <class T>
class CComPtr {
public:
  CComPtr() = default;
  CComPtr(T* p) : p(p) {
    if (p) p->AddRef();
  }
  CComPtr(const CComPtr& other) : CComPtr(other.p) {}
  ~CComPtr() { Release(); }
  CComPtr& operator=(const CComPtr& other) {
    if (other.p) other.p->AddRef();
    Release();
    p = other.p;
    return *this;
  }

  void Release() {
    if (T* held = p) {
      p = nullptr;
      held->Release();
    }
  }
  // Takes over a reference already counted.
  void Attach(T* object) {
    Release();
    p = object;
  }
  T* Detach() {
    T* held = p;
    p = nullptr;
    return held;
  }
  // For out parameters; the pointer must be empty.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  operator T*() const { return p; }
  template <class Q>
  HRESULT QueryInterface(REFIID iid, Q** object) const {
    return p ? p->QueryInterface(iid, reinterpret_cast<void**>(object)) : E_POINTER;
  }

  T* p = nullptr;
};

} // namespace ATL
