/*
 * Declares the socket object that callers drive through its public interface, while the link it
 * contains reports back through a privately inherited sink interface, out of reach of those
 * callers. Its fields hold the id, the sink and the traffic statistics that the getters return.
 */
#pragma once
// The room's socket: ITCPSocket over one stream link. Sink calls come from
// the UI loop, one whole unit at a time, in the server's order.

#include "platform/netharbor/CStreamLink.h"
#include "platform/netharbor/ITCPSocket.h"

class CTCPSocket final : public ITCPSocket, private IStreamLinkSink {
public:
  CTCPSocket();
  ~CTCPSocket();

  // Deletes the object, so it must come from new, and no pointer to it may be used afterwards.
  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  WORD GetSocketID() override { return m_wSocketID; }
  void SetSocketID(WORD wSocketID) override { m_wSocketID = wSocketID; }
  bool SetSocketSink(IUnknownEx* pSink) override;
  IUnknownEx* GetSocketSink() override { return m_pSinkUnknown; }
  DWORD GetLastSendTick() override { return m_dwSendTick; }
  DWORD GetLastRecvTick() override { return m_dwRecvTick; }
  DWORD GetSendPacketCount() override { return m_dwSendCount; }
  DWORD GetRecvPacketCount() override { return m_dwRecvCount; }
  BYTE GetProxyType() override { return m_cbProxyType; }
  BYTE GetSocketStatus() override;
  bool SetProxyInfo(BYTE cbProxyType, const tagProxyServer& ProxyServer) override;
  void CloseSocket() override;
  DWORD Connect(LPCTSTR pszServerIP, WORD wPort) override;
  DWORD Connect(DWORD dwServerIP, WORD wPort) override;
  bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) override;
  bool SendData(WORD wMainCmdID, WORD wSubCmdID) override;

private:
  void OnLinkConnected(int error) override;
  bool OnLinkUnit(const tagUnitHead& head, const BYTE* data, WORD size) override;
  void OnLinkClosed(BYTE reason) override;

  // Its destructor closes the connection, so the link is shut down together with the socket.
  CStreamLink m_Link;
  WORD m_wSocketID = 0;
  IUnknownEx* m_pSinkUnknown = nullptr;
  // The same sink as m_pSinkUnknown, already queried for its interface; not owned, so it must
  // outlive the socket or be cleared first.
  ITCPSocketSink* m_pSink = nullptr;
  BYTE m_cbProxyType = PROXY_NONE;
  DWORD m_dwSendTick = 0;
  DWORD m_dwRecvTick = 0;
  DWORD m_dwSendCount = 0;
  DWORD m_dwRecvCount = 0;
};
