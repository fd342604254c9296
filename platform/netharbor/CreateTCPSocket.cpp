#include "platform/netharbor/CTCPSocket.h"

extern "C" __attribute__((visibility("default"))) void* CreateTCPSocket(const GUID* pGuid, DWORD dwVersion) {
  if (pGuid == nullptr) return nullptr;
  auto* socket = new CTCPSocket();
  void* found = socket->QueryInterface(*pGuid, dwVersion);
  if (found == nullptr) socket->Release();
  return found;
}
