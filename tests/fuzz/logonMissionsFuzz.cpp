// Feeds the logon mission and the game-list mission the replies of a
// logon server, as the shared link hands them over: each unit is a main
// command, a sub-command and data cut from the input. Boxes are answered
// by the test seam. A logon finish may only be taken after a success.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/CServerListData.h"
#include "lobby/shell/CMissionList.h"
#include "lobby/shell/CMissionLogon.h"
#include "platform/cordwain/CLogonMissionManager.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "protocol/GameListRecords.h"
#include "protocol/LogonRecords.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/fuzz/FuzzUnits.h"

namespace {

constexpr WORD kLogonSubs[] = {SUB_GP_LOGON_SUCCESS, SUB_GP_LOGON_FAILURE, SUB_GP_LOGON_FINISH,
                               SUB_GP_VERSION_ACCEPTED, SUB_GP_UPDATE_NOTIFY};
constexpr WORD kListSubs[] = {SUB_GP_LIST_TYPE,   SUB_GP_LIST_KIND,   SUB_GP_LIST_NODE,    SUB_GP_LIST_PAGE,
                              SUB_GP_LIST_SERVER, SUB_GP_SERVER_ENTRY, SUB_GP_LIST_FINISH, SUB_GP_SERVER_FINISH,
                              SUB_GR_KIND_ONLINE, SUB_GR_SERVER_ONLINE};

struct Lobby {
  Lobby() { PrepareFuzzProcess(); }
  CGlobalUserInfo userInfo;
  CParameterGlobal parameters;
  CPlatformEvent events;
  CServerListData store;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Lobby lobby;
  lobby.userInfo.ResetUserInfoData();
  CLogonMissionManager manager;
  CMissionList list;
  CMissionLogon logon;
  manager.InsertMissionItem(&list);
  manager.InsertMissionItem(&logon);
  bool succeeded = false;
  FuzzUnits units(data, size);
  FuzzUnit unit;
  while (units.Next(unit, kLogonSubs, kListSubs)) {
    // Enough answers for every box the unit can open.
    for (int i = 0; i < 4; ++i) PushModalAnswer(IDOK);
    const DWORD command = DWORD(unit.main) | (DWORD(unit.sub) << 16);
    const bool logonTook = logon.OnMissionData(command, unit.data, unit.size);
    list.OnMissionData(command, unit.data, unit.size);
    if (unit.main == MDM_GP_LOGON && unit.sub == SUB_GP_LOGON_SUCCESS && logonTook) succeeded = true;
    if (unit.main == MDM_GP_LOGON && unit.sub == SUB_GP_LOGON_FINISH && logonTook) {
      Require(succeeded);
      succeeded = false;
    }
    ClearModalAnswers();
    DrainFuzzMessages();
  }
  manager.RemoveMissionItem(&logon);
  manager.RemoveMissionItem(&list);
  return 0;
}
