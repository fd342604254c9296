#include "platform/facelore/CFaceItemControl.h"
#include "platform/facelore/CFaceSelectControl.h"
#include "platform/facelore/CLogoItemControl.h"

namespace {

template <class T>
void* Answer(T* object, const GUID* pGuid, DWORD dwVersion) {
  void* found = object->QueryInterface(*pGuid, dwVersion);
  if (found == nullptr)
    object->Release();
  return found;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* CreateFaceItemControl(const GUID* pGuid, DWORD dwVersion) {
  if (pGuid == nullptr)
    return nullptr;
  return Answer(new CFaceItemControl(), pGuid, dwVersion);
}

extern "C" __attribute__((visibility("default"))) void* CreateFaceSelectControl(const GUID* pGuid, DWORD dwVersion) {
  if (pGuid == nullptr)
    return nullptr;
  return Answer(new CFaceSelectControl(), pGuid, dwVersion);
}

extern "C" __attribute__((visibility("default"))) void* CreateLogoItemControl(const GUID* pGuid, DWORD dwVersion) {
  if (pGuid == nullptr)
    return nullptr;
  return Answer(new CLogoItemControl(), pGuid, dwVersion);
}
