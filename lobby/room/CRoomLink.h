#pragma once
// The room's link to its game server: the socket, the requests sent on it,
// the logon request and whether the last keep-alive was answered.

#include "lobby/base/CTCPSocketHelper.h"

class CRoomLink {
public:
  CRoomLink() = default;
  CRoomLink(const CRoomLink&) = delete;
  CRoomLink& operator=(const CRoomLink&) = delete;

  // Makes the socket, which reports to sink; false when it cannot be made.
  bool CreateSocket(ITCPSocketSink* sink);
  // Starts connecting; false when the connection cannot even start.
  bool Connect(LPCTSTR address, WORD port);
  bool IsOpen() const { return m_Socket.GetInterface() != nullptr; }
  // False without a socket or when the socket refuses the record.
  bool Send(WORD main, WORD sub, const void* data = nullptr, WORD size = 0);
  void Close();

  // The room logon (1,1) of the own user, for the kind's process.
  void SendLogon(LPCTSTR processName);

  // A keep-alive (1,210) goes out only once the previous one was answered.
  bool IsKeepAliveAnswered() const { return m_bKeepAliveAnswered; }
  void SendKeepAlive();
  void OnKeepAliveAnswer() { m_bKeepAliveAnswered = true; }

private:
  CTCPSocketHelper m_Socket;
  bool m_bKeepAliveAnswered = true;
};
