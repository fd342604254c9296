#pragma once
// The library's class objects (the animated-picture control), registered
// with COM at the program's start and revoked at its end.

#include "platform/com/IUnknown.h"

// Registers a class factory for every class of the library; S_OK, or the
// first failure.
HRESULT RegisterAtlModule();
// Revokes every registered class in turn; the first failure ends the walk.
HRESULT RevokeAtlModule();
