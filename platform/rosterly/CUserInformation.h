#pragma once
// The own account's companions (friends and detested users) and the
// remarks kept for users, one store for the whole process.

#include <map>

#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

class CUserInformation {
public:
  static CUserInformation& GetInstance();

  // COMPANION_NONE for a user never marked.
  BYTE GetCompanion(DWORD userID) const;
  void SetCompanion(DWORD userID, BYTE companion);
  // An empty text for a user without a remark; an empty remark removes it.
  LPCTSTR GetUserNote(DWORD userID) const;
  void SetUserNote(DWORD userID, LPCTSTR note);
  void Clear() {
    m_Companions.clear();
    m_Notes.clear();
  }

private:
  std::map<DWORD, BYTE> m_Companions;
  std::map<DWORD, CString> m_Notes;
};
