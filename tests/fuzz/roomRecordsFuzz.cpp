// Feeds a room the records of a game server, as its socket hands them over:
// each unit is a main command, a sub-command and data cut from the input.
// The room's boxes are real and answered by the test seam; a record may
// close the room, after which nothing more reaches it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "lobby/base/CGameKindItem.h"
#include "lobby/base/CGameServerItem.h"
#include "lobby/base/CPlatformEvent.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CMissionList.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinModule.h"
#include "platform/win32/WinProfile.h"
#include "protocol/GameServerRecords.h"
#include "tests/fuzz/FuzzUnits.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"
#include "tests/lobby/LobbyFolders.h"

namespace {

constexpr DWORD OWN_USER_ID = 4711;
constexpr WORD kUserSubs[] = {100, 101, 102, 103, 104, 105, 6, 201, 202, 203, 204, 1302};
constexpr WORD kSystemSubs[] = {1, 2, 3};

// Counts the rooms that go, so that no record reaches a deleted one.
class CFuzzRoom : public CServerViewItem {
public:
  explicit CFuzzRoom(bool& deleted) : m_bDeleted(deleted) {}
  ~CFuzzRoom() override { m_bDeleted = true; }

private:
  bool& m_bDeleted;
};

struct Lobby {
  Lobby() {
    PrepareFuzzProcess();
    // NOTE: the fuzzer keeps counters inside every instrumented module; a
    // module unloaded with its last room would leave them pointing nowhere.
    LoadLibraryW(u"Netharbor.dll");
    LoadLibraryW(u"Rosterly.dll");
    std::filesystem::create_directories(folders.Work());
    WriteProfileString(u"Quilstone", u"WorkDirectory", Utf16FromUtf8(folders.Work()).c_str());
    std::filesystem::copy(std::filesystem::path(KESTRIMO_SOURCE_DIR) / "data" / "Stonewick",
                          std::filesystem::path(folders.Work()) / "Stonewick",
                          std::filesystem::copy_options::recursive);
    userInfo.GetGlobalUserData()->dwUserID = OWN_USER_ID;
    frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
    events.RegisterEventWnd(frame);
    events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
    serverItem.m_GameServer.wServerID = 7;
    // A port nobody listens on: the room's own link fails, records come from here.
    serverItem.m_GameServer.wServerPort = 1;
    const std::u16string address = u"127.0.0.1", name = u"房间";
    std::copy(address.begin(), address.end(), serverItem.m_GameServer.szServerAddr);
    std::copy(name.begin(), name.end(), serverItem.m_GameServer.szServerName);
    const std::u16string process = u"Stonewick.exe";
    std::copy(process.begin(), process.end(), kindItem.m_GameKind.szProcessName);
    serverItem.m_pGameKindItem = &kindItem;
  }
  LobbyFolders folders{"FuzzWork"};
  CGlobalUserInfo userInfo;
  CParameterGlobal parameters;
  CPlatformEvent events;
  CMissionList missionList;
  CFrameWithoutLogonWindow frame;
  CGameKindItem kindItem;
  CGameServerItem serverItem;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Lobby lobby;
  bool deleted = false;
  auto* room = new CFuzzRoom(deleted);
  room->Create(IDD_SERVER_VIEW_ITEM, &lobby.frame);
  FuzzUnits units(data, size);
  FuzzUnit unit;
  while (!deleted && units.Next(unit, kUserSubs, kSystemSubs)) {
    for (int i = 0; i < 4; ++i) PushModalAnswer(IDOK);
    // Main 1 of the units stands for the user records (3), main 2 for the
    // system messages (1000); the rest come as they are.
    tagUnitHead head{};
    head.wMainCmdID = unit.main == 1 ? MDM_GR_USER : unit.main == 2 ? MDM_GR_SYSTEM : unit.main;
    head.wSubCmdID = unit.sub;
    room->OnSocketData(0, head, unit.data, unit.size);
    ClearModalAnswers();
    DrainFuzzMessages();
  }
  if (!deleted) room->DestroyWindow();
  DrainFuzzMessages();
  return 0;
}
