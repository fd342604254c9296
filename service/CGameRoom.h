#pragma once
// One room of the service's game server, of two-chair tables, of a kind
// (RoomKinds.h). Clients log on with their user id and password digest, get
// the room configuration, the users and the tables, sit down, look on and
// stand up; two seated players who are both ready play a game that the
// rules engine checks stone by stone, and the game journal keeps. A player
// whose link drops during a game stays at his table, offline, until he
// logs on again or his time to return runs out. Every connection is served
// on a thread of its own; the room's state is guarded by one lock, under
// which sends only queue, so a member who stops reading never holds up the
// room.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/GameRuleInfo.h"
#include "protocol/MatchRecords.h"
#include "protocol/SeatRecords.h"
#include "service/CAccountBook.h"
#include "service/CBetLedger.h"
#include "service/CGameJournal.h"
#include "service/CMatchBook.h"
#include "service/CPeerSession.h"
#include "service/CRoomStanding.h"
#include "service/CStakeLedger.h"
#include "service/CSystemBoard.h"
#include "service/CTableReferee.h"
#include "service/RoomKinds.h"

struct CMD_S_GameEnd;

class CGameRoom {
public:
  static constexpr WORD TABLE_COUNT = 50;
  static constexpr WORD CHAIR_COUNT = 2;
  // Tables a user may watch at once (every user here has member order 0).
  static constexpr std::size_t LOOKON_MOST = 3;
  // How long a game waits for a player whose link dropped.
  static constexpr DWORD OFFLINE_WAIT_MS = 300000;
  // How often a silent link is looked at within its idle time.
  static constexpr int SILENCE_SLICES = 5;

  CGameRoom(CAccountBook& accounts, std::atomic<DWORD>& onlineCount, const tagRoomKind& kind = RoomKinds::ALL[0]);
  ~CGameRoom();
  CGameRoom(const CGameRoom&) = delete;
  CGameRoom& operator=(const CGameRoom&) = delete;

  // The rule a table of the ordinary room plays when the players agreed on
  // no rule code.
  static tagGameRuleInfo RoomDefaultRule();
  // This room's default rule: a match room's is its match rule.
  tagGameRuleInfo DefaultRule() const;
  const tagRoomKind& Kind() const { return m_Kind; }
  // The room's name as its administrators last set it, else its kind's.
  std::u16string Name() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Settings.name;
  }
  // Today, as the online gifts count days (local days since 1970).
  static std::int64_t GiftDay();
  // The board that system messages for all rooms go through; without one
  // they reach this room only.
  void SetSystemBoard(CSystemBoard* board) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_pBoard = board;
    m_nBoardSeen = board != nullptr ? board->Count() : 0;
  }
  // Shortens the wait for a returning player (for tests).
  void SetOfflineWait(DWORD ms) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_dwOfflineWaitMs = ms;
  }
  // Shortens the minute of published games' times (for tests).
  void SetPublishMinute(DWORD ms) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_dwPublishMinuteMs = ms;
  }
  // Serves one connection until it closes or breaks a size rule, or until
  // it stays silent for idleMs while its user sits at or watches a table.
  void Serve(CPeerSession& session, int idleMs);
  // Ends every running game as unfinished: nobody wins, no record changes.
  // The service calls it before it stops.
  void EndAllGames();
  // The accounts of the users in the room now.
  std::vector<tagServiceAccount> PresentAccounts();
  // The users' society, role or society name changed in the database:
  // the room learns the fresh full record of each of them who is present.
  void FollowSocieties(const std::vector<DWORD>& userIds);
  // Serves every request of one main command (the lobby services that
  // travel on the room's connection) for the user of the link; false
  // ends the link. Set before the room serves.
  using ServiceHandler =
      std::function<bool(CPeerSession& session, const tagServiceAccount& user, WORD sub, const std::vector<BYTE>& data)>;
  void SetServiceHandler(WORD main, ServiceHandler handler) { m_ServiceHandlers[main] = std::move(handler); }
  // Names the match that the room's managers made this room's, if any. The
  // room asks it now, when a user enters and after each match request, and
  // while there is one it is a match room playing that match's rule
  // (CGameRoomMatch.cpp).
  using HostedMatchSource = std::function<std::optional<tagMatchInfo>()>;
  void SetHostedMatchSource(HostedMatchSource source);

private:
  struct tagMember;
  struct tagTable;
  // A society invitation the room passed on and waits for an answer to.
  struct tagSocietyInvitation {
    DWORD societyId = 0;
    DWORD inviterId = 0;
    bool operator==(const tagSocietyInvitation&) const = default;
  };

  bool OnLogon(CPeerSession& session, const std::vector<BYTE>& data, DWORD& userId);
  // The room's entry bounds on the rating.
  bool EntryScoreAllows(LONG rating) const;
  // The room's records for a newcomer up to his own user record.
  void SendRoomTo(CPeerSession& session, const tagMember& member);
  // Offline and return (CGameRoomOffline.cpp): a player whose link drops
  // during a game keeps his chair; the game waits for him.
  bool KeepsSeatOffline(const tagMember& member) const;
  void GoOffline(tagMember& member);
  // The offline member takes the new link and his game back.
  void Return(tagMember& member, CPeerSession& session);
  // Ends the games of players who stayed away too long.
  void DropLateReturners(DWORD now);
  // Offline players of a table whose game ended leave the room.
  void RemoveOfflinePlayers(WORD tableId);
  void RemoveMember(DWORD userId);
  // Whether the member's client sends keep-alives: while he sits at or
  // watches a table.
  static bool KeepsAlive(const tagMember& member);
  // The game window's scene of a table: the running game as it stands,
  // or the free table's rule.
  void SendPlayScene(const tagMember& member, WORD tableId);
  void SendFreeScene(const tagMember& member, WORD tableId);
  bool Dispatch(tagMember& member, const tagPeerUnit& unit);
  bool OnSitDown(tagMember& member, const std::vector<BYTE>& data);
  // Seats the member at a table and chair that were checked.
  void Seat(tagMember& member, WORD table, WORD chair);
  // The server's choice of a seat; false when none is left.
  bool ChooseSeat(WORD& table, WORD& chair) const;
  // The seated players' user rules and the newcomer's own: false, with the
  // newcomer told why, when one of them keeps him from the table.
  bool UserRulesLetIn(const tagMember& member, WORD table);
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
  // Society invitations and their answers (CGameRoomSociety.cpp).
  bool OnSocietyInvite(tagMember& member, const std::vector<BYTE>& data);
  bool OnSocietyInviteAnswer(tagMember& member, const std::vector<BYTE>& data);
  // The member joins the inviter's society when it still may be done.
  bool JoinSociety(tagMember& member, const tagSocietyInvitation& invitation);
  bool OnReady(tagMember& member, const std::vector<BYTE>& data);
  // The chat (CGameRoomChat.cpp).
  bool OnHallChat(tagMember& member, const std::vector<BYTE>& data);
  bool OnWhisper(tagMember& member, const std::vector<BYTE>& data);
  bool OnConversation(tagMember& member, const std::vector<BYTE>& data);
  // False, with the sender told, for a user an administrator forbade to
  // whisper.
  bool WhisperAllowed(const tagMember& member);
  // A trumpet to the whole room, paid with one of the sender's trumpets.
  bool OnTrumpet(tagMember& member, const std::vector<BYTE>& data);
  void SendWhisper(const tagMember& from, DWORD targetId, DWORD colour, const std::u16string& text, bool echo);
  bool OnGameCommand(tagMember& member, const tagPeerUnit& unit);
  // A player's letter marks and opened records on his table's position
  // between games (CGameRoomReview.cpp).
  bool OnReviewCommand(tagMember& member, WORD sub, const std::vector<BYTE>& data);
  // The user's rule, titles, online gifts and rated-game search
  // (CGameRoomPanels.cpp).
  bool OnUserRule(tagMember& member, const std::vector<BYTE>& data);
  bool OnWearTitle(tagMember& member, const std::vector<BYTE>& data);
  void SendTitles(CPeerSession& to, const tagMember& member);
  // Gives the titles that the user's record has earned.
  void AwardTitles(tagMember& member);
  // Today's seconds online toward the next gift, the stretch so far
  // included; a new day starts the gifts again.
  DWORD GiftSeconds(tagMember& member);
  void SaveGifts(tagMember& member);
  bool OnPresentQuery(tagMember& member, const std::vector<BYTE>& data);
  bool OnPresentReceive(tagMember& member, const std::vector<BYTE>& data);
  bool OnRatedSearch(tagMember& member, WORD sub, const std::vector<BYTE>& data);
  // Seats two searchers of near ratings at a free table for a rated game.
  void PairSearchers();
  // The administration commands of main 6 (CGameRoomManage.cpp), each
  // checked against the sender's master order and rights.
  bool OnManage(tagMember& member, WORD sub, const std::vector<BYTE>& data);
  bool OnSetUserRight(tagMember& member, const std::vector<BYTE>& data);
  bool OnIssueMessage(tagMember& member, const std::vector<BYTE>& data);
  bool OnKick(tagMember& member, const std::vector<BYTE>& data);
  bool OnKickAll(tagMember& member, const std::vector<BYTE>& data);
  bool OnRoomOptions(tagMember& member, WORD sub, const std::vector<BYTE>& data);
  bool OnDismissGames(tagMember& member, WORD sub, const std::vector<BYTE>& data);
  // Hosted matches (CGameRoomMatch.cpp). A match room by its kind or by
  // the match it hosts.
  bool IsMatchRoom() const { return m_Kind.matchRoom != 0 || m_HostedRule.has_value(); }
  // The room default of a room that hosts the match.
  tagGameRuleInfo HostedRule(const tagMatchInfo& match) const;
  // Asks for the hosted match; a changed default rule goes to the free
  // tables and to every user.
  void FollowHostedMatch();
  // Published games (CGameRoomPublish.cpp).
  bool OnPublishGame(tagMember& member, const std::vector<BYTE>& data);
  // The players' names and the description of a published table (empty
  // for another).
  void SendPublished(CPeerSession& to, WORD tableId);
  // The operator's commands from a published game's window: its
  // description, the end of its betting and its result.
  bool OnOperatePublished(tagMember& member, WORD sub, const std::vector<BYTE>& data);
  // The published table an operator may run, or null with him told why.
  tagTable* OperatedTable(const tagMember& member, WORD tableId);
  // The table is an ordinary one again.
  void Withdraw(WORD tableId);
  // Closes the betting and withdraws the published games whose times ran out.
  void FollowPublished(DWORD now);
  // Shows the board's new messages to the room's users.
  void ShowBoard();
  // A system message to one user.
  void SendSystemMessage(const tagMember& to, WORD flags, const std::u16string& text);
  // Sends the user off with the text in a box.
  void SendOff(tagMember& user, const std::u16string& text);
  // Users' records and flags (CGameRoomUserInfo.cpp).
  bool OnUserInfoRequest(tagMember& member, const std::vector<BYTE>& data);
  bool OnUserFlags(tagMember& member, const std::vector<BYTE>& data);
  // The nickname and the society name as the user records' items.
  static void AppendNameItems(std::vector<BYTE>& record, const tagServiceAccount& account);
  // The member's full user record (3,101).
  static std::vector<BYTE> FullUserRecord(const tagMember& member);
  // Takes the member's society fields from the database.
  void ReloadSociety(tagMember& member);
  // The member's full record and then his score record to everybody.
  void SendFreshRecord(const tagMember& member);
  // The lookers-on's bets (CGameRoomBets.cpp).
  void OpenBets(WORD tableId);
  // Moves the betting on as the stones go down.
  void FollowBets(WORD tableId);
  bool OnBet(tagMember& member, const std::vector<BYTE>& data);
  // Closes a running game's betting before its stones would.
  void CloseBets(WORD tableId);
  void SettleBets(WORD tableId, const CTableReferee::tagOutcome& outcome);
  // The betting status and every bet, for a newcomer among the lookers-on.
  void SendBets(const tagMember& member, WORD tableId);
  // Every bet of the table's game, as the bet list record.
  std::vector<BYTE> BetList(WORD tableId) const;
  // Bets no game settled in an earlier run of the service: loaded onto a
  // running game, or refunded.
  bool OnLoadLeftoverBets(tagMember& member, const std::vector<BYTE>& data);
  bool OnSettleLeftoverBets(tagMember& member, const std::vector<BYTE>& data);
  // The players' stakes of a game with stakes (CGameRoomStakes.cpp): taken
  // as it starts, where a stake that cannot be taken leaves the game
  // without; paid out as it ends, filling the end record's silver changes
  // and its stake outcome.
  void TakeStakes(WORD tableId);
  void SettleStakes(WORD tableId, const CTableReferee::tagOutcome& outcome, CMD_S_GameEnd* end);
  // Everybody learns the user's silver as the database holds it.
  void SendSilver(DWORD userId);
  // The same, once for each of the users.
  void SendSilvers(std::vector<DWORD> userIds);
  void OnLeave(tagMember& member);

  void Refuse(const tagMember& member, const std::u16string& text);
  void StartGame(WORD tableId);
  // The rule a table plays from a ready player's proposal.
  tagGameRuleInfo AgreedRule(const tagGameRuleInfo& proposed) const;
  // A ready player's rule goes on offer to his opponent, whose readiness
  // counts only for the same rule.
  void ProposeRule(const tagMember& member, const tagGameRuleInfo& agreed);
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
  // The table's id and a part of its status record.
  std::vector<BYTE> TableSlice(WORD tableId, std::size_t offset, std::size_t length) const;

  const tagRoomKind m_Kind;
  CAccountBook& m_Accounts;
  CRoomStanding m_Standing;
  CGameJournal m_Journal;
  CBetLedger m_BetLedger;
  CStakeLedger m_StakeLedger;
  // A match room's games move the brackets of the matches it hosts.
  CMatchBook m_Matches;
  std::atomic<DWORD>& m_dwOnline;
  std::mutex m_Lock;
  std::map<DWORD, std::unique_ptr<tagMember>> m_Members;
  std::vector<std::unique_ptr<tagTable>> m_Tables;
  // The users searching a rated game, in the order they asked.
  std::vector<DWORD> m_RatedSearchers;
  DWORD m_dwOfflineWaitMs = OFFLINE_WAIT_MS;
  DWORD m_dwPublishMinuteMs = 60000;
  CSystemBoard* m_pBoard = nullptr;
  std::size_t m_nBoardSeen = 0;
  // The room's running options, set by its administrators.
  tagRoomSettings m_Settings;
  std::condition_variable m_StopTicking;
  bool m_bStopping = false;
  std::thread m_Ticker;
  std::map<WORD, ServiceHandler> m_ServiceHandlers;
  HostedMatchSource m_HostedMatchSource;
  std::optional<tagGameRuleInfo> m_HostedRule;
};
