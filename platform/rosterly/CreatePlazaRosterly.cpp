#include "platform/rosterly/CGameLevelParser.h"
#include "platform/rosterly/CPlazaRosterly.h"
#include "platform/rosterly/CUserOrderParser.h"
#include "platform/win32/ComponentFactory.h"

KESTRIMO_COMPONENT_EXPORT void* CreatePlazaRosterly(const GUID* pGuid, DWORD dwVersion) {
  return CreateComponent<CPlazaRosterly>(pGuid, dwVersion);
}

KESTRIMO_COMPONENT_EXPORT void* CreateGameLevelParser(const GUID* pGuid, DWORD dwVersion) {
  return CreateComponent<CGameLevelParser>(pGuid, dwVersion);
}

KESTRIMO_COMPONENT_EXPORT void* CreateUserOrderParser(const GUID* pGuid, DWORD dwVersion) {
  return CreateComponent<CUserOrderParser>(pGuid, dwVersion);
}
