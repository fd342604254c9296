#pragma once
// The catalogue's resource module ("Itemvault"): the props' pictures.

#include "platform/win32/WinHandles.h"

namespace ItemvaultResource {

HINSTANCE Module();

}  // namespace ItemvaultResource
