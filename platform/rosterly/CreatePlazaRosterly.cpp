#include "platform/rosterly/CGameLevelParser.h"
#include "platform/rosterly/CPlazaRosterly.h"
#include "platform/rosterly/CUserOrderParser.h"

namespace {

template <class T>
void* Answer(T* object, const GUID* pGuid, DWORD dwVersion) {
  void* found = object->QueryInterface(*pGuid, dwVersion);
  if (found == nullptr)
    object->Release();
  return found;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void* CreatePlazaRosterly(const GUID* pGuid, DWORD dwVersion) {
  if (pGuid == nullptr)
    return nullptr;
  return Answer(new CPlazaRosterly(), pGuid, dwVersion);
}

extern "C" __attribute__((visibility("default"))) void* CreateGameLevelParser(const GUID* pGuid, DWORD dwVersion) {
  if (pGuid == nullptr)
    return nullptr;
  return Answer(new CGameLevelParser(), pGuid, dwVersion);
}

extern "C" __attribute__((visibility("default"))) void* CreateUserOrderParser(const GUID* pGuid, DWORD dwVersion) {
  if (pGuid == nullptr)
    return nullptr;
  return Answer(new CUserOrderParser(), pGuid, dwVersion);
}
