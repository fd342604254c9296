/*
 * Serves the links of the logon side: one call of Serve runs one link from its first unit to its
 * end and gives each unit to a handler here or to the service that owns its main command. A link
 * gets its user from a session ticket, a logon or a registration, all through BindUser, and later
 * units are checked against that user. A handler's false ends the link. The link counts are shared
 * between links under m_LinkLock, while the lists of rooms and followers have no lock and must not
 * be changed alongside Serve.
 */
#include "service/CLogonService.h"

#include <set>

#include "platform/netharbor/CRecordReader.h"
#include "protocol/LogonRecords.h"
#include "protocol/MailRecords.h"
#include "protocol/ManualRecords.h"
#include "protocol/MatchRecords.h"
#include "protocol/RankRecords.h"
#include "protocol/SearchUserRecords.h"
#include "protocol/StoreRecords.h"
#include "protocol/UserServiceRecords.h"
#include "protocol/tagPacketItemHead.h"
#include "service/CLinkLog.h"
#include "service/CServiceDatabase.h"
#include "service/LookAlikeNames.h"
#include "service/LastingProps.h"
#include "service/MissionSender.h"
#include "service/RecordFields.h"

namespace {

constexpr WORD kRegisterFaces = 12;
constexpr const char16_t* kRecoveryPaused = u"邮箱验证码错误次数太多，该帐号暂时不能找回密码，请24小时后再试！";

// The result is that of the send, so the demand for an update does not by itself end the link.
bool SendUpdateDemand(CPeerSession& session) {
  const tagUpdateNotify demand{1, 0, 0};
  return session.SendUnit(MDM_GP_LOGON, SUB_GP_UPDATE_NOTIFY, &demand, sizeof demand);
}

// The address as the reply shows it: its first character and its domain,
// so that an account's name alone reveals no one's e-mail.
std::u16string MaskedEmail(const std::u16string& email) {
  // A name of five characters and one of ten both show one character and three stars, so the
  // length stays hidden too. Text without a name before the @ shows only the stars.
  const std::size_t at = email.find(u'@');
  if (at == std::u16string::npos || at == 0) return u"***";
  return email.substr(0, 1) + u"***" + email.substr(at);
}

}  // namespace

// The room's online count is kept as a pointer, so the counter must outlive this service; AddRoom
// asks the same.
CLogonService::CLogonService(CAccountBook& accounts, tagPeerRoom room, const std::atomic<DWORD>& onlineCount)
    : m_Accounts(accounts),
      m_Tickets(accounts.Database()),
      m_Mail(accounts.Database()),
      m_Matches(accounts.Database()),
      m_Ranks(accounts.Database()),
      m_Society(accounts.Database()),
      m_Store(accounts.Database()),
      m_Records(accounts.Database()),
      m_User(accounts, m_Tickets),
      m_Faces(accounts.Database()),
      m_Rooms{{std::move(room), &onlineCount}},
      m_Search(accounts.Database(), KIND_ID) {
  // The list is read at each call, so followers added after construction are told too. The lambda
  // holds this, which ties it to the service's address.
  const auto tellFollowers = [this](const std::vector<DWORD>& userIds) {
    for (const CSocietyService::ChangeSink& follower : m_AccountFollowers) follower(userIds);
  };
  m_Society.SetChangeSink(tellFollowers);
  m_User.SetChangeSink(tellFollowers);
}

// Ticket, account and recovery code times are handed the same clock as the link times here, so a
// replaced clock moves them together.
void CLogonService::SetClock(const SecondsClock& clock) {
  m_Clock = clock;
  m_Tickets.SetClock(clock);
  m_Accounts.SetClock(clock);
  m_Codes.SetClock(clock);
}

void CLogonService::AddRoom(tagPeerRoom room, const std::atomic<DWORD>& onlineCount) {
  m_Rooms.push_back({std::move(room), &onlineCount});
}

// The room must have been added before: for a server id not in m_Rooms the roster is dropped
// silently.
void CLogonService::SetRoomRoster(WORD serverId, CSearchService::Roster roster) {
  for (const tagPublishedRoom& published : m_Rooms)
    if (published.room.wServerID == serverId) m_Search.AddRoom(serverId, published.room.name, std::move(roster));
}

void CLogonService::AddAccountFollower(CSocietyService::ChangeSink follower) {
  m_AccountFollowers.push_back(std::move(follower));
}

// The counters are loaded one after another, so the sum is no snapshot of a single moment.
DWORD CLogonService::TotalOnline() const {
  DWORD total = 0;
  for (const tagPublishedRoom& published : m_Rooms) total += published.online->load();
  return total;
}

void CLogonService::Serve(CPeerSession& session, int idleMs) const {
  // The notice goes out before the first unit is read, and the link is served as usual after it.
  if (m_bMaintenance) {
    const BYTE status = 1;
    session.SendUnit(MDM_MISSION_CONTROL, SUB_MISSION_SERVER_STATUS, &status, 1);
  }
  // A link that is not a user's within the deadline has no business here.
  session.RequireLogon();
  tagPeerUnit unit;
  bool refused = false;
  // Counted per link: OnLogon raises it through the reference, and a new link starts again at 0.
  int logonFailures = 0;
  while (session.ReadUnit(unit, idleMs)) {
    const WORD main = unit.head.wMainCmdID, sub = unit.head.wSubCmdID;
    bool good = true;
    // The ticket comes before the IsOwnRequest check because it is what gives a link its user.
    // Further down the order matters as well: the password recovery and face requests share their
    // main command with m_User, which would take them if its branch came first.
    if (main == MDM_MISSION_CONTROL && sub == SUB_MISSION_SESSION_TICKET) good = OnSessionTicket(session, unit.data);
    else if (!IsOwnRequest(session, unit)) good = false;
    else if (main == MDM_GP_LOGON && sub == SUB_GP_VERSION_CHECK) good = OnVersionCheck(session, unit.data);
    else if (main == MDM_GP_LOGON && sub == SUB_GP_LOGON_ACCOUNTS) good = OnLogon(session, unit.data, logonFailures);
    else if (main == MDM_GP_LOGON && sub == SUB_GP_REGISTER_ACCOUNTS) good = OnRegister(session, unit.data);
    else if (main == MDM_GP_USER_SERVICE && sub == SUB_GP_APPLY_FIND_PASSWORD) good = OnApplyFindPassword(session, unit.data);
    else if (main == MDM_GP_USER_SERVICE && sub == SUB_GP_RESET_PASSWORD) good = OnResetPassword(session, unit.data);
    else if (main == MDM_GP_SERVER_LIST && sub == SUB_GP_GET_LIST) good = unit.data.empty() && (SendGameList(session), true);
    else if (main == MDM_GP_SERVER_LIST && sub == SUB_GP_GET_SERVER) good = OnKindServers(session, unit.data);
    else if (main == MDM_GP_SERVER_LIST && sub == SUB_GP_GET_ONLINE) good = OnOnlineCounts(session, unit.data);
    else if (main == MDM_GP_MAIL) good = m_Mail.Handle(session, sub, unit.data);
    else if (main == MDM_GP_RANK) good = m_Ranks.Handle(session, sub, unit.data);
    else if (main == MDM_GP_PROPERTY) good = m_Store.Handle(session, sub, unit.data);
    else if (main == MDM_GP_SOCIETY) good = m_Society.Handle(session, sub, unit.data);
    else if (main == MDM_GP_MANUAL) good = m_Records.Handle(session, sub, unit.data);
    else if (main == MDM_GP_USER_SERVICE && CFaceService::IsFaceRequest(sub)) good = m_Faces.Handle(session, sub, unit.data);
    else if (main == MDM_GP_USER_SERVICE) good = m_User.Handle(session, sub, unit.data);
    else if (main == MDM_GP_REMOTE_SEARCH) good = m_Search.Handle(session, sub, unit.data);
    else if (main == MDM_GP_MATCH) good = m_Matches.Handle(session, sub, unit.data);
    // A request of the wrong size, or for another user, ends the link;
    // unknown ones are ignored.
    if (!good) {
      refused = true;
      break;
    }
  }
  // Reached both when reading ends and when a unit is refused, so a counted link gives its place
  // back either way. A link closed for AccountLinks was never counted for this user, and releasing
  // it would free a place that another link still holds.
  const DWORD userId = session.User();
  if (userId != 0 && session.GetEnd() != CPeerSession::End::AccountLinks) ReleaseUserLink(userId);
  if (refused) session.Refuse(unit.head);
  else session.Close();
}

// Counts the link for the user and refuses it when he already has LINKS_PER_USER. A link already
// bound to him is not counted twice.
bool CLogonService::BindUser(CPeerSession& session, DWORD userId) const {
  if (session.User() == userId) return true;
  const std::int64_t now = m_Clock();
  // The check and the increment share one lock, so two links cannot both take the last place.
  std::lock_guard<std::mutex> lock(m_LinkLock);
  const bool full = m_LinksByUser[userId] >= LINKS_PER_USER;
  if (!full) {
    ++m_LinksByUser[userId];
    m_LastSeen[userId] = now;
  }
  // The former user's place is given up even if the new user is full. His entry goes at 0, since
  // OnlineUserIds takes every key of m_LinksByUser for a user with a link.
  if (const DWORD previous = session.User(); previous != 0 && --m_LinksByUser[previous] == 0) m_LinksByUser.erase(previous);
  // The log names the user the link was refused for.
  session.SetUser(userId);
  // This end is the mark by which Serve knows not to release the link.
  if (full) session.CloseFor(CPeerSession::End::AccountLinks);
  return !full;
}

// A user counts as online while he has a link, and also for ONLINE_WINDOW_SECONDS after his last
// binding, which bridges the gaps between short links.
std::vector<DWORD> CLogonService::OnlineUserIds() const {
  const std::int64_t now = m_Clock();
  std::lock_guard<std::mutex> lock(m_LinkLock);
  // Old entries are dropped here, when the list is asked for. With a window of 60 seconds, one
  // seen 59 seconds ago stays and one seen 60 seconds ago goes.
  std::erase_if(m_LastSeen, [now](const auto& seen) { return now - seen.second >= ONLINE_WINDOW_SECONDS; });
  // The set merges users found in both maps and returns the ids in ascending order.
  std::set<DWORD> users;
  for (const auto& [userId, links] : m_LinksByUser) users.insert(userId);
  for (const auto& [userId, seen] : m_LastSeen) users.insert(userId);
  return {users.begin(), users.end()};
}

// A missing entry is left alone, and the last link takes the entry with it.
void CLogonService::ReleaseUserLink(DWORD userId) const {
  std::lock_guard<std::mutex> lock(m_LinkLock);
  const auto found = m_LinksByUser.find(userId);
  if (found != m_LinksByUser.end() && --found->second <= 0) m_LinksByUser.erase(found);
}

// A ticket that names no user returns false, which ends the link in Serve, as does a user with too
// many links.
bool CLogonService::OnSessionTicket(CPeerSession& session, const std::vector<BYTE>& data) const {
  MissionTicket ticket{};
  if (!ReadExact(data, ticket)) return false;
  const auto user = m_Tickets.UserOf(ticket);
  return user && BindUser(session, *user);
}

// Requests that need no session pass at once. The others need a bound user, and if the unit names
// its sender, that must be him; one that names none is taken as his.
bool CLogonService::IsOwnRequest(const CPeerSession& session, const tagPeerUnit& unit) {
  const WORD main = unit.head.wMainCmdID, sub = unit.head.wSubCmdID;
  if (!NeedsSession(main, sub)) return true;
  if (session.User() == 0) return false;
  const auto sender = NamedSenderOf(main, sub, unit.data);
  return !sender || *sender == session.User();
}

bool CLogonService::OnVersionCheck(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagVersionCheck request{};
  if (!ReadExact(data, request)) return false;
  if (request.dwPlazaVersion < VERSION_PLAZA) return SendUpdateDemand(session);
  return session.SendUnit(MDM_GP_LOGON, SUB_GP_VERSION_ACCEPTED);
}

// A failed check answers the client and counts against the link. An unreadable account is answered
// too but not counted, since the fault is not the user's.
bool CLogonService::OnLogon(CPeerSession& session, const std::vector<BYTE>& data, int& failures) const {
  using Outcome = tagAccountCheck::Outcome;
  tagLogonAccounts request{};
  if (!ReadExact(data, request)) return false;
  const tagAccountCheck check = m_Accounts.Check(RECORD_TEXT(request, szAccounts), RECORD_TEXT(request, szPassword),
                                                 PasswordSourceOf(session, false));
  if (check.outcome == Outcome::Passed) return SendLogonSuccess(session, *check.account);
  if (check.outcome == Outcome::Unreadable) return SendLogonFailure(session, u"服务器读取帐号失败，请稍后再试！");
  // A delayed try counts as a failure like a wrong password, so waiting clients that keep sending
  // also reach the limit.
  const bool sent = SendLogonFailure(session, check.outcome == Outcome::Delayed
                                                  ? u"密码错误次数太多，请" + WaitInWords(check.waitSeconds) + u"后再试！"
                                                  : u"帐号或密码不对，请重新输入。");
  // A link that keeps guessing is ended.
  return sent && ++failures < LOGON_FAILURES_PER_LINK;
}

bool CLogonService::SendLogonFailure(CPeerSession& session, const std::u16string& text) const {
  const std::vector<BYTE> failure = CodeAndText(0, text);
  return session.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_FAILURE, failure.data(), failure.size());
}

bool CLogonService::OnRegister(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagRegisterAccounts request{};
  if (!ReadExact(data, request)) return false;
  if (request.dwPlazaVersion < VERSION_PLAZA) return SendUpdateDemand(session);
  tagServiceAccount entry;
  // Face 11 is kept, while 12 and above fall back to face 0.
  entry.faceId = request.wFaceID < kRegisterFaces ? request.wFaceID : 0;
  entry.gender = request.cbGender != 0 ? 1 : 0;
  entry.country = request.cbCountry;
  entry.province = request.cbProvince;
  entry.account = RECORD_TEXT(request, szAccounts);
  entry.nickname = RECORD_TEXT(request, szNickName);
  entry.email = RECORD_TEXT(request, szEmail);
  // The identity-card number and the full name are not kept.
  const std::u16string digest = RECORD_TEXT(request, szPassword);
  std::u16string failure;
  // Only the account and the nickname are required here. Without an e-mail the account can
  // register, but OnApplyFindPassword will turn it away.
  if (entry.account.empty() || entry.nickname.empty()) return SendLogonFailure(session, u"注册资料不完整，请重新填写！");
  const auto added = m_Accounts.Register(entry, digest, failure);
  // Register leaves the reason in failure, which goes to the client as it stands.
  if (!added) return SendLogonFailure(session, failure);
  // A new user is logged on at once, with the same replies as after a logon.
  return SendLogonSuccess(session, *added);
}

bool CLogonService::SendOperateFailure(CPeerSession& session, const std::u16string& text) const {
  const std::vector<BYTE> failure = CodeAndText(0, text);
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_OPERATE_FAILURE, failure.data(), failure.size());
}

bool CLogonService::OnApplyFindPassword(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagApplyFindPassword request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string account = RECORD_TEXT(request, szAccounts);
  const std::u16string email = m_Accounts.GetEmail(account);
  // An unknown account, one without an e-mail and a service without a mail sink share one answer,
  // given before a code is issued.
  if (email.empty() || !m_MailSink) return SendOperateFailure(session, u"该帐号不存在或没有设置密保邮箱，无法找回密码！");
  DWORD code = 0;
  const CRecoveryCodes::Answer answer = m_Codes.Issue(account, code);
  if (answer != CRecoveryCodes::Answer::Issued) {
    // Paused has its own text; any other answer but Issued is told as too many applications.
    const bool paused = answer == CRecoveryCodes::Answer::Paused;
    LogRecoveryRefusal(session, account, paused ? "paused after wrong codes" : "too many applications");
    return SendOperateFailure(session, paused ? kRecoveryPaused : u"找回密码的申请太频繁，请一小时后再试！");
  }
  // The code goes only to the mail sink; the reply carries nothing but the masked address.
  m_MailSink(email, account, code);
  tagFindPasswordMailed reply{};
  SET_RECORD_TEXT(reply, szEmail, MaskedEmail(email));
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_FIND_PASSWORD_MAILED, &reply, sizeof reply);
}

bool CLogonService::OnResetPassword(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagResetPassword request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string account = RECORD_TEXT(request, szAccounts);
  // Only accounts that can apply have codes to count tries on.
  const CRecoveryCodes::Answer answer = m_Accounts.GetEmail(account).empty()
                                            ? CRecoveryCodes::Answer::Wrong
                                            : m_Codes.Redeem(account, DWORD(request.nMailedCode));
  if (answer != CRecoveryCodes::Answer::Right) {
    const bool paused = answer == CRecoveryCodes::Answer::Paused;
    LogRecoveryRefusal(session, account, paused ? "paused after wrong codes" : "wrong code");
    return SendOperateFailure(session, paused ? kRecoveryPaused : u"邮箱验证码不正确，请重新申请验证码！");
  }
  // Reached only with the right code, so the digest is never set on the account's name alone.
  if (!m_Accounts.SetDigest(account, RECORD_TEXT(request, szPassword)))
    return SendOperateFailure(session, u"密码修改失败，请稍后再试！");
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_OPERATE_SUCCESS);
}

void CLogonService::LogRecoveryRefusal(const CPeerSession& session, const std::u16string& account,
                                       const std::string& why) const {
  // The log is optional; without one the refusal is still sent to the client.
  if (m_pLog != nullptr)
    m_pLog->Write("password recovery for account " + LookAlikeNames::Quoted(account) + " from " + session.PeerName() +
                  " refused: " + why);
}

// Builds the whole success record first, then binds the link, and only then sends: the ticket, the
// record, the game list and the finish, in this order.
bool CLogonService::SendLogonSuccess(CPeerSession& session, const tagServiceAccount& entry) const {
  tagLogonSuccess record{};
  record.dwUserID = entry.userId;
  record.wFaceID = entry.faceId;
  record.dwCustomID = entry.customFaceId;
  SET_RECORD_TEXT(record, szAccounts, entry.account);
  SET_RECORD_TEXT(record, szNickName, entry.nickname);
  record.cbGender = entry.gender;
  record.cbCountry = entry.country;
  record.cbProvince = entry.province;
  record.dwSocietyID = entry.societyId;
  SET_RECORD_TEXT(record, szSocietyName, entry.societyName);
  record.cbSocietyPosition = entry.societyRole;
  record.dwRatingScore = DWORD(entry.rating);
  record.dwMatchPoints = entry.matchPoints;
  record.dwExperience = entry.experience;
  record.dwWinCount = entry.wins;
  record.dwLostCount = entry.losses;
  record.dwDrawCount = entry.draws;
  record.dwIngot = entry.ingots;
  record.qwSilver = ULONGLONG(entry.silver);
  // Capped rather than cut: 300 unread mails show as 255, where a plain cast to BYTE would give
  // 44.
  record.cbUnread = BYTE(entry.unreadMail < 255 ? entry.unreadMail : 255);
  tagLastingProps props;
  {
    // The lock covers the read alone and is gone before anything is sent, so a slow link does not
    // hold up the database.
    const auto lock = m_Accounts.Database().Lock();
    props = ReadLastingProps(m_Accounts.Database(), entry.userId, std::time(nullptr));
  }
  record.dwLoveLiness = props.charm;
  record.dwPropertyFlags = props.flags;
  std::vector<BYTE> success;
  AppendRecord(success, record);
  // A running membership follows as an item.
  if (props.memberOrder != 0) {
    // Each item is a head with the payload's size and type, followed by the payload itself.
    AppendRecord(success, tagPacketItemHead{WORD(sizeof(tagMemberInfo)), DTP_MEMBER_INFO});
    AppendRecord(success, tagMemberInfo{props.memberOrder, props.memberDays});
  }
  // The signature follows as an item, with its NUL, when there is one.
  if (!entry.signature.empty()) {
    // One character is kept free for the NUL: a limit of 64 bytes would leave 31 characters, and
    // with the NUL the item fills the 64 exactly. The size in the head counts the NUL.
    std::u16string signature = entry.signature.substr(0, MAX_UNDER_WRITE_BYTES / sizeof(WCHAR) - 1);
    signature.push_back(u'\0');
    AppendRecord(success, tagPacketItemHead{WORD(signature.size() * sizeof(WCHAR)), DTP_UNDER_WRITE});
    AppendText(success, signature);
  }
  // The ticket first: the client may start other missions on the success.
  if (!BindUser(session, entry.userId)) return false;
  m_Tickets.HandOut(session, entry.userId);
  session.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_SUCCESS, success.data(), success.size());
  SendGameList(session);
  const tagLogonFinish finish{};
  return session.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_FINISH, &finish, sizeof finish);
}

tagGameServer CLogonService::ServerRecord(const tagPublishedRoom& published) const {
  tagGameServer server{};
  server.wKindID = KIND_ID;
  // The position comes from the address within m_Rooms, so the argument must be an element of that
  // vector and not a copy. The first room gets 1, the second 2.
  server.wSortID = WORD(1 + (&published - m_Rooms.data()));
  server.wServerID = published.room.wServerID;
  server.wServerPort = published.room.wPort;
  server.dwOnLineCount = published.online->load();
  server.dwFullCount = 500;
  SET_RECORD_TEXT(server, szServerAddr, published.room.address);
  SET_RECORD_TEXT(server, szServerName, published.room.name);
  return server;
}

// Sent from the top down, as each record refers to the one before: the kind names its type and the
// servers name their kind. The finish follows even when there are no rooms.
void CLogonService::SendGameList(CPeerSession& session) const {
  tagGameType type{};
  type.wSortID = 1;
  type.wTypeID = TYPE_ID;
  SET_RECORD_TEXT(type, szTypeName, u"棋类游戏");
  session.SendUnit(MDM_GP_SERVER_LIST, SUB_GP_LIST_TYPE, &type, sizeof type);
  tagGameKind kind{};
  kind.wTypeID = TYPE_ID;
  kind.wSortID = 1;
  kind.wKindID = KIND_ID;
  kind.dwOnLineCount = TotalOnline();
  kind.dwFullCount = 500;
  SET_RECORD_TEXT(kind, szKindName, u"五子棋");
  SET_RECORD_TEXT(kind, szProcessName, u"Stonewick");
  session.SendUnit(MDM_GP_SERVER_LIST, SUB_GP_LIST_KIND, &kind, sizeof kind);
  for (const tagPublishedRoom& published : m_Rooms) {
    const tagGameServer server = ServerRecord(published);
    session.SendUnit(MDM_GP_SERVER_LIST, SUB_GP_LIST_SERVER, &server, sizeof server);
  }
  session.SendUnit(MDM_GP_SERVER_LIST, SUB_GP_LIST_FINISH);
}

bool CLogonService::OnKindServers(CPeerSession& session, const std::vector<BYTE>& data) const {
  // The request is a bare list of two-byte kind ids, so an odd size is malformed. An empty list is
  // allowed and gets only the finish.
  if (data.size() % 2 != 0 || data.size() > 2 * MAX_KIND_REQUEST) return false;
  CRecordReader reader(data.data(), data.size());
  for (std::size_t i = 0; i < data.size() / 2; ++i) {
    // Other kinds are passed over without an error, and the own kind listed twice sends the rooms
    // twice.
    if (reader.ReadWord() != KIND_ID) continue;
    for (const tagPublishedRoom& published : m_Rooms) {
      const tagGameServer server = ServerRecord(published);
      session.SendUnit(MDM_GP_SERVER_LIST, SUB_GP_LIST_SERVER, &server, sizeof server);
    }
  }
  // The finish returns the request's own bytes.
  return session.SendUnit(MDM_GP_SERVER_LIST, SUB_GP_SERVER_FINISH, data.data(), data.size());
}

bool CLogonService::OnOnlineCounts(CPeerSession& session, const std::vector<BYTE>& data) const {
  CRecordReader reader(data.data(), data.size());
  const WORD count = reader.ReadWord();
  // The size must match the count exactly: 3 ids take 2 + 6 = 8 bytes. Data too short for the
  // count itself fails on the reader.
  if (!reader.IsGood() || count > MAX_ONLINE_REQUEST || data.size() != 2 + 2u * count) return false;
  const tagOnLineCountInfo kindCount{KIND_ID, TotalOnline()};
  // The count of records, 1, with its low byte first, in the same form as the servers' count
  // below.
  std::vector<BYTE> kinds{1, 0};
  const BYTE* kindBytes = reinterpret_cast<const BYTE*>(&kindCount);
  kinds.insert(kinds.end(), kindBytes, kindBytes + sizeof kindCount);
  session.SendUnit(MDM_GP_SERVER_LIST, SUB_GR_KIND_ONLINE, kinds.data(), kinds.size());
  std::vector<tagOnLineCountInfo> known;
  for (WORD i = 0; i < count; ++i) {
    const WORD serverId = reader.ReadWord();
    // Ids of unknown rooms are left out, so the reply can hold fewer records than were asked for.
    for (const tagPublishedRoom& published : m_Rooms)
      if (published.room.wServerID == serverId) known.push_back({serverId, published.online->load()});
  }
  // Written from what was found, not from the requested count: 2 known rooms out of 3 give the
  // bytes 2 and 0.
  std::vector<BYTE> servers{BYTE(known.size()), BYTE(known.size() >> 8)};
  const BYTE* knownBytes = reinterpret_cast<const BYTE*>(known.data());
  servers.insert(servers.end(), knownBytes, knownBytes + known.size() * sizeof(tagOnLineCountInfo));
  return session.SendUnit(MDM_GP_SERVER_LIST, SUB_GR_SERVER_ONLINE, servers.data(), servers.size());
}
