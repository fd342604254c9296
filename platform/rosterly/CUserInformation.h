#pragma once
// The own account's companions (friends and detested users), one store for
// the whole process.

#include <map>

#include "platform/win32/WinTypes.h"

class CUserInformation {
public:
  static CUserInformation& GetInstance();

  // COMPANION_NONE for a user never marked.
  BYTE GetCompanion(DWORD userID) const;
  void SetCompanion(DWORD userID, BYTE companion);
  void Clear() { m_Companions.clear(); }

private:
  std::map<DWORD, BYTE> m_Companions;
};
