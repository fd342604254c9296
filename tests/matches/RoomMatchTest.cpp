// The room's match and lecture messages (mains 8 and 9), its match page and
// the double clicks on its match and lecture lists.

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/services/CDlgLectureManager.h"
#include "lobby/services/CDlgMatchManager.h"
#include "platform/win32/ModalScript.h"
#include "protocol/GameServerRecords.h"
#include "tests/matches/MatchTestSupport.h"
#include "tests/net/NetTestSupport.h"

namespace matches {
namespace {

class RoomMatchTest : public MatchRoomTest {
protected:
  void SetUp() override { ClearModalAnswers(); }
  void TearDown() override {
    // An answer still queued means that an expected form or box never ran. Tests that leave one on
    // purpose count it and clear the queue themselves before this check.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
  }
  std::vector<std::u16string>& Boxes() { return lobby.log.boxes; }
  // A double click on a row of one of the room's lists.
  void DoubleClick(UINT listId, int row) {
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = room->GetDlgItem(int(listId))->GetSafeHwnd();
    activate.hdr.idFrom = listId;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = row;
    // SendMessage returns only after the room has handled the notice, so a form it opens runs to
    // its end inside this call and its answers must be pushed beforehand. The row is not checked
    // here, which lets a test click below the last one.
    room->SendMessage(WM_NOTIFY, listId, reinterpret_cast<LPARAM>(&activate));
  }
  // Replies that fill the room panel's bracket with the own user and 55.
  void ShowBracket() {
    CDlgMatch& panel = room->GetViews().match;
    const tagMatchListItem item = ListItem(40, MATCH_TYPE_RAPID, 6);
    room->GetViews().matchList.InsertMatchItem(&item);
    // The players go in before the table, and place 0 of the table is user 55, so
    // GetPlaceFlowers(0) starts at the 2 flowers given here and place 1, the own user, at 0.
    const std::vector<BYTE> players = PlayerListReply({Player(55, u"对手", 11, 2), Player(OWN_USER_ID, u"me")});
    const auto reply = [&](WORD sub, const std::vector<BYTE>& data) {
      return panel.OnMissionData(DWORD(MDM_GP_MATCH) | (DWORD(sub) << 16), data.data(), WORD(data.size()));
    };
    ASSERT_TRUE(reply(SUB_GP_MATCH_INFO, Bytes(MatchInfo(40, MATCH_TYPE_RAPID, 6))));
    ASSERT_TRUE(reply(SUB_GP_MATCH_PLAYERS, players));
    ASSERT_TRUE(reply(SUB_GP_MATCH_TABLE, Bytes(Bracket({{55, 1}, {OWN_USER_ID, 0}}))));
  }
};

TEST_F(RoomMatchTest, ManagerResultsShowTheirBoxAndQueryTheListAgain) {
  EnterRoom({});
  const std::pair<WORD, std::u16string> cases[] = {
      {SUB_GR_MATCH_CREATE, u"创建比赛成功"}, {SUB_GR_MATCH_MODIFY, u"修改比赛成功"}, {SUB_GR_MATCH_CANCEL, u"取消比赛成功"}};
  // A running total: WaitPeer counts from the start of the test, so each result must bring one
  // more list query, 1, 2, then 3. The three payload bytes play no part in what is expected.
  std::size_t queries = 0;
  for (const auto& [sub, text] : cases) {
    room->Receive(MDM_GR_MATCH, sub, {1, 2, 3});
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), text);
    EXPECT_EQ(lobby.log.boxSeconds.back(), 0u);
    // The match page: the panel is made hidden and asks for the list.
    ASSERT_TRUE(WaitPeer(SUB_GP_MATCH_LIST, ++queries)) << sub;
    EXPECT_NE(room->GetViews().match.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(room->GetViews().match.IsWindowVisible());
    EXPECT_TRUE(room->GetViews().matchList.IsWindowVisible());
  }
}

TEST_F(RoomMatchTest, AFlowerNoticeCountsForAPlayerOfTheBracket) {
  EnterRoom({});
  ShowBracket();
  ASSERT_EQ(room->GetViews().match.GetPlaceFlowers(0), 2);
  // Giver 77, receiver 55, five flowers: place 0 goes from 2 to 7. The giver is not in the
  // bracket, and the flowers count all the same.
  room->Receive(MDM_GR_MATCH, SUB_GR_MATCH_FLOWER_NOTICE, Bytes(tagMatchFlower{40, 77, 55, 5, 0}));
  EXPECT_EQ(Boxes().back(), u"送花成功!");
  EXPECT_EQ(lobby.log.boxSeconds.back(), 10u);
  EXPECT_EQ(room->GetViews().match.GetPlaceFlowers(0), 7);
  // Someone outside the bracket: only the box.
  room->Receive(MDM_GR_MATCH, SUB_GR_MATCH_FLOWER_NOTICE, Bytes(tagMatchFlower{40, 77, 999, 5, 0}));
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(room->GetViews().match.GetPlaceFlowers(0), 7);
  EXPECT_EQ(room->GetViews().match.GetPlaceFlowers(1), 0);
  // A notice of the wrong size is dropped.
  room->Receive(MDM_GR_MATCH, SUB_GR_MATCH_FLOWER_NOTICE, std::vector<BYTE>(13, 0));
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(RoomMatchTest, AFailureTextIsShownAndAsksThePanelForThePlayers) {
  EnterRoom({});
  room->Receive(MDM_GR_MATCH, SUB_GR_MATCH_FAILURE, TextReply(u""));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(room->GetViews().match.GetPendingRequest(), 0);
  room->Receive(MDM_GR_MATCH, SUB_GR_MATCH_FAILURE, TextReply(u"鲜花赠送失败"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], u"鲜花赠送失败");
  EXPECT_EQ(lobby.log.boxTypes[0], UINT(MB_ICONERROR));
  EXPECT_EQ(lobby.log.boxSeconds[0], 20u);
  // Read before messages are pumped, so the request must be set within Receive itself; the wait
  // after it shows that it also reaches the logon server.
  EXPECT_EQ(room->GetViews().match.GetPendingRequest(), SUB_GP_MATCH_PLAYERS);
  ASSERT_TRUE(WaitPeer(SUB_GP_MATCH_PLAYERS, 1));
}

TEST_F(RoomMatchTest, ADoubleClickOnAMatchShowsThePanelOnItsDetails) {
  EnterRoom({});
  const tagMatchListItem first = ListItem(61, 2, 1), second = ListItem(62, 2, 1);
  room->GetViews().matchList.InsertMatchItem(&first);
  room->GetViews().matchList.InsertMatchItem(&second);
  // Only rows 0 and 1 exist, so a click on row 5 must not create the panel; the null handle shows
  // that.
  DoubleClick(IDC_MATCH_LIST, 5);
  EXPECT_EQ(room->GetViews().match.GetSafeHwnd(), nullptr);
  DoubleClick(IDC_MATCH_LIST, 1);
  ASSERT_NE(room->GetViews().match.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(room->GetViews().match.IsWindowVisible());
  ASSERT_TRUE(WaitPeer(SUB_GP_MATCH_INFO, 1));
  const std::vector<tagRoomUnit> requests = peer.Requests(SUB_GP_MATCH_INFO);
  EXPECT_EQ(requests[0].data, Bytes(tagMatchRequest{62, OWN_USER_ID}));
}

TEST_F(RoomMatchTest, LectureListsReplaceTheRowsOnlyWhenTheyHoldRecords) {
  EnterRoom({});
  CLectureListCtrl& list = room->GetViews().lectureList;
  room->Receive(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, Concat(std::vector{Lecture(2, 0), Lecture(1, 1)}));
  ASSERT_EQ(list.GetRecordCount(), 2);
  // The unary plus makes a plain value of the packed field, because EXPECT_EQ takes its arguments
  // by reference and a packed member may not be bound to one.
  EXPECT_EQ(+list.GetRecord(0)->dwLectureID, 2u);
  EXPECT_EQ(+list.GetRecord(1)->dwLectureID, 1u);
  // Neither an empty unit nor one of 227 bytes may clear the list, so the two rows of the first
  // unit remain.
  room->Receive(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, {});
  EXPECT_EQ(list.GetRecordCount(), 2);
  room->Receive(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, std::vector<BYTE>(227, 0));
  EXPECT_EQ(list.GetRecordCount(), 2);
  room->Receive(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, Concat(std::vector{Lecture(9, 2)}));
  ASSERT_EQ(list.GetRecordCount(), 1);
  EXPECT_EQ(+list.GetRecord(0)->dwLectureID, 9u);
  room->Receive(MDM_GR_LECTURE, SUB_GR_LECTURE_IGNORED, {1});
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(RoomMatchTest, LectureResultsShowTheirBoxAndAskForTheListAgain) {
  EnterRoom({});
  const std::pair<WORD, std::u16string> cases[] = {{SUB_GR_LECTURE_CREATE, u"创建讲座成功"},
                                                   {SUB_GR_LECTURE_MODIFY, u"修改讲座成功"},
                                                   {SUB_GR_LECTURE_CANCEL, u"取消讲座成功"}};
  // Counted on the game server, unlike the match list, which is asked of the logon server; the
  // total grows by one with each result.
  std::size_t requests = 0;
  for (const auto& [sub, text] : cases) {
    room->Receive(MDM_GR_LECTURE, sub, {});
    EXPECT_EQ(Boxes().back(), text);
    ASSERT_TRUE(WaitServer(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, ++requests)) << sub;
    EXPECT_TRUE(room->GetViews().lectureList.IsWindowVisible());
    EXPECT_FALSE(room->GetViews().matchList.IsWindowVisible());
  }
  const tagRoomUnit request = server.Received(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST).back();
  EXPECT_EQ(request.data, Bytes(tagLectureListRequest{OWN_USER_ID, 10}));
}

TEST_F(RoomMatchTest, APlayerDoubleClickingALectureGetsNoForm) {
  EnterRoom({3, u"", 0});
  room->Receive(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, Concat(std::vector{Lecture(2, 0)}));
  // Master order 3 is one below the 4 that opens the form in the next test. A form would have used
  // up this IDCANCEL, so finding it still queued proves that none ran.
  PushModalAnswer(IDCANCEL);
  DoubleClick(IDC_LECTURE_LIST, 0);
  EXPECT_EQ(PendingModalAnswers(), 1u);
  ClearModalAnswers();
}

TEST_F(RoomMatchTest, AManagerModifiesOrCancelsALectureFromTheList) {
  EnterRoom({4, u"", 0});
  // Lecture 8 sits in row 1, behind lecture 2, so the later checks for id 8 also show that the
  // click picked its own row and not the first.
  room->Receive(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, Concat(std::vector{Lecture(2, 0), Lecture(8, 1, u"老师")}));
  // Modify: a new description typed into the form.
  PushModalAnswer(ModalAnswer{IDC_LECTURE_MODIFY, 0, int(IDC_LECTURE_DESCRIPTION), u"中盘讲解", false});
  DoubleClick(IDC_LECTURE_LIST, 1);
  ASSERT_TRUE(WaitServer(MDM_GR_LECTURE, SUB_GR_LECTURE_MODIFY, 1));
  const tagRoomUnit modify = server.Received(MDM_GR_LECTURE, SUB_GR_LECTURE_MODIFY)[0];
  // The size is asserted before the record is read, as ReadMatchRecord gets only a pointer and
  // cannot check the length.
  ASSERT_EQ(modify.data.size(), 230u);
  const tagLectureRequest request = ReadMatchRecord<tagLectureRequest>(modify.data.data());
  EXPECT_EQ(+request.dwUserID, OWN_USER_ID);
  EXPECT_EQ(+request.LectureInfo.dwLectureID, 8u);
  // Only the description was typed; the name still being 老师 shows that the form started from the
  // clicked row's record.
  EXPECT_EQ(FixedText(request.LectureInfo.szLecturerName, 11), CString(u"老师"));
  EXPECT_EQ(FixedText(request.LectureInfo.szDescription, 32), CString(u"中盘讲解"));
  // Cancel: the question answered with Yes.
  PushModalAnswer(IDC_LECTURE_CANCEL);
  // Answers are used in the order pushed: the form's button first, then the question it raises.
  PushModalAnswer(IDYES);
  DoubleClick(IDC_LECTURE_LIST, 1);
  ASSERT_TRUE(WaitServer(MDM_GR_LECTURE, SUB_GR_LECTURE_CANCEL, 1));
  EXPECT_EQ(server.Received(MDM_GR_LECTURE, SUB_GR_LECTURE_CANCEL)[0].data, Bytes(tagLectureCancel{8, OWN_USER_ID}));
  // Closing the form sends nothing.
  PushModalAnswer(IDCANCEL);
  DoubleClick(IDC_LECTURE_LIST, 0);
  // Showing that nothing was sent needs a later event to wait for: the counts are read once this
  // line has come from the server, and each is still the 1 of the earlier steps.
  server.Queue(1000, 1, SystemLineRecord(u"lectures done"));
  ASSERT_TRUE(lobby.WaitLine(u"lectures done"));
  EXPECT_EQ(server.Count(MDM_GR_LECTURE, SUB_GR_LECTURE_MODIFY), 1u);
  EXPECT_EQ(server.Count(MDM_GR_LECTURE, SUB_GR_LECTURE_CANCEL), 1u);
}

// Types one field of a form; the disabled button leaves the form open.
ModalAnswer TypeInto(UINT control, const std::u16string& text, int button) {
  return ModalAnswer{button, 0, int(control), text, false};
}

TEST_F(RoomMatchTest, TheCreateLectureCommandSendsTheNewLecture) {
  EnterRoom({4, u"", 0});
  // One answer fills one field, so one form takes four. The first three press the button that is
  // disabled here and leave the form open; the fourth presses Create and ends it. All are queued
  // first because SendMessage does not return until the form has closed.
  PushModalAnswer(TypeInto(IDC_LECTURER_NAME, u"王老师", IDC_LECTURE_MODIFY));
  PushModalAnswer(TypeInto(IDC_LECTURER_INFO, u"职业九段", IDC_LECTURE_MODIFY));
  PushModalAnswer(TypeInto(IDC_LECTURE_START, u"周日 19:00", IDC_LECTURE_MODIFY));
  PushModalAnswer(TypeInto(IDC_LECTURE_DESCRIPTION, u"定式", IDC_LECTURE_CREATE));
  room->SendMessage(WM_COMMAND, IDM_CREATE_LECTURE, 0);
  ASSERT_TRUE(WaitServer(MDM_GR_LECTURE, SUB_GR_LECTURE_CREATE, 1));
  const tagRoomUnit sent = server.Received(MDM_GR_LECTURE, SUB_GR_LECTURE_CREATE)[0];
  ASSERT_EQ(sent.data.size(), 230u);
  const tagLectureRequest request = ReadMatchRecord<tagLectureRequest>(sent.data.data());
  EXPECT_EQ(+request.dwUserID, OWN_USER_ID);
  EXPECT_EQ(+request.LectureInfo.dwLectureID, 0u);
  EXPECT_EQ(FixedText(request.LectureInfo.szLecturerName, 11), CString(u"王老师"));
  EXPECT_EQ(FixedText(request.LectureInfo.szDescription, 32), CString(u"定式"));
}

TEST_F(RoomMatchTest, TheCreateMatchCommandSendsTheNewMatchWithTheFormsDefaults) {
  EnterRoom({4, u"", 0});
  // Must be queued first: it answers the box that comes ahead of the form, and without it the
  // later answers would go to the wrong windows.
  PushModalAnswer(IDOK);  // no societies loaded yet
  PushModalAnswer(TypeInto(IDC_MANAGER_NAME, u"周末快棋", IDC_MANAGER_MODIFY));
  PushModalAnswer(TypeInto(IDC_MANAGER_START_TIME, u"2026-12-20 20:00", IDC_MANAGER_MODIFY));
  PushModalAnswer(TypeInto(IDC_MANAGER_DESCRIPTION, u"三十二强", IDC_MANAGER_CREATE));
  room->SendMessage(WM_COMMAND, IDM_CREATE_MATCH, 0);
  ASSERT_TRUE(WaitServer(MDM_GR_MATCH, SUB_GR_MATCH_CREATE, 1));
  const tagRoomUnit sent = server.Received(MDM_GR_MATCH, SUB_GR_MATCH_CREATE)[0];
  ASSERT_EQ(sent.data.size(), 554u);
  const tagMatchManageRequest request = ReadMatchRecord<tagMatchManageRequest>(sent.data.data());
  EXPECT_EQ(+request.dwUserID, OWN_USER_ID);
  EXPECT_EQ(FixedText(request.MatchInfo.szMatchName, 24), CString(u"周末快棋"));
  // None of these three was typed, so 200, 30 and 2 are what the form itself fills in. The plus
  // also turns cbTimeMode into an int, so a failure prints a number and not a character.
  EXPECT_EQ(+request.MatchInfo.wMaxPlayers, 200);
  EXPECT_EQ(+request.MatchInfo.wBaseTime, 30);
  EXPECT_EQ(+request.MatchInfo.cbTimeMode, 2);
}

TEST_F(RoomMatchTest, UnknownMatchAndLectureSubsChangeNothing) {
  EnterRoom({});
  // Sub-commands the room does not know must do nothing; the null panel handle shows that not even
  // the match page was set up.
  room->Receive(MDM_GR_MATCH, 333, {1, 2});
  room->Receive(MDM_GR_LECTURE, 505, {1, 2});
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(room->GetViews().match.GetSafeHwnd(), nullptr);
}

}  // namespace
}  // namespace matches
