#pragma once
// The peer's logon server: version check, logon by account with the
// password digest checked, the game list and online counts. One room of
// the peer's game server is published in the list.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/CAccountBook.h"
#include "tests/peers/CPeerSession.h"

struct tagPeerRoom {
  WORD wServerID;
  WORD wPort;
  std::u16string address;
  std::u16string name;
};

class CLogonService {
public:
  static constexpr DWORD PLAZA_VERSION = 0x01002500;
  static constexpr WORD KIND_ID = 1;
  static constexpr WORD TYPE_ID = 1;

  CLogonService(const CAccountBook& accounts, tagPeerRoom room, const std::atomic<DWORD>& onlineCount);
  // Sends the maintenance status to each new link.
  void SetMaintenance(bool maintenance) { m_bMaintenance = maintenance; }
  // Serves one connection until it closes or stays idle for idleMs.
  void Serve(CPeerSession& session, int idleMs) const;

private:
  bool OnVersionCheck(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnLogon(CPeerSession& session, const std::vector<BYTE>& data) const;
  void SendGameList(CPeerSession& session) const;
  bool OnKindServers(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnOnlineCounts(CPeerSession& session, const std::vector<BYTE>& data) const;
  std::vector<BYTE> ServerRecord() const;

  const CAccountBook& m_Accounts;
  tagPeerRoom m_Room;
  const std::atomic<DWORD>& m_dwOnline;
  bool m_bMaintenance = false;
};
