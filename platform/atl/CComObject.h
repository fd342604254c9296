#pragma once
// The most derived class of a COM object made from a class: IUnknown on
// the class's reference count and interface map, FinalConstruct after
// construction and FinalRelease before deletion.

#include <new>

#include "platform/com/IUnknown.h"

namespace ATL {

template <class Base>
class CComObject final : public Base {
public:
  // A new object with no reference yet; the caller queries it.
  static HRESULT CreateInstance(CComObject** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    auto* made = new (std::nothrow) CComObject();
    if (!made) return E_OUTOFMEMORY;
    // A reference held across FinalConstruct, which may hand itself out.
    made->InternalAddRef();
    const HRESULT result = made->FinalConstruct();
    made->InternalRelease();
    if (FAILED(result)) {
      delete made;
      return result;
    }
    *object = made;
    return S_OK;
  }

  ULONG AddRef() override { return this->InternalAddRef(); }
  ULONG Release() override {
    const ULONG left = this->InternalRelease();
    if (left == 0) {
      // Kept above zero while FinalRelease runs, which may touch itself.
      this->InternalAddRef();
      this->FinalRelease();
      delete this;
    }
    return left;
  }
  HRESULT QueryInterface(REFIID iid, void** object) override { return this->_InternalQueryInterface(iid, object); }

private:
  CComObject() = default;
};

} // namespace ATL
