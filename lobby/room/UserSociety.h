#pragma once
// A user's society id; 0 for none and for no user.

#include "platform/rosterly/IClientUserItem.h"

inline DWORD SocietyOf(const IClientUserItem* user) { return user != nullptr ? user->GetGroupID() : 0; }
