// The lobby services' refusals, unit by unit: a record of the wrong size
// ends that link only, unknown ids and unaffordable purchases are answered
// with the failure reply and change nothing.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/quilstone/CMD5.h"
#include "protocol/FaceDownloadRecords.h"
#include "protocol/MailRecords.h"
#include "protocol/ManualRecords.h"
#include "protocol/MatchRecords.h"
#include "protocol/RankRecords.h"
#include "protocol/SocietyRecords.h"
#include "protocol/StoreRecords.h"
#include "protocol/UserProfileRecords.h"
#include "protocol/UserServiceRecords.h"
#include "service/CGameJournal.h"
#include "tests/service/LobbyServiceFixture.h"

namespace lobbyservice {
namespace {

// A client link to the service, spoken through a session of its own.
class RawLink {
public:
  // m_Session opens on an already connected socket, since Connect runs first as its constructor
  // argument. A failed connect is reported as a test failure there, and the object is still built,
  // so the next Send or logon is where a test would stop.
  explicit RawLink(WORD port) : m_Session(Connect(port), m_bStopping) {}
  bool Send(WORD main, WORD sub, const std::vector<BYTE>& data = {}) {
    return m_Session.SendUnit(main, sub, data.data(), data.size());
  }
  // The next unit, or false when the link closed or stayed quiet.
  bool Next(tagPeerUnit& unit) { return m_Session.ReadUnit(unit, PEER_IDLE_MS); }
  // Logs on as the account of the fixture's password; what follows acts for it.
  bool LogOn(const std::u16string& account) {
    // The "pw-" prefix has to match the one AddAccount in the fixture gives each account. An
    // account created with another password could not log on through here.
    if (!Send(MDM_GP_LOGON, SUB_GP_LOGON_ACCOUNTS, LogonRequest(account, u"pw-" + account))) return false;
    // Reading stops right at the finish unit, so whatever the service sends next is left for the
    // caller's own Next(). The tests count on this: the first unit they read after LogOn must be
    // the reply to their request.
    for (tagPeerUnit unit; Next(unit);) {
      // Units of other main commands that arrive during the logon are dropped, and so are logon
      // units that are neither failure nor finish. Without this a sub command of another group
      // that shares a number could be taken for the result.
      if (unit.head.wMainCmdID != MDM_GP_LOGON) continue;
      if (unit.head.wSubCmdID == SUB_GP_LOGON_FAILURE) return false;
      if (unit.head.wSubCmdID == SUB_GP_LOGON_FINISH) return true;
    }
    // The link closed or went quiet for PEER_IDLE_MS before either result came, which counts as no
    // logon.
    return false;
  }
  // A false ReadUnit alone could just mean a quiet link, so IsOpen is asked afterwards to tell a
  // real close from a timeout. Any unit that arrives also makes the result false: the service has
  // to end the link without sending a reply first. When the service wrongly keeps the link open,
  // this takes the full PEER_IDLE_MS to say so.
  bool IsClosedByService() {
    tagPeerUnit unit;
    return !m_Session.ReadUnit(unit, PEER_IDLE_MS) && !m_Session.IsOpen();
  }

private:
  // Static because it runs in the initializer list, before m_Session exists.
  static int Connect(WORD port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not compile
    // in a function that returns an int.
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
  }
  // Must stay declared above m_Session. Members are built in declaration order and the session's
  // constructor is handed this flag, so with the two swapped it would get an object that is not
  // yet constructed. Nothing in this class ever sets it to true.
  std::atomic<bool> m_bStopping{false};
  CPeerSession m_Session;
};

// Copies the object as it lies in memory, padding included, so T must be a plain record whose
// layout is the wire layout. The type of the argument decides the size sent: a DWORD user id gives
// a four-byte request, while the same id held in a std::int64_t would give eight bytes and be a
// record of the wrong size.
template <class T>
std::vector<BYTE> Bytes(const T& record) {
  const BYTE* at = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(at, at + sizeof record);
}

// A request and the reply it must get on one link.
struct tagAskedAnswer {
  // Printed with each failed check, since all cases run through the same few lines of the loop.
  const char* name;
  WORD main, sub;
  std::vector<BYTE> data;
  // The expected sub command. The reply's main command is not listed because it must equal the
  // main command of the request.
  WORD answer;
};

// gtest builds a new fixture object for each TEST_F, so each test has its own account book and
// service and may reuse account names such as "own".
class LobbyRefusalTest : public LobbyServiceFixture {
protected:
  // Sends each request in turn on one link, logged on as the account, and
  // checks each reply's command.
  void ExpectEachAnswered(const std::u16string& account, const std::vector<tagAskedAnswer>& cases) {
    // One link serves all cases on purpose: a refusal answered with a reply must leave the link
    // usable, and if the service closed it, the next case would fail. It also means each request
    // must bring exactly one unit, because a second one would be read as the answer to the
    // following case.
    RawLink link(server.GetPort());
    // The ASSERTs here return from this helper, not from the test that called it. The caller's
    // checks of the database still run afterwards, even when a case was cut short.
    ASSERT_TRUE(link.LogOn(account));
    for (const tagAskedAnswer& c : cases) {
      ASSERT_TRUE(link.Send(c.main, c.sub, c.data)) << c.name;
      tagPeerUnit unit;
      ASSERT_TRUE(link.Next(unit)) << c.name;
      EXPECT_EQ(unit.head.wMainCmdID, c.main) << c.name;
      EXPECT_EQ(unit.head.wSubCmdID, c.answer) << c.name;
    }
  }
};

// Sizes are tried on both sides of what a handler takes, and for records that end in text also
// sizes that split a character. For the signature, a four-byte id and one two-byte character make
// 6 bytes, a size used as acceptable further down; 7 would leave half a character.
TEST_F(LobbyRefusalTest, ARecordOfTheWrongSizeEndsThatLinkOnly) {
  const DWORD own = AddAccount(u"own", u"自己");
  const struct {
    const char* name;
    WORD main, sub;
    std::size_t size;
  } cases[] = {
      {"short mail list", MDM_GP_MAIL, SUB_GP_MAIL_LIST, 21},
      {"long mail read", MDM_GP_MAIL, SUB_GP_MAIL_READ, 5},
      {"short mail send", MDM_GP_MAIL, SUB_GP_MAIL_SEND, 329},
      {"short delete", MDM_GP_MAIL, SUB_GP_MAIL_DELETE, 3},
      {"short rank list", MDM_GP_RANK, SUB_GP_RANK_LIST, 8},
      {"goods with data", MDM_GP_PROPERTY, SUB_GP_PROPERTY_LIST, 1},
      {"short package", MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, 3},
      {"short buy", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, 12},
      {"long use", MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, 13},
      {"short own society", MDM_GP_SOCIETY, SUB_GP_SOCIETY_MINE, 3},
      {"long society list", MDM_GP_SOCIETY, SUB_GP_SOCIETY_LIST, 9},
      {"short creation", MDM_GP_SOCIETY, SUB_GP_SOCIETY_CREATE, 153},
      {"notice without its text", MDM_GP_SOCIETY, SUB_GP_SOCIETY_NOTICE, 136},
      {"notice of an odd size", MDM_GP_SOCIETY, SUB_GP_SOCIETY_NOTICE, 141},
      {"notice too long", MDM_GP_SOCIETY, SUB_GP_SOCIETY_NOTICE, 394},
      {"institutes with data", MDM_GP_SOCIETY, SUB_GP_SOCIETY_INSTITUTES, 1},
      {"short own records", MDM_GP_MANUAL, SUB_GP_QUERY_OWN_MANUALS, 5},
      {"short lookup", MDM_GP_MANUAL, SUB_GP_QUERY_USER_MANUALS, 26},
      {"short record", MDM_GP_MANUAL, SUB_GP_QUERY_MANUAL, 7},
      {"short password change", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_LOGON_PASS, 135},
      {"profile change without its head", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_INDIVIDUAL, 6},
      {"short face upload", MDM_GP_USER_SERVICE, SUB_GP_CUSTOM_FACE_INFO, 9220},
      {"long face download", MDM_GP_USER_SERVICE, SUB_GP_DOWNLOAD_FACE, 5},
      {"signature of an odd size", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_UNDER_WRITE, 7},
      {"signature too long", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_UNDER_WRITE, 70},
  };
  // Logged on as the same account as the links that get closed, and kept open through the whole
  // loop. It would notice if the service ended the user's other links, or stopped serving
  // altogether, because of one bad record.
  RawLink bystander(server.GetPort());
  ASSERT_TRUE(bystander.LogOn(u"own"));
  for (const auto& c : cases) {
    // A new link for each case, since the expected outcome is that the service closes it.
    RawLink hostile(server.GetPort());
    ASSERT_TRUE(hostile.LogOn(u"own")) << c.name;
    // The sender passed is the user this link logged on as. A request naming somebody else ends
    // the link too, which would hide whether the size was the reason.
    ASSERT_TRUE(hostile.Send(c.main, c.sub, FromSender(c.main, c.sub, c.size, own))) << c.name;
    EXPECT_TRUE(hostile.IsClosedByService()) << c.name;
    // Asked after every case rather than once at the end, so that a failure names the record that
    // disturbed the other link.
    ASSERT_TRUE(bystander.Send(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, Bytes(own))) << c.name;
    tagPeerUnit unit;
    ASSERT_TRUE(bystander.Next(unit)) << c.name;
    EXPECT_EQ(unit.head.wSubCmdID, SUB_GP_PROPERTY_PACKAGE) << c.name;
  }
}

TEST_F(LobbyRefusalTest, RequestsActOnlyForTheUserWhoLoggedOnOrShowedHisTicket) {
  const DWORD own = AddAccount(u"own", u"自己");
  const DWORD other = AddAccount(u"other", u"别人");
  Run("INSERT INTO mail (to_user, from_user, from_name, title, body, sent) VALUES (?1, ?2, '别人', 't', 'b', 0)", own, other);
  // The database assigns the id, so it is read back; both the stranger and the owner ask for this
  // mail below.
  const std::int64_t mailId = Count("SELECT mail_id FROM mail WHERE to_user = ?1", own);
  // Sends one request and gives the sub command of the first unit that comes back, or 0 when the
  // send failed, the link closed or nothing arrived in time.
  const auto answered = [](RawLink& link, WORD main, WORD sub, const std::vector<BYTE>& data) {
    tagPeerUnit unit;
    return link.Send(main, sub, data) && link.Next(unit) ? unit.head.wSubCmdID : WORD(0);
  };
  {
    RawLink anonymous(server.GetPort());
    // The id belongs to a real account and the size is right, so the missing logon is the one
    // thing left to refuse. It ends the link instead of bringing a failure reply.
    ASSERT_TRUE(anonymous.Send(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, Bytes(own)));
    EXPECT_TRUE(anonymous.IsClosedByService()) << "a service request before any logon";
  }
  {
    RawLink link(server.GetPort());
    ASSERT_TRUE(link.LogOn(u"other"));
    // A mail request carries a mail id and no user, so ownership can be judged only by who logged
    // on. The refusal is a reply, the same one an unknown mail id gets, and the link stays open.
    // The cast to DWORD keeps the request at four bytes.
    EXPECT_EQ(answered(link, MDM_GP_MAIL, SUB_GP_MAIL_READ, Bytes(DWORD(mailId))), SUB_GP_MAIL_FAILURE)
        << "another user's mail reads as gone";
    // The delete is acknowledged like a successful one although the mail is not his; the count
    // after this block shows that the row was left alone.
    EXPECT_EQ(answered(link, MDM_GP_MAIL, SUB_GP_MAIL_DELETE, Bytes(DWORD(mailId))), SUB_GP_MAIL_DELETE);
    // Shows that the link still serves its own user after the two requests for a foreign mail, so
    // the close that follows comes from the id named in the next request.
    EXPECT_EQ(answered(link, MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, Bytes(other)), SUB_GP_PROPERTY_PACKAGE);
    ASSERT_TRUE(link.Send(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, Bytes(own)));
    EXPECT_TRUE(link.IsClosedByService()) << "a request naming another user";
  }
  // Count gives -1 when there is no row, so 0 proves both that the mail was not deleted and that
  // it was not marked as read. This has to come before the owner reads it further down.
  EXPECT_EQ(Count("SELECT read FROM mail WHERE mail_id = ?1", mailId), 0) << "still there, unread";
  RawClient logon(server.GetPort());
  std::vector<BYTE> ticket = LogOnLink(logon, u"own", u"pw-own");
  // Must stop the test on a mismatch: the changes to the ticket below touch its first byte and
  // drop its last, which needs a ticket that is not empty.
  ASSERT_EQ(ticket.size(), std::size_t(MISSION_TICKET_SIZE));
  {
    RawLink later(server.GetPort());
    // The ticket takes the place of a logon on this new link. No reply to it is read; the next
    // unit is already expected to be the answer to the mail request, so a service that
    // acknowledged the ticket would fail the check after this.
    ASSERT_TRUE(later.Send(MDM_MISSION_CONTROL, SUB_MISSION_SESSION_TICKET, ticket));
    EXPECT_EQ(answered(later, MDM_GP_MAIL, SUB_GP_MAIL_READ, Bytes(DWORD(mailId))), SUB_GP_MAIL_READ);
    ASSERT_TRUE(later.Send(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, Bytes(other)));
    EXPECT_TRUE(later.IsClosedByService()) << "a ticket acts for its own user only";
  }
  // Flipping the lowest bit always changes the byte, 0x40 to 0x41 for example, and keeps the
  // length. The ticket is changed in place, so this must follow its last genuine use.
  ticket[0] ^= 1;
  // The first variant has the right length but one wrong bit, the second is one byte short as
  // well. Both must end the link at once, with no further request sent.
  for (const std::vector<BYTE>& wrong : {ticket, std::vector<BYTE>(ticket.begin(), ticket.end() - 1)}) {
    RawLink forged(server.GetPort());
    ASSERT_TRUE(forged.Send(MDM_MISSION_CONTROL, SUB_MISSION_SESSION_TICKET, wrong));
    EXPECT_TRUE(forged.IsClosedByService()) << "a ticket the service never issued, or a piece of one";
  }
}

TEST_F(LobbyRefusalTest, EveryRequestNamingAnotherUserEndsTheLinkAndChangesNothing) {
  const DWORD own = AddAccount(u"own", u"自己");
  const DWORD other = AddAccount(u"other", u"别人");
  Run("INSERT INTO mail (to_user, from_user, from_name, title, body, sent) VALUES (?1, ?2, '自己', 't', 'b', 0)", other, own);
  // A known balance to compare with at the end.
  Run("UPDATE accounts SET silver = ?2 WHERE user_id = ?1", other, 1000);
  // Each request at a size its handler takes, naming its sender at the offset.
  const struct {
    const char* name;
    WORD main, sub;
    // Where the sender's id starts depends on the command, not just on the record type.
    // tagSocietyTriple has the acting user at 0 for approving, at 4 for expelling and at 8 for
    // leaving an institute. A wrong offset would put the foreign id in another field and leave 0
    // as the sender. A new command that names its sender needs a row here.
    std::size_t size, senderAt;
  } cases[] = {
      {"own society", MDM_GP_SOCIETY, SUB_GP_SOCIETY_MINE, sizeof(DWORD), 0},
      {"members", MDM_GP_SOCIETY, SUB_GP_SOCIETY_MEMBERS, sizeof(tagSocietyPair), 4},
      {"applicants", MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPLICANTS, sizeof(tagSocietyPair), 4},
      {"funds", MDM_GP_SOCIETY, SUB_GP_SOCIETY_FUNDS, sizeof(tagSocietyPair), 4},
      {"founding", MDM_GP_SOCIETY, SUB_GP_SOCIETY_CREATE, sizeof(tagSocietyCreate), 0},
      {"dismissing", MDM_GP_SOCIETY, SUB_GP_SOCIETY_DISMISS, sizeof(tagSocietyPair), 4},
      {"upgrading", MDM_GP_SOCIETY, SUB_GP_SOCIETY_UPGRADE, sizeof(tagSocietyPair), 4},
      {"renaming", MDM_GP_SOCIETY, SUB_GP_SOCIETY_RENAME, sizeof(tagSocietyRename), 4},
      {"a logo", MDM_GP_SOCIETY, SUB_GP_SOCIETY_UPLOAD_LOGO, sizeof(tagSocietyUploadLogo), 4},
      {"a notice", MDM_GP_SOCIETY, SUB_GP_SOCIETY_NOTICE, offsetof(tagSocietyNotice, szNotice) + 2, 4},
      {"a new chief", MDM_GP_SOCIETY, SUB_GP_SOCIETY_TRANSFER_CHIEF, sizeof(tagSocietyTriple), 4},
      {"a manager", MDM_GP_SOCIETY, SUB_GP_SOCIETY_SET_MANAGER, sizeof(tagSocietyTriple), 4},
      {"a plain member", MDM_GP_SOCIETY, SUB_GP_SOCIETY_SET_MEMBER, sizeof(tagSocietyTriple), 4},
      {"expelling", MDM_GP_SOCIETY, SUB_GP_SOCIETY_EXPEL, sizeof(tagSocietyTriple), 4},
      {"applying", MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPLY, sizeof(tagSocietyPair), 4},
      {"approving", MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPROVE, sizeof(tagSocietyTriple), 0},
      {"rejecting", MDM_GP_SOCIETY, SUB_GP_SOCIETY_REJECT, sizeof(tagSocietyTriple), 0},
      {"donating", MDM_GP_SOCIETY, SUB_GP_SOCIETY_DONATE, sizeof(tagSocietyDonate), 4},
      {"leaving", MDM_GP_SOCIETY, SUB_GP_SOCIETY_QUIT, sizeof(tagSocietyPair), 4},
      {"resigning", MDM_GP_SOCIETY, SUB_GP_SOCIETY_RESIGN, sizeof(tagSocietyPair), 4},
      {"granting", MDM_GP_SOCIETY, SUB_GP_SOCIETY_GRANT, sizeof(tagSocietyGrant), 4},
      {"inviting a merger", MDM_GP_SOCIETY, SUB_GP_SOCIETY_INVITE_MERGE, sizeof(tagSocietyTriple), 0},
      {"accepting a merger", MDM_GP_SOCIETY, SUB_GP_SOCIETY_ACCEPT_MERGE, sizeof(tagSocietyAcceptMerge), 0},
      {"refusing a merger", MDM_GP_SOCIETY, SUB_GP_SOCIETY_REFUSE_MERGE, sizeof(tagSocietyTriple), 0},
      {"an institute", MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPLY_INSTITUTE, sizeof(tagInstituteApply), 8},
      {"leaving an institute", MDM_GP_SOCIETY, SUB_GP_SOCIETY_QUIT_INSTITUTE, sizeof(tagSocietyTriple), 8},
      {"a match player", MDM_GP_SOCIETY, SUB_GP_SOCIETY_MATCH_PLAYER, sizeof(tagSocietyMatchPlayer), 4},
      {"an exchange", MDM_GP_SOCIETY, SUB_GP_SOCIETY_INVITE_EXCHANGE, sizeof(tagSocietyExchangeInvite), 0},
      {"exchange settings", MDM_GP_SOCIETY, SUB_GP_SOCIETY_ANSWER_EXCHANGE, sizeof(tagSocietyExchangeSettings), 4},
      {"accepting an exchange", MDM_GP_SOCIETY, SUB_GP_SOCIETY_ACCEPT_EXCHANGE, sizeof(tagSocietyExchangeAnswer), 0},
      {"rejecting an exchange", MDM_GP_SOCIETY, SUB_GP_SOCIETY_REJECT_EXCHANGE, sizeof(tagSocietyExchangeAnswer), 0},
      {"sending mail", MDM_GP_MAIL, SUB_GP_MAIL_SEND, sizeof(tagMailSendRequest), offsetof(tagMailSendRequest, dwUserID)},
      {"deleting all mail", MDM_GP_MAIL, SUB_GP_MAIL_DELETE_ALL, sizeof(DWORD), 0},
      {"the package", MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, sizeof(DWORD), 0},
      {"buying", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, sizeof(tagPropertyBuyRequest),
       offsetof(tagPropertyBuyRequest, dwUserID)},
      {"using a prop", MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, sizeof(tagPropertyUseRequest),
       offsetof(tagPropertyUseRequest, dwUserID)},
      {"own records", MDM_GP_MANUAL, SUB_GP_QUERY_OWN_MANUALS, sizeof(DWORD), 0},
      {"a paid lookup", MDM_GP_MANUAL, SUB_GP_QUERY_USER_MANUALS, sizeof(tagQueryUserManuals),
       offsetof(tagQueryUserManuals, dwUserID)},
      {"the match list", MDM_GP_MATCH, SUB_GP_MATCH_LIST, sizeof(tagMatchListRequest), offsetof(tagMatchListRequest, dwUserID)},
      {"a match", MDM_GP_MATCH, SUB_GP_MATCH_INFO, sizeof(tagMatchRequest), offsetof(tagMatchRequest, dwUserID)},
      {"its players", MDM_GP_MATCH, SUB_GP_MATCH_PLAYERS, sizeof(tagMatchRequest), offsetof(tagMatchRequest, dwUserID)},
      {"its bracket", MDM_GP_MATCH, SUB_GP_MATCH_TABLE, sizeof(tagMatchRequest), offsetof(tagMatchRequest, dwUserID)},
      {"signing up", MDM_GP_MATCH, SUB_GP_MATCH_SIGN_UP, sizeof(tagMatchRequest), offsetof(tagMatchRequest, dwUserID)},
      {"quitting a match", MDM_GP_MATCH, SUB_GP_MATCH_QUIT, sizeof(tagMatchRequest), offsetof(tagMatchRequest, dwUserID)},
      {"a reward", MDM_GP_MATCH, SUB_GP_MATCH_REWARD, sizeof(tagMatchRequest), offsetof(tagMatchRequest, dwUserID)},
      {"the password", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_LOGON_PASS, sizeof(tagModifyLogonPass),
       offsetof(tagModifyLogonPass, dwUserID)},
      {"the signature", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_UNDER_WRITE, sizeof(DWORD) + 2, 0},
      {"a system face", MDM_GP_USER_SERVICE, SUB_GP_SYSTEM_FACE_INFO, sizeof(tagSystemFaceRequest),
       offsetof(tagSystemFaceRequest, dwUserID)},
      {"a custom face", MDM_GP_USER_SERVICE, SUB_GP_CUSTOM_FACE_INFO, sizeof(tagCustomFaceRequest),
       offsetof(tagCustomFaceRequest, dwUserID)},
      {"the profile", MDM_GP_USER_SERVICE, SUB_GP_QUERY_INDIVIDUAL, sizeof(DWORD), 0},
      {"a profile change", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_INDIVIDUAL, sizeof(tagModifyIndividual),
       offsetof(tagModifyIndividual, dwUserID)},
      {"the nickname", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_NICKNAME, sizeof(tagModifyNickName),
       offsetof(tagModifyNickName, dwUserID)},
      {"the e-mail", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_SECURITY_EMAIL, sizeof(tagModifySecurityEmail),
       offsetof(tagModifySecurityEmail, dwUserID)},
  };
  for (const auto& c : cases) {
    RawLink hostile(server.GetPort());
    ASSERT_TRUE(hostile.LogOn(u"own")) << c.name;
    // The vector starts zeroed, so the foreign id is the one field with a value. The id must fit
    // behind its offset: a triple is 12 bytes, and an id at 8 fills the bytes 8 to 11.
    std::vector<BYTE> request(c.size);
    std::memcpy(request.data() + c.senderAt, &other, sizeof other);
    ASSERT_TRUE(hostile.Send(c.main, c.sub, request)) << c.name;
    // A closed link is demanded here, not a failure reply: those are for requests that name the
    // right user but ask for something he cannot have.
    EXPECT_TRUE(hostile.IsClosedByService()) << c.name << " for another user";
  }
  // The mail inserted above must be the only one. A count of 0 would mean that the request to
  // delete all mail was carried out for him.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mail WHERE to_user = ?1", other), 1) << "his mailbox is his";
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", other), 1000);
}

TEST_F(LobbyRefusalTest, RefusedRequestsGetTheFailureReplyAndChangeNothing) {
  const DWORD own = AddAccount(u"own", u"自己");
  // Run always binds two integers, so ingots come in as ?2 and the silver is written into the
  // statement. Both balances are compared again after the refused purchases.
  Run("UPDATE accounts SET ingots = ?2, silver = 50 WHERE user_id = ?1", own, 9);
  // Owning exactly one of prop 17 puts the request to use two just over the limit.
  Run("INSERT INTO packages (user_id, property_id, count) VALUES (?1, 17, ?2)", own, 1);
  const auto buy = [&](WORD id, WORD count, DWORD user) { return Bytes(tagPropertyBuyRequest{id, count, user, 0, 0}); };
  const auto use = [&](WORD id, WORD count, DWORD user) { return Bytes(tagPropertyUseRequest{id, count, user, 0}); };
  const std::vector<tagAskedAnswer> cases = {
      {"above the ingots", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(1, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"above the silver", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(11, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"ingots for one, not two", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(19, 2, own), SUB_GP_PROPERTY_FAILURE},
      {"none at all", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(18, 0, own), SUB_GP_PROPERTY_FAILURE},
      {"more than a purchase holds", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(18, 11, own), SUB_GP_PROPERTY_FAILURE},
      {"goods not on offer", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(80, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"more than owned", MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, use(17, 2, own), SUB_GP_PROPERTY_FAILURE},
      {"a prop not owned", MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, use(11, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"a prop that has no use", MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, use(18, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"an unknown mail read", MDM_GP_MAIL, SUB_GP_MAIL_READ, Bytes(DWORD(4242)), SUB_GP_MAIL_FAILURE},
  };
  // All ten refusals pass over a single link, so none of them may close it.
  ExpectEachAnswered(u"own", cases);
  EXPECT_EQ(Count("SELECT ingots FROM accounts WHERE user_id = ?1", own), 9);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", own), 50);
  // Count always binds one parameter. "WHERE ?1" bound to 1 is true for every row, which gives the
  // parameter a place without filtering anything.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM purchases WHERE ?1", 1), 0);
  // Still the one that was put in: the refused uses took nothing off.
  EXPECT_EQ(Count("SELECT count FROM packages WHERE user_id = ?1", own), 1);
  // A mail to an unknown nickname is refused with a text.
  RawLink link(server.GetPort());
  // The helper's link was local to it and is gone, so this one logs on anew.
  ASSERT_TRUE(link.LogOn(u"own"));
  tagMailSendRequest send{};
  send.dwUserID = own;
  // Four bytes are two UTF-16 characters. The record was zeroed when declared, so the text is
  // already terminated; the same holds for the subject and the body.
  std::memcpy(send.szReceiver, u"无人", 4);
  std::memcpy(send.szSubject, u"标题", 4);
  std::memcpy(send.szBody, u"正文", 4);
  ASSERT_TRUE(link.Send(MDM_GP_MAIL, SUB_GP_MAIL_SEND, Bytes(send)));
  tagPeerUnit unit;
  ASSERT_TRUE(link.Next(unit));
  EXPECT_EQ(unit.head.wSubCmdID, SUB_GP_MAIL_FAILURE);
  EXPECT_GT(unit.data.size(), 6u);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mail WHERE ?1", 1), 0);
}

// The accounts are set up so that each case has one intended reason to be refused: a plain member,
// a chief, the chief of another society, one without funds and one with them. All refusals must be
// replies, and the tables must look the same afterwards.
TEST_F(LobbyRefusalTest, SocietiesRefuseWhatTheRolesAndFundsDoNotAllow) {
  const DWORD chief = AddAccount(u"chief", u"团长");
  const DWORD member = AddAccount(u"member", u"成员");
  const DWORD other = AddAccount(u"other", u"别人");
  Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '甲社', ?2, 0)", 1, chief);
  Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '乙社', ?2, 0)", 2, other);
  // "AND ?2" bound to 1 is always true and merely uses up the second parameter that Run insists
  // on. Role 5 goes with the user entered as chief_id, role 0 with the plain member.
  Run("UPDATE accounts SET society_id = 1, society_role = 5, silver = 100 WHERE user_id = ?1 AND ?2", chief, 1);
  Run("UPDATE accounts SET society_id = 1, society_role = 0, silver = 100 WHERE user_id = ?1 AND ?2", member, 1);
  Run("UPDATE accounts SET society_id = 2, society_role = 5 WHERE user_id = ?1 AND ?2", other, 1);
  // He has applied to society 1 while belonging to society 2. The application exists, so approving
  // it can fail only over his membership, unlike the case of the one who never applied.
  Run("INSERT INTO society_applications (user_id, society_id, applied) VALUES (?1, ?2, 0)", other, 1);
  tagSocietyCreate create{chief, {}, {}};
  std::memcpy(create.szSocietyName, u"丙社", 4);
  tagSocietyCreate poorCreate = create;
  poorCreate.dwUserID = AddAccount(u"poor", u"穷人");
  // Copied from the record above and then changed in two places: the name here, and the user a few
  // lines down once the rich account exists.
  tagSocietyCreate takenName = poorCreate;
  std::memcpy(takenName.szSocietyName, u"甲社", 4);
  // Has silver of his own, so that the case turns on the taken name and not on his purse.
  Run("UPDATE accounts SET silver = 1000 WHERE user_id = ?1 AND ?2", AddAccount(u"rich", u"富人"), 1);
  // The id that AddAccount returned went straight into Run, so it is looked up again by account
  // name.
  takenName.dwUserID = DWORD(Count("SELECT user_id FROM accounts WHERE account = 'rich' AND ?1", 1));
  const struct {
    const char* name;
    // The account to log on as. It has to be the user named as the sender in the data, or the
    // service would end the link instead of replying.
    const char16_t* as;
    WORD sub;
    std::vector<BYTE> data;
  } cases[] = {
      {"joining a second society", u"member", SUB_GP_SOCIETY_APPLY, Bytes(tagSocietyPair{2, member})},
      {"applying to no society", u"poor", SUB_GP_SOCIETY_APPLY, Bytes(tagSocietyPair{99, poorCreate.dwUserID})},
      {"founding while a member", u"chief", SUB_GP_SOCIETY_CREATE, Bytes(create)},
      {"founding without the silver", u"poor", SUB_GP_SOCIETY_CREATE, Bytes(poorCreate)},
      {"founding under a taken name", u"rich", SUB_GP_SOCIETY_CREATE, Bytes(takenName)},
      {"a member approving", u"member", SUB_GP_SOCIETY_APPROVE, Bytes(tagSocietyTriple{member, 1, other})},
      {"approving one who has a society", u"chief", SUB_GP_SOCIETY_APPROVE, Bytes(tagSocietyTriple{chief, 1, other})},
      {"approving one who never applied", u"chief", SUB_GP_SOCIETY_APPROVE,
       Bytes(tagSocietyTriple{chief, 1, poorCreate.dwUserID})},
      {"the chief leaving", u"chief", SUB_GP_SOCIETY_QUIT, Bytes(tagSocietyPair{1, chief})},
      {"leaving a society not one's own", u"member", SUB_GP_SOCIETY_QUIT, Bytes(tagSocietyPair{2, member})},
      {"a member dismissing", u"member", SUB_GP_SOCIETY_DISMISS, Bytes(tagSocietyPair{1, member})},
      {"donating above the silver", u"member", SUB_GP_SOCIETY_DONATE, Bytes(tagSocietyDonate{1, member, 101})},
      {"donating nothing", u"member", SUB_GP_SOCIETY_DONATE, Bytes(tagSocietyDonate{1, member, 0})},
      {"donating to another society", u"member", SUB_GP_SOCIETY_DONATE, Bytes(tagSocietyDonate{2, member, 10})},
      {"a member reading the applicants", u"member", SUB_GP_SOCIETY_APPLICANTS, Bytes(tagSocietyPair{1, member})},
      {"an outsider reading the fund", u"other", SUB_GP_SOCIETY_FUNDS, Bytes(tagSocietyPair{1, other})},
      {"an unknown society", u"member", SUB_GP_SOCIETY_INFO, Bytes(tagSocietyInfoRequest{4242, {}})},
  };
  RawLink link(server.GetPort());
  for (const auto& c : cases) {
    // The same link logs on again for each case, often as a different user. The service must
    // therefore accept a later logon on an open link and act for the latest user; if it kept the
    // first one, the request would name a stranger and the link would close.
    ASSERT_TRUE(link.LogOn(c.as)) << c.name;
    ASSERT_TRUE(link.Send(MDM_GP_SOCIETY, c.sub, c.data)) << c.name;
    tagPeerUnit unit;
    ASSERT_TRUE(link.Next(unit)) << c.name;
    EXPECT_EQ(unit.head.wSubCmdID, SUB_GP_SOCIETY_FAILURE) << c.name;
    EXPECT_GT(unit.data.size(), 6u) << c.name << ": a failure says why";
  }
  // The two societies from the setup: three attempts at founding added none, and the member's
  // attempt to dismiss removed none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM societies WHERE ?1", 1), 2);
  EXPECT_EQ(Count("SELECT society_id FROM accounts WHERE user_id = ?1", member), 1);
  EXPECT_EQ(Count("SELECT society_id FROM accounts WHERE user_id = ?1", other), 2);
  EXPECT_EQ(Count("SELECT society_role FROM accounts WHERE user_id = ?1", chief), 5);
  // Of the three donations, 101 is one more than he has, 0 is nothing, and 10 is affordable but
  // goes to a society that is not his. None may touch his silver, or the fund checked next.
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", member), 100);
  EXPECT_EQ(Count("SELECT fund FROM societies WHERE society_id = ?1", 1), 0);
  // The refused approval must leave the application standing.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM society_applications WHERE user_id = ?1", other), 1);
}

TEST_F(LobbyRefusalTest, RecordsAndUserServicesRefuseWhatTheAccountsDoNotAllow) {
  const DWORD own = AddAccount(u"own", u"自己");
  const DWORD other = AddAccount(u"other", u"别人");
  Run("UPDATE accounts SET silver = ?2 WHERE user_id = ?1", own, 199);
  // Writes to the same database the service reads, so the game finished here is one the service
  // can find. It gives the record cases a real id, so that the wrong key is what gets refused
  // there.
  CGameJournal journal(book.Database(), 1);
  const std::int64_t game = journal.Begin(1, 0, other, own);
  ASSERT_TRUE(journal.Finish(game, CGameJournal::Result::WhiteWins, 1, {7, 7, 1}, other, own));
  tagQueryUserManuals lookup{own, 0, {}};
  std::memcpy(lookup.szNickName, u"别人", 4);
  tagModifyLogonPass password{own, {}, {}};
  // The record carries digests, not plain passwords. The second is the digest of something other
  // than "pw-own", the password AddAccount set.
  const std::u16string fresh = CMD5::PasswordDigest(u"fresh123"), wrong = CMD5::PasswordDigest(u"wrong123");
  // szDesPassword takes the new password and szScrPassword the old one. The sizes are doubled
  // because a char16_t is two bytes.
  std::memcpy(password.szDesPassword, fresh.data(), fresh.size() * 2);
  std::memcpy(password.szScrPassword, wrong.data(), wrong.size() * 2);
  tagModifySecurityEmail email{own, {}};
  // Eight characters of two bytes each make the 16 bytes, with nothing in front of the @.
  std::memcpy(email.szSecurityEmail, u"@nowhere", 16);
  tagModifyNickName nickname{own, 0, {}};
  std::memcpy(nickname.szNickName, u"别人", 4);
  const std::vector<tagAskedAnswer> cases = {
      {"a lookup above the silver", MDM_GP_MANUAL, SUB_GP_QUERY_USER_MANUALS, Bytes(lookup), SUB_GP_MANUAL_FAILURE},
      {"an unknown record", MDM_GP_MANUAL, SUB_GP_QUERY_MANUAL, Bytes(tagQueryManual{4242, 0}), SUB_GP_MANUAL_FAILURE},
      {"a record with the wrong key", MDM_GP_MANUAL, SUB_GP_QUERY_MANUAL, Bytes(tagQueryManual{DWORD(game), 1}),
       SUB_GP_MANUAL_FAILURE},
      {"the wrong old password", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_LOGON_PASS, Bytes(password), SUB_GP_OPERATE_FAILURE},
      {"an e-mail without a name", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_SECURITY_EMAIL, Bytes(email), SUB_GP_OPERATE_FAILURE},
      {"another player's nickname", MDM_GP_USER_SERVICE, SUB_GP_MODIFY_NICKNAME, Bytes(nickname), SUB_GP_OPERATE_FAILURE},
      {"a system face that is not there", MDM_GP_USER_SERVICE, SUB_GP_SYSTEM_FACE_INFO,
       Bytes(tagSystemFaceRequest{99, own}), SUB_GP_OPERATE_FAILURE},
      {"no custom face to download", MDM_GP_USER_SERVICE, SUB_GP_DOWNLOAD_FACE, Bytes(other), SUB_GP_DOWNLOAD_FACE_NONE},
  };
  ExpectEachAnswered(u"own", cases);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", own), 199);
  // The old password must still be accepted, which shows that the refused change stored nothing.
  EXPECT_TRUE(book.Check(u"own", CMD5::PasswordDigest(u"pw-own")));
  // The one holder is the other player; 2 would mean that the refused change of nickname went
  // through.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM accounts WHERE nickname = '别人' AND ?1", 1), 1);
  EXPECT_EQ(Count("SELECT face_id FROM accounts WHERE user_id = ?1", own), 0);
}

}  // namespace
}  // namespace lobbyservice
