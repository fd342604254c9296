// The room's lectures and the logon server's user search against the
// service: administrators announce, change and cancel lectures that
// everybody lists and that last across a restart; others are refused. The
// search finds the users in the room by id or by a part of the nickname.

#include <algorithm>

#include "protocol/GameServerRecords.h"
#include "protocol/LectureRecords.h"
#include "protocol/SearchUserRecords.h"
#include "tests/service/ServiceRunFixture.h"

namespace servicerun {
namespace {

tagLectureInfo NewLecture(const std::u16string& lecturer) {
  tagLectureInfo info{};
  info.cbLectureType = 0;
  info.wMaxListeners = 200;
  info.dwFee = 50;
  SET_RECORD_TEXT(info, szLecturerName, lecturer);
  SET_RECORD_TEXT(info, szLecturerInfo, u"职业五段");
  SET_RECORD_TEXT(info, szStartTime, u"周六 20:00");
  SET_RECORD_TEXT(info, szDescription, u"开局要点");
  return info;
}

class LectureServiceTest : public ServiceRunTest {
protected:
  // The lectures the room lists.
  std::vector<tagLectureInfo> List(RawClient& link) {
    EXPECT_TRUE(link.SendUnit(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, Bytes(tagLectureListRequest{0, 10})));
    EXPECT_TRUE(link.WaitUnit(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST));
    EXPECT_EQ(link.last.size() % sizeof(tagLectureInfo), 0u);
    std::vector<tagLectureInfo> lectures;
    for (std::size_t at = 0; at + sizeof(tagLectureInfo) <= link.last.size(); at += sizeof(tagLectureInfo))
      lectures.push_back(Record<tagLectureInfo>(link.last, at));
    return lectures;
  }
  // The answer to one lecture request: its own sub, or the room's refusal
  // (its text in refusal).
  bool Accepted(RawClient& link, WORD sub, const std::vector<BYTE>& request) {
    EXPECT_TRUE(link.SendUnit(MDM_GR_LECTURE, sub, request));
    const int found = link.WaitEither(MDM_GR_LECTURE, sub, MDM_GR_USER, SUB_GR_REQUEST_FAILURE);
    // The room's request failure: a DWORD, then the text.
    refusal = found == 2 ? TextAt(link.last, sizeof(DWORD)) : u"";
    return found == 1;
  }
  std::u16string refusal;
};

}  // namespace
}  // namespace servicerun

namespace servicerun {
namespace {

TEST_F(LectureServiceTest, AdministratorsAnnounceChangeAndCancelLecturesEverybodyLists) {
  const DWORD teacher = AddAccount(u"teacher", u"讲师", CRoomLectureDesk::MANAGER_ORDER);
  const DWORD pupil = AddAccount(u"pupil", u"学生");
  auto teacherLink = EnterRoom(teacher, u"teacher");
  auto pupilLink = EnterRoom(pupil, u"pupil");
  EXPECT_TRUE(List(*pupilLink).empty());

  ASSERT_TRUE(Accepted(*teacherLink, SUB_GR_LECTURE_CREATE, Bytes(tagLectureRequest{teacher, NewLecture(u"王老师")})));
  ASSERT_TRUE(Accepted(*teacherLink, SUB_GR_LECTURE_CREATE, Bytes(tagLectureRequest{teacher, NewLecture(u"李老师")})));
  std::vector<tagLectureInfo> listed = List(*pupilLink);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_LT(DWORD{listed[0].dwLectureID}, DWORD{listed[1].dwLectureID});
  EXPECT_EQ(RECORD_TEXT(listed[0], szLecturerName), u"王老师");
  EXPECT_EQ(DWORD{listed[0].dwFee}, 50u);

  tagLectureInfo changed = listed[0];
  changed.cbLectureState = 1;
  SET_RECORD_TEXT(changed, szDescription, u"中盘攻防");
  ASSERT_TRUE(Accepted(*teacherLink, SUB_GR_LECTURE_MODIFY, Bytes(tagLectureRequest{teacher, changed})));
  ASSERT_TRUE(Accepted(*teacherLink, SUB_GR_LECTURE_CANCEL, Bytes(tagLectureCancel{listed[1].dwLectureID, teacher})));
  listed = List(*pupilLink);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].cbLectureState, 1);
  EXPECT_EQ(RECORD_TEXT(listed[0], szDescription), u"中盘攻防");
  EXPECT_EQ(listed[1].cbLectureState, 3);

  // The pupil names the teacher in every record: the room goes by who he is.
  tagLectureInfo taken = listed[0];
  SET_RECORD_TEXT(taken, szLecturerName, u"冒名");
  struct Case {
    const char* name;
    WORD sub;
    std::vector<BYTE> request;
  };
  const Case cases[] = {
      {"create", SUB_GR_LECTURE_CREATE, Bytes(tagLectureRequest{teacher, NewLecture(u"冒名")})},
      {"modify", SUB_GR_LECTURE_MODIFY, Bytes(tagLectureRequest{teacher, taken})},
      {"cancel", SUB_GR_LECTURE_CANCEL, Bytes(tagLectureCancel{listed[0].dwLectureID, teacher})},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Accepted(*pupilLink, c.sub, c.request)) << c.name;
    EXPECT_EQ(refusal, u"您没有管理讲座的权限！") << c.name;
  }
  // An incomplete record or one for a lecture that is not there.
  tagLectureInfo unnamed = NewLecture(u"");
  EXPECT_FALSE(Accepted(*teacherLink, SUB_GR_LECTURE_CREATE, Bytes(tagLectureRequest{teacher, unnamed})));
  tagLectureInfo unknown = listed[0];
  unknown.dwLectureID += 100;
  EXPECT_FALSE(Accepted(*teacherLink, SUB_GR_LECTURE_MODIFY, Bytes(tagLectureRequest{teacher, unknown})));
  EXPECT_EQ(refusal, u"没有找到这个讲座！");
  listed = List(*pupilLink);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(RECORD_TEXT(listed[0], szLecturerName), u"王老师");
  EXPECT_EQ(listed[0].cbLectureState, 1);

  // They last across a restart.
  teacherLink.reset();
  pupilLink.reset();
  Restart();
  auto again = EnterRoom(pupil, u"pupil");
  listed = List(*again);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(RECORD_TEXT(listed[0], szDescription), u"中盘攻防");
  EXPECT_EQ(listed[1].cbLectureState, 3);
  // A record of the wrong size ends the link.
  ASSERT_TRUE(again->SendUnit(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, {1, 2}));
  EXPECT_TRUE(again->WaitClosed());
}

class UserSearchTest : public ServiceRunTest {
protected:
  void SetUp() override {
    ServiceRunTest::SetUp();
    searcher = AddAccount(u"searcher", u"寻人者");
  }
  std::vector<tagRemoteSearchRecord> Search(DWORD userId, const std::u16string& part) {
    CMD_GP_C_SearchUser request{};
    request.dwGameID = userId;
    SET_RECORD_TEXT(request, szNickName, part);
    auto link = LogonLink(searcher);
    EXPECT_TRUE(link->SendUnit(MDM_GP_REMOTE_SEARCH, SUB_GP_C_SEARCH_USER, Bytes(request)));
    EXPECT_TRUE(link->WaitUnit(MDM_GP_REMOTE_SEARCH, SUB_GP_S_SEARCH_USER));
    const WORD count = Record<WORD>(link->last);
    EXPECT_EQ(link->last.size(), sizeof(WORD) + count * sizeof(tagRemoteSearchRecord));
    std::vector<tagRemoteSearchRecord> found;
    for (WORD i = 0; i < count; ++i)
      found.push_back(Record<tagRemoteSearchRecord>(link->last, sizeof(WORD) + i * sizeof(tagRemoteSearchRecord)));
    return found;
  }
  static std::vector<DWORD> Ids(const std::vector<tagRemoteSearchRecord>& found) {
    std::vector<DWORD> ids;
    for (const tagRemoteSearchRecord& record : found) ids.push_back(record.dwGameID);
    return ids;
  }
  // Logged on to the logon server only, never in a room.
  DWORD searcher = 0;
};

TEST_F(UserSearchTest, FindsTheUsersInTheRoomByIdOrByAPartOfTheNickname) {
  const DWORD anna = AddAccount(u"anna", u"AnnaLee", 4);
  const DWORD hanna = AddAccount(u"hanna", u"Hanna");
  const DWORD away = AddAccount(u"away", u"Annabel");
  const DWORD judge = AddAccount(u"judge", u"Judge Ann");
  auto annaLink = EnterRoom(anna, u"anna");
  auto hannaLink = EnterRoom(hanna, u"hanna");
  auto judgeLink = EnterRoom(judge, u"judge", true);

  const std::vector<tagRemoteSearchRecord> byId = Search(anna, u"");
  ASSERT_EQ(byId.size(), 1u);
  EXPECT_EQ(RECORD_TEXT(byId[0], szNickName), u"AnnaLee");
  EXPECT_EQ(byId[0].cbMasterOrder, 4);
  EXPECT_EQ(byId[0].wKindID, CLogonService::KIND_ID);
  EXPECT_EQ(byId[0].wServerID, RoomKinds::ALL[0].serverId);
  EXPECT_EQ(RECORD_TEXT(byId[0], szServerName), ROOM_NAME);

  // The client sends the part in lower case; the nicknames keep theirs.
  std::vector<DWORD> both = Ids(Search(0, u"anna"));
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (std::vector<DWORD>{anna, hanna}));
  EXPECT_EQ(Ids(Search(0, u"lee")), std::vector<DWORD>{anna});
  // Each is named with the room he is in.
  const std::vector<tagRemoteSearchRecord> inMatchRoom = Search(0, u"ann");
  ASSERT_EQ(inMatchRoom.size(), 3u);
  const auto judged = std::find_if(inMatchRoom.begin(), inMatchRoom.end(),
                                   [&](const tagRemoteSearchRecord& record) { return record.dwGameID == judge; });
  ASSERT_NE(judged, inMatchRoom.end());
  EXPECT_EQ(WORD{judged->wServerID}, service->matchRoomKind.serverId);
  EXPECT_EQ(RECORD_TEXT((*judged), szServerName), service->matchRoomKind.name);
  // Users not in the room, and empty requests, find nobody.
  EXPECT_TRUE(Search(away, u"").empty());
  EXPECT_TRUE(Search(0, u"annabel").empty());
  EXPECT_TRUE(Search(0, u"").empty());
  // Who leaves the room is no longer found.
  hannaLink.reset();
  EXPECT_TRUE(WaitOnline(1));
  EXPECT_EQ(Ids(Search(0, u"anna")), std::vector<DWORD>{anna});
}

TEST_F(UserSearchTest, AReplyHoldsAtMostSixteenUsers) {
  std::vector<std::unique_ptr<RawClient>> links;
  for (int i = 0; i < 18; ++i) {
    const std::u16string account = u"p" + std::u16string(1, char16_t(u'a' + i));
    links.push_back(EnterRoom(AddAccount(account, u"同名" + account), account));
  }
  EXPECT_EQ(Search(0, u"同名").size(), MAX_REMOTE_SEARCH_RECORDS);
  // A request of the wrong size ends the link.
  auto link = LogonLink(searcher);
  ASSERT_TRUE(link->SendUnit(MDM_GP_REMOTE_SEARCH, SUB_GP_C_SEARCH_USER, {1, 2, 3}));
  EXPECT_TRUE(link->WaitClosed());
}

}  // namespace
}  // namespace servicerun
