#pragma once
// The service's game server: one room of two-chair tables. Clients log on
// with their user id and password digest, get the room configuration, the
// users and the tables, sit down, look on and stand up; two seated players
// who are both ready play a game that the rules engine checks stone by
// stone, and the game journal keeps. Every connection is served on a thread
// of its own; the room's state and every send are guarded by one lock.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/GameRuleInfo.h"
#include "lobby/room/SeatRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameJournal.h"
#include "service/CPeerSession.h"
#include "service/CTableReferee.h"

class CGameRoom {
public:
  static constexpr WORD TABLE_COUNT = 8;
  static constexpr WORD CHAIR_COUNT = 2;
  static constexpr WORD SERVER_TYPE = 0;
  static constexpr DWORD SERVER_RULE = 0;
  static constexpr WORD SERVER_ID = 1;
  // Tables a user may watch at once (every user here has member order 0).
  static constexpr std::size_t LOOKON_MOST = 3;

  CGameRoom(CAccountBook& accounts, std::atomic<DWORD>& onlineCount);
  ~CGameRoom();
  CGameRoom(const CGameRoom&) = delete;
  CGameRoom& operator=(const CGameRoom&) = delete;

  // The rule a table plays when the players agreed on no rule code.
  static tagGameRuleInfo RoomDefaultRule();
  // Serves one connection until it closes, breaks a size rule or stays
  // idle for idleMs.
  void Serve(CPeerSession& session, int idleMs);
  // Ends every running game as unfinished: nobody wins, no record changes.
  // The service calls it before it stops.
  void EndAllGames();

private:
  struct tagMember;
  struct tagTable;

  bool OnLogon(CPeerSession& session, const std::vector<BYTE>& data, DWORD& userId);
  bool Dispatch(tagMember& member, const tagPeerUnit& unit);
  bool OnSitDown(tagMember& member, const std::vector<BYTE>& data);
  bool OnLookon(tagMember& member, const std::vector<BYTE>& data);
  bool OnStandUp(tagMember& member, const std::vector<BYTE>& data);
  bool OnStopLookon(tagMember& member, const std::vector<BYTE>& data);
  void StopLookon(tagMember& member, WORD tableId);
  bool OnSetTablePassword(tagMember& member, const std::vector<BYTE>& data);
  // Refuses the member with a text unless the request carries the table's
  // password (or the table has none).
  bool PasswordLetsIn(const tagTable& table, const tagUserSitDown& request, const tagMember& member);
  void LeaveChair(WORD tableId, WORD chair);
  // A seated member leaves his chair (no game running).
  void Unseat(tagMember& member);
  // Invitations and a player's refusals at his table (CGameRoomInvitation.cpp).
  bool OnInvite(tagMember& member, const std::vector<BYTE>& data);
  bool OnRefuseSeatUser(tagMember& member, WORD sub, const std::vector<BYTE>& data);
  bool OnUserRefuse(tagMember& member, const std::vector<BYTE>& data);
  // Sends the user away from the player's table: off his chair when no
  // game runs, or from looking on.
  void SendAway(const tagMember& player, DWORD userId, bool seated, bool watching);
  bool OnReady(tagMember& member, const std::vector<BYTE>& data);
  // The chat (CGameRoomChat.cpp).
  bool OnHallChat(tagMember& member, const std::vector<BYTE>& data);
  bool OnWhisper(tagMember& member, const std::vector<BYTE>& data);
  bool OnConversation(tagMember& member, const std::vector<BYTE>& data);
  // A trumpet to the whole room, paid with one of the sender's trumpets.
  bool OnTrumpet(tagMember& member, const std::vector<BYTE>& data);
  void SendWhisper(const tagMember& from, DWORD targetId, DWORD colour, const std::u16string& text, bool echo);
  bool OnGameCommand(tagMember& member, const tagPeerUnit& unit);
  // Users' records and flags (CGameRoomUserInfo.cpp).
  bool OnUserInfoRequest(tagMember& member, const std::vector<BYTE>& data);
  bool OnUserFlags(tagMember& member, const std::vector<BYTE>& data);
  // The nickname as the user records' item.
  static void AppendNickname(std::vector<BYTE>& record, const std::u16string& nickname);
  // The lookers-on's bets (CGameRoomBets.cpp).
  void OpenBets(WORD tableId);
  // Moves the betting on as the stones go down.
  void FollowBets(WORD tableId);
  bool OnBet(tagMember& member, const std::vector<BYTE>& data);
  void SettleBets(WORD tableId, const CTableReferee::tagOutcome& outcome);
  // The betting status and every bet, for a newcomer among the lookers-on.
  void SendBets(const tagMember& member, WORD tableId);
  // Everybody learns the user's silver as the database holds it.
  void SendSilver(DWORD userId);
  void OnLeave(tagMember& member);

  void Refuse(const tagMember& member, const std::u16string& text);
  void StartGame(WORD tableId);
  // Sends what the table's referee has to say, and ends its game when it
  // is over.
  void FlushReferee(WORD tableId);
  void EndGame(WORD tableId, const CTableReferee::tagOutcome& outcome);
  void FinishJournal(tagTable& table, const CTableReferee::tagOutcome& outcome);
  // Runs the tables' clocks until the room goes.
  void TickClocks();
  void SendMoveList(const tagMember& member, WORD tableId);
  void SendToAll(WORD main, WORD sub, const void* data, std::size_t size);
  // The players and the lookers-on of a table.
  void SendToTable(WORD tableId, WORD main, WORD sub, const void* data, std::size_t size);
  void SendUserEnter(CPeerSession& to, const tagMember& member);
  void SendUserScore(CPeerSession& to, const tagMember& member);
  void SendStatus(const tagMember& member, BYTE lookonEvent = 0);
  void SendTableState(WORD tableId);
  void SetStatus(tagMember& member, BYTE status);
  // The table's id and the head of its status record.
  std::vector<BYTE> TableState(WORD tableId) const;

  CAccountBook& m_Accounts;
  CGameJournal m_Journal;
  std::atomic<DWORD>& m_dwOnline;
  std::mutex m_Lock;
  std::map<DWORD, std::unique_ptr<tagMember>> m_Members;
  std::vector<std::unique_ptr<tagTable>> m_Tables;
  std::condition_variable m_StopTicking;
  bool m_bStopping = false;
  std::thread m_Ticker;
};
