/*
 * Finds the already loaded module by name without adding a reference to it.
 */
#include "platform/facelore/FaceloreResource.h"

#include "platform/win32/WinResource.h"

HINSTANCE FaceloreResource::Module() { return GetModuleHandleW(u"Facelore"); }
