// The rooms follow the societies: when a request to the logon server
// changes a user's society, his role in it or its name, every room he is in
// sends its users his fresh full record and then his score record; rooms he
// is not in send nothing. A new nickname reaches the rooms the same way.
// A newcomer learns each user's society name with the user.

#include <algorithm>
#include <functional>
#include <tuple>

#include "protocol/SocietyRecords.h"
#include "protocol/UserProfileRecords.h"
#include "tests/service/ServiceRunFixture.h"

namespace servicerun {
namespace {

constexpr DWORD FIRST = 1, SECOND = 2;

// A user's society fields as a record carried them: user, society, role, name.
using SocietyFields = std::tuple<DWORD, DWORD, int, std::u16string>;

// The text of the record's item of that type after the head, or empty.
std::u16string ItemText(const std::vector<BYTE>& record, std::size_t at, WORD type) {
  while (at + 4 <= record.size()) {
    const WORD size = WORD(record[at] | (record[at + 1] << 8)), itemType = WORD(record[at + 2] | (record[at + 3] << 8));
    if (itemType == 0 || at + 4 + size > record.size()) break;
    if (itemType == type) {
      std::u16string text;
      for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(record[at + 4 + i] | (record[at + 5 + i] << 8)));
      return text;
    }
    at += 4 + size;
  }
  return u"";
}

class RoomSocietyRecordTest : public ServiceRunTest {
protected:
  void SetUp() override {
    ServiceRunTest::SetUp();
    chief = AddAccount(u"chief", u"社长");
    member = AddAccount(u"member", u"成员");
    applicant = AddAccount(u"applicant", u"申请人", 0, CSocietyService::FOUNDING_SILVER);
    outsider = AddAccount(u"outsider", u"不在房间");
    otherChief = AddAccount(u"otherchief", u"乙社社长");
    otherMember = AddAccount(u"othermember", u"乙社成员");
    looker = AddAccount(u"looker", u"旁观者");
  }
  // 甲社: the chief, the member and the outsider, who is in no room; 乙社,
  // invited to merge into 甲社: its chief and its member; the applicant has
  // applied to 甲社.
  void SetUpSocieties() {
    {
      const auto lock = service->database.Lock();
      for (const char* sql : {"DELETE FROM societies", "DELETE FROM society_applications",
                              "UPDATE accounts SET society_id = 0, society_role = 0"})
        ASSERT_TRUE(service->database.Execute(sql)) << sql;
    }
    Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '甲社', ?2, 0)", FIRST, chief);
    Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '乙社', ?2, 0)", SECOND, otherChief);
    Run("UPDATE societies SET merge_inviter = ?2 WHERE society_id = ?1", SECOND, FIRST);
    Run("INSERT INTO society_applications (user_id, society_id, applied) VALUES (?1, ?2, 0)", applicant, FIRST);
    JoinSociety(chief, FIRST, SOCIETY_ROLE_CHIEF);
    JoinSociety(member, FIRST, SOCIETY_ROLE_MEMBER);
    JoinSociety(outsider, FIRST, SOCIETY_ROLE_MEMBER);
    JoinSociety(otherChief, SECOND, SOCIETY_ROLE_CHIEF);
    JoinSociety(otherMember, SECOND, SOCIETY_ROLE_MEMBER);
  }
  // Ends what a room sends for a request: the looker's unchanged flags
  // reach every link of that room after it.
  static void MarkEnd(RawClient& looker) { EXPECT_TRUE(looker.SendUnit(MDM_GR_USER, SUB_GR_USER_FLAGS, Bytes(DWORD(0)))); }
  // The society fields of the full records that reached the room link
  // before the mark, in the order of the user ids; each record must be
  // followed by the user's score record, which makes clients redraw his row.
  static std::vector<SocietyFields> FreshRecords(RawClient& link) {
    std::vector<SocietyFields> seen;
    DWORD unscored = 0;
    for (;;) {
      const WORD sub = link.WaitOneOf(MDM_GR_USER, {SUB_GR_USER_INFO, SUB_GR_USER_SCORE, SUB_GR_USER_FLAGS});
      if (sub == SUB_GR_USER_FLAGS || sub == 0) {
        EXPECT_NE(sub, 0) << "no mark";
        break;
      }
      if (sub == SUB_GR_USER_SCORE) {
        EXPECT_EQ(DWORD(Record<tagUserScoreRecord>(link.last).dwUserID), unscored);
        unscored = 0;
        continue;
      }
      EXPECT_EQ(unscored, 0u) << "a record without the score after it";
      const tagUserInfoHead head = Record<tagUserInfoHead>(link.last);
      unscored = head.dwUserID;
      seen.emplace_back(head.dwUserID, head.dwSocietyID, head.cbSocietyRole,
                        ItemText(link.last, sizeof head, DTP_USER_SECOND_TEXT));
    }
    EXPECT_EQ(unscored, 0u) << "a record without the score after it";
    std::sort(seen.begin(), seen.end());
    return seen;
  }

  DWORD chief = 0, member = 0, applicant = 0, outsider = 0, otherChief = 0, otherMember = 0, looker = 0;
};

std::vector<BYTE> Create(DWORD userId, const std::u16string& name) {
  tagSocietyCreate request{};
  request.dwUserID = userId;
  SET_RECORD_TEXT(request, szSocietyName, name);
  return Bytes(request);
}

std::vector<BYTE> Rename(DWORD userId, const std::u16string& name) {
  tagSocietyRename request{FIRST, userId, {}};
  SET_RECORD_TEXT(request, szSocietyName, name);
  return Bytes(request);
}

std::vector<BYTE> AcceptMerge(DWORD userId, const std::u16string& password) {
  tagSocietyAcceptMerge request{userId, SECOND, FIRST, {}};
  SET_RECORD_TEXT(request, szPassword, CMD5::PasswordDigest(password));
  return Bytes(request);
}

}  // namespace

TEST_F(RoomSocietyRecordTest, EachRoomTheChangedUsersAreInSendsTheirFreshRecords) {
  auto chiefLink = EnterRoom(chief, u"chief");
  auto memberLink = EnterRoom(member, u"member");
  auto applicantLink = EnterRoom(applicant, u"applicant");
  auto otherChiefLink = EnterRoom(otherChief, u"otherchief");
  auto lookerLink = EnterRoom(looker, u"looker");
  // The other member is in the match room only, where the looker is too.
  auto otherMemberLink = EnterRoom(otherMember, u"othermember", true);
  auto matchLookerLink = EnterRoom(looker, u"looker", true);
  RawClient* const roomLinks[] = {chiefLink.get(), memberLink.get(), applicantLink.get(), otherChiefLink.get(),
                                  lookerLink.get()};
  RawClient* const matchLinks[] = {otherMemberLink.get(), matchLookerLink.get()};
  const auto newest = [this]() {
    return DWORD(Count("SELECT MAX(society_id) FROM societies WHERE ?1", 1));
  };
  const struct {
    const char* name;
    WORD sub;
    std::vector<BYTE> request;
    WORD answer;
    // What the ordinary room and the match room send, once the request is done.
    std::function<std::vector<SocietyFields>()> room, matchRoom;
  } cases[] = {
      {"founding", SUB_GP_SOCIETY_CREATE, Create(applicant, u"新社"), SUB_GP_SOCIETY_CREATE,
       [&] { return std::vector<SocietyFields>{{applicant, newest(), SOCIETY_ROLE_CHIEF, u"新社"}}; }, {}},
      {"approving the applicant", SUB_GP_SOCIETY_APPROVE, Bytes(tagSocietyTriple{chief, FIRST, applicant}),
       SUB_GP_SOCIETY_APPROVE, [&] { return std::vector<SocietyFields>{{applicant, FIRST, SOCIETY_ROLE_MEMBER, u"甲社"}}; },
       {}},
      {"leaving", SUB_GP_SOCIETY_QUIT, Bytes(tagSocietyPair{FIRST, member}), SUB_GP_SOCIETY_QUIT,
       [&] { return std::vector<SocietyFields>{{member, 0, 0, u""}}; }, {}},
      {"an expulsion", SUB_GP_SOCIETY_EXPEL, Bytes(tagSocietyTriple{FIRST, chief, member}), SUB_GP_SOCIETY_SUCCESS,
       [&] { return std::vector<SocietyFields>{{member, 0, 0, u""}}; }, {}},
      {"dismissing", SUB_GP_SOCIETY_DISMISS, Bytes(tagSocietyPair{FIRST, chief}), SUB_GP_SOCIETY_DISMISS,
       [&] { return std::vector<SocietyFields>{{chief, 0, 0, u""}, {member, 0, 0, u""}}; }, {}},
      {"merging", SUB_GP_SOCIETY_ACCEPT_MERGE, AcceptMerge(otherChief, u"pw-otherchief"), SUB_GP_SOCIETY_MERGED,
       [&] { return std::vector<SocietyFields>{{otherChief, FIRST, SOCIETY_ROLE_MEMBER, u"甲社"}}; },
       [&] { return std::vector<SocietyFields>{{otherMember, FIRST, SOCIETY_ROLE_MEMBER, u"甲社"}}; }},
      {"renaming", SUB_GP_SOCIETY_RENAME, Rename(chief, u"丙社"), SUB_GP_SOCIETY_RENAME,
       [&] {
         return std::vector<SocietyFields>{{chief, FIRST, SOCIETY_ROLE_CHIEF, u"丙社"}, {member, FIRST, SOCIETY_ROLE_MEMBER, u"丙社"}};
       },
       {}},
      {"handing on the chief", SUB_GP_SOCIETY_TRANSFER_CHIEF, Bytes(tagSocietyTriple{FIRST, chief, member}),
       SUB_GP_SOCIETY_ROLE_SET,
       [&] {
         return std::vector<SocietyFields>{{chief, FIRST, SOCIETY_ROLE_MANAGER, u"甲社"}, {member, FIRST, SOCIETY_ROLE_CHIEF, u"甲社"}};
       },
       {}},
      {"a refused dismissal", SUB_GP_SOCIETY_DISMISS, Bytes(tagSocietyPair{FIRST, member}), SUB_GP_SOCIETY_FAILURE, {}, {}},
  };
  // What the entries sent is read first.
  MarkEnd(*lookerLink);
  MarkEnd(*matchLookerLink);
  for (RawClient* link : roomLinks) ASSERT_TRUE(link->WaitUnit(MDM_GR_USER, SUB_GR_USER_FLAGS));
  for (RawClient* link : matchLinks) ASSERT_TRUE(link->WaitUnit(MDM_GR_USER, SUB_GR_USER_FLAGS));
  for (const auto& c : cases) {
    SetUpSocieties();
    RawClient logon(service->logonServer.GetPort());
    LogOnAsSenderOf(logon, MDM_GP_SOCIETY, c.sub, c.request);
    ASSERT_TRUE(logon.SendUnit(MDM_GP_SOCIETY, c.sub, c.request)) << c.name;
    ASSERT_EQ(logon.WaitOneOf(MDM_GP_SOCIETY, {c.sub, SUB_GP_SOCIETY_FAILURE, SUB_GP_SOCIETY_SUCCESS,
                                                SUB_GP_SOCIETY_ROLE_SET, SUB_GP_SOCIETY_MERGED}),
              c.answer)
        << c.name;
    const std::vector<SocietyFields> room = c.room ? c.room() : std::vector<SocietyFields>{};
    const std::vector<SocietyFields> matchRoom = c.matchRoom ? c.matchRoom() : std::vector<SocietyFields>{};
    MarkEnd(*lookerLink);
    MarkEnd(*matchLookerLink);
    for (RawClient* link : roomLinks) EXPECT_EQ(FreshRecords(*link), room) << c.name;
    for (RawClient* link : matchLinks) EXPECT_EQ(FreshRecords(*link), matchRoom) << c.name;
  }
}

TEST_F(RoomSocietyRecordTest, ANewNicknameReachesTheRoomsTheUserIsIn) {
  auto memberLink = EnterRoom(member, u"member");
  auto lookerLink = EnterRoom(looker, u"looker");
  auto matchLookerLink = EnterRoom(looker, u"looker", true);
  MarkEnd(*lookerLink);
  MarkEnd(*matchLookerLink);
  for (RawClient* link : {memberLink.get(), lookerLink.get(), matchLookerLink.get()})
    ASSERT_TRUE(link->WaitUnit(MDM_GR_USER, SUB_GR_USER_FLAGS));

  tagModifyNickName request{member, 0, {}};
  SET_RECORD_TEXT(request, szNickName, u"新名字");
  RawClient logon(service->logonServer.GetPort());
  LogOnAs(logon, member);
  ASSERT_TRUE(logon.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_MODIFY_NICKNAME, Bytes(request)));
  ASSERT_TRUE(logon.WaitUnit(MDM_GP_USER_SERVICE, SUB_GP_OPERATE_SUCCESS));
  MarkEnd(*lookerLink);
  MarkEnd(*matchLookerLink);
  // The looker's room holds the member: his fresh record, with the new
  // name, then his score record; the match room, without him, sends nothing.
  const WORD first = lookerLink->WaitOneOf(MDM_GR_USER, {SUB_GR_USER_INFO, SUB_GR_USER_FLAGS});
  ASSERT_EQ(first, SUB_GR_USER_INFO);
  const tagUserInfoHead head = Record<tagUserInfoHead>(lookerLink->last);
  EXPECT_EQ(DWORD(head.dwUserID), member);
  EXPECT_EQ(ItemText(lookerLink->last, sizeof head, DTP_USER_NICKNAME), u"新名字");
  ASSERT_EQ(lookerLink->WaitOneOf(MDM_GR_USER, {SUB_GR_USER_SCORE, SUB_GR_USER_FLAGS}), SUB_GR_USER_SCORE);
  EXPECT_EQ(matchLookerLink->WaitOneOf(MDM_GR_USER, {SUB_GR_USER_INFO, SUB_GR_USER_FLAGS}), SUB_GR_USER_FLAGS);
}

TEST_F(RoomSocietyRecordTest, ANewcomerLearnsEachUsersSocietyNameAndRole) {
  SetUpSocieties();
  auto chiefLink = EnterRoom(chief, u"chief");
  auto lookerLink = std::make_unique<RawClient>(service->roomServer.GetPort());
  tagRoomLogonUserID logon{};
  logon.dwUserID = looker;
  SET_RECORD_TEXT(logon, szPassword, CMD5::PasswordDigest(u"pw-looker"));
  ASSERT_TRUE(lookerLink->SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_USERID, Bytes(logon)));
  // The chief's short record comes before the looker's own full one.
  ASSERT_TRUE(lookerLink->WaitUnit(MDM_GR_USER, SUB_GR_USER_COME));
  const tagUserEnterHead chiefHead = Record<tagUserEnterHead>(lookerLink->last);
  EXPECT_EQ(+chiefHead.dwUserID, chief);
  EXPECT_EQ(+chiefHead.dwSocietyID, FIRST);
  EXPECT_EQ(ItemText(lookerLink->last, sizeof chiefHead, DTP_USER_NICKNAME), u"社长");
  EXPECT_EQ(ItemText(lookerLink->last, sizeof chiefHead, DTP_USER_SECOND_TEXT), u"甲社");
  ASSERT_TRUE(lookerLink->WaitUnit(MDM_GR_USER, SUB_GR_USER_INFO));
  const tagUserInfoHead ownHead = Record<tagUserInfoHead>(lookerLink->last);
  EXPECT_EQ(+ownHead.dwUserID, looker);
  EXPECT_EQ(+ownHead.dwSocietyID, 0u);
  EXPECT_EQ(ItemText(lookerLink->last, sizeof ownHead, DTP_USER_SECOND_TEXT), u"");
  ASSERT_TRUE(lookerLink->WaitUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH));

  // The full record on request carries the role too.
  ASSERT_TRUE(lookerLink->SendUnit(MDM_GR_USER, SUB_GR_USER_INFO_REQ, Bytes(chief)));
  ASSERT_TRUE(lookerLink->WaitUnit(MDM_GR_USER, SUB_GR_USER_INFO));
  const tagUserInfoHead full = Record<tagUserInfoHead>(lookerLink->last);
  EXPECT_EQ(+full.dwSocietyID, FIRST);
  EXPECT_EQ(+full.cbSocietyRole, SOCIETY_ROLE_CHIEF);
  EXPECT_EQ(ItemText(lookerLink->last, sizeof full, DTP_USER_SECOND_TEXT), u"甲社");
}

}  // namespace servicerun
