#include "platform/facelore/CFaceItemControl.h"
#include "platform/facelore/CFaceSelectControl.h"
#include "platform/facelore/CLogoItemControl.h"
#include "platform/win32/ComponentFactory.h"

KESTRIMO_COMPONENT_EXPORT void* CreateFaceItemControl(const GUID* pGuid, DWORD dwVersion) {
  return CreateComponent<CFaceItemControl>(pGuid, dwVersion);
}

KESTRIMO_COMPONENT_EXPORT void* CreateFaceSelectControl(const GUID* pGuid, DWORD dwVersion) {
  return CreateComponent<CFaceSelectControl>(pGuid, dwVersion);
}

KESTRIMO_COMPONENT_EXPORT void* CreateLogoItemControl(const GUID* pGuid, DWORD dwVersion) {
  return CreateComponent<CLogoItemControl>(pGuid, dwVersion);
}
