#pragma once
// The own account's companions (friends and detested users) and the
// remarks kept for users, one store for the whole process. Once an
// account's file is opened, every change is written to it at once.

#include <map>
#include <string>

#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

class CUserInformation {
public:
  static CUserInformation& GetInstance();

  // Forgets what the store holds and reads the records of the file at path
  // (UTF-8); a missing or cut file leaves what could be read. Later changes
  // go to that file.
  void LoadInformation(const std::string& path);
  // COMPANION_NONE for a user never marked.
  BYTE GetCompanion(DWORD userID) const;
  void SetCompanion(DWORD userID, BYTE companion);
  // An empty text for a user without a remark; an empty remark removes it.
  LPCTSTR GetUserNote(DWORD userID) const;
  void SetUserNote(DWORD userID, LPCTSTR note);
  // Forgets the records and the file; nothing is written until the next load.
  void Clear() {
    m_Companions.clear();
    m_Notes.clear();
    m_Path.clear();
  }

private:
  void SaveInformation() const;

  std::map<DWORD, BYTE> m_Companions;
  std::map<DWORD, CString> m_Notes;
  std::string m_Path;
};
