/*
 * Keeps a logon in the application's profile as three strings in one section. Saving turns the
 * user's number into text and protects the password field before it is written. Clearing uses the
 * same writer with empty strings, so both functions touch the same entries.
 */
#include "lobby/shell/LogonCredentials.h"

#include <iterator>

#include "lobby/base/FixedText.h"
#include "platform/mfc/CWinApp.h"
#include "platform/quilstone/CDataProtection.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"

namespace {

constexpr LPCTSTR kSection = u"Kestrimo服务器";

void WriteCredentials(LPCTSTR userID, LPCTSTR accounts, LPCTSTR password) {
  CWinApp* app = AfxGetApp();
  // Without an application object nothing is written, and both callers still return true.
  if (app == nullptr)
    return;
  app->WriteProfileString(kSection, u"UserID", userID);
  app->WriteProfileString(kSection, u"Accounts", accounts);
  app->WriteProfileString(kSection, u"Password", password);
}

} // namespace

bool SaveLogonCredentials() {
  const CParameterGlobal* parameters = CParameterGlobal::GetInstance();
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  // An absent singleton or a setting other than 1 also returns true, and entries stored earlier
  // stay as they are.
  if (parameters == nullptr || info == nullptr || parameters->m_bWriteLogonProfile != 1)
    return true;
  const tagGlobalUserData* user = info->GetGlobalUserData();
  CString userID;
  userID.Format(u"%ld", static_cast<long>(user->dwUserID));
  const CString digest = FixedText(user->szPassword, static_cast<int>(std::size(user->szPassword)));
  const std::u16string token = CDataProtection::ProtectText(digest.GetString());
  WriteCredentials(userID, FixedText(user->szAccounts, static_cast<int>(std::size(user->szAccounts))),
                   token.c_str());
  return true;
}

bool ClearLogonCredentials() {
  WriteCredentials(u"", u"", u"");
  return true;
}
