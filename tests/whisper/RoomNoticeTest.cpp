// Invitations to a table and to a society, the server's notices and the
// results of the own bets, as a room receives them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/cordwain/CInformation.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/ModalScript.h"
#include "protocol/NoticeRecords.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

constexpr DWORD THIRD_USER_ID = 4713;
// The server id the test room goes by. An invitation is only taken when it names this id; the same
// record with 8 is dropped.
constexpr WORD ROOM_SERVER_ID = 7;

// A room whose questions can let another record arrive while they are open;
// with realBoxes, its boxes are the room's own, answered by the test seam.
class CNestingRoom : public CTestRoom {
public:
  explicit CNestingRoom(RoomLog& log) : CTestRoom(log) {}
  std::function<void()> whileAsking;
  bool realBoxes = false;

protected:
  // The test room's version runs in either case and logs the box. With realBoxes the room's own
  // box follows and its answer replaces the scripted one. The nested action runs last, while the
  // caller is still waiting for the answer, so anything it receives arrives during the question.
  int ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds) override {
    int answer = CTestRoom::ShowRoomMessage(text, type, seconds);
    if (realBoxes) answer = CServerViewItem::ShowRoomMessage(text, type, seconds);
    // The action is taken out before it runs. Otherwise a box opened by the nested record would
    // start it again, without end.
    if (auto nested = std::exchange(whileAsking, nullptr)) nested();
    return answer;
  }
};

std::vector<BYTE> TableInvite(WORD server, WORD table, DWORD inviter, BYTE kind = 0) {
  return Bytes(tagTableInvite{server, table, inviter, kind});
}

std::vector<BYTE> SocietyInvite(const std::u16string& nick, const std::u16string& society, DWORD a, DWORD b) {
  tagSocietyInvite invite{};
  // The record starts out zeroed, so each name copied in is followed by zeros. The nickname has
  // bytes 0 to 21 and the society 22 to 43, which leaves room for 10 characters and a closing zero
  // each; the references follow at 44 and 48. The lengths are not checked here.
  std::vector<BYTE> record = Bytes(invite);
  std::memcpy(record.data(), nick.data(), nick.size() * 2);
  std::memcpy(record.data() + 22, society.data(), society.size() * 2);
  std::memcpy(record.data() + 44, &a, 4);
  std::memcpy(record.data() + 48, &b, 4);
  return record;
}

// Table and stage count from 0 in the record and from 1 in the text: table 4, stage 0 is shown as
// 第5桌 and 第1阶段.
std::vector<BYTE> BetResult(WORD table, BYTE stage, LONGLONG silver, BYTE result) {
  return Bytes(tagBetResult{table, stage, silver, result});
}

bool EndsWith(const std::u16string& text, const std::u16string& tail) {
  // The size is compared first, because the unsigned subtraction would wrap around for a text
  // shorter than the tail.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Brings a nesting room into service with one inviter seated. Most tests then hand records
// straight to Receive, so their effect is there on return; those about timing send through the
// scripted server instead. Boxes and lines are read from the fixture's log, and requests to the
// server from what it received.
class RoomNoticeTest : public ::testing::Test {
protected:
  void SetUp() override {
    parameters.DefaultParameter();
    // Mode 0 lets anyone invite; the tests about the settings change it themselves.
    parameters.m_cbInviteMode = 0;
    server.SetLogonReplies(LogonReplies(0xFFFF, peer::US_FREE));
    // The room is set up by hand because it has to be a CNestingRoom. The port must be known
    // before EnterRoom connects.
    lobby.serverItem.m_GameServer.wServerPort = server.GetPort();
    room = new CNestingRoom(lobby.log);
    lobby.room = room;
    room->Create(IDD_SERVER_VIEW_ITEM, &lobby.frame);
    room->EnterRoom(&lobby.serverItem, 0x1234, 0x56789ABC);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
    // The inviter sits at table 2, chair 0.
    server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 2, 0, peer::US_SIT, u"third"));
    ASSERT_TRUE(PumpUntil([&]() { return lobby.log.deleted || room->SearchUserItem(THIRD_USER_ID) != nullptr; }));
    ASSERT_FALSE(lobby.log.deleted);
    // Entering may log boxes and lines of its own. Clearing them lets the tests count from zero.
    lobby.log.boxes.clear();
    lobby.log.lines.clear();
  }
  void TearDown() override {
    // The observers capture locals of a test by reference and must not outlive it.
    CInformation::SetBoxObserver(nullptr);
    ClearModalAnswers();
  }
  IClientUserItem* Roster(DWORD id) { return room->GetParts().context.GetPlazaRosterly()->SearchUserByUserID(id); }
  // Counts the sit-down requests behind a sync point: a system line is sent and awaited, so a
  // count of 0 is not just taken too early. Each call uses a new marker, as an earlier line would
  // otherwise end the wait at once.
  std::size_t SitDowns() {
    const std::u16string marker = u"sync " + std::u16string(1, char16_t(u'a' + ++syncs));
    server.Queue(1000, 1, SystemLineRecord(marker));
    EXPECT_TRUE(lobby.WaitLine(marker));
    return server.Count(3, 4);
  }

  CParameterGlobal parameters;
  RoomFixture lobby;
  ScriptedGameServer server;
  CNestingRoom* room = nullptr;
  int syncs = 0;
};

TEST_F(RoomNoticeTest, AnAcceptedTableInvitationSitsDownAtTheFirstFreeChair) {
  // The answer has to be set before Receive, which asks the question and acts on the reply before
  // it returns.
  lobby.log.boxAnswer = IDYES;
  EXPECT_TRUE(room->Receive(3, 6, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID)));
  ASSERT_EQ(lobby.log.lines.size(), 1u);
  EXPECT_TRUE(EndsWith(lobby.log.lines[0], u"  [ third ]邀请您加入[ 第3桌 ]进行对局."));
  // Local time first: hours, then minutes and seconds of two digits.
  const std::u16string time = lobby.log.lines[0].substr(0, lobby.log.lines[0].find(u"  ["));
  const std::size_t colon = time.find(u':');
  ASSERT_NE(colon, std::u16string::npos);
  // Holds for hours of one or two digits: in 9:05:07 the first colon is at 1, the length is 7 and
  // the second colon is at 4; in 14:05:07 they are 2, 8 and 5.
  EXPECT_EQ(time.size(), colon + 6);
  EXPECT_EQ(time[colon + 3], u':');
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], u"[ third ]邀请您加入[ 第3桌 ]进行对局，是否同意？");
  EXPECT_EQ(lobby.log.boxTypes[0], UINT(MB_YESNO | MB_ICONINFORMATION));
  EXPECT_EQ(lobby.log.boxSeconds[0], 30u);
  // The invited room is the current one in the frame afterwards.
  EXPECT_EQ(lobby.frame.GetRooms().Current(), room);
  ASSERT_EQ(SitDowns(), 1u);
  const std::vector<BYTE> request = server.Received(3, 4)[0].data;
  ASSERT_GE(request.size(), 4u);
  WORD table = 0, chair = 0;
  // The request begins with two words, table and chair. Chair 0 holds the inviter, so 1 is the
  // first free one. The table goes out as 2 although the question calls it 第3桌.
  std::memcpy(&table, request.data(), 2);
  std::memcpy(&chair, request.data() + 2, 2);
  EXPECT_EQ(table, 2);
  EXPECT_EQ(chair, 1);
}

TEST_F(RoomNoticeTest, ACoachingInvitationSaysSoAndARefusalSitsNowhere) {
  lobby.log.boxAnswer = IDNO;
  room->Receive(3, 6, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID, INVITE_KIND_COACHING));
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], u"[ third ]邀请您加入[ 第3桌 ]进行[ 付费指导 ]对局，是否同意？");
  EXPECT_EQ(SitDowns(), 0u);
}

TEST_F(RoomNoticeTest, InvitationsThatDoNotQualifyAreDroppedWithoutATrace) {
  lobby.log.boxAnswer = IDNO;
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<BYTE> record;
  };
  // Each case breaks a single condition and leaves the others met, so a box that appears points to
  // the one check that failed.
  const Case cases[] = {
      {"another server", [] {}, TableInvite(ROOM_SERVER_ID + 1, 2, THIRD_USER_ID)},
      {"unknown inviter", [] {}, TableInvite(ROOM_SERVER_ID, 2, 999)},
      {"inviter at no table", [] {}, TableInvite(ROOM_SERVER_ID, 2, OTHER_USER_ID)},
      {"detested inviter", [&] { Roster(THIRD_USER_ID)->SetCompanion(COMPANION_DETEST); },
       TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID)},
      {"nobody's invitations", [&] { parameters.m_cbInviteMode = 1; }, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID)},
      {"friends only", [&] { parameters.m_cbInviteMode = 2; }, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Companion and mode are put back before each case, so no case depends on the one before it.
    Roster(THIRD_USER_ID)->SetCompanion(COMPANION_NONE);
    parameters.m_cbInviteMode = 0;
    c.prepare();
    // A dropped invitation still counts as handled: Receive returns true, and the user sees
    // neither a box nor a line.
    EXPECT_TRUE(room->Receive(3, 6, c.record));
    EXPECT_TRUE(lobby.log.boxes.empty());
    EXPECT_TRUE(lobby.log.lines.empty());
  }
  // A friend is asked under the friends-only setting, and the next one still is.
  parameters.m_cbInviteMode = 2;
  Roster(THIRD_USER_ID)->SetCompanion(COMPANION_FRIEND);
  room->Receive(3, 6, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID));
  // The second one shows that a finished question no longer blocks the next.
  room->Receive(3, 6, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID));
  EXPECT_EQ(lobby.log.boxes.size(), 2u);
  // A record of the wrong size is refused.
  std::vector<BYTE> longer = TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID);
  longer.push_back(0);
  // One byte too many is enough; the count of boxes stays at 2.
  room->Receive(3, 6, longer);
  EXPECT_EQ(lobby.log.boxes.size(), 2u);
}

TEST_F(RoomNoticeTest, AStartedGameIsNoInvitation) {
  peer::tagTableState state{};
  state.wTableID = 2;
  state.cbGameState = 1;
  server.Queue(4, 100, Bytes(state));
  // The state travels through the server, so the table view must have it before the invitation is
  // tried.
  ASSERT_TRUE(PumpUntil([&]() { return room->GetViews().tableView.GetGameState(2) == 1; }));
  room->Receive(3, 6, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID));
  EXPECT_TRUE(lobby.log.boxes.empty());
}

TEST_F(RoomNoticeTest, ASecondInvitationWhileTheFirstIsAskedIsDropped) {
  lobby.log.boxAnswer = IDNO;
  // The inner invitation would be good on its own; it is dropped only because the outer question
  // is still open.
  room->whileAsking = [&] { room->Receive(3, 6, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID)); };
  room->Receive(3, 6, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID));
  EXPECT_EQ(lobby.log.boxes.size(), 1u);
  // Once closed, the next is asked again; a society question may open meanwhile.
  room->whileAsking = [&] { room->Receive(3, 201, SocietyInvite(u"阿甘", u"棋社", 1, 2)); };
  room->Receive(3, 6, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID));
  // One box from before, then the table question and the society question inside it. The two kinds
  // do not block each other.
  EXPECT_EQ(lobby.log.boxes.size(), 3u);
}

TEST_F(RoomNoticeTest, AFullTableIsReportedAfterAYes) {
  // With the inviter on chair 0, this takes the last chair of table 2, and the wait below makes
  // sure the room knows it.
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 2, 1, peer::US_SIT, {}, {}));
  ASSERT_TRUE(PumpUntil([&]() { return Roster(OTHER_USER_ID)->GetTableID() == 2; }));
  lobby.log.boxAnswer = IDYES;
  room->Receive(3, 6, TableInvite(ROOM_SERVER_ID, 2, THIRD_USER_ID));
  // The question still comes first; the missing chair is only reported after the yes, and no
  // request goes out.
  ASSERT_EQ(lobby.log.boxes.size(), 2u);
  EXPECT_EQ(lobby.log.boxes[1], u"此游戏桌已经没有空位置了！");
  EXPECT_EQ(lobby.log.boxTypes[1], UINT(MB_ICONINFORMATION));
  EXPECT_EQ(SitDowns(), 0u);
}

TEST_F(RoomNoticeTest, ASocietyInvitationIsAnsweredWithBothReferences) {
  // Only a yes accepts. A question that runs out of time is answered like a no, so the server gets
  // a reply in all three cases.
  for (int answer : {IDYES, IDNO, IDTIMEOUT}) {
    lobby.log.boxAnswer = answer;
    room->Receive(3, 201, SocietyInvite(u"阿甘", u"棋社", 0x11223344, 0x55667788));
  }
  ASSERT_EQ(lobby.log.lines.size(), 3u);
  EXPECT_TRUE(EndsWith(lobby.log.lines[0], u"  [ 阿甘 ] 邀请您加入 [ 棋社 ] 社团."));
  ASSERT_EQ(lobby.log.boxes.size(), 3u);
  EXPECT_EQ(lobby.log.boxes[0], u"[ 阿甘 ] 邀请您加入 [ 棋社 ] 社团，是否同意？");
  EXPECT_EQ(lobby.log.boxTypes[0], UINT(MB_YESNO | MB_ICONINFORMATION));
  EXPECT_EQ(lobby.log.boxSeconds[0], 30u);
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 202) == 3; }));
  const std::vector<tagRoomUnit> answers = server.Received(3, 202);
  const BYTE accepted[3] = {1, 0, 0};
  for (int i = 0; i < 3; ++i) {
    // Nine bytes: the two references of the invitation in their order, then one byte for the
    // answer.
    ASSERT_EQ(answers[i].data.size(), 9u);
    tagSocietyInviteAnswer reply{};
    std::memcpy(&reply, answers[i].data.data(), 9);
    EXPECT_EQ(DWORD(reply.dwReference[0]), 0x11223344u);
    EXPECT_EQ(DWORD(reply.dwReference[1]), 0x55667788u);
    EXPECT_EQ(reply.cbAccepted, accepted[i]);
  }
  // A second one while the first is asked is dropped unanswered.
  room->whileAsking = [&] { room->Receive(3, 201, SocietyInvite(u"b", u"c", 3, 4)); };
  room->Receive(3, 201, SocietyInvite(u"a", u"c", 1, 2));
  EXPECT_EQ(lobby.log.boxes.size(), 4u);
  // Three answers from the loop and one for the outer invitation. The inner one, with references 3
  // and 4, opens no box.
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 202) == 4; }));
}

// The question's box runs a loop while the server goes on sending; the
// answer still carries the invitation's references, and what came during
// the box is handled after it.
TEST_F(RoomNoticeTest, RecordsArrivingDuringAQuestionWaitForItsAnswer) {
  room->realBoxes = true;
  // Large enough that reading it would have to grow the socket's buffer.
  const std::u16string later = u"later" + std::u16string(8000, u'.');
  std::vector<std::size_t> linesAfterBox;
  // Runs when the box opens, so the long line is sent while the question is on the screen.
  CInformation::SetBoxObserver([&](const CString&, UINT, UINT) { server.Queue(1000, 1, SystemLineRecord(later)); });
  // Runs after the box has closed but before its answer is used. A single line, the invitation's
  // own, means the later record has not been handled yet.
  room->whileAsking = [&] { linesAfterBox.push_back(lobby.log.lines.size()); };
  PushModalAnswer(IDYES, 1000);
  // Sent through the server and not handed to Receive, because the test is about the data staying
  // in the socket's buffer while the box runs its loop.
  server.Queue(3, 201, SocietyInvite(u"阿甘", u"棋社", 0x11223344, 0x55667788));
  ASSERT_TRUE(lobby.WaitLine(later));
  EXPECT_EQ(linesAfterBox, std::vector<std::size_t>{1});
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 202) == 1; }));
  const tagRoomUnit answer = server.Received(3, 202)[0];
  ASSERT_EQ(answer.data.size(), 9u);
  tagSocietyInviteAnswer reply{};
  std::memcpy(&reply, answer.data.data(), 9);
  // Had the later record replaced the data during the box, these would be letters of its text.
  EXPECT_EQ(DWORD(reply.dwReference[0]), 0x11223344u);
  EXPECT_EQ(DWORD(reply.dwReference[1]), 0x55667788u);
  EXPECT_EQ(reply.cbAccepted, 1);
}

TEST_F(RoomNoticeTest, SocietyAnswersAndServerNoticesAreShownInBoxes) {
  room->Receive(3, 203, {});
  room->Receive(3, 204, {1, 2});
  // The first six bytes are no part of the text. They are filled with EE so that a reader starting
  // too early would show it.
  std::vector<BYTE> notice(6, 0xEE);
  for (char16_t c : std::u16string(u"维护通知")) notice.insert(notice.end(), {BYTE(c), BYTE(c >> 8)});
  // The text ends at the first zero character, so the x behind it must not appear.
  notice.insert(notice.end(), {0, 0, 'x', 0});
  room->Receive(3, 1302, notice);
  std::vector<BYTE> unterminated(6, 0);
  // Without a closing zero the text ends with the record. The empty notice that follows opens no
  // box, which is why only four are expected.
  unterminated.insert(unterminated.end(), {'o', 0, 'k', 0});
  room->Receive(3, 1302, unterminated);
  room->Receive(3, 1302, {});
  const std::vector<std::u16string> expected = {u"对方接受邀请加入社团成功!", u"很遗憾!对方不接受您的入社邀请!", u"维护通知",
                                                u"ok"};
  EXPECT_EQ(lobby.log.boxes, expected);
  for (std::size_t i = 0; i < lobby.log.boxes.size(); ++i) {
    EXPECT_EQ(lobby.log.boxTypes[i], UINT(MB_ICONINFORMATION));
    EXPECT_EQ(lobby.log.boxSeconds[i], 0u);
  }
}

TEST_F(RoomNoticeTest, BetResultsAreAnnouncedAndBoxed) {
  std::vector<std::u16string> boxes;
  // These boxes go through CInformation and not through ShowRoomMessage, so they are caught by the
  // observer and are missing from the fixture's log.
  CInformation::SetBoxObserver([&](const CString& text, UINT type, UINT seconds) {
    EXPECT_EQ(type, UINT(MB_OK));
    EXPECT_EQ(seconds, 0u);
    boxes.push_back(text.Str());
  });
  // One answer for each box that should open; none left at the end confirms that exactly three
  // did.
  for (int i = 0; i < 3; ++i) PushModalAnswer(IDOK);
  // The amount is above 4294967295, so it would be cut if it passed through 32 bits anywhere. The
  // -7 below checks that the sign is kept.
  room->Receive(7, 101, BetResult(4, 0, 5000000000LL, BET_RESULT_WON));
  room->Receive(7, 101, BetResult(4, 1, 100, BET_RESULT_LOST));
  room->Receive(7, 101, BetResult(0, 1, -7, BET_RESULT_REFUNDED));
  // A result other than won, lost or refunded is announced nowhere, and neither is the 11-byte
  // record after it.
  room->Receive(7, 101, BetResult(0, 1, 1, 107));
  room->Receive(7, 101, std::vector<BYTE>(11, 0));
  const std::vector<std::u16string> expected = {
      u"您在[第5桌]游戏[第1阶段]竞猜中获胜,净收益[5000000000银两].",
      u"很遗憾,您在[第5桌]游戏[第2阶段]竞猜中没有猜中.",
      u"[第1桌]游戏[第2阶段]竞猜中没有任何玩家猜中结果,系统退还您的[-7银两].",
  };
  EXPECT_EQ(boxes, expected);
  // The same sentences go to the chat lines and to the boxes, in the order the records came.
  EXPECT_EQ(lobby.log.lines, expected);
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

}  // namespace
