#pragma once
// The root of a COM class in the ATL manner: the reference count and the
// interface map that QueryInterface walks. A class lists its interfaces
// between BEGIN_COM_MAP and END_COM_MAP; the first one answers IUnknown.

#include "platform/com/IUnknown.h"

namespace ATL {

struct _ATL_INTMAP_ENTRY {
  const IID* piid;  // null ends the map
  IUnknown* (*cast)(void* object);
};

// Objects used on one thread only.
class CComSingleThreadModel {
public:
  static ULONG Increment(ULONG& value) { return ++value; }
  static ULONG Decrement(ULONG& value) { return --value; }
};

template <class ThreadModel>
class CComObjectRootEx {
public:
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}

  ULONG InternalAddRef() { return ThreadModel::Increment(m_dwRef); }
  ULONG InternalRelease() { return ThreadModel::Decrement(m_dwRef); }

  static HRESULT InternalQueryInterface(void* self, const _ATL_INTMAP_ENTRY* entries, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (const _ATL_INTMAP_ENTRY* entry = entries; entry->piid; ++entry) {
      if (*entry->piid == iid || (entry == entries && iid == IID_IUnknown)) {
        IUnknown* found = entry->cast(self);
        found->AddRef();
        *object = found;
        return S_OK;
      }
    }
    return E_NOINTERFACE;
  }

protected:
  ULONG m_dwRef = 0;
};

} // namespace ATL

#define BEGIN_COM_MAP(x)                                                                         \
public:                                                                                          \
  using _ComMapClass = x;                                                                        \
  HRESULT _InternalQueryInterface(REFIID iid, void** object) {                                   \
    return InternalQueryInterface(static_cast<_ComMapClass*>(this), _GetEntries(), iid, object); \
  }                                                                                              \
  static const ::ATL::_ATL_INTMAP_ENTRY* _GetEntries() {                                         \
    static const ::ATL::_ATL_INTMAP_ENTRY entries[] = {
#define COM_INTERFACE_ENTRY(x) \
  {&IID_##x, [](void* self) -> IUnknown* { return static_cast<x*>(static_cast<_ComMapClass*>(self)); }},
// x answered through the base interface x2 that derives from it.
#define COM_INTERFACE_ENTRY2(x, x2) \
  {&IID_##x, [](void* self) -> IUnknown* { return static_cast<x*>(static_cast<x2*>(static_cast<_ComMapClass*>(self))); }},
#define END_COM_MAP() \
  {nullptr, nullptr}  \
  }                   \
  ;                   \
  return entries;     \
  }
