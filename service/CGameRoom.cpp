/*
 * Runs one game room by putting its desks behind a single lock. A link is driven either by Serve,
 * which blocks on it in a loop, or by OnOpen, OnUnit, OnQuiet and OnEnd, which do the same steps
 * for an event loop. Both ways pass the first unit to Admit, later ones to ServeRecord, and finish
 * with Leave. ServeRecord looks up the desk method in the dispatcher that RouteRecords filled,
 * while a ticker thread moves the games and waiting times on under the same lock.
 */
#include "service/CGameRoom.h"

#include <bit>
#include <chrono>

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/HallChatRecords.h"
#include "protocol/RoomManageRecords.h"
#include "protocol/RoomPanelRecords.h"
#include "protocol/TrumpetRecords.h"
#include "protocol/WhisperRecords.h"

static_assert(std::endian::native == std::endian::little, "records are copied as they lie in memory");

namespace {

constexpr WORD SUB_GF_READY = 2;

constexpr auto TICK = std::chrono::milliseconds(100);

// The options the room starts with: those its administrators kept, else
// its kind's.
tagRoomSettings StartSettings(const CRoomStanding& standing, const tagRoomKind& kind) {
  if (const auto kept = standing.ReadSettings(kind.serverId)) return *kept;
  tagRoomSettings settings;
  settings.name = kind.name;
  settings.serverRule = kind.serverRule;
  return settings;
}

}  // namespace

// The desks hold references to one another, so members must be declared in an order that suits
// these initialisers; StartSettings, for one, needs m_Standing ready. The games desk and the
// departures desk need each other: the lambda breaks the circle, because it touches m_Departures
// only when called.
CGameRoom::CGameRoom(CAccountBook& accounts, std::atomic<DWORD>& onlineCount, const tagRoomKind& kind)
    : m_Standing(accounts.Database()), m_Journal(accounts.Database(), kind.serverId),
      m_BetLedger(accounts.Database(), kind.serverId), m_StakeLedger(accounts.Database(), kind.serverId),
      m_Matches(accounts.Database()), m_Room(kind, StartSettings(m_Standing, kind), onlineCount), m_Out(m_Room, accounts),
      m_Stakes(m_Room, m_Out, accounts, m_StakeLedger), m_Bets(m_Room, m_Out, m_BetLedger), m_Titles(m_Out, m_Standing),
      m_Gifts(m_Out, accounts, m_Standing), m_UserRules(m_Room, m_Out), m_HostedMatch(m_Room, m_Out, m_Matches),
      m_Games(m_Room, m_Out, accounts, m_Journal, m_Stakes, m_Bets, m_Titles, m_HostedMatch,
              [this](WORD tableId) { m_Departures.RemoveOfflinePlayers(tableId); }),
      m_Seating(m_Room, m_Out, m_Games, m_Bets, m_UserRules), m_Departures(m_Room, m_Out, m_Gifts, m_Games, m_Seating),
      m_Published(m_Room, m_Out, m_Games, m_Bets),
      m_Entrance(m_Room, m_Out, accounts, m_Standing, m_Titles, m_HostedMatch, m_Published, m_Seating),
      m_Review(m_Room, m_Out), m_Chat(m_Room, m_Out, accounts), m_Whispers(m_Room, m_Out),
      m_Invitations(m_Room, m_Out, m_Seating), m_UserInfo(m_Room, m_Out, accounts),
      m_Societies(m_Room, m_Out, accounts, m_UserInfo), m_RatedSearch(m_Room, m_Out, m_Seating),
      m_Manage(m_Room, m_Out, m_Standing, m_Games), m_LogonChecks(LOGON_CHECK_THREADS) {
  // What an earlier run left open is dealt with before this run can add games, bets or stakes of
  // its own, as these calls cannot tell the two apart afterwards.
  m_Journal.CloseLeftovers();
  m_BetLedger.MarkLeftovers();
  m_StakeLedger.RefundLeftovers();
  RouteRecords();
  // The ticker starts last, because its first step already uses the desks.
  m_Ticker = std::thread([this]() { TickClocks(); });
}

CGameRoom::~CGameRoom() {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bStopping = true;
  }
  m_StopTicking.notify_all();
  // The thread works on the members, so it must have ended before they are destroyed.
  m_Ticker.join();
}

// Ties each pair of main and sub command to a desk method; several subs may share one. A new
// record type needs its line here to reach its desk.
void CGameRoom::RouteRecords() {
  CRoomServerDispatch& d = m_Dispatcher;
  d.Add(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE, m_Entrance, &CRoomLogonDesk::OnKeepAlive);
  d.Add(MDM_GR_USER, SUB_GR_USER_SITDOWN, m_Seating, &CRoomSeatDesk::OnSitDown);
  d.Add(MDM_GR_USER, SUB_GR_USER_LOOKON, m_Seating, &CRoomSeatDesk::OnLookon);
  d.Add(MDM_GR_USER, SUB_GR_USER_STANDUP, m_Seating, &CRoomSeatDesk::OnStandUp);
  d.Add(MDM_GR_USER, SUB_GR_USER_LOOKON_STANDUP, m_Seating, &CRoomSeatDesk::OnStopLookon);
  d.Add(MDM_GR_USER, SUB_GR_USER_SET_TABLE_PASSWORD, m_Seating, &CRoomSeatDesk::OnSetTablePassword);
  d.Add(MDM_GR_USER, SUB_GR_USER_CHAT, m_Chat, &CRoomChatDesk::OnHallChat);
  d.Add(MDM_GR_USER, SUB_GR_TRUMPET, m_Chat, &CRoomChatDesk::OnTrumpet);
  d.Add(MDM_GR_USER, SUB_GR_WHISPER_CHAT, m_Whispers, &CRoomWhisperDesk::OnWhisper);
  d.Add(MDM_GR_USER, SUB_GR_CONVERSATION_CHAT, m_Whispers, &CRoomWhisperDesk::OnConversation);
  d.Add(MDM_GR_USER, SUB_GR_USER_INFO_REQ, m_UserInfo, &CRoomUserInfoDesk::OnUserInfoRequest);
  d.Add(MDM_GR_USER, SUB_GR_USER_FLAGS, m_UserInfo, &CRoomUserInfoDesk::OnUserFlags);
  d.Add(MDM_GR_USER, SUB_GR_INVITE_USER, m_Invitations, &CRoomInvitationDesk::OnInvite);
  d.Add(MDM_GR_USER, SUB_GR_REFUSE_PLAYER, m_Invitations, &CRoomInvitationDesk::OnRefuseSeatUser);
  d.Add(MDM_GR_USER, SUB_GR_REFUSE_LOOKON, m_Invitations, &CRoomInvitationDesk::OnRefuseSeatUser);
  d.Add(MDM_GR_USER, SUB_GR_USER_REFUSE, m_Invitations, &CRoomInvitationDesk::OnUserRefuse);
  d.Add(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, m_Societies, &CRoomSocietyDesk::OnSocietyInvite);
  d.Add(MDM_GR_USER, SUB_GR_SOCIETY_INVITE_ANSWER, m_Societies, &CRoomSocietyDesk::OnSocietyInviteAnswer);
  d.Add(MDM_GR_USER, SUB_GR_USER_RULE, m_UserRules, &CRoomUserRuleDesk::OnUserRule);
  d.Add(MDM_GR_USER, SUB_GR_USER_TITLE, m_Titles, &CRoomTitleDesk::OnWearTitle);
  d.Add(MDM_GR_USER, SUB_GR_PRESENT_QUERY, m_Gifts, &CRoomGiftDesk::OnPresentQuery);
  d.Add(MDM_GR_USER, SUB_GR_PRESENT_RECEIVE, m_Gifts, &CRoomGiftDesk::OnPresentReceive);
  d.Add(MDM_GR_USER, SUB_GR_RATED_SEARCH, m_RatedSearch, &CRoomRatedSearchDesk::OnRatedSearch);
  d.Add(MDM_GR_USER, SUB_GR_RATED_CANCEL, m_RatedSearch, &CRoomRatedSearchDesk::OnRatedSearch);
  d.Add(MDM_GR_MANAGE, SUB_GR_SYSTEM_MESSAGE_SEND, m_Manage, &CRoomManageDesk::OnIssueMessage);
  d.Add(MDM_GR_MANAGE, SUB_GR_KICK_USER, m_Manage, &CRoomManageDesk::OnKick);
  d.Add(MDM_GR_MANAGE, SUB_GR_OPTIONS_REQUEST, m_Manage, &CRoomManageDesk::OnRoomOptions);
  d.Add(MDM_GR_MANAGE, SUB_GR_OPTIONS_SET, m_Manage, &CRoomManageDesk::OnRoomOptions);
  d.Add(MDM_GR_MANAGE, SUB_GR_SET_USER_RIGHT, m_Manage, &CRoomManageDesk::OnSetUserRight);
  d.Add(MDM_GR_MANAGE, SUB_GR_KICK_ALL_USERS, m_Manage, &CRoomManageDesk::OnKickAll);
  d.Add(MDM_GR_MANAGE, SUB_GR_CANCEL_TABLE_GAME, m_Manage, &CRoomManageDesk::OnDismissGames);
  d.Add(MDM_GR_MANAGE, SUB_GR_CANCEL_ALL_GAMES, m_Manage, &CRoomManageDesk::OnDismissGames);
  d.Add(MDM_GR_MANAGE, SUB_GR_SETTLE_LEFTOVER_BETS, m_Bets, &CRoomBetDesk::OnSettleLeftoverBets);
  d.Add(MDM_GR_MANAGE, SUB_GR_LOAD_BET_RECORD, m_Bets, &CRoomBetDesk::OnLoadLeftoverBets);
  d.Add(MDM_GR_MANAGE, SUB_GR_PUBLISH_GAME, m_Published, &CRoomPublishDesk::OnPublishGame);
  d.Add(MDM_GR_MANAGE, SUB_GR_GAME_DESCRIPTION, m_Published, &CRoomPublishDesk::OnDescription);
  d.Add(MDM_GR_MANAGE, SUB_GR_STOP_BETTING, m_Published, &CRoomPublishDesk::OnStopBetting);
  d.Add(MDM_GR_MANAGE, SUB_GR_GAME_RESULT, m_Published, &CRoomPublishDesk::OnResult);
  d.Add(MDM_GR_FRAME, SUB_GF_READY, m_Games, &CRoomGameDesk::OnReady);
  d.Add(MDM_GR_GAME, SUB_C_REQUEST_MANUAL, m_Games, &CRoomGameDesk::OnMoveListRequest);
  d.Add(MDM_GR_GAME, SUB_C_USER_BET, m_Bets, &CRoomBetDesk::OnBet);
  d.Add(MDM_GR_GAME, SUB_C_SET_FLAG, m_Review, &CRoomReviewDesk::OnReviewCommand);
  d.Add(MDM_GR_GAME, SUB_C_OPEN_MANUAL, m_Review, &CRoomReviewDesk::OnReviewCommand);
  // Registered for the whole main command, beside the four game subs that have their own desks
  // above.
  d.AddMain(MDM_GR_GAME, std::bind_front(&CRoomGameDesk::OnGameCommand, &m_Games));
}

// Wraps a handler from outside the room as a route for a whole main command. ServeRecord calls it
// with the room's lock held, so the handler must not call a method of this class that locks, such
// as Name or PresentAccounts: the mutex is not recursive and the thread would block on itself.
// This method takes no lock, so it has to be called before links are served.
void CGameRoom::SetServiceHandler(WORD main, ServiceHandler handler) {
  m_Dispatcher.AddMain(main, [this, main, handler = std::move(handler)](tagRoomMember& member, WORD sub,
                                                                         const std::vector<BYTE>& data) {
    const bool served = handler(*member.session, member.account, sub, data);
    // A match record may have changed the hosted match, so the room looks at it again, whatever
    // the handler returned.
    if (main == MDM_GR_MATCH) m_HostedMatch.FollowHostedMatch();
    return served;
  });
}

void CGameRoom::TickClocks() {
  std::unique_lock<std::mutex> lock(m_Lock);
  // The wait lets go of the lock while it sleeps and holds it again during the steps below, so a
  // long step delays every link of the room. It returns true only when the room stops, which ends
  // the loop.
  while (!m_StopTicking.wait_for(lock, TICK, [this]() { return m_bStopping; })) {
    FollowRoomClockStep();
    // One reading of the clock serves all steps of a tick, so they agree on the time.
    const DWORD now = RoomClockMs();
    m_Games.TickTables(now);
    m_Departures.DropLateReturners(now);
    m_Published.FollowPublished(now);
    m_Manage.ShowBoard();
  }
}

// Returns a copy made under the lock, since the settings can change while the room runs.
std::u16string CGameRoom::Name() {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Room.Settings().name;
}

void CGameRoom::SetSystemBoard(CSystemBoard* board) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Manage.SetSystemBoard(board);
}

void CGameRoom::SetOfflineWait(DWORD ms) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Departures.SetOfflineWait(ms);
}

void CGameRoom::SetPublishMinute(DWORD ms) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Published.SetMinute(ms);
}

void CGameRoom::SetHostedMatchSource(CRoomHostedMatch::Source source) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_HostedMatch.SetSource(std::move(source));
}

// Lets the sender of a link's first unit into the room and returns his user id, or nothing with
// the reason in refusal. It must be called without the room's lock, which it takes itself once the
// password check is done.
std::optional<DWORD> CGameRoom::Admit(CPeerSession& session, const tagPeerUnit& unit, std::string& refusal) {
  if (unit.head.wMainCmdID != MDM_GR_LOGON || unit.head.wSubCmdID != SUB_GR_LOGON_USERID) {
    refusal = "not a room logon";
    return std::nullopt;
  }
  // The slow password check runs before the room's lock is taken.
  const std::optional<CRoomLogonDesk::tagLogonCheck> check = m_Entrance.CheckLogon(session, unit.data);
  if (!check) {
    refusal = "a logon of the wrong size";
    return std::nullopt;
  }
  // What the room gives the newcomer (his member list among it) is only
  // queued under the lock; his socket takes it once the lock is let go.
  session.HoldOutput();
  bool admitted = false;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    admitted = m_Entrance.Admit(session, *check, refusal);
    // The session gets its user only after admission; OnUnit, OnQuiet and OnEnd take a nonzero
    // user to mean that the room has a member for this link.
    if (admitted) session.SetUser(check->userId);
  }
  // Reached after a refusal as well, so output is not left held back.
  session.ReleaseOutput();
  if (!admitted) {
    refusal += " (user " + std::to_string(check->userId) + ")";
    return std::nullopt;
  }
  return check->userId;
}

// The user must have been admitted and not yet have left, since his member entry is used directly.
// False tells the caller to refuse the link.
bool CGameRoom::ServeRecord(DWORD userId, const tagPeerUnit& unit) {
  std::lock_guard<std::mutex> lock(m_Lock);
  tagRoomMember& member = *m_Room.Find(userId);
  // What he asks for may change what the member list shows of him.
  member.listing.clear();
  return m_Dispatcher.Dispatch(member, unit.head.wMainCmdID, unit.head.wSubCmdID, unit.data);
}

// Takes an admitted link out of the room. The member either goes offline and keeps his seat, or is
// removed; refused rules out the first. It locks by itself, so the caller must not hold the lock.
void CGameRoom::Leave(CPeerSession& session, bool refused) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    tagRoomMember& member = *m_Room.Find(session.User());
    // A link that broke off during a game leaves the player at his table; a
    // link closed for a bad record, or by the room's end, does not.
    if (!refused && !m_bStopping && m_Departures.KeepsSeatOffline(member)) m_Departures.GoOffline(member);
    else m_Departures.RemoveMember(session.User());
  }
  m_Out.Forget(session);
}

// Serves one link from logon to end on the calling thread. The first unit has to arrive within
// idleMs; after that the reads are cut into short slices, so that the loop can check between them
// whether silence counts.
void CGameRoom::Serve(CPeerSession& session, int idleMs) {
  session.RequireLogon();
  tagPeerUnit unit;
  if (!session.ReadUnit(unit, idleMs)) {
    session.Close();
    return;
  }
  std::string refusal;
  const std::optional<DWORD> admitted = Admit(session, unit, refusal);
  if (!admitted) {
    session.Refuse(unit.head, refusal);
    return;
  }
  const DWORD userId = *admitted;
  bool refused = false;
  // Silence ends a link only while its user sits at or watches a table, when
  // his client keeps it alive; an idle user elsewhere stays, and the link of
  // a peer that vanished ends through the transport's own keep-alive.
  const int slice = std::max(1, idleMs / SILENCE_SLICES);
  // The slice is at least 1 ms: a slice of 0, from an idleMs below SILENCE_SLICES, would never let
  // this count grow.
  int silentMs = 0;
  for (;;) {
    if (!session.ReadUnit(unit, slice)) {
      // A failed read that is not a timeout means the link is gone, and the loop ends without a
      // refusal.
      if (!session.TimedOut()) break;
      // The lock lasts to the end of this block, so a break lets it go before Leave takes it
      // again.
      std::lock_guard<std::mutex> lock(m_Lock);
      // With idleMs 3000 and slices of 1000, three silent slices in a row at a table end the link.
      // One slice that ends while he is away from a table sets the count back to 0.
      silentMs = m_Room.Find(userId)->SitsOrWatches() ? silentMs + slice : 0;
      if (silentMs >= idleMs) break;
      continue;
    }
    // Whatever arrives proves that the peer is there, even a record that is then refused.
    silentMs = 0;
    if (!ServeRecord(userId, unit)) {
      refused = true;
      break;
    }
  }
  // What is left for the link goes out without the room's lock.
  Leave(session, refused);
  if (refused) session.Refuse(unit.head);
  else session.Close();
}

void CGameRoom::OnOpen(CPeerSession& session) { session.RequireLogon(); }

CLinkHandler::Verdict CGameRoom::OnUnit(CPeerSession& session, const tagPeerUnit& unit) {
  // An admitted user's record is served at once on the calling thread; only the logon goes to the
  // background threads.
  if (session.User() != 0) return ServeRecord(session.User(), unit) ? Verdict::Go : Verdict::Refuse;
  // The password check is slow: the loop reads the link on once it is done.
  m_LogonChecks.Post([this, &session, unit]() {
    // The job holds its own copy of the unit but only a reference to the session, which therefore
    // has to live until Resume is called.
    std::string refusal;
    const bool admitted = Admit(session, unit, refusal).has_value();
    if (!admitted) session.NoteRefusal(unit.head, refusal);
    // Called on both outcomes, because the link stays on hold until then; the refusal is noted
    // first so that it is in place when the link goes on.
    session.Resume(admitted);
  });
  return Verdict::Hold;
}

// Returns true to keep the link. The two cheap tests come first, so the room's lock is taken only
// for an admitted user who has been silent long enough.
bool CGameRoom::OnQuiet(CPeerSession& session, ULONGLONG quietMs) {
  // As in Serve: silence counts only while the user sits or watches.
  if (session.User() == 0 || quietMs < ULONGLONG(m_nSilenceMs.load())) return true;
  std::lock_guard<std::mutex> lock(m_Lock);
  return !m_Room.Find(session.User())->SitsOrWatches();
}

void CGameRoom::OnEnd(CPeerSession& session, bool refused) {
  // A link that was never admitted has no member in the room, and Leave needs one.
  if (session.User() != 0) Leave(session, refused);
}

void CGameRoom::EndAllGames() {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Games.EndAllGames();
}

// The accounts are copied, so the caller can use the list after the lock is gone, though it may by
// then be out of date.
std::vector<tagServiceAccount> CGameRoom::PresentAccounts() {
  std::lock_guard<std::mutex> lock(m_Lock);
  std::vector<tagServiceAccount> present;
  for (const auto& [id, member] : m_Room.Members()) present.push_back(member->account);
  return present;
}

void CGameRoom::FollowAccounts(const std::vector<DWORD>& userIds) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_UserInfo.FollowAccounts(userIds);
}
