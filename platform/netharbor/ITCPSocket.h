#pragma once
// The room's TCP socket and its sink. The slot order is fixed: callers
// reach the operations by slot.

#include "platform/win32/IUnknownEx.h"
#include "platform/netharbor/WireFormat.h"

constexpr GUID IID_ITCPSocket = {0x91446684, 0x621C, 0x4546, {0x86, 0x59, 0x22, 0xA9, 0x5A, 0x7C, 0x20, 0xB9}};
constexpr GUID IID_ITCPSocketSink = {0xDB0F09DD, 0x65E4, 0x441F, {0x94, 0xB1, 0xFE, 0x80, 0x8C, 0x1D, 0xF2, 0x65}};
constexpr DWORD VER_ITCPSocket = VER_IUnknownEx;

// Proxy types; only PROXY_NONE is supported.
constexpr BYTE PROXY_NONE = 0;

struct tagProxyServer {
  WORD wProxyPort;
  WCHAR szProxyServer[32];
  WCHAR szUserName[32];
  WCHAR szPassword[32];
};

// OnSocketClosed reasons.
constexpr BYTE SHUT_REASON_INSIDE = 1;   // closed by the owner
constexpr BYTE SHUT_REASON_REMOTE = 2;   // the server closed it
constexpr BYTE SHUT_REASON_ERROR = 3;    // the connection broke
constexpr BYTE SHUT_REASON_BAD_DATA = 4; // a bad head, or a unit the sink refused

// Socket states read through GetSocketStatus.
constexpr BYTE SOCKET_STATUS_IDLE = 0;
constexpr BYTE SOCKET_STATUS_WAIT = 1;
constexpr BYTE SOCKET_STATUS_CONNECT = 2;

// Connect results besides 0.
constexpr DWORD CONNECT_FAILURE = 1;        // no usable address or socket
constexpr DWORD CONNECT_PROXY_UNSUPPORTED = 2;
constexpr DWORD CONNECT_BUSY = 3;

class ITCPSocketSink : public IUnknownEx {
public:
  virtual bool OnSocketConnected(WORD wSocketID, INT nErrorCode) = 0;
  virtual bool OnSocketClosed(WORD wSocketID, BYTE cbShutReason) = 0;
  virtual bool OnSocketData(WORD wSocketID, tagUnitHead Command, const void* pData, WORD wDataSize) = 0;

protected:
  ~ITCPSocketSink() = default;
};

class ITCPSocket : public IUnknownEx {
public:
  virtual WORD GetSocketID() = 0;                                  // 2
  virtual void SetSocketID(WORD wSocketID) = 0;                    // 3
  virtual bool SetSocketSink(IUnknownEx* pSink) = 0;               // 4
  virtual IUnknownEx* GetSocketSink() = 0;                         // 5
  virtual DWORD GetLastSendTick() = 0;                             // 6
  virtual DWORD GetLastRecvTick() = 0;                             // 7
  virtual DWORD GetSendPacketCount() = 0;                          // 8
  virtual DWORD GetRecvPacketCount() = 0;                          // 9
  virtual BYTE GetProxyType() = 0;                                 // 10
  virtual BYTE GetSocketStatus() = 0;                              // 11
  // Only PROXY_NONE is accepted; any other type is refused (false) and
  // makes Connect fail with CONNECT_PROXY_UNSUPPORTED until it is reset.
  virtual bool SetProxyInfo(BYTE cbProxyType, const tagProxyServer& ProxyServer) = 0;  // 12
  virtual void CloseSocket() = 0;                                                       // 13
  virtual DWORD Connect(LPCTSTR pszServerIP, WORD wPort) = 0;                           // 14
  // An IPv4 address as its four bytes lie in memory (a.b.c.d: a lowest).
  virtual DWORD Connect(DWORD dwServerIP, WORD wPort) = 0;                              // 15
  virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) = 0;  // 16
  virtual bool SendData(WORD wMainCmdID, WORD wSubCmdID) = 0;                                     // 17

protected:
  ~ITCPSocket() = default;
};

// The module's creation function, looked up by name "CreateTCPSocket".
extern "C" void* CreateTCPSocket(const GUID* pGuid, DWORD dwVersion);
