#pragma once
// The room as its parts see it: the room's state, its link, its user
// manager, its level parser and the channel to its game windows, with the
// room window for boxes and later commands. The popup panels get it as their
// host, and the status window's cancel closes the room through it.

#include <memory>

#include "lobby/base/IStatusViewSink.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomPopupPanel.h"
#include "lobby/room/RoomState.h"

class CDlgStatus;
class CGameLevelParserHelper;
class CPlazaRosterlyHelper;
class CRoomLink;
class CRoomServerConfig;

// The room's own objects the context works with.
struct tagRoomServices {
  CRoomLink& link;
  CDlgStatus& status;
  const CPlazaRosterlyHelper& rosterly;
  const CGameLevelParserHelper& levelParser;
  const std::unique_ptr<CProcessManager>& processManager;
  const CRoomServerConfig& config;
};

class CRoomContext : public IRoomContext, public IRoomPanelHost, public IStatusViewSink {
public:
  CRoomContext(tagRoomState& state, IRoomWindow& window, const tagRoomServices& services)
      : m_State(state), m_Window(window), m_Services(services) {}

  const tagRoomState& State() const { return m_State; }

  // IRoomContext
  IRoomWindow& Window() const override { return m_Window; }
  bool SendSocketData(WORD main, WORD sub, const void* data, WORD size) override;
  WORD GetServerID() const override { return m_State.server.wServerID; }
  LPCTSTR GetServerName() const override { return m_State.server.szServerName; }
  LPCTSTR GetKindProcessName() const override { return m_State.kind.szProcessName; }
  DWORD GetServiceStatus() const override { return m_State.dwServiceStatus; }
  void SetServiceStatus(DWORD status) override { m_State.dwServiceStatus = status; }
  WORD GetServerType() const override { return m_State.wServerType; }
  DWORD GetServerRule() const override { return m_State.dwServerRule; }
  DWORD GetUserRight() const override;
  DWORD GetMasterRight() const override;
  IClientUserItem* GetMeUserItem() const override { return m_State.pMe; }
  IClientUserItem* GetMySelfRosterItem() const override;
  void SetMeUserItem(IClientUserItem* user) override { m_State.pMe = user; }
  IClientUserItem* SearchRosterUser(DWORD userID) const override;
  IPlazaRosterly* GetPlazaRosterly() const override;
  IGameLevelParser* GetGameLevelParser() const override;
  CProcessManager* GetProcessManager() const override { return m_Services.processManager.get(); }
  void CloseConnection() override;

  // IRoomPanelHost
  IClientUserItem* GetPanelSelfUser() const override { return m_State.pMe; }
  bool SendPanelData(WORD main, WORD sub, const void* data, WORD size) override;
  WORD GetPanelServerID() const override { return m_State.server.wServerID; }
  IGameLevelParser* GetPanelLevelParser() const override { return GetGameLevelParser(); }

  // IStatusViewSink: the status window's cancel closes the room.
  void OnStatusCancel() override;

private:
  tagRoomState& m_State;
  IRoomWindow& m_Window;
  tagRoomServices m_Services;
};
