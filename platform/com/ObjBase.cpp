/*
 * Keeps a process-wide table of registered class objects, makes objects through it, and wraps
 * global memory as streams, byte arrays and storages. Registering files an entry under a new
 * cookie; CoCreateInstance asks CoGetClassObject for the class's factory, and revoking the cookie
 * takes the entry out again. One mutex guards both the entries and the cookie counter.
 * QueryInterface, Release and CreateInstance run with it free, so they may call back into these
 * functions.
 */
#include "platform/com/ObjBase.h"

#include <map>
#include <mutex>

#include "platform/com/DocfileStorage.h"
#include "platform/com/HGlobalLockBytes.h"
#include "platform/com/HGlobalStream.h"
#include "platform/com/IClassFactory.h"

namespace {

struct Registration {
  CLSID clsid;
  IUnknown* classObject;
};

// The registered class objects by cookie; cookies are never reused.
struct ClassTable {
  std::mutex lock;
  std::map<DWORD, Registration> entries;
  DWORD lastCookie = 0;
};

// Built on the first call, so a registration made from another file's static initialiser still
// finds a ready table.
ClassTable& Table() {
  static ClassTable table;
  return table;
}

} // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD, DWORD, DWORD* cookie) {
  if (!classObject || !cookie) return E_INVALIDARG;
  ClassTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  // The table's own reference; CoRevokeClassObject gives it up.
  classObject->AddRef();
  *cookie = ++table.lastCookie;
  // The counter starts at 0 and is raised first, so the first cookie handed out is 1.
  table.entries[*cookie] = Registration{clsid, classObject};
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  IUnknown* classObject = nullptr;
  {
    ClassTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    auto found = table.entries.find(cookie);
    if (found == table.entries.end()) return CO_E_OBJNOTREG;
    classObject = found->second.classObject;
    table.entries.erase(found);
  }
  // Released outside the lock: the last release may run any code.
  classObject->Release();
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IUnknown* classObject = nullptr;
  {
    ClassTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    // The latest registration of the class wins.
    for (auto it = table.entries.rbegin(); it != table.entries.rend(); ++it) {
      if (it->second.clsid == clsid) {
        classObject = it->second.classObject;
        // Taken under the lock: a revoke on another thread could otherwise drop the last reference
        // before QueryInterface runs.
        classObject->AddRef();
        break;
      }
    }
  }
  if (!classObject) return REGDB_E_CLASSNOTREG;
  // The caller's reference comes from QueryInterface, so the lookup's own is dropped whether it
  // succeeds or fails.
  const HRESULT result = classObject->QueryInterface(iid, object);
  classObject->Release();
  return result;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT result = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(result)) return result;
  result = factory->CreateInstance(outer, iid, object);
  factory->Release();
  return result;
}

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = HGlobalStream::Create(memory, deleteOnRelease);
  return *stream ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreateILockBytesOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, ILockBytes** bytes) {
  if (!bytes) return E_INVALIDARG;
  *bytes = HGlobalLockBytes::Create(memory, deleteOnRelease);
  return *bytes ? S_OK : E_OUTOFMEMORY;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD, IStorage** storage) {
  if (!bytes || !storage) return E_INVALIDARG;
  *storage = nullptr;
  // Together 0x1012. All three bits must be set; further bits in the mode are accepted and passed
  // on.
  constexpr DWORD kNeeded = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  if ((mode & kNeeded) != kNeeded) return STG_E_INVALIDFLAG;
  *storage = new DocfileStorage(bytes, mode);
  return S_OK;
}
