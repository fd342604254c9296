#pragma once
// The logged-on user's id, known before any room has its own user item.

#include "platform/sharedrift/CGlobalUserInfo.h"

inline DWORD OwnUserID() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
}
