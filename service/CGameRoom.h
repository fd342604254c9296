#pragma once
// One room of the service's game server, of two-chair tables, of a kind
// (RoomKinds.h). Clients log on with their user id and password digest, get
// the room configuration, the users and the tables, sit down, look on and
// stand up; two seated players who are both ready play a game that the
// rules engine checks stone by stone, and the game journal keeps. A player
// whose link drops during a game stays at his table, offline, until he
// logs on again or his time to return runs out.
//
// The room serves its links from its server's event loop (as a link
// handler), or each on a thread of its own (Serve); the slow password
// check of a logon runs on the room's own worker threads. The room reads a
// link's records, and its dispatcher hands each to the part of the room
// that serves its main and sub command (CRoomServerDispatch). The room's state
// (CRoomServerState) is guarded by the one lock this class holds while a record
// is served or the clocks tick; under it sends only queue (CRoomServerOutput), so
// a member who stops reading never holds up the room, and what goes to the
// whole room reaches the sockets through the room's fan-out (CRoomFanOut)
// without that lock.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/MatchRecords.h"
#include "service/CBackgroundWork.h"
#include "service/CLinkHandler.h"
#include "service/PasswordHash.h"
#include "service/CAccountBook.h"
#include "service/CBetLedger.h"
#include "service/CGameJournal.h"
#include "service/CMatchBook.h"
#include "service/CPeerSession.h"
#include "service/CRoomBetDesk.h"
#include "service/CRoomChatDesk.h"
#include "service/CRoomDepartures.h"
#include "service/CRoomGameDesk.h"
#include "service/CRoomGiftDesk.h"
#include "service/CRoomHostedMatch.h"
#include "service/CRoomInvitationDesk.h"
#include "service/CRoomLogonDesk.h"
#include "service/CRoomManageDesk.h"
#include "service/CRoomPublishDesk.h"
#include "service/CRoomRatedSearchDesk.h"
#include "service/CRoomReviewDesk.h"
#include "service/CRoomSeatDesk.h"
#include "service/CRoomServerDispatch.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"
#include "service/CRoomSocietyDesk.h"
#include "service/CRoomStakeKeeper.h"
#include "service/CRoomStanding.h"
#include "service/CRoomTitleDesk.h"
#include "service/CRoomUserInfoDesk.h"
#include "service/CRoomUserRuleDesk.h"
#include "service/CRoomWhisperDesk.h"
#include "service/CStakeLedger.h"
#include "service/CSystemBoard.h"
#include "service/RoomKinds.h"

class CGameRoom : public CLinkHandler {
public:
  static constexpr WORD TABLE_COUNT = CRoomServerState::TABLE_COUNT;
  static constexpr WORD CHAIR_COUNT = CRoomServerState::CHAIR_COUNT;
  // How often a silent link is looked at within its idle time.
  static constexpr int SILENCE_SLICES = 5;
  // Password checks of logons under way at once: as many as the service's
  // hash slots, which the rooms share.
  static constexpr int LOGON_CHECK_THREADS = int(PasswordHash::HASHES_AT_ONCE);

  CGameRoom(CAccountBook& accounts, std::atomic<DWORD>& onlineCount, const tagRoomKind& kind = RoomKinds::ALL[0]);
  ~CGameRoom() override;
  CGameRoom(const CGameRoom&) = delete;
  CGameRoom& operator=(const CGameRoom&) = delete;

  // The rule a table of the ordinary room plays when the players agreed on
  // no rule code.
  static tagGameRuleInfo RoomDefaultRule() { return ::RoomDefaultRule(); }
  const tagRoomKind& Kind() const { return m_Room.Kind(); }
  // The room's name as its administrators last set it, else its kind's.
  std::u16string Name();
  // Today, as the online gifts count days (local days since 1970).
  static std::int64_t GiftDay() { return CRoomGiftDesk::GiftDay(); }
  // The board that system messages for all rooms go through; without one
  // they reach this room only.
  void SetSystemBoard(CSystemBoard* board);
  // Shortens the wait for a returning player (for tests).
  void SetOfflineWait(DWORD ms);
  // Shortens the minute of published games' times (for tests).
  void SetPublishMinute(DWORD ms);
  // Serves one connection until it closes or breaks a size rule, or until
  // it stays silent for idleMs while its user sits at or watches a table.
  void Serve(CPeerSession& session, int idleMs);
  // How long a link served from a loop may stay silent while its user
  // sits at or watches a table.
  void SetSilence(int idleMs) { m_nSilenceMs = idleMs; }
  // The room as its server's link handler.
  void OnOpen(CPeerSession& session) override;
  Verdict OnUnit(CPeerSession& session, const tagPeerUnit& unit) override;
  bool OnQuiet(CPeerSession& session, ULONGLONG quietMs) override;
  void OnEnd(CPeerSession& session, bool refused) override;
  // Ends every running game as unfinished: nobody wins, no record changes.
  // The service calls it before it stops.
  void EndAllGames();
  // The accounts of the users in the room now.
  std::vector<tagServiceAccount> PresentAccounts();
  // The users' nickname, society, role or society name changed in the
  // database: the room learns the fresh full record of each of them who is
  // present.
  void FollowAccounts(const std::vector<DWORD>& userIds);
  // Serves every request of one main command (the lobby services that
  // travel on the room's connection) for the user of the link; false
  // ends the link. Set before the room serves.
  using ServiceHandler =
      std::function<bool(CPeerSession& session, const tagServiceAccount& user, WORD sub, const std::vector<BYTE>& data)>;
  void SetServiceHandler(WORD main, ServiceHandler handler);
  // Names the match that the room's managers made this room's, if any. The
  // room asks it now, when a user enters and after each match request, and
  // while there is one it is a match room playing that match's rule.
  void SetHostedMatchSource(CRoomHostedMatch::Source source);

private:
  // The logon record of a new link: the user's id once he is in the room
  // (and the link is his), else nothing and the reason for the log.
  std::optional<DWORD> Admit(CPeerSession& session, const tagPeerUnit& unit, std::string& refusal);
  // Serves a record of the user's link; false when it is refused.
  bool ServeRecord(DWORD userId, const tagPeerUnit& unit);
  // The user's link ended: he leaves, or waits offline at his table.
  void Leave(CPeerSession& session, bool refused);
  // Fills the dispatcher with every record the room's parts serve.
  void RouteRecords();
  // Runs the tables' clocks until the room goes.
  void TickClocks();

  CRoomStanding m_Standing;
  CGameJournal m_Journal;
  CBetLedger m_BetLedger;
  CStakeLedger m_StakeLedger;
  // A match room's games move the brackets of the matches it hosts.
  CMatchBook m_Matches;

  std::mutex m_Lock;
  CRoomServerState m_Room;
  CRoomServerOutput m_Out;
  CRoomStakeKeeper m_Stakes;
  CRoomBetDesk m_Bets;
  CRoomTitleDesk m_Titles;
  CRoomGiftDesk m_Gifts;
  CRoomUserRuleDesk m_UserRules;
  CRoomHostedMatch m_HostedMatch;
  CRoomGameDesk m_Games;
  CRoomSeatDesk m_Seating;
  CRoomDepartures m_Departures;
  CRoomPublishDesk m_Published;
  CRoomLogonDesk m_Entrance;
  CRoomReviewDesk m_Review;
  CRoomChatDesk m_Chat;
  CRoomWhisperDesk m_Whispers;
  CRoomInvitationDesk m_Invitations;
  CRoomUserInfoDesk m_UserInfo;
  CRoomSocietyDesk m_Societies;
  CRoomRatedSearchDesk m_RatedSearch;
  CRoomManageDesk m_Manage;
  CRoomServerDispatch m_Dispatcher;

  std::condition_variable m_StopTicking;
  bool m_bStopping = false;
  std::atomic<int> m_nSilenceMs{300000};
  std::thread m_Ticker;
  // Last, so that checks under way end before the room's parts go.
  CBackgroundWork m_LogonChecks;
};
