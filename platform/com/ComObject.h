#pragma once
// The reference count and interface look-up of this layer's own objects,
// each offering one interface beside IUnknown.

#include <atomic>

#include "platform/com/IUnknown.h"

template <class Interface>
class ComObject : public Interface {
public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == m_iid) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

protected:
  // The id of the interface offered.
  explicit ComObject(const IID& iid) : m_iid(iid) {}
  virtual ~ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

private:
  // NOTE: kept by value: the ids are per-file constants, not one object.
  const IID m_iid;
  std::atomic<ULONG> m_references{1};
};
