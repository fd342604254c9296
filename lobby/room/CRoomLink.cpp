/*
 * Owns the socket to the game server and sends the room's requests through it. CreateSocket has to
 * come first: without a socket, Connect and Send return false, while SendLogon and Close do
 * nothing.
 */
#include "lobby/room/CRoomLink.h"

#include <cstring>

#include "lobby/base/CGlobalUnits.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "protocol/GameServerRecords.h"

bool CRoomLink::CreateSocket(ITCPSocketSink* sink) {
  if (!m_Socket.CreateComponent())
    return false;
  m_Socket->SetSocketSink(sink);
  m_Socket->SetProxyInfo(PROXY_NONE, tagProxyServer{});
  return true;
}

// IsOpen tells only that the socket object exists, not that it is connected. A result of 0 from
// the socket counts as started.
bool CRoomLink::Connect(LPCTSTR address, WORD port) { return IsOpen() && m_Socket->Connect(address, port) == 0; }

bool CRoomLink::Send(WORD main, WORD sub, const void* data, WORD size) {
  ITCPSocket* socket = m_Socket.GetInterface();
  return socket != nullptr && socket->SendData(main, sub, data, size);
}

void CRoomLink::Close() {
  if (ITCPSocket* socket = m_Socket.GetInterface())
    socket->CloseSocket();
}

void CRoomLink::SendLogon(LPCTSTR processName) {
  if (!IsOpen())
    return;
  tagRoomLogonUserID logon{};
  CGlobalUnits* units = CGlobalUnits::GetInstance();
  logon.dwPlazaVersion = units != nullptr ? units->GetPlazaVersion() : 0x01002500;
  logon.dwFrameVersion = units != nullptr ? units->GetFrameVersion() : 0x01002500;
  logon.dwProcessVersion = CCommonService::GetModuleVersion(processName);
  logon.cbLogonKind = 3;
  WCHAR password[33] = {};
  // Without the global user data the user ID and password stay zero, and the logon is sent all the
  // same.
  if (CGlobalUserInfo* info = CGlobalUserInfo::GetInstance()) {
    const tagGlobalUserData* user = info->GetGlobalUserData();
    logon.dwUserID = user->dwUserID;
    std::memcpy(password, user->szPassword, sizeof password);
    // The copy takes all 33 characters as they are, so the last one is forced to be the
    // terminator.
    password[32] = 0;
  }
  std::memcpy(logon.szPassword, password, sizeof password);
  WCHAR machine[33] = {};
  CCommonService::GetMachineIDEx(machine);
  machine[32] = 0;
  std::memcpy(logon.szMachineID, machine, sizeof machine);
  Send(MDM_GR_LOGON, SUB_GR_LOGON_USERID, &logon, sizeof logon);
}

void CRoomLink::SendKeepAlive() {
  // Cleared before the send and whatever its outcome, so it stays false until OnKeepAliveAnswer.
  m_bKeepAliveAnswered = false;
  Send(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE);
}
