#pragma once
// A library's object map in the ATL manner: its classes, registered with
// COM as class objects and revoked again.

#include <span>

#include "platform/atl/CComClassFactory.h"

namespace ATL {

struct _ATL_OBJMAP_ENTRY {
  const CLSID* pclsid;
  _ATL_CREATORFUNC pfnCreateInstance;
  DWORD dwRegister;  // the registration's cookie, 0 when not registered
};

#define OBJECT_ENTRY(clsid, class) ::ATL::_ATL_OBJMAP_ENTRY{&clsid, &class ::CreateInstance, 0}

class CAtlComModule {
public:
  explicit CAtlComModule(std::span<_ATL_OBJMAP_ENTRY> objectMap) : m_objectMap(objectMap) {}
  CAtlComModule(const CAtlComModule&) = delete;
  CAtlComModule& operator=(const CAtlComModule&) = delete;

  // A class factory for every class not yet registered, registered with
  // COM (which keeps it) under its cookie. The first failure ends the walk.
  HRESULT RegisterClassObjects(DWORD context, DWORD flags);
  // Every registered class in turn; the first failure ends the walk.
  HRESULT RevokeClassObjects();

private:
  std::span<_ATL_OBJMAP_ENTRY> m_objectMap;
};

} // namespace ATL
