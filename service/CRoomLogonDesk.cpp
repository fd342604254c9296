/*
 * Lets a user into the room in two steps. CheckLogon reads the logon record and asks the accounts
 * and standings, without touching room state; Admit then takes its result and decides from the
 * member list whether he is refused, enters as a new member or takes back the place of a member
 * without a session. Both ways in send the room through SendRoomTo and then the logon finish. The
 * records that others get of a member are built once and kept in his listing.
 */
#include "service/CRoomLogonDesk.h"

#include <ctime>
#include <memory>

#include "protocol/GameServerRecords.h"
#include "protocol/SeatRecords.h"
#include "service/CServiceDatabase.h"
#include "service/RecordFields.h"
#include "service/RoomUserRecords.h"

namespace {

constexpr std::size_t NICKNAME_CHARS = LEN_USER_NICKNAME - 1;
// What a member's records in the member list take, about.
constexpr std::size_t LISTING_BYTES = 160;

}  // namespace

std::optional<CRoomLogonDesk::tagLogonCheck> CRoomLogonDesk::CheckLogon(const CPeerSession& session,
                                                                       const std::vector<BYTE>& data) {
  tagRoomLogonUserID request{};
  if (!ReadExact(data, request)) return std::nullopt;
  tagLogonCheck check;
  check.userId = request.dwUserID;
  check.entry = m_Accounts.CheckUserId(check.userId, RECORD_TEXT(request, szPassword), PasswordSourceOf(session, false));
  // Read only after the password passed. Otherwise the standing keeps its defaults, which
  // RefusalOf does not look at because it tests the entry first.
  if (check.entry) check.standing = m_Standing.Read(check.userId);
  return check;
}

std::optional<CRoomLogonDesk::tagRefusal> CRoomLogonDesk::RefusalOf(const tagLogonCheck& check,
                                                                     const tagRoomMember* present) const {
  const tagAccountCheck& entry = check.entry;
  const tagRoomStanding& standing = check.standing;
  // A member without a session lost his link. He skips the closed-room and rating tests below, so
  // a rule changed meanwhile cannot keep him from his game.
  const bool returning = present != nullptr && present->session == nullptr;
  // This outcome and the delay are tested before the general failure, so that each keeps its own
  // text instead of the wrong-password one.
  if (entry.outcome == tagAccountCheck::Outcome::Unreadable)
    return tagRefusal{"account unreadable", u"服务器读取帐号失败，请稍后再试！"};
  if (entry.outcome == tagAccountCheck::Outcome::Delayed)
    return tagRefusal{"password delayed", u"密码错误次数太多，请" + WaitInWords(entry.waitSeconds) + u"后再进入房间。"};
  // Past this line the account is there to be dereferenced, as the rating test below and Admit do.
  if (!entry) return tagRefusal{"wrong user or password", u"用户名或密码错误，无法进入房间。"};
  if (present != nullptr && !returning) return tagRefusal{"already in the room on another link", u"您已经在本房间中了。"};
  // Any master order above 0 passes this test and the rating test.
  if (!returning && standing.masterOrder == 0 && m_Room.HasRule(RoomKinds::RULE_NO_ENTRY))
    return tagRefusal{"the room is closed to entry", u"抱歉，本房间暂时禁止进入！"};
  if (!returning && standing.masterOrder == 0 && !EntryScoreAllows(entry->rating))
    return tagRefusal{"rating outside the room's bounds", u"抱歉，您的积分不符合本房间的进入条件。"};
  return std::nullopt;
}

bool CRoomLogonDesk::Admit(CPeerSession& session, const tagLogonCheck& check, std::string& refusal) {
  const tagAccountCheck& entry = check.entry;
  const tagRoomStanding& standing = check.standing;
  tagRoomMember* present = m_Room.Find(check.userId);
  const bool returning = present != nullptr && present->session == nullptr;
  if (const std::optional<tagRefusal> refused = RefusalOf(check, present)) {
    const std::vector<BYTE> record = CodeAndText(0, refused->text);
    session.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_FAILURE, record.data(), record.size());
    refusal = refused->why;
    return false;
  }
  // A returning member keeps the account, standing and gifts that the room already holds; the
  // standing just read is not applied to him.
  if (returning) {
    Return(*present, session);
    return true;
  }
  auto member = std::make_unique<tagRoomMember>();
  member->account = *entry.account;
  // The cut affects only the room's copy of the account; substr leaves a shorter name as it is.
  member->account.nickname = member->account.nickname.substr(0, NICKNAME_CHARS);
  member->session = &session;
  member->standing = standing;
  member->onlineFrom = RoomClockMs();
  member->gifts = m_Standing.ReadGifts(check.userId, CRoomGiftDesk::GiftDay());
  {
    // The lock covers just this read and is released before anything is sent.
    const auto lock = m_Accounts.Database().Lock();
    member->lasting = ReadLastingProps(m_Accounts.Database(), check.userId, std::time(nullptr));
  }
  SendRoomTo(session, *member);
  // The others learn of the newcomer.
  m_Out.QueueToAll(ListingOf(*member));
  // Added only after the room was sent and the others were told, so the newcomer is not in the
  // list those steps start from. The pointer is empty from here on, which is why the finish goes
  // out through session.
  m_Room.Add(std::move(member));
  const WORD finish[2] = {0, 0};
  session.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH, finish, sizeof finish);
  return true;
}

bool CRoomLogonDesk::OnKeepAlive(tagRoomMember& member, const std::vector<BYTE>&) {
  return member.session->SendUnit(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE);
}

bool CRoomLogonDesk::EntryScoreAllows(LONG rating) const {
  const tagRoomSettings& settings = m_Room.Settings();
  // Both bounds are inclusive and a maximum of 0 means no upper limit. With 100 and 500, ratings
  // 100 and 500 pass and 501 does not; with 100 and 0, everything from 100 up passes. A minimum of
  // 0 still keeps negative ratings out.
  return rating >= settings.minEnterScore && (settings.maxEnterScore == 0 || rating <= settings.maxEnterScore);
}

void CRoomLogonDesk::SendRoomTo(CPeerSession& session, const tagRoomMember& member) {
  const tagRoomLogonSuccess rights{member.standing.userRight, member.standing.masterRight};
  session.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_SUCCESS, &rights, sizeof rights);
  const tagServerConfig config{CRoomServerState::TABLE_COUNT, CRoomServerState::CHAIR_COUNT, m_Room.Kind().serverType,
                               m_Room.Settings().serverRule};
  session.SendUnit(MDM_GR_CONFIG, SUB_GR_CONFIG_SERVER, &config, sizeof config);
  // Comes before the default rule and the match flag are read, so that both are sent as they stand
  // after it.
  m_HostedMatch.FollowHostedMatch();
  const tagRoomDefaultRule defaultRule{m_Room.DefaultRule(), BYTE(m_Room.IsMatchRoom() ? 1 : 0)};
  session.SendUnit(MDM_GR_STATUS, SUB_GR_ROOM_RULE, &defaultRule, sizeof defaultRule);
  // The states of all tables, joined in table order into one unit.
  std::vector<BYTE> states;
  for (WORD i = 0; i < CRoomServerState::TABLE_COUNT; ++i) {
    const std::vector<BYTE> state = m_Room.TableState(i);
    states.insert(states.end(), state.begin(), state.end());
  }
  session.SendUnit(MDM_GR_STATUS, SUB_GR_TABLE_STATUS, states.data(), states.size());
  for (WORD i = 0; i < CRoomServerState::TABLE_COUNT; ++i)
    if (m_Room.Table(i).published) m_Published.SendPublished(session, i);
  // Everybody else, in one write, then the user himself.
  std::vector<BYTE> users;
  // Only an estimate: 50 members reserve 8000 bytes, and longer listings simply make the vector
  // grow.
  users.reserve(m_Room.Members().size() * LISTING_BYTES);
  for (const auto& [id, other] : m_Room.Members()) {
    // A returning member is already in the list, a newcomer is not yet; the test keeps the former
    // from getting himself twice.
    if (other.get() == &member) continue;
    const std::vector<BYTE>& listed = ListingOf(*other);
    users.insert(users.end(), listed.begin(), listed.end());
  }
  session.SendRaw(users.data(), users.size());
  // The user himself by his full record: his client takes his experience,
  // charm and wealth from the first record of him, which the short one
  // does not carry.
  const std::vector<BYTE> own = FullUserRecord(member);
  session.SendUnit(MDM_GR_USER, SUB_GR_USER_INFO, own.data(), own.size());
  const std::vector<BYTE> titles = CRoomTitleDesk::TitleUnit(member);
  session.SendRaw(titles.data(), titles.size());
  // The line the room's marquee shows.
  m_Out.SendSystemMessage(member, SMT_MARQUEE, u"欢迎来到" + std::u16string(m_Room.Kind().name) + u"，祝您对局愉快！");
}

// An empty listing means that it has to be built. Code that changes what these records show must
// clear it, or later newcomers get the old state. The reference points into the member, so it
// holds only as long as the member and his listing stay untouched.
const std::vector<BYTE>& CRoomLogonDesk::ListingOf(const tagRoomMember& member) {
  if (member.listing.empty()) {
    member.listing = CRoomServerOutput::EnterUnits(member);
    const std::vector<BYTE> titles = CRoomTitleDesk::TitleUnit(member);
    member.listing.insert(member.listing.end(), titles.begin(), titles.end());
  }
  return member.listing;
}

void CRoomLogonDesk::Return(tagRoomMember& member, CPeerSession& session) {
  // The link and status are set before anything is sent, because the calls below work from the
  // member. His table is left alone and picks the game that is sent at the end.
  member.session = &session;
  member.offlineSince = 0;
  member.onlineFrom = RoomClockMs();
  member.status = tagRoomMember::STATUS_PLAYING;
  SendRoomTo(session, member);
  m_Out.SendStatus(member);
  const WORD finish[2] = {0, 0};
  session.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH, finish, sizeof finish);
  // The game window that the finish opens takes the game up.
  m_Seating.SendPlayScene(member, member.table);
  m_Out.SendMoveList(member, member.table);
}
