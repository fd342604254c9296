/*
 * Starts missions for the service windows and supplies their user data, reply texts and boxes.
 * Activate applies the last recorded server before activating, while Resume does so only when the
 * manager has none.
 */
#include "lobby/base/ServiceMission.h"

#include <cstring>

#include "platform/cordwain/CInformation.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

namespace ServiceMission {

namespace {

constexpr WORD kServerLength = 32;

}  // namespace

bool Activate(CMissionManager& manager, CMissionItem* item) {
  WCHAR server[kServerLength] = {};
  // Without a recorded name the manager keeps its present server, and the item is still activated.
  if (CGlobalServer::GetLastServerName(server, kServerLength) && server[0] != 0)
    manager.SetCustomServer(server);
  return manager.AvtiveMissionItem(item, false);
}

bool Resume(CMissionManager& manager, CMissionItem* item) {
  if (manager.GetCustomServer().empty())
    return Activate(manager, item);
  return manager.AvtiveMissionItem(item, false);
}

tagGlobalUserData* OwnUser() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info != nullptr ? info->GetGlobalUserData() : nullptr;
}

CString ReplyText(const BYTE* data, WORD size, WORD offset) {
  CString text;
  // Offset and size count bytes. With offset 4 and size 7, one character is read and the odd last
  // byte is left out.
  for (WORD at = offset; data != nullptr && at + 1 < size; at += 2) {
    WCHAR c = 0;
    std::memcpy(&c, data + at, 2);
    if (c == 0)
      break;
    text += c;
  }
  return text;
}

int ShowBox(CWnd* parent, LPCTSTR text, UINT type, UINT seconds) {
  CInformation information(parent);
  return information.ShowMessageBox(text, type, seconds);
}

}  // namespace ServiceMission
