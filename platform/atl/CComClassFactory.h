#pragma once
// The class object of a class in the ATL manner: makes its instances
// through the class's creation function.

#include "platform/com/ComObject.h"
#include "platform/com/IClassFactory.h"

namespace ATL {

using _ATL_CREATORFUNC = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);

class CComClassFactory : public ComObject<IClassFactory> {
public:
  explicit CComClassFactory(_ATL_CREATORFUNC create) : ComObject(IID_IClassFactory), m_create(create) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  // Counts the locks; nothing in the process unloads a server meanwhile.
  HRESULT LockServer(BOOL lock) override;
  LONG GetLockCount() const { return m_locks; }

private:
  _ATL_CREATORFUNC m_create;
  LONG m_locks = 0;
};

} // namespace ATL
