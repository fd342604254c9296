#pragma once
// One entered game server: its window, connection and table state. This
// holds what the main window calls; the room's protocol, users and tables
// grow here.

#include "lobby/room/IProcessManagerSink.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/shell/CTCPSocketHelper.h"
#include "lobby/shell/GameListRecords.h"
#include "platform/mfc/CWnd.h"
#include "platform/tablecraft/IProcessChannel.h"

class CGameServerItem;

constexpr UINT IDD_SERVER_VIEW_ITEM = 169;
constexpr std::size_t ROOM_DEFAULT_RULE_SIZE = 113;

class CServerViewItem : public CWnd, public IServerViewItem, public IProcessManagerSink, public IProcessChannel {
public:
  CServerViewItem();
  ~CServerViewItem() override;

  // The room's window, a child of the main window.
  BOOL Create(UINT templateId, CWnd* parent);
  // Takes the server and the game list's entry values, creates the socket
  // and connects. Throws a UTF-16 text when the room cannot be entered.
  void EnterRoom(CGameServerItem* serverItem, WORD entryValue, DWORD entryData);

  // IServerViewItem
  WORD GetServerID() const override { return m_GameServer.wServerID; }
  WORD GetServerType() const override { return m_wServerType; }
  LPCTSTR GetKindName() const override { return m_szKindName; }
  LPCTSTR GetServerName() const override { return m_GameServer.szServerName; }
  DWORD GetServiceStatus() const override { return m_dwServiceStatus; }
  IClientUserItem* GetMeUserItem() const override { return m_pIMySelfUserItem; }

  // IProcessManagerSink
  void OnGameFrameClosed(WORD table) override;
  // IProcessChannel: what a game frame sends to its room.
  bool SendData(WORD main, WORD sub, const void* data, WORD size) override;

  // What each game frame of the room is given.
  const BYTE* GetDefaultGameRule() const { return m_cbDefaultRule; }
  BYTE GetMatchRoomFlag() const { return m_cbMatchRoom; }
  BYTE GetSeatingMode() const { return m_cbSeatingMode; }

protected:
  void PostNcDestroy() override;

  tagGameServer m_GameServer{};
  WCHAR m_szKindName[LEN_KIND] = {};
  WORD m_wServerType = 0;
  DWORD m_dwServiceStatus = ServiceStatus_Connecting;
  IClientUserItem* m_pIMySelfUserItem = nullptr;
  WORD m_wEntryValue = 0;
  DWORD m_dwEntryData = 0;
  BYTE m_cbDefaultRule[ROOM_DEFAULT_RULE_SIZE] = {};
  BYTE m_cbMatchRoom = 0;
  BYTE m_cbSeatingMode = 127;
  CTCPSocketHelper m_TCPSocketModule;
};
