// The offices of a society's chief and managers, its logo and merges on the
// logon server: every request that the roles, the fund or the password do
// not allow is refused and changes nothing; a record of the wrong size ends
// the link; logos and roles last across a restart.

#include "protocol/SocietyRecords.h"
#include "tests/service/ServiceRunFixture.h"

namespace servicerun {
namespace {

// The two rows of the societies table that SetUp writes. The chief, manager and member belong to
// FIRST, and SECOND has only its own chief, who therefore serves as the outsider to FIRST.
constexpr DWORD FIRST = 1, SECOND = 2;

// Each test starts from four accounts in two societies, written straight to the database, and then
// works through requests. Replies are read with Ask and the stored state with RoleOf and Count, so
// a test can see both what the server said and what it kept.
class SocietyOfficesTest : public ServiceRunTest {
protected:
  void SetUp() override {
    ServiceRunTest::SetUp();
    chief = AddAccount(u"chief", u"社长");
    manager = AddAccount(u"manager", u"管理员");
    // The 40 is the member's silver; the refused grants are later checked against it.
    member = AddAccount(u"member", u"成员", 0, 40);
    other = AddAccount(u"other", u"别社社长");
    // The accounts must exist first, since their ids are bound here as chief_id. The fund of 100
    // sets the bound for the grant cases: 101 is one too many.
    Run("INSERT INTO societies (society_id, name, chief_id, fund, created) VALUES (?1, '甲社', ?2, 100, 0)", FIRST, chief);
    Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '乙社', ?2, 0)", SECOND, other);
    JoinSociety(chief, FIRST, SOCIETY_ROLE_CHIEF);
    JoinSociety(manager, FIRST, SOCIETY_ROLE_MANAGER);
    JoinSociety(member, FIRST, SOCIETY_ROLE_MEMBER);
    JoinSociety(other, SECOND, SOCIETY_ROLE_CHIEF);
  }
  // The sub of the reply to one request of main 4.
  // The link acts for the user the request names.
  WORD Ask(RawClient& link, WORD sub, const std::vector<BYTE>& request) {
    LogOnAsSenderOf(link, MDM_GP_SOCIETY, sub, request);
    EXPECT_TRUE(link.SendUnit(MDM_GP_SOCIETY, sub, request));
    // Answers that mean success are awaited as well as the failure, so a request wrongly allowed
    // comes back as a different sub to compare. The request's own sub is in the list because logo
    // uploads and logo queries are answered under it.
    return link.WaitOneOf(MDM_GP_SOCIETY, {sub, SUB_GP_SOCIETY_FAILURE, SUB_GP_SOCIETY_SUCCESS, SUB_GP_SOCIETY_ROLE_SET,
                                           SUB_GP_SOCIETY_MERGED, SUB_GP_SOCIETY_LOGO_MISSING});
  }
  std::int64_t RoleOf(DWORD userId) { return Count("SELECT society_role FROM accounts WHERE user_id = ?1", userId); }

  DWORD chief = 0, manager = 0, member = 0, other = 0;
};

// A logo for FIRST with every byte set to the shade, so that looking at the first and last byte
// tells whether the whole picture came through.
std::vector<BYTE> Logo(DWORD userId, BYTE shade) {
  tagSocietyUploadLogo logo{};
  logo.dwSocietyID = FIRST;
  logo.dwUserID = userId;
  std::fill(std::begin(logo.cbLogoData), std::end(logo.cbLogoData), shade);
  return Bytes(logo);
}

}  // namespace

TEST_F(SocietyOfficesTest, WhatTheRolesFundAndPasswordDoNotAllowIsRefused) {
  // An invitation from SECOND stands open at FIRST, so accepting with a wrong password or as a
  // manager is not refused merely for want of one. SECOND's own row has no inviter, which the last
  // two merge cases rely on.
  Run("UPDATE societies SET merge_inviter = ?2 WHERE society_id = ?1", FIRST, SECOND);
  const auto rename = [](DWORD user, const std::u16string& name) {
    tagSocietyRename request{FIRST, user, {}};
    SET_RECORD_TEXT(request, szSocietyName, name);
    return Bytes(request);
  };
  const auto grant = [](DWORD user, DWORD to, INT64 amount) { return Bytes(tagSocietyGrant{FIRST, user, to, amount, {}}); };
  // The record carries the digest of the password, not its text. The inviting society is SECOND in
  // every case.
  const auto accept = [](DWORD user, DWORD society, const std::u16string& password) {
    tagSocietyAcceptMerge request{user, society, SECOND, {}};
    SET_RECORD_TEXT(request, szPassword, CMD5::PasswordDigest(password));
    return Bytes(request);
  };
  // The records are filled by position: the office requests begin with the society and then the
  // acting user, while the merge requests begin with the user. Swapping the two would test another
  // refusal than the one named.
  const struct {
    const char* name;
    WORD sub;
    std::vector<BYTE> request;
  } cases[] = {
      {"a manager upgrading", SUB_GP_SOCIETY_UPGRADE, Bytes(tagSocietyPair{FIRST, manager})},
      {"upgrading without the fund", SUB_GP_SOCIETY_UPGRADE, Bytes(tagSocietyPair{FIRST, chief})},
      {"a manager renaming", SUB_GP_SOCIETY_RENAME, rename(manager, u"新名")},
      {"renaming to a taken name", SUB_GP_SOCIETY_RENAME, rename(chief, u"乙社")},
      {"renaming to one character", SUB_GP_SOCIETY_RENAME, rename(chief, u"新")},
      {"a manager naming a manager", SUB_GP_SOCIETY_SET_MANAGER, Bytes(tagSocietyTriple{FIRST, manager, member})},
      {"a member taking back a manager", SUB_GP_SOCIETY_SET_MEMBER, Bytes(tagSocietyTriple{FIRST, member, manager})},
      {"a manager handing on the chief", SUB_GP_SOCIETY_TRANSFER_CHIEF, Bytes(tagSocietyTriple{FIRST, manager, member})},
      {"the chief to an outsider", SUB_GP_SOCIETY_TRANSFER_CHIEF, Bytes(tagSocietyTriple{FIRST, chief, other})},
      {"a manager expelling the chief", SUB_GP_SOCIETY_EXPEL, Bytes(tagSocietyTriple{FIRST, manager, chief})},
      {"a member expelling", SUB_GP_SOCIETY_EXPEL, Bytes(tagSocietyTriple{FIRST, member, manager})},
      {"the chief expelling himself", SUB_GP_SOCIETY_EXPEL, Bytes(tagSocietyTriple{FIRST, chief, chief})},
      {"a member resigning", SUB_GP_SOCIETY_RESIGN, Bytes(tagSocietyPair{FIRST, member})},
      {"the chief resigning", SUB_GP_SOCIETY_RESIGN, Bytes(tagSocietyPair{FIRST, chief})},
      {"a member naming a match player", SUB_GP_SOCIETY_MATCH_PLAYER, Bytes(tagSocietyMatchPlayer{FIRST, member, member, 1})},
      {"a board beyond the eighth", SUB_GP_SOCIETY_MATCH_PLAYER, Bytes(tagSocietyMatchPlayer{FIRST, chief, member, 9})},
      {"a manager granting", SUB_GP_SOCIETY_GRANT, grant(manager, member, 10)},
      {"granting above the fund", SUB_GP_SOCIETY_GRANT, grant(chief, member, 101)},
      {"granting to an outsider", SUB_GP_SOCIETY_GRANT, grant(chief, other, 10)},
      {"granting nothing", SUB_GP_SOCIETY_GRANT, grant(chief, member, 0)},
      {"a member uploading a logo", SUB_GP_SOCIETY_UPLOAD_LOGO, Logo(member, 9)},
      {"a manager inviting a merge", SUB_GP_SOCIETY_INVITE_MERGE, Bytes(tagSocietyTriple{manager, SECOND, FIRST})},
      {"inviting the own society", SUB_GP_SOCIETY_INVITE_MERGE, Bytes(tagSocietyTriple{chief, FIRST, FIRST})},
      {"accepting with a wrong password", SUB_GP_SOCIETY_ACCEPT_MERGE, accept(chief, FIRST, u"wrong")},
      {"a manager accepting", SUB_GP_SOCIETY_ACCEPT_MERGE, accept(manager, FIRST, u"pw-manager")},
      {"accepting an invitation never made", SUB_GP_SOCIETY_ACCEPT_MERGE, accept(other, SECOND, u"pw-other")},
      {"refusing an invitation never made", SUB_GP_SOCIETY_REFUSE_MERGE, Bytes(tagSocietyTriple{other, SECOND, FIRST})},
  };
  auto link = LogonLink(chief);
  // All cases share one link and one database, so a refusal must leave the link open for the next
  // case. The state is compared only after the loop, which covers all of them together.
  for (const auto& c : cases) EXPECT_EQ(Ask(*link, c.sub, c.request), SUB_GP_SOCIETY_FAILURE) << c.name;
  // The bound 1 is merely a true condition that gives ?1 a value; the count of 2 shows that both
  // societies still exist under their old names.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM societies WHERE name IN ('甲社', '乙社') AND ?1", 1), 2);
  EXPECT_EQ(Count("SELECT level FROM societies WHERE society_id = ?1", FIRST), 1);
  EXPECT_EQ(Count("SELECT fund FROM societies WHERE society_id = ?1", FIRST), 100);
  EXPECT_EQ(Count("SELECT chief_id FROM societies WHERE society_id = ?1", FIRST), chief);
  EXPECT_EQ(Count("SELECT logo_id FROM societies WHERE society_id = ?1", FIRST), 0);
  // A refused acceptance must not use up the invitation.
  EXPECT_EQ(Count("SELECT merge_inviter FROM societies WHERE society_id = ?1", FIRST), SECOND);
  EXPECT_EQ(RoleOf(chief), SOCIETY_ROLE_CHIEF);
  EXPECT_EQ(RoleOf(manager), SOCIETY_ROLE_MANAGER);
  EXPECT_EQ(RoleOf(member), SOCIETY_ROLE_MEMBER);
  EXPECT_EQ(Count("SELECT society_id FROM accounts WHERE user_id = ?1", member), FIRST);
  EXPECT_EQ(Count("SELECT society_board FROM accounts WHERE user_id = ?1", member), 0);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", member), 40);
  // Together with the fund still at 100 and the member's silver at 40, this shows that no refused
  // grant was even partly booked.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM society_funds WHERE society_id = ?1", FIRST), 0);

  // A record of the wrong size ends the link.
  const struct {
    const char* name;
    WORD sub;
    // Sizes just off the real record. Two DWORDs make 8 bytes, so 7 is short and 9 is long; three
    // make 12, hence 11 and 13; a logo query is one DWORD, so 5 is long.
    std::size_t size;
  } sizes[] = {
      {"short upgrade", SUB_GP_SOCIETY_UPGRADE, 7},      {"long rename", SUB_GP_SOCIETY_RENAME, 31},
      {"short office", SUB_GP_SOCIETY_EXPEL, 11},        {"long resignation", SUB_GP_SOCIETY_RESIGN, 9},
      {"short board", SUB_GP_SOCIETY_MATCH_PLAYER, 12},  {"short grant", SUB_GP_SOCIETY_GRANT, 83},
      {"short logo", SUB_GP_SOCIETY_UPLOAD_LOGO, 9223},  {"long logo query", SUB_GP_SOCIETY_LOGO, 5},
      {"short acceptance", SUB_GP_SOCIETY_ACCEPT_MERGE, 77}, {"long refusal", SUB_GP_SOCIETY_REFUSE_MERGE, 13},
  };
  // Each size needs a fresh link, because the one before it has been closed by the server.
  for (const auto& c : sizes) {
    auto hostile = LogonLink(chief);
    ASSERT_TRUE(hostile->SendUnit(MDM_GP_SOCIETY, c.sub, FromSender(MDM_GP_SOCIETY, c.sub, c.size, chief))) << c.name;
    EXPECT_TRUE(hostile->WaitClosed()) << c.name;
  }
}

TEST_F(SocietyOfficesTest, LogosRolesAndBoardsLastAcrossARestart) {
  auto link = LogonLink(chief);
  // A manager may upload a logo, where the plain member of the other test is refused.
  const std::vector<BYTE> logo = Logo(manager, 0x5A);
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_UPLOAD_LOGO, logo), SUB_GP_SOCIETY_UPLOAD_LOGO);
  EXPECT_EQ(DWORD{Record<tagSocietyLogoUploaded>(link->last).dwLogoID}, 1u);
  // The chief makes the member a manager and the manager then gives him board 4. Role and board
  // are separate columns of the account, and both are read back after the restart.
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_SET_MANAGER, Bytes(tagSocietyTriple{FIRST, chief, member})), SUB_GP_SOCIETY_ROLE_SET);
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_MATCH_PLAYER, Bytes(tagSocietyMatchPlayer{FIRST, manager, member, 4})),
            SUB_GP_SOCIETY_ROLE_SET);
  // The old link ends with the server it was opened to, so it is dropped first and a new one is
  // opened afterwards.
  link.reset();
  Restart();

  link = LogonLink(chief);
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_LOGO, Bytes(FIRST)), SUB_GP_SOCIETY_LOGO);
  const tagSocietyLogo fetched = Record<tagSocietyLogo>(link->last);
  EXPECT_EQ(fetched.dwSocietyID, FIRST);
  EXPECT_EQ(fetched.dwLogoID, 1u);
  EXPECT_EQ(fetched.cbLogoData[0], 0x5A);
  EXPECT_EQ(fetched.cbLogoData[CUSTOM_LOGO_BYTES - 1], 0x5A);
  // SECOND never had a logo; the reply names the society that was asked for.
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_LOGO, Bytes(SECOND)), SUB_GP_SOCIETY_LOGO_MISSING);
  EXPECT_EQ(Record<DWORD>(link->last), SECOND);
  EXPECT_EQ(RoleOf(member), SOCIETY_ROLE_MANAGER);
  EXPECT_EQ(Count("SELECT society_board FROM accounts WHERE user_id = ?1", member), 4);
  // A second upload gets the next logo id, so that caches notice it.
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_UPLOAD_LOGO, logo), SUB_GP_SOCIETY_UPLOAD_LOGO);
  // The bytes are the same as before, yet the id goes from 1 to 2: it counts uploads, not
  // different pictures, and the count carries on after the restart.
  EXPECT_EQ(DWORD{Record<tagSocietyLogoUploaded>(link->last).dwLogoID}, 2u);
}

}  // namespace servicerun
