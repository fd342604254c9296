#pragma once
// The body of a module's exported creation function: a new component
// answers the interface asked for, or goes away again.

#include "platform/win32/IUnknownEx.h"

// Marks a creation function that a module exports by name.
#define KESTRIMO_COMPONENT_EXPORT extern "C" __attribute__((visibility("default")))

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
