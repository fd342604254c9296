/*
 * Accepts an object only if it answers for IOleObject; the flag is ignored and nothing is stored.
 */
#include "platform/com/Ole2.h"

#include "platform/com/IOleObject.h"

HRESULT OleSetContainedObject(IUnknown* object, BOOL) {
  if (!object) return E_INVALIDARG;
  IOleObject* ole = nullptr;
  if (FAILED(object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)))) return E_INVALIDARG;
  ole->Release();
  return S_OK;
}
