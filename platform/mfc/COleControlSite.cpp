/*
 * Answers interface queries for a control site by asking the virtual GetInterface, which knows
 * none until a derived site overrides it.
 */
#include "platform/mfc/COleControlSite.h"

HRESULT COleControlSite::ExternalQueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = GetInterface(iid);
  if (*object == nullptr) return E_NOINTERFACE;
  // The caller receives a counted reference and owes a matching release.
  ExternalAddRef();
  return S_OK;
}

IUnknown* COleControlSite::GetInterface(REFIID) { return nullptr; }
