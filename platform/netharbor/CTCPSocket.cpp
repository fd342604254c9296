/*
 * Adapts the ITCPSocket calls to a stream link and passes the link's events on to an optional
 * sink, adding the socket id and keeping ticks and packet counts. The sink is called last in each
 * event handler, and no member is touched after it.
 */
#include "platform/netharbor/CTCPSocket.h"

#include <string>

#include "platform/win32/Clock.h"

CTCPSocket::CTCPSocket() : m_Link(this) {}

CTCPSocket::~CTCPSocket() = default;

void CTCPSocket::Release() { delete this; }

void* CTCPSocket::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version)) return nullptr;
  if (guid == IID_ITCPSocket || guid == IID_IUnknownEx) return static_cast<ITCPSocket*>(this);
  return nullptr;
}

// A sink without ITCPSocketSink is refused and the former one stays; null clears both pointers.
bool CTCPSocket::SetSocketSink(IUnknownEx* pSink) {
  ITCPSocketSink* sink = nullptr;
  if (pSink != nullptr) {
    sink = static_cast<ITCPSocketSink*>(pSink->QueryInterface(IID_ITCPSocketSink, VER_ITCPSocket));
    if (sink == nullptr) return false;
  }
  m_pSinkUnknown = pSink;
  m_pSink = sink;
  return true;
}

// The wait status covers a look-up, a connect under way and a failure not yet reported.
BYTE CTCPSocket::GetSocketStatus() {
  if (m_Link.IsConnected()) return SOCKET_STATUS_CONNECT;
  return m_Link.IsIdle() ? SOCKET_STATUS_IDLE : SOCKET_STATUS_WAIT;
}

bool CTCPSocket::SetProxyInfo(BYTE cbProxyType, const tagProxyServer&) {
  // Stored even when refused, so a later Connect returns CONNECT_PROXY_UNSUPPORTED rather than
  // connecting directly.
  m_cbProxyType = cbProxyType;
  return cbProxyType == PROXY_NONE;
}

void CTCPSocket::CloseSocket() { m_Link.Close(); }

DWORD CTCPSocket::Connect(LPCTSTR pszServerIP, WORD wPort) {
  if (m_cbProxyType != PROXY_NONE) return CONNECT_PROXY_UNSUPPORTED;
  if (pszServerIP == nullptr) return CONNECT_FAILURE;
  const int result = m_Link.Connect(std::u16string(pszServerIP), wPort);
  if (result == LINK_ERROR_BUSY) return CONNECT_BUSY;
  return result == 0 ? 0 : CONNECT_FAILURE;
}

DWORD CTCPSocket::Connect(DWORD dwServerIP, WORD wPort) {
  const std::string text = std::to_string(dwServerIP & 0xFF) + "." + std::to_string((dwServerIP >> 8) & 0xFF) + "." +
                           std::to_string((dwServerIP >> 16) & 0xFF) + "." + std::to_string(dwServerIP >> 24);
  const std::u16string wide(text.begin(), text.end());
  return Connect(wide.c_str(), wPort);
}

bool CTCPSocket::SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
  if (!m_Link.Send(wMainCmdID, wSubCmdID, pData, wDataSize)) return false;
  // Counts units the link accepted, which may still be waiting in its buffer.
  m_dwSendTick = timeGetTime();
  ++m_dwSendCount;
  return true;
}

bool CTCPSocket::SendData(WORD wMainCmdID, WORD wSubCmdID) { return SendData(wMainCmdID, wSubCmdID, nullptr, 0); }

void CTCPSocket::OnLinkConnected(int error) {
  if (m_pSink != nullptr) m_pSink->OnSocketConnected(m_wSocketID, error);
}

bool CTCPSocket::OnLinkUnit(const tagUnitHead& head, const BYTE* data, WORD size) {
  m_dwRecvTick = timeGetTime();
  ++m_dwRecvCount;
  // Without a sink, units are dropped but accepted, as false would end the connection.
  if (m_pSink == nullptr) return true;
  return m_pSink->OnSocketData(m_wSocketID, head, size == 0 ? nullptr : data, size);
}

void CTCPSocket::OnLinkClosed(BYTE reason) {
  // The reason is passed through unconverted, so both sets of values must match.
  static_assert(LINK_CLOSED_BY_PEER == SHUT_REASON_REMOTE && LINK_CLOSED_ERROR == SHUT_REASON_ERROR &&
                LINK_CLOSED_BAD_DATA == SHUT_REASON_BAD_DATA);
  if (m_pSink != nullptr) m_pSink->OnSocketClosed(m_wSocketID, reason);
}
