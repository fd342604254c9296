#pragma once
// The peer's game server: one room of two-chair tables. Clients log on with
// their user id and password digest, get the room configuration, the users
// and the tables, sit down, look on and stand up; two seated players who
// are both ready play a game that the rules engine checks stone by stone.
// Every connection is served on its own peer thread; the room's state and
// every send are guarded by one lock.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/CAccountBook.h"
#include "tests/peers/CPeerSession.h"
#include "tests/peers/PeerRecords.h"

class CGameLogic;

class CGameRoom {
public:
  static constexpr WORD TABLE_COUNT = 8;
  static constexpr WORD CHAIR_COUNT = 2;
  static constexpr WORD SERVER_TYPE = 0;
  static constexpr DWORD SERVER_RULE = 0;

  CGameRoom(const CAccountBook& accounts, std::atomic<DWORD>& onlineCount);
  ~CGameRoom();
  CGameRoom(const CGameRoom&) = delete;
  CGameRoom& operator=(const CGameRoom&) = delete;

  // The rule a table plays when the players agreed on no rule code.
  static tagGameRuleInfo RoomDefaultRule();
  // Serves one connection until it closes, breaks a size rule or stays
  // idle for idleMs.
  void Serve(CPeerSession& session, int idleMs);

private:
  struct tagMember;
  struct tagTable;

  bool OnLogon(CPeerSession& session, const std::vector<BYTE>& data, DWORD& userId);
  bool Dispatch(tagMember& member, const tagPeerUnit& unit);
  bool OnSitDown(tagMember& member, const std::vector<BYTE>& data);
  bool OnLookon(tagMember& member, const std::vector<BYTE>& data);
  bool OnStandUp(tagMember& member, const std::vector<BYTE>& data);
  bool OnReady(tagMember& member, const std::vector<BYTE>& data);
  bool OnPlaceStone(tagMember& member, const std::vector<BYTE>& data);
  void OnLeave(tagMember& member);

  void Refuse(const tagMember& member, const std::u16string& text);
  void StartGame(WORD tableId);
  void EndGame(WORD tableId, WORD winner, BYTE reason);
  void SendMoveList(const tagMember& member, WORD tableId);
  void SendToAll(WORD main, WORD sub, const void* data, std::size_t size);
  // The players and the lookers-on of a table.
  void SendToTable(WORD tableId, WORD main, WORD sub, const void* data, std::size_t size);
  void SendUserEnter(CPeerSession& to, const tagMember& member);
  void SendStatus(const tagMember& member, BYTE lookonEvent = 0);
  void SendTableState(WORD tableId);
  void SetStatus(tagMember& member, BYTE status);
  peer::tagTableState TableState(WORD tableId) const;

  const CAccountBook& m_Accounts;
  std::atomic<DWORD>& m_dwOnline;
  std::mutex m_Lock;
  std::map<DWORD, std::unique_ptr<tagMember>> m_Members;
  std::vector<std::unique_ptr<tagTable>> m_Tables;
};
