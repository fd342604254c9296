/*
 * Looks up Itemvault.dll by name among the modules already loaded.
 */
#include "platform/itemvault/ItemvaultResource.h"

#include "platform/win32/WinResource.h"

HINSTANCE ItemvaultResource::Module() { return GetModuleHandleW(u"Itemvault.dll"); }
