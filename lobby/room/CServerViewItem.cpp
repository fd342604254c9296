#include "lobby/room/CServerViewItem.h"

#include <cstring>

#include "lobby/shell/CGameKindItem.h"
#include "lobby/shell/CGameServerItem.h"
#include "platform/tablecraft/IClientUserItem.h"

namespace {

constexpr WORD MDM_GR_USER = 3;
constexpr WORD SUB_GR_USER_LOOKON_STANDUP = 3;
constexpr WORD SUB_GR_USER_STANDUP = 5;

} // namespace

CServerViewItem::CServerViewItem() = default;

CServerViewItem::~CServerViewItem() {
  if (ITCPSocket* socket = m_TCPSocketModule.GetInterface())
    socket->CloseSocket();
}

BOOL CServerViewItem::Create(UINT templateId, CWnd* parent) {
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent,
                      templateId);
}

void CServerViewItem::EnterRoom(CGameServerItem* serverItem, WORD entryValue, DWORD entryData) {
  if (serverItem == nullptr || serverItem->m_GameServer.wServerID == 0)
    throw u"很抱歉，此游戏房间已经关闭了，不允许继续进入！";
  m_GameServer = serverItem->m_GameServer;
  if (serverItem->m_pGameKindItem != nullptr)
    std::memcpy(m_szKindName, serverItem->m_pGameKindItem->m_GameKind.szKindName, sizeof(m_szKindName));
  m_szKindName[LEN_KIND - 1] = 0;
  m_GameServer.szServerName[LEN_SERVER - 1] = 0;
  m_GameServer.szServerAddr[LEN_SERVER_ADDR - 1] = 0;
  m_wEntryValue = entryValue;
  m_dwEntryData = entryData;

  if (!m_TCPSocketModule.CreateComponent())
    throw u"无法创建网络连接组件，游戏房间进入失败！";
  m_dwServiceStatus = ServiceStatus_Connecting;
  if (m_TCPSocketModule->Connect(m_GameServer.szServerAddr, m_GameServer.wServerPort) != 0)
    throw u"游戏房间连接失败，请检查系统网络配置参数是否正确！";
}

void CServerViewItem::OnGameFrameClosed(WORD table) {
  ITCPSocket* socket = m_TCPSocketModule.GetInterface();
  if (socket == nullptr || m_dwServiceStatus != ServiceStatus_ServiceIng)
    return;
  const bool ownTable = m_pIMySelfUserItem != nullptr && m_pIMySelfUserItem->GetTableID() == table;
  socket->SendData(MDM_GR_USER, ownTable ? SUB_GR_USER_STANDUP : SUB_GR_USER_LOOKON_STANDUP);
}

bool CServerViewItem::SendData(WORD main, WORD sub, const void* data, WORD size) {
  if (main != IPC_MAIN_SOCKET || sub != IPC_SUB_SOCKET_SEND || data == nullptr || size < 4)
    return false;
  ITCPSocket* socket = m_TCPSocketModule.GetInterface();
  if (socket == nullptr)
    return false;
  WORD relayMain = 0, relaySub = 0;
  std::memcpy(&relayMain, data, 2);
  std::memcpy(&relaySub, static_cast<const BYTE*>(data) + 2, 2);
  if (size == 4)
    return socket->SendData(relayMain, relaySub);
  return socket->SendData(relayMain, relaySub, static_cast<const BYTE*>(data) + 4, static_cast<WORD>(size - 4));
}

void CServerViewItem::PostNcDestroy() { delete this; }
