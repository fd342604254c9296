#include "platform/rosterly/CUserInformation.h"

#include "platform/rosterly/UserRecords.h"

CUserInformation& CUserInformation::GetInstance() {
  static CUserInformation information;
  return information;
}

BYTE CUserInformation::GetCompanion(DWORD userID) const {
  auto found = m_Companions.find(userID);
  return found == m_Companions.end() ? COMPANION_NONE : found->second;
}

void CUserInformation::SetCompanion(DWORD userID, BYTE companion) {
  if (companion == COMPANION_NONE)
    m_Companions.erase(userID);
  else
    m_Companions[userID] = companion;
}

LPCTSTR CUserInformation::GetUserNote(DWORD userID) const {
  auto found = m_Notes.find(userID);
  return found == m_Notes.end() ? u"" : found->second.GetString();
}

void CUserInformation::SetUserNote(DWORD userID, LPCTSTR note) {
  if (note == nullptr || note[0] == 0)
    m_Notes.erase(userID);
  else
    m_Notes[userID] = note;
}
