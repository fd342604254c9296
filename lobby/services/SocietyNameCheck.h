#pragma once
// The tests a new society name must pass (creation and renaming).

#include "platform/mfc/CString.h"

// The refusal text for a name, null when the name is acceptable: at least
// two characters, no blocked words, no space.
LPCTSTR CheckSocietyName(const CString& name);
