#include "platform/netharbor/CTCPSocket.h"
#include "platform/win32/ComponentFactory.h"

KESTRIMO_COMPONENT_EXPORT void* CreateTCPSocket(const GUID* pGuid, DWORD dwVersion) {
  return CreateComponent<CTCPSocket>(pGuid, dwVersion);
}
