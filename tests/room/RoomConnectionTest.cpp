// The room's connection over loopback: logon against the peer, closing
// paths, the keep-alive on the virtual clock and the size rules of the
// command table.

#include <gtest/gtest.h>

#include <filesystem>

#include <cstring>
#include <functional>
#include <optional>

#include "lobby/base/DeploymentSettings.h"
#include "platform/cordwain/SiteAddress.h"
#include "lobby/room/RoomWindowIds.h"
#include "platform/quilstone/CMD5.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinShell.h"
#include "platform/win32/WinTime.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "tests/net/NetTestSupport.h"
#include "tests/lobby/FakeUpdater.h"
#include "tests/room/RoomTestSupport.h"

namespace {

// Tests derived from this fixture get a lobby that is built before their own members and destroyed
// after them, so a derived fixture's server and clock are gone before the lobby is.
class RoomConnectionTest : public ::testing::Test {
protected:
  // TearDown runs before the members are destroyed, so the lobby is taken down with the virtual
  // clock already switched off, including after a failed ASSERT.
  void TearDown() override { SetVirtualClock(false); }
  RoomFixture lobby;
};

// A peer room whose account book knows the own user.
class PeerRoom {
public:
  // The lobby logs on with "secret", as the digest check further down shows, so a test passes that
  // word for a logon that succeeds and another one for a refusal. The account is added after the
  // server member was built, but no client can know its port until the constructor has returned.
  explicit PeerRoom(const std::u16string& password) {
    userId = accounts.SetAccount(u"me", password, u"自己")->userId;
  }
  CAccountBook accounts;
  DWORD userId = 0;
  std::atomic<DWORD> online{0};
  CGameRoom room{accounts, online};
  // Declared last so that it is destroyed first: the session handler uses the room, and the room
  // was built on the account book and the online counter.
  CLoopbackServer server{[this](CPeerSession& session) { room.Serve(session, PEER_IDLE_MS); }};
};

TEST_F(RoomConnectionTest, LogonAgainstThePeerFillsTheRoomAndPutsItInService) {
  PeerRoom peer(u"secret");
  // The account book hands out the id, so the own user's id has to be copied from it before the
  // logon is sent.
  lobby.userInfo.GetGlobalUserData()->dwUserID = peer.userId;
  CTestRoom* room = lobby.Enter(peer.server.GetPort());
  ASSERT_NE(room, nullptr);
  // The publicity pane waits for the logon's success.
  const CPlazaViewItem& publicity = room->GetViews().publicize;
  EXPECT_TRUE(publicity.GetBrowseAddress().IsEmpty());
  EXPECT_EQ(publicity.GetBorderColor(), CLR_INVALID);
  ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  EXPECT_EQ(publicity.GetBrowseAddress(), SiteLink(u"/news"));
  // Greater than 0, not 0: the site's own part has to stand before the path, so a bare "/news"
  // would fail.
  EXPECT_TRUE(publicity.GetBrowseAddress().Find(u"/news") > 0);
  // A COLORREF holds blue, green and red from the high byte down, so this is red 0x62, green 0x76
  // and blue 0x8C.
  EXPECT_EQ(publicity.GetBorderColor(), COLORREF(0x8C7662));
  EXPECT_EQ(publicity.GetDlgCtrlID(), 103);
  EXPECT_TRUE(publicity.IsWindowVisible());
  // The list must match as a whole, so a status that is repeated, skipped or out of order fails.
  // The refused logon below gives 1, 2, 5 instead and never reaches 3 or 4.
  EXPECT_EQ(lobby.log.statuses, (std::vector<DWORD>{1, 2, 3, 4}));
  ASSERT_NE(room->GetMeUserItem(), nullptr);
  EXPECT_EQ(room->GetMeUserItem()->GetUserID(), peer.userId);
  EXPECT_EQ(std::u16string(room->GetMeUserItem()->GetNickName()), u"自己");
  EXPECT_EQ(room->GetParts().serverConfig.GetTableCount(), CGameRoom::TABLE_COUNT);
  EXPECT_EQ(room->GetParts().serverConfig.GetChairCount(), CGameRoom::CHAIR_COUNT);
  const tagGameRuleInfo rule = CGameRoom::RoomDefaultRule();
  // The comparison covers the whole record byte by byte, so one differing field anywhere in the
  // rule is enough to fail.
  EXPECT_EQ(std::memcmp(&room->GetParts().serverConfig.GetDefaultGameRule(), &rule, sizeof rule), 0);
  EXPECT_EQ(lobby.frame.GetRooms().Current(), room);
  EXPECT_EQ(lobby.frame.GetRooms().Count(), 1);
  EXPECT_TRUE(lobby.log.boxes.empty());
}

TEST_F(RoomConnectionTest, RefusedLogonShowsTheServersTextAndEndsTheRoom) {
  PeerRoom peer(u"another");
  lobby.userInfo.GetGlobalUserData()->dwUserID = peer.userId;
  ASSERT_NE(lobby.Enter(peer.server.GetPort()), nullptr);
  // The room is gone after this wait, so the checks below read what the lobby logged and do not
  // touch the room.
  ASSERT_TRUE(PumpUntil([&]() { return lobby.log.deleted; }));
  EXPECT_EQ(lobby.log.statuses, (std::vector<DWORD>{1, 2, 5}));
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], u"用户名或密码错误，无法进入房间。");
  EXPECT_EQ(lobby.log.boxSeconds[0], 60u);
  // A refusal is not a lost connection: the game list stays as it is.
  EXPECT_FALSE(lobby.missionList.IsServerListDue());
}

// Without the table pictures of the room's kind the room configuration
// fails: the room says so, asking whether to repair, and ends.
TEST_F(RoomConnectionTest, MissingTablePicturesEndTheRoomWithTheRepairQuestion) {
  // The folder has to go before the room is entered. The server's logon replies are the same ones
  // that bring the room into service in other tests, so the missing pictures are the only
  // difference.
  std::filesystem::remove_all(std::filesystem::path(lobby.folders.Work()) / "Stonewick");
  ScriptedGameServer server;
  server.SetLogonReplies(LogonReplies(0xFFFF, peer::US_FREE));
  ASSERT_NE(lobby.Enter(server.GetPort()), nullptr);
  ASSERT_TRUE(PumpUntil([&]() { return lobby.log.deleted; }));
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], u"游戏资源文件加载失败或者格式错误，是否现在进行修复？");
  EXPECT_EQ(lobby.log.boxTypes[0], UINT(MB_ICONERROR | MB_YESNO));
}

TEST_F(RoomConnectionTest, TheLogonRecordCarriesVersionsUserAndDigest) {
  ScriptedGameServer server;
  server.SetLogonReplies(LogonReplies(0xFFFF, peer::US_FREE));
  ASSERT_NE(lobby.Enter(server.GetPort()), nullptr);
  ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  const std::vector<tagRoomUnit> logons = server.Received(1, 1);
  ASSERT_EQ(logons.size(), 1u);
  // The size is checked before the copy, because memcpy reads a full logon record whatever length
  // arrived.
  ASSERT_EQ(logons[0].data.size(), sizeof(peer::tagRoomLogon));
  peer::tagRoomLogon logon{};
  std::memcpy(&logon, logons[0].data.data(), sizeof logon);
  // EXPECT_EQ takes its arguments by reference. The DWORD cast hands it a copy of the value
  // instead of a reference into the wire record.
  EXPECT_EQ(DWORD(logon.dwPlazaVersion), 0x01002500u);
  EXPECT_EQ(DWORD(logon.dwFrameVersion), 0x01002500u);
  EXPECT_EQ(DWORD(logon.cbLogonKind), 3);
  EXPECT_EQ(DWORD(logon.dwUserID), OWN_USER_ID);
  // An MD5 digest is 32 hexadecimal digits, and the 33rd place is for the terminator that the
  // string built from this array stops at.
  WCHAR digest[33];
  std::memcpy(digest, logons[0].data.data() + offsetof(peer::tagRoomLogon, szPassword), sizeof digest);
  EXPECT_EQ(std::u16string(digest), CMD5::PasswordDigest(u"secret"));
}

TEST_F(RoomConnectionTest, ALinkLostBeforeServiceAsksForTheWholeGameListAgain) {
  ScriptedGameServer server;
  server.closeAfterLogon = true;
  ASSERT_NE(lobby.Enter(server.GetPort()), nullptr);
  ASSERT_TRUE(PumpUntil([&]() { return lobby.log.deleted; }));
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], u"由于人满或其他原因，房间连接失败，请稍后重新尝试！");
  EXPECT_EQ(lobby.log.statuses.back(), ServiceStatus_Closed);
  // The phase in which the link went decides this: lost before service the list is due again,
  // while a refused logon and a loss during service both leave it alone.
  EXPECT_TRUE(lobby.missionList.IsServerListDue());
}

TEST_F(RoomConnectionTest, ALinkLostInServiceTellsTheHallAndLeavesTheGameList) {
  // Held by pointer so that the server can be destroyed in the middle of the test. That is how the
  // link gets broken once the room is in service.
  auto server = std::make_unique<ScriptedGameServer>();
  server->SetLogonReplies(LogonReplies(0xFFFF, peer::US_FREE));
  ASSERT_NE(lobby.Enter(server->GetPort()), nullptr);
  ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  server.reset();
  ASSERT_TRUE(PumpUntil([&]() { return lobby.log.deleted; }));
  EXPECT_TRUE(lobby.log.HasLine(u"与游戏服务器的连接中断了"));
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], u"与游戏服务器的连接已经中断，请检测您的网络连接");
  EXPECT_EQ(lobby.log.boxSeconds[0], 30u);
  EXPECT_FALSE(lobby.missionList.IsServerListDue());
}

// The keep-alive, on the virtual clock.
class KeepAliveTest : public RoomConnectionTest {
protected:
  // The table decides the user's status in the logon replies: 0xFFFF means no table and a free
  // user, any other number seats him there. Start(2) thus gives a seated user, for whom
  // keep-alives are sent. Settings of the server such as answerKeepAlive have to be made before
  // this call.
  void Start(WORD ownTable) {
    server.SetLogonReplies(LogonReplies(ownTable, ownTable == 0xFFFF ? peer::US_FREE : peer::US_SIT));
    room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  }
  // Every unit sent so far has been handled once the marker line shows.
  void Sync(const std::u16string& marker) {
    // The marker travels over the same link behind everything queued before it, so its arrival
    // proves the earlier units were handled. Tests that sync more than once use a new text each
    // time, so that an older line cannot end the wait.
    server.Queue(1000, 1, SystemLineRecord(marker));
    ASSERT_TRUE(lobby.WaitLine(marker));
  }
  // Declared ahead of the server so that virtual time is in force before the server exists and
  // before any room is entered, and ends only after the server is gone.
  VirtualClockScope clock;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
};

// An update demand asks first; once answered, the updater of the work
// directory starts with "RunByClient" and the program ends. Without the
// updater the user is told and the site opens for the new client. Flags
// 0, 0, 1 ask for nothing.
TEST_F(KeepAliveTest, AnUpdateDemandStartsTheUpdaterAndEndsTheProgramOnceAnswered) {
  Start(0xFFFF);
  std::vector<std::u16string> opened;
  // The opener records the address in a local vector instead of opening a browser. It holds that
  // vector by reference, which is why it is replaced at the end of the test.
  SetWebAddressOpener([&](std::u16string_view address) { opened.emplace_back(address); });
  struct Case {
    const char* name;
    std::vector<BYTE> flags;
    bool updaterInstalled;
    int answer;
    std::size_t boxes;
    bool siteOpened;
    bool quit;
  };
  // Either of the first two flags raises the question. In the third row the first box is answered,
  // the updater cannot be started, a second box says so, the site opens and the program still
  // ends. In the last row the answer is IDCANCEL, so the installed updater must stay unused.
  const Case cases[] = {
      {"no update needed", {0, 0, 1}, true, IDOK, 0, false, false},
      {"update, answered", {1, 0, 0}, true, IDOK, 1, false, true},
      {"update, no updater", {1, 0, 0}, false, IDOK, 2, true, true},
      {"update, first box closed", {0, 1, 0}, true, IDCANCEL, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop. The row without an updater counts on those of the earlier
    // rows being gone.
    std::optional<FakeUpdater> updater;
    if (c.updaterInstalled)
      updater.emplace(lobby.folders.Work());
    lobby.log.boxes.clear();
    lobby.log.boxAnswer = c.answer;
    opened.clear();
    // An update demand is taken only at exactly 15 bytes; the flags fill the first three and the
    // rest stay zero.
    std::vector<BYTE> demand(15, 0);
    std::copy(c.flags.begin(), c.flags.end(), demand.begin());
    // The record goes straight into the room, not over the link, so its effects are there on
    // return and the checks below need no waiting.
    EXPECT_TRUE(room->Receive(1, 200, demand));
    ASSERT_EQ(lobby.log.boxes.size(), c.boxes);
    const std::vector<std::u16string> texts = {u"游戏版本已升级，现在开始自动更新！", u"启动自动更新程序错误，请重新下载客户端！"};
    for (std::size_t i = 0; i < c.boxes; ++i)
      EXPECT_EQ(lobby.log.boxes[i], texts[i]);
    EXPECT_EQ(opened, c.siteOpened ? std::vector<std::u16string>{SiteRoot().GetString()}
                                   : std::vector<std::u16string>{});
    if (updater.has_value() && c.quit) {
      EXPECT_EQ(updater->WaitForArguments(), std::optional<std::string>("RunByClient"));
    } else if (updater.has_value()) {
      EXPECT_FALSE(updater->HasRun());
    }
    // The loop handles what the row left in the queue and stops at the quit message or when
    // nothing is left. Taking the quit message out matters, as it would otherwise count for the
    // next row.
    bool quit = false;
    MSG msg;
    while (!quit && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT)
        quit = true;
      else
        DispatchMessage(&msg);
    }
    EXPECT_EQ(quit, c.quit);
  }
  SetWebAddressOpener({});
}

TEST_F(KeepAliveTest, TheServerTimeIsHeldAgainstTheWallClockAndItsLabelStaysHidden) {
  Start(0xFFFF);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  CWnd* label = room->GetDlgItem(IDC_SERVER_TIME);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetStyle() & WS_VISIBLE, 0u);
  CString text;
  label->GetWindowText(text);
  CString year;
  year.Format(u"服务器时间 %d-", int(now.wYear));
  EXPECT_EQ(text.Find(year), 0) << text.ToUtf8();
  // A server whose clock reads as the wall clock does: no span, whatever the process clock reads.
  clock.Advance(3600 * 1000);
  server.Queue(2, 102, Bytes(now));
  Sync(u"timed");
  // The span is in seconds, and the 5 allow for the time between reading the clock and handling
  // the record. Had the room used the process clock, the hour it was advanced by would show up as
  // about 3600.
  EXPECT_LE(std::abs(room->GetParts().serverConfig.GetServerTimeSpan()), 5);
}

TEST_F(KeepAliveTest, NoneGoesOutWhileTheOwnUserIsAtNoTable) {
  Start(0xFFFF);
  // Two full periods pass. With the user seated, as in the tests below, the first of them would
  // already have sent one.
  clock.Advance(TIME_KEEP_ALIVE);
  clock.Advance(TIME_KEEP_ALIVE);
  Sync(u"m1");
  EXPECT_EQ(server.Count(1, 210), 0u);
  EXPECT_FALSE(lobby.log.deleted);
}

TEST_F(KeepAliveTest, ASilentServerClosesTheRoomTwentySecondsAfterTheKeepAlive) {
  server.answerKeepAlive = false;
  Start(2);
  // One millisecond short of the period nothing may go out, and the next millisecond must send it.
  // The answer time further down is tested at its edge in the same way.
  clock.Advance(TIME_KEEP_ALIVE - 1);
  Sync(u"m1");
  EXPECT_EQ(server.Count(1, 210), 0u);
  clock.Advance(1);
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(1, 210) == 1; }));
  EXPECT_TRUE(server.Received(1, 210)[0].data.empty());
  clock.Advance(TIME_KEEP_ALIVE_ANSWER - 1);
  EXPECT_FALSE(lobby.log.deleted);
  EXPECT_EQ(room->GetServiceStatus(), ServiceStatus_ServiceIng);
  clock.Advance(1);
  // The close is finished by messages still waiting in the queue, so they are pumped before the
  // deletion is checked.
  PumpPending();
  EXPECT_TRUE(lobby.log.deleted);
  EXPECT_TRUE(lobby.log.HasLine(u"与游戏服务器的连接中断了"));
}

TEST_F(KeepAliveTest, AnAnsweredKeepAliveKeepsTheRoomAndRecurs) {
  Start(2);
  clock.Advance(TIME_KEEP_ALIVE);
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(1, 210) == 1; }));
  // The answer goes out before the marker, so it has been handled.
  Sync(u"answered");
  // The whole answer time passes after the answer was handled. A deadline left running would close
  // the room here, as it does in the test above.
  clock.Advance(TIME_KEEP_ALIVE_ANSWER);
  EXPECT_FALSE(lobby.log.deleted);
  EXPECT_EQ(room->GetServiceStatus(), ServiceStatus_ServiceIng);
  // Together with the advance above this makes exactly one TIME_KEEP_ALIVE since the first
  // keep-alive, so the second one is due now.
  clock.Advance(TIME_KEEP_ALIVE - TIME_KEEP_ALIVE_ANSWER);
  EXPECT_TRUE(PumpUntil([&]() { return server.Count(1, 210) == 2; }));
}

// A record of each size-ruled row: exact size, one less, one more.
struct tagSizeCase {
  const char* name;
  WORD main;
  WORD sub;
  // The smallest size the room accepts, and the only one when exact is set.
  WORD size;
  bool exact;  // false: larger records are accepted too
  // Writes a value into a record of the given size.
  std::function<std::vector<BYTE>(WORD size, BYTE value)> make;
  // What the room shows of the last accepted record.
  std::function<LONGLONG(CTestRoom&, const RoomLog&)> probe;
};

// An offset past the end leaves the record all zero. That happens for the default rule, whose
// value sits at offset 113: the short record of 113 bytes has no such byte.
std::vector<BYTE> Filled(WORD size, std::size_t offset, BYTE value) {
  std::vector<BYTE> record(size, 0);
  if (offset < record.size())
    record[offset] = value;
  return record;
}

const std::vector<tagSizeCase>& SizeCases() {
  static const std::vector<tagSizeCase> cases = {
      {"logon success", 1, 100, 8, true, [](WORD n, BYTE v) { return Filled(n, 0, v); },
       [](CTestRoom& r, const RoomLog&) { return LONGLONG(r.GetParts().context.GetUserRight()); }},
      {"update demand", 1, 200, 15, true, [](WORD n, BYTE) { return Filled(n, 0, 1); },
       [](CTestRoom&, const RoomLog& l) { return LONGLONG(l.boxes.size()); }},
      {"room configuration", 2, 101, 10, false, [](WORD n, BYTE v) { return Filled(n, 4, v); },
       [](CTestRoom& r, const RoomLog&) { return LONGLONG(r.GetServerType()); }},
      {"rights update", 2, 105, 4, false, [](WORD n, BYTE v) { return Filled(n, 0, v); },
       [](CTestRoom& r, const RoomLog&) { return LONGLONG(r.GetParts().context.GetUserRight()); }},
      {"room default rule", 4, 150, 114, true, [](WORD n, BYTE v) { return Filled(n, 113, v); },
       [](CTestRoom& r, const RoomLog&) { return LONGLONG(r.GetParts().serverConfig.GetMatchRoomFlag()); }},
      {"server time", 2, 102, 16,  false,
       [](WORD n, BYTE v) {
         // A year far off the local one moves the span.
         std::vector<BYTE> record(n, 0);
         // The fields follow SYSTEMTIME, so this is 1 January of the year 2000 + v. The probe
         // divides the span by 365 days, which hides seconds of delay yet still tells 2072 from
         // 2073, the years of the exact and the longer record. The copy is cut to the record's
         // size, since the short one has only 15 bytes.
         const WORD fields[8] = {WORD(2000 + v), 1, 0, 1, 0, 0, 0, 0};
         std::memcpy(record.data(), fields, std::min<std::size_t>(n, sizeof fields));
         return record;
       },
       [](CTestRoom& r, const RoomLog&) { return r.GetParts().serverConfig.GetServerTimeSpan() / (86400 * 365); }},
  };
  return cases;
}

class CommandTableTest : public KeepAliveTest {};

TEST_F(CommandTableTest, EachRowTakesItsSizeAndRefusesTheOthersWithNothingChanged) {
  Start(0xFFFF);
  int marker = 0;
  // Six rows with three records each use the markers A to R, so no marker repeats. The sync makes
  // sure the record was handled before the caller probes the room.
  auto send = [&](const tagSizeCase& row, WORD size, BYTE value) {
    server.Queue(row.main, row.sub, row.make(size, value));
    Sync(u"mark " + std::u16string(1, char16_t(u'A' + marker++)));
  };
  // Rows start from 20, 30 and so on up to 70, and each record adds 1, 2 or 3. The first row sends
  // 21 short, 22 exact and 23 long, so a probe that reads 22 can only come from the exact record.
  BYTE value = 10;
  for (const tagSizeCase& row : SizeCases()) {
    SCOPED_TRACE(row.name);
    value = BYTE(value + 10);
    // Read anew for each row, because earlier rows change what later ones probe: the logon success
    // and the rights update both set the user's right.
    const LONGLONG before = row.probe(*room, lobby.log);
    send(row, WORD(row.size - 1), BYTE(value + 1));
    EXPECT_EQ(row.probe(*room, lobby.log), before) << "one byte short is refused";
    send(row, row.size, BYTE(value + 2));
    const LONGLONG accepted = row.probe(*room, lobby.log);
    EXPECT_NE(accepted, before) << "the exact size is taken";
    send(row, WORD(row.size + 1), BYTE(value + 3));
    if (row.exact)
      EXPECT_EQ(row.probe(*room, lobby.log), accepted) << "one byte more is refused";
    else
      EXPECT_NE(row.probe(*room, lobby.log), accepted) << "a longer record is taken";
  }
  // A refused record leaves the link open; a late logon success does not
  // take the room out of service.
  EXPECT_EQ(room->GetServiceStatus(), ServiceStatus_ServiceIng);
}

TEST_F(CommandTableTest, UnknownMainsAndSystemSubsAreDroppedWithoutEffect) {
  Start(0xFFFF);
  // The same record is accepted at the end of the test under main 1000, sub 1, so the earlier
  // drops come from the command numbers and not from its content. Receive returns true for dropped
  // records as well, so only the empty log proves that nothing happened.
  const std::vector<BYTE> line = SystemLineRecord(u"dropped");
  for (WORD main : {WORD(0), WORD(5), WORD(1001)})
    EXPECT_TRUE(room->Receive(main, 1, line));
  EXPECT_TRUE(room->Receive(1000, 3, line));
  EXPECT_TRUE(lobby.log.lines.empty());
  // The system message needs its exact length.
  std::vector<BYTE> longer = line;
  longer.push_back(0);
  EXPECT_TRUE(room->Receive(1000, 1, longer));
  EXPECT_TRUE(room->Receive(1000, 1, std::vector<BYTE>(12, 0)));
  EXPECT_TRUE(lobby.log.lines.empty());
  EXPECT_TRUE(room->Receive(1000, 1, line));
  EXPECT_EQ(lobby.log.lines, std::vector<std::u16string>{u"dropped"});
  EXPECT_EQ(room->GetServiceStatus(), ServiceStatus_ServiceIng);
}

TEST_F(CommandTableTest, SystemMessageCloseFlagsEndTheLinkOrTheRoom) {
  Start(0xFFFF);
  // Close the link only: the room window stays.
  EXPECT_TRUE(room->Receive(1000, 1, SystemLineRecord(u"bye", 0x0400 | 0x0002)));
  // A close of the room would finish through the queue, so the queue is emptied before the room is
  // expected to stay.
  PumpPending();
  EXPECT_FALSE(lobby.log.deleted);
  EXPECT_EQ(room->GetServiceStatus(), ServiceStatus_Closed);
  EXPECT_EQ(lobby.log.boxes, std::vector<std::u16string>{u"bye"});
  // Close the room.
  EXPECT_TRUE(room->Receive(1000, 1, SystemLineRecord(u"closed", 0x0100)));
  PumpPending();
  EXPECT_TRUE(lobby.log.deleted);
}

TEST_F(CommandTableTest, AnActionItemPastTheRecordsEndStopsTheWalkBeforeTheCloseFlag) {
  Start(0xFFFF);
  // The first two bytes, low byte first, make 0x0100, the flag that closed the room in the test
  // above. The room must still stand afterwards although its text "x" was shown, which proves that
  // the walk over the items ended before the flag was acted on.
  const std::vector<BYTE> record = {0x00, 0x01, 1, 0, 0, 0, 0, 0, u'x', 0,
                                    // An item that claims 40 payload bytes but carries 2.
                                    1, 0, 0, 0, 40, 0, 1, 0x01, 0};
  EXPECT_TRUE(room->Receive(1000, 2, record));
  PumpPending();
  EXPECT_FALSE(lobby.log.deleted);
  EXPECT_EQ(lobby.log.boxes, std::vector<std::u16string>{u"x"});
}

TEST_F(CommandTableTest, ClosingWhilePlayingIsRefusedUntilTheLinkIsGone) {
  Start(2);
  server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 2, 1, peer::US_PLAYING, {}, {}));
  // The status comes over the link, so the test waits until the room has it; a close sent earlier
  // would not meet a playing user.
  ASSERT_TRUE(PumpUntil([&]() { return room->GetMeUserItem()->GetUserStatus() == peer::US_PLAYING; }));
  room->SendMessage(WM_COMMAND, CMD_CLOSE_ROOM, 0);
  EXPECT_FALSE(lobby.log.deleted);
  EXPECT_EQ(lobby.log.boxes, std::vector<std::u16string>{u"您正在游戏中，暂时不能离开，请先结束当前游戏！"});
  // The flag closes only the link. No record changes the user's playing status, so the second
  // close command succeeds because the link is gone.
  EXPECT_TRUE(room->Receive(1000, 1, SystemLineRecord(u"gone", 0x0400)));
  room->SendMessage(WM_COMMAND, CMD_CLOSE_ROOM, 0);
  PumpPending();
  EXPECT_TRUE(lobby.log.deleted);
}

TEST(RoomInterfaceTest, InterfacesAnswerOnlyForAPassingVersion) {
  RoomFixture lobby;
  // The test does not delete the room. Destroying its window at the end leads to the deletion that
  // the log then reports.
  auto* room = new CTestRoom(lobby.log);
  lobby.room = room;
  ASSERT_TRUE(room->Create(IDD_SERVER_VIEW_ITEM, &lobby.frame));
  struct Case {
    DWORD version;
    bool answered;
  };
  // The answered version 0x01010100 is varied one byte at a time. A lower third byte still passes,
  // as in 0x01010000, but a higher one is refused, and so is each tried change in the first,
  // second or last byte.
  for (const Case& c : {Case{0x01010100, true}, Case{0x01010000, true}, Case{0x02010100, false},
                        Case{0x01020100, false}, Case{0x01010200, false}, Case{0x01010101, false}}) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(room->QueryInterface(IID_ITCPSocketSink, c.version) != nullptr, c.answered);
    EXPECT_EQ(room->QueryInterface(IID_IProcessManagerSink, c.version) != nullptr, c.answered);
    EXPECT_EQ(room->QueryInterface(IID_IUnknownEx, c.version) != nullptr, c.answered);
  }
  // The base interface is a real IUnknownEx: asked again, it answers the room.
  auto* base = static_cast<IUnknownEx*>(room->QueryInterface(IID_IUnknownEx, VER_IUnknownEx));
  // The cast by way of IServerViewItem fixes which IUnknownEx base is meant. The answer must be
  // that very pointer, because the next call goes through it.
  EXPECT_EQ(base, static_cast<IUnknownEx*>(static_cast<IServerViewItem*>(room)));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->QueryInterface(IID_IServerViewItem, VER_IUnknownEx), static_cast<IServerViewItem*>(room));
  EXPECT_EQ(room->QueryInterface(IID_ITCPSocket, VER_IUnknownEx), nullptr);
  // The animation pane is made hidden, reports to the room, and stays hidden.
  CFlashControl& flash = room->GetViews().flash;
  ASSERT_NE(flash.GetSafeHwnd(), nullptr);
  EXPECT_EQ(flash.GetStyle() & WS_VISIBLE, 0u);
  EXPECT_EQ(flash.GetSink(), room->QueryInterface(IID_IFlashControlSink, VER_IUnknownEx));
  EXPECT_EQ(flash.GetSink(), static_cast<IFlashControlSink*>(room));
  room->MoveWindow(0, 0, 1000, 700);
  EXPECT_EQ(flash.GetStyle() & WS_VISIBLE, 0u);
  // The pane is shown on purpose first. Otherwise the last style check would pass even if the hide
  // report did nothing.
  flash.ShowControl(true);
  flash.GetSink()->OnFlashHide();
  EXPECT_EQ(flash.GetStyle() & WS_VISIBLE, 0u);
  room->DestroyWindow();
  PumpPending();
  EXPECT_TRUE(lobby.log.deleted);
}

TEST(RoomInterfaceTest, EnteringAClosedServerFailsWithItsText) {
  RoomFixture lobby;
  auto* room = new CTestRoom(lobby.log);
  lobby.room = room;
  ASSERT_TRUE(room->Create(IDD_SERVER_VIEW_ITEM, &lobby.frame));
  // A server id of 0 is what makes the room count as closed here.
  lobby.serverItem.m_GameServer.wServerID = 0;
  std::u16string text;
  // The room reports the refusal by throwing a text pointer. If nothing is thrown, the text stays
  // empty and the comparison below fails.
  try {
    room->EnterRoom(&lobby.serverItem, 0, 0);
  } catch (const char16_t* thrown) {
    text = thrown;
  }
  EXPECT_EQ(text, u"很抱歉，此游戏房间已经关闭了，不允许继续进入！");
  room->DestroyWindow();
  PumpPending();
  EXPECT_TRUE(lobby.log.deleted);
}

} // namespace
