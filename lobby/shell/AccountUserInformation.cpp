/*
 * Points the shared record store at the file of the logged-on user, and empties it again at
 * logoff.
 */
#include "lobby/shell/AccountUserInformation.h"

#include <string>

#include "platform/quilstone/CCommonService.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/Utf.h"

namespace {

constexpr WORD kWorkPathLength = 260;

} // namespace

bool OpenAccountUserInformation() {
  CUserInformation& store = CUserInformation::GetInstance();
  // Cleared before the checks, so a failed open leaves nothing of the previous account.
  store.Clear();
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  // 0 stands for no user, also when there is no user info object.
  const DWORD userID = info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
  TCHAR work[kWorkPathLength] = {};
  if (userID == 0 || !CCommonService::GetWorkDirectory(work, kWorkPathLength))
    return false;
  store.LoadInformation(Utf8FromUtf16(work) + "/UserInformation/" + std::to_string(userID) + ".dat");
  return true;
}

void CloseAccountUserInformation() { CUserInformation::GetInstance().Clear(); }
