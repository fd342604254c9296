#pragma once
// The body of a module's exported creation function: a new component
// answers the interface asked for, or goes away again.

#include "platform/win32/IUnknownEx.h"

template <class T>
void* CreateComponent(const GUID* pGuid, DWORD dwVersion) {
  if (pGuid == nullptr)
    return nullptr;
  T* object = new T();
  void* found = object->QueryInterface(*pGuid, dwVersion);
  if (found == nullptr)
    object->Release();
  return found;
}

// Defines the creation function a module exports under name for class T.
#define KESTRIMO_COMPONENT_CREATOR(name, T)                                  \
  extern "C" __attribute__((visibility("default"))) void* name(              \
      const GUID* pGuid, DWORD dwVersion) {                                  \
    return CreateComponent<T>(pGuid, dwVersion);                             \
  }
