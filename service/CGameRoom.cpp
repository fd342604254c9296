#include "service/CGameRoom.h"

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <ctime>

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/HallChatRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/RoomPanelRecords.h"
#include "protocol/SeatRecords.h"
#include "protocol/TableStatusRecord.h"
#include "protocol/TrumpetRecords.h"
#include "protocol/WhisperRecords.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"
#include "service/CServiceDatabase.h"
#include "service/RecordFields.h"

static_assert(std::endian::native == std::endian::little, "records are copied as they lie in memory");

namespace {

constexpr WORD MDM_GF_GAME = 100;
constexpr WORD MDM_GF_FRAME = 200;
constexpr WORD SUB_GF_READY = 2;
constexpr WORD SUB_GF_SCENE = 101;
constexpr WORD INVALID_ID = 0xFFFF;
constexpr std::size_t NICKNAME_CHARS = LEN_USER_NICKNAME - 1;

// User status values.
constexpr BYTE US_GONE = 0;
constexpr BYTE US_FREE = 1;
constexpr BYTE US_SIT = 2;
constexpr BYTE US_READY = 3;
constexpr BYTE US_PLAYING = 4;

// End reasons of the game end record that the room gives itself.
constexpr BYTE END_USER_LEFT = 1;

// The score pair counts half points.
constexpr WORD HALF_POINTS_WIN = 2;
constexpr WORD HALF_POINTS_DRAW = 1;

constexpr auto TICK = std::chrono::milliseconds(100);

}  // namespace

CGameRoom::CGameRoom(CAccountBook& accounts, std::atomic<DWORD>& onlineCount, const tagRoomKind& kind)
    : m_Kind(kind), m_Accounts(accounts), m_Standing(accounts.Database()), m_Journal(accounts.Database(), kind.serverId),
      m_BetLedger(accounts.Database(), kind.serverId), m_StakeLedger(accounts.Database(), kind.serverId), m_Matches(accounts.Database()), m_dwOnline(onlineCount) {
  m_Journal.CloseLeftovers();
  m_BetLedger.MarkLeftovers();
  m_StakeLedger.RefundLeftovers();
  m_Settings.name = kind.name;
  m_Settings.serverRule = kind.serverRule;
  if (const auto kept = m_Standing.ReadSettings(kind.serverId)) m_Settings = *kept;
  for (WORD i = 0; i < TABLE_COUNT; ++i) {
    m_Tables.push_back(std::make_unique<tagTable>(i));
    m_Tables.back()->rule = DefaultRule();
  }
  m_Ticker = std::thread([this]() { TickClocks(); });
}

CGameRoom::~CGameRoom() {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bStopping = true;
  }
  m_StopTicking.notify_all();
  m_Ticker.join();
}

void CGameRoom::TickClocks() {
  std::unique_lock<std::mutex> lock(m_Lock);
  while (!m_StopTicking.wait_for(lock, TICK, [this]() { return m_bStopping; })) {
    FollowRoomClockStep();
    const DWORD now = RoomClockMs();
    for (WORD t = 0; t < TABLE_COUNT; ++t) {
      if (m_Tables[t]->gameState != TABLE_STATE_PLAYING) continue;
      m_Tables[t]->referee.OnTick(now);
      FlushReferee(t);
    }
    DropLateReturners(now);
    FollowPublished(now);
    ShowBoard();
  }
}

tagGameRuleInfo CGameRoom::RoomDefaultRule() {
  tagGameRuleInfo rule{};
  SET_RECORD_TEXT(rule, szDescription, u"本机房间");
  rule.cbGameMode = GAME_MODE_PRACTICE;
  rule.cbRuleType = 6;
  rule.cbTimeMode = TIME_MODE_ABSOLUTE;
  rule.cbFirstMode = FIRST_MODE_AUTO;
  rule.wBaseMinutes = 20;
  rule.wBlackChair = 0;
  rule.wWhiteChair = 1;
  rule.cbFeeKind = FEE_KIND_NONE;
  rule.wPayChair = PAY_CHAIR_NONE;
  return rule;
}

tagGameRuleInfo CGameRoom::DefaultRule() const {
  if (m_HostedRule) return *m_HostedRule;
  tagGameRuleInfo rule = RoomDefaultRule();
  rule.cbRuleType = m_Kind.defaultRuleType;
  if (m_Kind.matchRoom != 0) {
    SET_RECORD_TEXT(rule, szDescription, u"本机比赛房间");
    rule.cbGameMode = GAME_MODE_MATCH;
    rule.cbTimeMode = TIME_MODE_BYOYOMI;
    rule.wBaseMinutes = 10;
    rule.wPeriodMinutes = 1;
    rule.wPeriodMoves = 1;
  }
  return rule;
}

void CGameRoom::Serve(CPeerSession& session, int idleMs) {
  session.RequireLogon();
  tagPeerUnit unit;
  DWORD userId = 0;
  if (!session.ReadUnit(unit, idleMs)) {
    session.Close();
    return;
  }
  if (unit.head.wMainCmdID != MDM_GR_LOGON || unit.head.wSubCmdID != SUB_GR_LOGON_USERID ||
      !OnLogon(session, unit.data, userId)) {
    session.Refuse(unit.head);
    return;
  }
  session.SetUser(userId);
  bool refused = false;
  // Silence ends a link only while its user sits at or watches a table, when
  // his client keeps it alive; an idle user elsewhere stays, and the link of
  // a peer that vanished ends through the transport's own keep-alive.
  const int slice = std::max(1, idleMs / SILENCE_SLICES);
  int silentMs = 0;
  for (;;) {
    if (!session.ReadUnit(unit, slice)) {
      if (!session.TimedOut()) break;
      std::lock_guard<std::mutex> lock(m_Lock);
      silentMs = KeepsAlive(*m_Members.at(userId)) ? silentMs + slice : 0;
      if (silentMs >= idleMs) break;
      continue;
    }
    silentMs = 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!Dispatch(*m_Members.at(userId), unit)) {
      refused = true;
      break;
    }
  }
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    tagMember& member = *m_Members.at(userId);
    // A link that broke off during a game leaves the player at his table; a
    // link closed for a bad record does not.
    if (!refused && KeepsSeatOffline(member)) GoOffline(member);
    else RemoveMember(userId);
  }
  // What is left for the link goes out without the room's lock.
  if (refused) session.Refuse(unit.head);
  else session.Close();
}

bool CGameRoom::KeepsAlive(const tagMember& member) {
  return member.table != tagMember::NO_SEAT ||
         std::any_of(member.lookonTable, member.lookonTable + MAX_LOOKON_TABLE,
                     [](WORD table) { return table != tagMember::NO_SEAT; });
}

void CGameRoom::RemoveMember(DWORD userId) {
  const auto found = m_Members.find(userId);
  if (found == m_Members.end()) return;
  SaveGifts(*found->second);
  OnLeave(*found->second);
  std::erase(m_RatedSearchers, userId);
  m_Members.erase(found);
  m_dwOnline = DWORD(m_Members.size());
}

void CGameRoom::EndAllGames() {
  std::lock_guard<std::mutex> lock(m_Lock);
  for (WORD t = 0; t < TABLE_COUNT; ++t) {
    if (m_Tables[t]->gameState != TABLE_STATE_PLAYING) continue;
    m_Tables[t]->referee.Abandon();
    FlushReferee(t);
  }
}

std::vector<tagServiceAccount> CGameRoom::PresentAccounts() {
  std::lock_guard<std::mutex> lock(m_Lock);
  std::vector<tagServiceAccount> present;
  for (const auto& [id, member] : m_Members) present.push_back(member->account);
  return present;
}

bool CGameRoom::OnLogon(CPeerSession& session, const std::vector<BYTE>& data, DWORD& userId) {
  tagRoomLogonUserID request{};
  if (!ReadExact(data, request)) return false;
  const DWORD claimedId = request.dwUserID;
  // The slow password check runs before the room's lock is taken.
  const tagAccountCheck entry = m_Accounts.CheckUserId(claimedId, RECORD_TEXT(request, szPassword));
  const tagRoomStanding standing = entry ? m_Standing.Read(claimedId) : tagRoomStanding{};
  std::lock_guard<std::mutex> lock(m_Lock);
  const auto present = m_Members.find(claimedId);
  const bool returning = present != m_Members.end() && present->second->session == nullptr;
  std::u16string failure;
  if (entry.outcome == tagAccountCheck::Outcome::Unreadable) failure = u"服务器读取帐号失败，请稍后再试！";
  else if (entry.outcome == tagAccountCheck::Outcome::Locked) failure = u"密码错误次数太多，请一分钟后再进入房间。";
  else if (!entry) failure = u"用户名或密码错误，无法进入房间。";
  else if (present != m_Members.end() && !returning) failure = u"您已经在本房间中了。";
  else if (!returning && standing.masterOrder == 0 && (m_Settings.serverRule & RoomKinds::RULE_NO_ENTRY) != 0)
    failure = u"抱歉，本房间暂时禁止进入！";
  else if (!returning && standing.masterOrder == 0 && !EntryScoreAllows(entry->rating))
    failure = u"抱歉，您的积分不符合本房间的进入条件。";
  if (!failure.empty()) {
    const std::vector<BYTE> record = CodeAndText(0, failure);
    session.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_FAILURE, record.data(), record.size());
    return false;
  }
  userId = claimedId;
  if (returning) {
    Return(*present->second, session);
    return true;
  }
  auto member = std::make_unique<tagMember>();
  member->account = *entry.account;
  member->account.nickname = member->account.nickname.substr(0, NICKNAME_CHARS);
  member->session = &session;
  member->standing = standing;
  member->onlineFrom = RoomClockMs();
  member->gifts = m_Standing.ReadGifts(claimedId, GiftDay());
  {
    const auto lock = m_Accounts.Database().Lock();
    member->lasting = ReadLastingProps(m_Accounts.Database(), claimedId, std::time(nullptr));
  }
  SendRoomTo(session, *member);
  // The others learn of the newcomer.
  for (const auto& [id, other] : m_Members) {
    if (other->session == nullptr) continue;
    SendUserEnter(*other->session, *member);
    SendTitles(*other->session, *member);
  }
  m_Members[userId] = std::move(member);
  m_dwOnline = DWORD(m_Members.size());
  const WORD finish[2] = {0, 0};
  session.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH, finish, sizeof finish);
  return true;
}

bool CGameRoom::EntryScoreAllows(LONG rating) const {
  return rating >= m_Settings.minEnterScore && (m_Settings.maxEnterScore == 0 || rating <= m_Settings.maxEnterScore);
}

void CGameRoom::SendRoomTo(CPeerSession& session, const tagMember& member) {
  const tagRoomLogonSuccess rights{member.standing.userRight, member.standing.masterRight};
  session.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_SUCCESS, &rights, sizeof rights);
  const tagServerConfig config{TABLE_COUNT, CHAIR_COUNT, m_Kind.serverType, m_Settings.serverRule};
  session.SendUnit(MDM_GR_CONFIG, SUB_GR_CONFIG_SERVER, &config, sizeof config);
  FollowHostedMatch();
  const tagRoomDefaultRule defaultRule{DefaultRule(), BYTE(IsMatchRoom() ? 1 : 0)};
  session.SendUnit(MDM_GR_STATUS, SUB_GR_ROOM_RULE, &defaultRule, sizeof defaultRule);
  std::vector<BYTE> states;
  for (WORD i = 0; i < TABLE_COUNT; ++i) {
    const std::vector<BYTE> state = TableState(i);
    states.insert(states.end(), state.begin(), state.end());
  }
  session.SendUnit(MDM_GR_STATUS, SUB_GR_TABLE_STATUS, states.data(), states.size());
  for (WORD i = 0; i < TABLE_COUNT; ++i)
    if (m_Tables[i]->published) SendPublished(session, i);
  // Everybody else, then the user himself.
  for (const auto& [id, other] : m_Members) {
    if (other.get() == &member) continue;
    SendUserEnter(session, *other);
    SendTitles(session, *other);
  }
  // The user himself by his full record: his client takes his experience,
  // charm and wealth from the first record of him, which the short one
  // does not carry.
  const std::vector<BYTE> own = FullUserRecord(member);
  session.SendUnit(MDM_GR_USER, SUB_GR_USER_INFO, own.data(), own.size());
  SendTitles(session, member);
  // The line the room's marquee shows.
  SendSystemMessage(member, SMT_MARQUEE, u"欢迎来到" + std::u16string(m_Kind.name) + u"，祝您对局愉快！");
}

bool CGameRoom::Dispatch(tagMember& member, const tagPeerUnit& unit) {
  const WORD main = unit.head.wMainCmdID, sub = unit.head.wSubCmdID;
  if (main == MDM_GR_LOGON && sub == SUB_GR_KEEP_ALIVE) return member.session->SendUnit(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_SITDOWN) return OnSitDown(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_LOOKON) return OnLookon(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_STANDUP) return OnStandUp(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_LOOKON_STANDUP) return OnStopLookon(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_SET_TABLE_PASSWORD) return OnSetTablePassword(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_CHAT) return OnHallChat(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_WHISPER_CHAT) return OnWhisper(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_CONVERSATION_CHAT) return OnConversation(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_TRUMPET) return OnTrumpet(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_INFO_REQ) return OnUserInfoRequest(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_FLAGS) return OnUserFlags(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_INVITE_USER) return OnInvite(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_SOCIETY_INVITE) return OnSocietyInvite(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_SOCIETY_INVITE_ANSWER) return OnSocietyInviteAnswer(member, unit.data);
  if (main == MDM_GR_USER && (sub == SUB_GR_REFUSE_PLAYER || sub == SUB_GR_REFUSE_LOOKON))
    return OnRefuseSeatUser(member, sub, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_REFUSE) return OnUserRefuse(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_RULE) return OnUserRule(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_USER_TITLE) return OnWearTitle(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_PRESENT_QUERY) return OnPresentQuery(member, unit.data);
  if (main == MDM_GR_USER && sub == SUB_GR_PRESENT_RECEIVE) return OnPresentReceive(member, unit.data);
  if (main == MDM_GR_USER && (sub == SUB_GR_RATED_SEARCH || sub == SUB_GR_RATED_CANCEL))
    return OnRatedSearch(member, sub, unit.data);
  if (main == MDM_GR_MANAGE) return OnManage(member, sub, unit.data);
  if (main == MDM_GF_FRAME && sub == SUB_GF_READY) return OnReady(member, unit.data);
  if (main == MDM_GF_GAME && sub == SUB_C_REQUEST_MANUAL) {
    if (!unit.data.empty()) return false;
    // Every table the user is at: each list names its table.
    if (member.table != INVALID_ID) SendMoveList(member, member.table);
    for (WORD table : member.lookonTable)
      if (table != INVALID_ID) SendMoveList(member, table);
    return true;
  }
  if (main == MDM_GF_GAME && sub == SUB_C_USER_BET) return OnBet(member, unit.data);
  if (main == MDM_GF_GAME && (sub == SUB_C_SET_FLAG || sub == SUB_C_OPEN_MANUAL)) return OnReviewCommand(member, sub, unit.data);
  if (main == MDM_GF_GAME) return OnGameCommand(member, unit);
  if (const auto service = m_ServiceHandlers.find(main); service != m_ServiceHandlers.end()) {
    const bool served = service->second(*member.session, member.account, sub, unit.data);
    if (main == MDM_GR_MATCH) FollowHostedMatch();
    return served;
  }
  // Other commands are not served here and are ignored.
  return true;
}

bool CGameRoom::OnGameCommand(tagMember& member, const tagPeerUnit& unit) {
  if (member.table == INVALID_ID) return true;
  tagTable& table = *m_Tables[member.table];
  const int movesBefore = table.referee.Logic().m_ChessManualArray.m_nElementCount;
  if (!table.referee.OnCommand(member.chair, unit.head.wSubCmdID, unit.data, RoomClockMs())) return false;
  // Stones laid or taken back in review leave the finished game behind.
  if (table.gameState != TABLE_STATE_PLAYING && table.referee.Logic().m_ChessManualArray.m_nElementCount != movesBefore)
    table.lastEnd.reset();
  FlushReferee(member.table);
  return true;
}

void CGameRoom::FlushReferee(WORD tableId) {
  tagTable& table = *m_Tables[tableId];
  for (const CTableReferee::tagOutgoing& out : table.referee.TakeOutgoing()) {
    if (out.chair == CTableReferee::NO_CHAIR) {
      SendToTable(tableId, MDM_GF_GAME, out.sub, out.data.data(), out.data.size());
      continue;
    }
    const auto found = out.chair < CHAIR_COUNT ? m_Members.find(table.users[out.chair]) : m_Members.end();
    if (found != m_Members.end() && found->second->session != nullptr)
      found->second->session->SendUnit(MDM_GF_GAME, out.sub, out.data.data(), out.data.size());
  }
  if (const auto outcome = table.referee.TakeOutcome()) {
    EndGame(tableId, *outcome);
    return;
  }
  FollowBets(tableId);
}

bool CGameRoom::OnSitDown(tagMember& member, const std::vector<BYTE>& data) {
  tagUserSitDown request{};
  if (!ReadExact(data, request)) return false;
  if (member.status >= US_PLAYING) {
    Refuse(member, u"您正在游戏中，不能换位置。");
    return true;
  }
  if ((member.standing.userRight & USER_RIGHT_PLAY) != 0) {
    Refuse(member, u"抱歉，您暂时没有加入游戏的权限！");
    return true;
  }
  if (member.standing.masterOrder == 0 && (m_Settings.serverRule & RoomKinds::RULE_NO_PLAY) != 0) {
    Refuse(member, u"抱歉，本房间暂时禁止进入游戏！");
    return true;
  }
  WORD table = request.wTableID, chair = request.wChairID;
  const bool anonymous = (m_Settings.serverRule & RoomKinds::RULE_ANONYMOUS) != 0;
  if (anonymous || (table == INVALID_ID && chair == INVALID_ID)) {
    // The room gives the seat.
    if (member.table != INVALID_ID) Unseat(member);
    if (!ChooseSeat(table, chair)) {
      Refuse(member, u"抱歉，现在暂时没有可以新建的游戏桌，请稍后再次尝试！");
      return true;
    }
  }
  if (table >= TABLE_COUNT || chair >= CHAIR_COUNT) {
    Refuse(member, u"没有这个座位。");
    return true;
  }
  tagTable& target = *m_Tables[table];
  if (target.users[chair] != 0) {
    Refuse(member, u"这个座位已经有人了，请另选座位。");
    return true;
  }
  if (target.gameState == TABLE_STATE_PLAYING) {
    Refuse(member, u"此桌正在游戏，请另选座位。");
    return true;
  }
  if (member.standing.masterOrder == 0 && member.account.rating < m_Settings.minSitScore) {
    Refuse(member, u"抱歉，您的积分不够，不能在本房间坐下游戏！");
    return true;
  }
  if (!PasswordLetsIn(target, request, member) || !UserRulesLetIn(member, table)) return true;
  Seat(member, table, chair);
  return true;
}

bool CGameRoom::ChooseSeat(WORD& table, WORD& chair) const {
  // The first free chair; an anonymous room fills the tables where a
  // player waits first, so that two players meet.
  const bool anonymous = (m_Settings.serverRule & RoomKinds::RULE_ANONYMOUS) != 0;
  for (const bool joinWaiting : {true, false})
    for (WORD t = 0; t < TABLE_COUNT; ++t) {
      const tagTable& candidate = *m_Tables[t];
      const bool someone = candidate.users[0] != 0 || candidate.users[1] != 0;
      if (candidate.gameState != TABLE_STATE_FREE || !candidate.password.empty() || (anonymous && someone != joinWaiting))
        continue;
      for (WORD c = 0; c < CHAIR_COUNT; ++c)
        if (candidate.users[c] == 0) {
          table = t;
          chair = c;
          return true;
        }
    }
  return false;
}

void CGameRoom::Seat(tagMember& member, WORD table, WORD chair) {
  tagTable& target = *m_Tables[table];
  if (member.table != INVALID_ID) {
    LeaveChair(member.table, member.chair);
    SendTableState(member.table);
  }
  std::erase(m_RatedSearchers, member.account.userId);
  // The first player's user rule may lock the table he opens.
  if (target.users[0] == 0 && target.users[1] == 0 && !member.rulePassword.empty() &&
      (m_Settings.serverRule & RoomKinds::RULE_NO_TABLE_LOCK) == 0)
    target.password = member.rulePassword;
  member.table = table;
  member.chair = chair;
  target.users[chair] = member.account.userId;
  target.ready[chair] = false;
  SetStatus(member, US_SIT);
  SendTableState(table);
  SendFreeScene(member, table);
}

void CGameRoom::SendFreeScene(const tagMember& member, WORD tableId) {
  // The game status, then the free table's rule.
  std::vector<BYTE> scene{0};
  AppendRecord(scene, tagGameFreeScene{tableId, m_Tables[tableId]->rule});
  member.session->SendUnit(MDM_GF_FRAME, SUB_GF_SCENE, scene.data(), scene.size());
}

bool CGameRoom::OnLookon(tagMember& member, const std::vector<BYTE>& data) {
  tagUserSitDown request{};
  if (!ReadExact(data, request)) return false;
  if (request.wTableID >= TABLE_COUNT || request.wTableID == member.table) {
    Refuse(member, u"不能旁观这张桌子。");
    return true;
  }
  if ((member.standing.userRight & USER_RIGHT_LOOKON) != 0) {
    Refuse(member, u"抱歉，您暂时没有旁观游戏的权限！");
    return true;
  }
  if (member.standing.masterOrder == 0 && (m_Settings.serverRule & RoomKinds::RULE_NO_LOOKON) != 0) {
    Refuse(member, u"抱歉，本房间暂时禁止旁观游戏！");
    return true;
  }
  const WORD tableId = request.wTableID;
  const WORD chair = request.wChairID < CHAIR_COUNT ? request.wChairID : 0;
  std::size_t slot = member.WatchSlot(tableId);
  if (slot < MAX_LOOKON_TABLE && member.lookonChair[slot] == chair) return true;
  if (slot == MAX_LOOKON_TABLE) slot = member.WatchSlot(INVALID_ID);
  if (slot >= LOOKON_MOST) {
    Refuse(member, u"您进入的棋室数量已达上限，提升会员等级可增加同时进入棋室的数量！");
    return true;
  }
  if (!PasswordLetsIn(*m_Tables[tableId], request, member)) return true;
  member.lookonTable[slot] = tableId;
  member.lookonChair[slot] = chair;
  SendStatus(member, LOOKON_EVENT_BEGIN);
  // His window learns the table as a player's does: a finished game's
  // position in review with its end, so that he sees how it ended.
  const tagTable& table = *m_Tables[tableId];
  if (table.gameState == TABLE_STATE_PLAYING || table.lastEnd) SendPlayScene(member, tableId);
  else SendFreeScene(member, tableId);
  SendMoveList(member, tableId);
  SendBets(member, tableId);
  if (table.gameState != TABLE_STATE_PLAYING && table.lastEnd)
    member.session->SendUnit(MDM_GF_GAME, SUB_S_GAME_END, &*table.lastEnd, sizeof *table.lastEnd);
  return true;
}

bool CGameRoom::OnStopLookon(tagMember& member, const std::vector<BYTE>& data) {
  tagLookonStandUp request{};
  if (!ReadExact(data, request)) return false;
  StopLookon(member, request.wTableID);
  return true;
}

void CGameRoom::StopLookon(tagMember& member, WORD tableId) {
  const std::size_t slot = member.WatchSlot(tableId);
  if (tableId == INVALID_ID || slot == MAX_LOOKON_TABLE) return;
  // The later slots move up: the status lists the watched tables in order.
  std::copy(member.lookonTable + slot + 1, member.lookonTable + MAX_LOOKON_TABLE, member.lookonTable + slot);
  std::copy(member.lookonChair + slot + 1, member.lookonChair + MAX_LOOKON_TABLE, member.lookonChair + slot);
  member.lookonTable[MAX_LOOKON_TABLE - 1] = member.lookonChair[MAX_LOOKON_TABLE - 1] = INVALID_ID;
  SendStatus(member, LOOKON_EVENT_END);
}

bool CGameRoom::OnStandUp(tagMember& member, const std::vector<BYTE>& data) {
  tagUserStandUp request{};
  if (!ReadExact(data, request)) return false;
  if (request.wTableID != member.table && member.Watches(request.wTableID)) {
    StopLookon(member, request.wTableID);
    return true;
  }
  if (member.table == INVALID_ID || request.wTableID != member.table || request.wChairID != member.chair) return true;
  const WORD table = member.table;
  if (m_Tables[table]->gameState == TABLE_STATE_PLAYING) {
    // A forced stand-up (the game window closed) gives up the game.
    if (request.cbForce == 0) {
      Refuse(member, u"您正在游戏中，暂时不能离开。");
      return true;
    }
    m_Tables[table]->referee.Forfeit(member.chair, END_USER_LEFT);
    FlushReferee(table);
  }
  Unseat(member);
  return true;
}

void CGameRoom::Unseat(tagMember& member) {
  const WORD table = member.table;
  LeaveChair(table, member.chair);
  member.table = member.chair = INVALID_ID;
  SetStatus(member, US_FREE);
  SendTableState(table);
}

void CGameRoom::LeaveChair(WORD tableId, WORD chair) {
  tagTable& table = *m_Tables[tableId];
  table.users[chair] = 0;
  table.ready[chair] = false;
  // The last player to go takes the lock and the table's rule along; a
  // published game keeps its rule.
  if (table.users[0] == 0 && table.users[1] == 0) {
    table.password.clear();
    table.lastEnd.reset();
    if (!table.published) table.rule = DefaultRule();
  }
}

bool CGameRoom::PasswordLetsIn(const tagTable& table, const tagUserSitDown& request, const tagMember& member) {
  if (table.password.empty() || RECORD_TEXT(request, szPassword) == table.password) return true;
  Refuse(member, u"该桌已设置进入密码，您输入的密码不正确。");
  return false;
}

bool CGameRoom::OnSetTablePassword(tagMember& member, const std::vector<BYTE>& data) {
  tagSetTablePassword request{};
  if (!ReadExact(data, request)) return false;
  // Only a player of the table locks it, where the room lets him.
  if (member.table == INVALID_ID || request.wTableID != member.table) return true;
  if ((m_Settings.serverRule & RoomKinds::RULE_NO_TABLE_LOCK) != 0) {
    Refuse(member, u"抱歉，本房间不允许锁桌！");
    return true;
  }
  tagTable& table = *m_Tables[member.table];
  table.password = request.cbTyped != 0 ? RECORD_TEXT(request, szPassword) : std::u16string();
  SendTableState(member.table);
  CMD_S_TablePassword notice{};
  notice.wTableID = member.table;
  SET_RECORD_TEXT(notice, szPassword, table.password);
  for (DWORD userId : table.users) {
    const auto found = m_Members.find(userId);
    if (found != m_Members.end() && found->second->session != nullptr)
      found->second->session->SendUnit(MDM_GF_GAME, SUB_S_TABLE_PASSWORD, &notice, sizeof notice);
  }
  return true;
}

bool CGameRoom::OnReady(tagMember& member, const std::vector<BYTE>& data) {
  CMD_C_UserReady ready{};
  if (!ReadExact(data, ready)) return false;
  if (member.table == INVALID_ID) return true;
  tagTable& table = *m_Tables[member.table];
  if (table.gameState == TABLE_STATE_PLAYING || table.ready[member.chair]) return true;
  table.ready[member.chair] = true;
  SetStatus(member, US_READY);
  // A rated table keeps the rule it was paired under, a published game its own.
  if (table.rule.cbGameMode != GAME_MODE_RATED && !table.published) ProposeRule(member, ready.GameRuleInfo);
  // A lecture has its lecturer alone at the table.
  const WORD other = WORD((member.chair + 1) % CHAIR_COUNT);
  const bool lecture = table.rule.cbGameMode == GAME_MODE_LECTURE && table.users[other] == 0;
  if (lecture || (table.ready[other] && table.users[other] != 0)) StartGame(member.table);
  return true;
}

void CGameRoom::ProposeRule(const tagMember& member, const tagGameRuleInfo& agreed) {
  tagTable& table = *m_Tables[member.table];
  const WORD other = WORD((member.chair + 1) % CHAIR_COUNT);
  // No code takes the rule on offer: the opponent's, else the room's.
  const tagGameRuleInfo proposal = agreed.cbRuleType < RULE_TYPE_COUNT ? AgreedRule(agreed)
                                   : table.ready[other]                ? table.rule
                                                                       : DefaultRule();
  if (table.ready[other] && std::memcmp(&proposal, &table.rule, sizeof proposal) == 0) return;
  // A rule of his own: the opponent sees it and has to agree to it.
  table.rule = proposal;
  const auto opponent = m_Members.find(table.users[other]);
  if (opponent == m_Members.end()) return;
  if (table.ready[other]) {
    table.ready[other] = false;
    SetStatus(*opponent->second, US_SIT);
  }
  const CMD_S_RuleRequest request{member.table, proposal};
  if (opponent->second->session != nullptr)
    opponent->second->session->SendUnit(MDM_GF_GAME, SUB_S_RULE_REQUEST, &request, sizeof request);
}

tagGameRuleInfo CGameRoom::AgreedRule(const tagGameRuleInfo& proposed) const {
  if (!IsMatchRoom() && proposed.cbGameMode != GAME_MODE_RATED) return proposed;
  // A match room plays in match mode without fees under its own flags and
  // description; the rule code, timing and chairs are the players'.
  const tagGameRuleInfo room = DefaultRule();
  tagGameRuleInfo rule = proposed;
  if (IsMatchRoom()) {
    // Its rule dialog offers lectures beside match games.
    if (rule.cbGameMode != GAME_MODE_LECTURE) rule.cbGameMode = GAME_MODE_MATCH;
    rule.dwRuleFlags = room.dwRuleFlags;
    std::memcpy(rule.szDescription, room.szDescription, sizeof rule.szDescription);
  }
  rule.cbFeeKind = FEE_KIND_NONE;
  rule.wPayChair = PAY_CHAIR_NONE;
  rule.lFeeAmount = 0;
  return rule;
}

void CGameRoom::StartGame(WORD tableId) {
  tagTable& table = *m_Tables[tableId];
  if (table.rule.cbGameMode == GAME_MODE_LECTURE) {
    // The lecturer plays Black.
    table.rule.wBlackChair = table.users[0] != 0 ? 0 : 1;
    table.rule.wWhiteChair = WORD(1 - table.rule.wBlackChair);
  } else if (table.rule.wBlackChair >= CHAIR_COUNT || table.rule.wWhiteChair == table.rule.wBlackChair) {
    table.rule.wBlackChair = 0;
    table.rule.wWhiteChair = 1;
  }
  TakeStakes(tableId);
  table.referee.Start(table.rule, RoomClockMs());
  table.gameState = TABLE_STATE_PLAYING;
  table.lastEnd.reset();
  const WORD black = table.rule.wBlackChair;
  table.gameId = m_Journal.Begin(tableId, table.rule.cbRuleType, table.users[black], table.users[(black + 1) % CHAIR_COUNT]);
  for (WORD c = 0; c < CHAIR_COUNT; ++c) {
    table.ready[c] = false;
    if (table.users[c] != 0) SetStatus(*m_Members.at(table.users[c]), US_PLAYING);
  }
  SendTableState(tableId);
  const CMD_S_GameStart start{tableId, {table.score[0], table.score[1]}, table.rule};
  SendToTable(tableId, MDM_GF_GAME, SUB_S_GAME_START, &start, sizeof start);
  // Lectures take no bets.
  if (table.rule.cbGameMode != GAME_MODE_LECTURE) OpenBets(tableId);
}

void CGameRoom::FinishJournal(tagTable& table, const CTableReferee::tagOutcome& outcome) {
  const CGameLogic& logic = table.referee.Logic();
  std::vector<BYTE> moves;
  for (int i = 0; i < logic.m_ChessManualArray.m_nElementCount; ++i) {
    const tagStoneInfo& stone = logic.m_ChessManualArray.GetAt(i);
    moves.insert(moves.end(), {stone.x, stone.y, stone.kind});
  }
  CGameJournal::Result result = CGameJournal::Result::Unfinished;
  if (outcome.winner < CHAIR_COUNT)
    result = outcome.winner == table.referee.BlackChair() ? CGameJournal::Result::BlackWins : CGameJournal::Result::WhiteWins;
  else if (outcome.reason == CTableReferee::END_DRAW && !outcome.cancelled)
    result = CGameJournal::Result::Draw;
  const WORD black = table.referee.BlackChair();
  m_Journal.Finish(table.gameId, result, outcome.reason, moves, table.users[black], table.users[(black + 1) % CHAIR_COUNT]);
  table.gameId = 0;
  // The players' records as they now stand.
  for (DWORD userId : table.users) {
    const auto found = m_Members.find(userId);
    if (found == m_Members.end()) continue;
    if (const auto account = m_Accounts.FindByUserId(userId)) {
      found->second->account.experience = account->experience;
      found->second->account.wins = account->wins;
      found->second->account.losses = account->losses;
      found->second->account.draws = account->draws;
      AwardTitles(*found->second);
    }
    for (const auto& [id, other] : m_Members)
      if (other->session != nullptr) SendUserScore(*other->session, *found->second);
  }
}

void CGameRoom::EndGame(WORD tableId, const CTableReferee::tagOutcome& outcome) {
  tagTable& table = *m_Tables[tableId];
  table.gameState = TABLE_STATE_FREE;
  const WORD winner = outcome.winner;
  if (winner < CHAIR_COUNT) {
    table.score[winner] = WORD(table.score[winner] + HALF_POINTS_WIN);
  } else if (outcome.reason == CTableReferee::END_DRAW && !outcome.cancelled) {
    for (WORD& score : table.score) score = WORD(score + HALF_POINTS_DRAW);
  }
  // Kept before anybody hears of the end.
  FinishJournal(table, outcome);
  // A won game moves the bracket of the knock-out the room hosts; a
  // finished match no longer sets the room's rule.
  if (const auto hosted = winner < CHAIR_COUNT && m_HostedMatchSource ? m_HostedMatchSource() : std::nullopt;
      hosted && m_Matches.RecordGame(hosted->dwMatchID, table.users[winner], table.users[(winner + 1) % CHAIR_COUNT]))
    FollowHostedMatch();
  if (outcome.cancelled) {
    SettleStakes(tableId, outcome, nullptr);
    const CMD_S_GameCancel cancel{tableId, 0};
    SendToTable(tableId, MDM_GF_GAME, SUB_S_GAME_CANCEL, &cancel, sizeof cancel);
  } else {
    CMD_S_GameEnd end{};
    SettleStakes(tableId, outcome, &end);
    end.wTableID = tableId;
    end.wWinUser = winner;
    const DWORD now = RoomClockMs();
    end.dwUserClock[0] = table.referee.TimeLeft(0, now);
    end.dwUserClock[1] = table.referee.TimeLeft(1, now);
    end.cbEndReason = outcome.reason;
    end.wGameScore[0] = table.score[0];
    end.wGameScore[1] = table.score[1];
    SendToTable(tableId, MDM_GF_GAME, SUB_S_GAME_END, &end, sizeof end);
    table.lastEnd = end;
  }
  SettleBets(tableId, outcome);
  for (DWORD userId : table.users) {
    const auto found = m_Members.find(userId);
    if (found != m_Members.end() && found->second->session != nullptr && found->second->status >= US_PLAYING)
      SetStatus(*found->second, US_SIT);
  }
  SendTableState(tableId);
  RemoveOfflinePlayers(tableId);
}

void CGameRoom::OnLeave(tagMember& member) {
  if (member.table != INVALID_ID) {
    tagTable& table = *m_Tables[member.table];
    if (table.gameState == TABLE_STATE_PLAYING) {
      table.referee.Forfeit(member.chair, END_USER_LEFT);
      FlushReferee(member.table);
    }
    LeaveChair(member.table, member.chair);
    SendTableState(member.table);
  }
  member.table = member.chair = INVALID_ID;
  member.status = US_GONE;
  member.session = nullptr;
  SendStatus(member);
}

void CGameRoom::Refuse(const tagMember& member, const std::u16string& text) {
  const std::vector<BYTE> record = CodeAndText(0, text);
  member.session->SendUnit(MDM_GR_USER, SUB_GR_REQUEST_FAILURE, record.data(), record.size());
}

void CGameRoom::SendMoveList(const tagMember& member, WORD tableId) {
  const CGameLogic& logic = m_Tables[tableId]->referee.Logic();
  std::vector<BYTE> record{BYTE(tableId), BYTE(tableId >> 8)};
  for (int i = 0; i < logic.m_ChessManualArray.m_nElementCount; ++i) {
    const tagStoneInfo& stone = logic.m_ChessManualArray.GetAt(i);
    record.insert(record.end(), {stone.x, stone.y, stone.kind});
  }
  member.session->SendUnit(MDM_GF_GAME, SUB_S_CHESS_MANUAL, record.data(), record.size());
}

std::int64_t CGameRoom::GiftDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::int64_t(now + local.tm_gmtoff) / 86400;
}

void CGameRoom::SendToAll(WORD main, WORD sub, const void* data, std::size_t size) {
  for (const auto& [id, member] : m_Members)
    if (member->session != nullptr) member->session->SendUnit(main, sub, data, size);
}

void CGameRoom::SendToTable(WORD tableId, WORD main, WORD sub, const void* data, std::size_t size) {
  for (const auto& [id, member] : m_Members)
    if (member->session != nullptr && (member->table == tableId || member->Watches(tableId)))
      member->session->SendUnit(main, sub, data, size);
}

void CGameRoom::SendUserEnter(CPeerSession& to, const tagMember& member) {
  tagUserEnterHead head{};
  head.dwUserID = member.account.userId;
  head.wFaceID = member.account.faceId;
  head.dwSocietyID = member.account.societyId;
  head.dwCustomFaceID = member.account.customFaceId;
  head.cbOrders[MASTER_ORDER_AT] = member.standing.masterOrder;
  head.cbOrders[MEMBER_ORDER_AT] = member.lasting.memberOrder;
  head.wTableID = member.table;
  head.wChairID = member.chair;
  head.cbUserStatus = member.status;
  head.dwUserFlags = member.flags;
  std::vector<BYTE> record(sizeof head);
  std::memcpy(record.data(), &head, sizeof head);
  AppendNameItems(record, member.account);
  to.SendUnit(MDM_GR_USER, SUB_GR_USER_COME, record.data(), record.size());
  SendUserScore(to, member);
}

void CGameRoom::SendUserScore(CPeerSession& to, const tagMember& member) {
  tagUserScoreRecord record{};
  record.dwUserID = member.account.userId;
  FillScore(record.Score, member.account, member.lasting);
  to.SendUnit(MDM_GR_USER, SUB_GR_USER_SCORE, &record, sizeof record);
}

void CGameRoom::SendStatus(const tagMember& member, BYTE lookonEvent) {
  tagUserStatusRecord record{};
  record.dwUserID = member.account.userId;
  record.Status.wTableID = member.table;
  record.Status.wChairID = member.chair;
  for (std::size_t i = 0; i < MAX_LOOKON_TABLE; ++i) {
    record.Status.wLookonTable[i] = member.lookonTable[i];
    record.Status.wLookonChair[i] = member.lookonChair[i];
  }
  record.Status.cbUserStatus = member.status;
  record.Status.cbLookonEvent = lookonEvent;
  SendToAll(MDM_GR_USER, SUB_GR_USER_STATUS, &record, sizeof record);
}

void CGameRoom::SetStatus(tagMember& member, BYTE status) {
  member.status = status;
  SendStatus(member);
}

std::vector<BYTE> CGameRoom::TableState(WORD tableId) const {
  return TableSlice(tableId, 0, offsetof(tagTableStatus, szPlayerName));
}

std::vector<BYTE> CGameRoom::TableSlice(WORD tableId, std::size_t offset, std::size_t length) const {
  const tagTable& table = *m_Tables[tableId];
  tagTableStatus state{};
  state.cbTableMode = table.rule.cbGameMode;
  state.wPeopleCount = WORD((table.users[0] != 0) + (table.users[1] != 0));
  state.cbLockState = table.password.empty() ? 0 : 1;
  // A published game's table waits for its game rather than being free,
  // which would clear its names.
  state.cbGameState = table.gameState == TABLE_STATE_PLAYING           ? TABLE_STATE_PLAYING
                      : state.wPeopleCount != 0 || table.published ? TABLE_STATE_WAITING
                                                                    : TABLE_STATE_FREE;
  if (table.published) {
    std::memcpy(state.szPlayerName[0], table.published->game.szBlackName, sizeof table.published->game.szBlackName);
    std::memcpy(state.szPlayerName[1], table.published->game.szWhiteName, sizeof table.published->game.szWhiteName);
    std::memcpy(state.szTableInfo, table.published->game.szDescription, sizeof table.published->game.szDescription);
  }
  std::vector<BYTE> record(2 + length);
  record[0] = BYTE(tableId);
  record[1] = BYTE(tableId >> 8);
  std::memcpy(record.data() + 2, reinterpret_cast<const BYTE*>(&state) + offset, length);
  return record;
}

void CGameRoom::SendTableState(WORD tableId) {
  const std::vector<BYTE> state = TableState(tableId);
  SendToAll(MDM_GR_STATUS, SUB_GR_TABLE_INFO, state.data(), state.size());
}
