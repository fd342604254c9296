// A room's popup panels on its connection: the gift stages asked for and
// shown, collected and refused, the members' silent first record, and the
// rated-game search opened by the room and ended by a seat.

#include <gtest/gtest.h>

#include <cstring>

#include "game/CDlgPublishGame.h"
#include "lobby/base/FixedText.h"
#include "lobby/room/CDlgIssueMessage.h"
#include "lobby/room/CDlgPlayGuide.h"
#include "lobby/room/CDlgTitle.h"
#include "lobby/room/CRoomUserMenu.h"
#include "lobby/room/RoomWindowIds.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/ModalScript.h"
#include "protocol/GameServerRecords.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

// Gives each stage 600 seconds and 50 silver, values that differ from the panel's defaults, so a
// test can tell that the record was taken over. Only the first stage's remaining time varies.
tagOnlinePresentInfo StageRecord(WORD firstRemain) {
  tagOnlinePresentInfo info{};
  for (DWORD stage = 0; stage < PRESENT_STAGE_COUNT; ++stage) {
    info.wStageTime[stage] = 600;
    info.wRemainTime[stage] = 600;
    info.cbStageState[stage] = PRESENT_STATE_OPEN;
    info.lStageSilver[stage] = 50;
  }
  info.wRemainTime[0] = firstRemain;
  return info;
}

// Packs the 13 bytes by hand: the stage at 0, the silver at 1 and the flags at 9. The copies are
// needed because the two numbers lie at unaligned offsets.
std::vector<BYTE> Received(BYTE stage, LONGLONG silver, DWORD flags) {
  std::vector<BYTE> record(13);
  record[0] = stage;
  std::memcpy(&record[1], &silver, 8);
  std::memcpy(&record[9], &flags, 4);
  return record;
}

// The logon replies with the own user given that member order and master rights.
std::vector<tagRoomUnit> MemberLogon(BYTE memberOrder, DWORD masterRight) {
  std::vector<tagRoomUnit> replies = LogonReplies(0xFFFF, peer::US_FREE);
  // Patches two kinds of reply in place and leaves the others as they are: the rights at offset 4
  // of (1, 100), and the member order at byte 14 of the (3, 100) record whose first four bytes are
  // the own user ID.
  for (tagRoomUnit& unit : replies) {
    if (unit.main == 1 && unit.sub == 100)
      std::memcpy(&unit.data[4], &masterRight, 4);
    DWORD id = 0;
    if (unit.main == 3 && unit.sub == 100 && (std::memcpy(&id, unit.data.data(), 4), id == OWN_USER_ID))
      unit.data[14] = memberOrder;
  }
  return replies;
}

class RoomPanelsTest : public ::testing::Test {
protected:
  // False when the room did not reach service; the test then stops.
  [[nodiscard]] bool Start(BYTE memberOrder = 0, DWORD masterRight = 0) {
    // The replies must be in place before the room connects, because the logon is answered from
    // them.
    server.SetLogonReplies(MemberLogon(memberOrder, masterRight));
    room = lobby.Enter(server.GetPort());
    return room != nullptr && lobby.WaitStatus(ServiceStatus_ServiceIng) && !lobby.log.deleted;
  }
  // `count` is the total since the test began, not the number of new units, so waiting for a
  // second request takes 2. More units also satisfy it; a test that needs an exact number checks
  // Count afterwards.
  bool WaitSent(WORD main, WORD sub, std::size_t count) {
    return PumpUntil([&] { return server.Count(main, sub) >= count; });
  }
  // Sends a line through the server and waits until the lobby shows it, which gives an unwanted
  // unit time to turn up before a test counts. The ASSERT leaves only this helper, not the calling
  // test.
  void Sync(const std::u16string& marker) {
    server.Queue(1000, 1, SystemLineRecord(marker));
    ASSERT_TRUE(lobby.WaitLine(marker));
  }
  // The panel's window is created on demand, so the handle is checked before its visibility is
  // asked for.
  bool PresentShown() {
    return room->GetViews().present.GetSafeHwnd() != nullptr && room->GetViews().present.IsWindowVisible();
  }

  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
};

// The button does not open the panel itself: it sends an empty (3, 120), and the reply opens and
// places the window. A user without membership causes no such request at logon. Replies are handed
// straight to the room here instead of travelling through the server.
TEST_F(RoomPanelsTest, TheGiftButtonAsksAndTheReplyShowsThePanelInTheArea) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(server.Count(3, 120), 0u);
  room->GetParts().presents.ShowOnlinePresent();
  ASSERT_TRUE(WaitSent(3, 120, 1));
  EXPECT_TRUE(server.Received(3, 120)[0].data.empty());
  ASSERT_TRUE(room->Receive(3, 120, Bytes(StageRecord(120))));
  ASSERT_TRUE(PresentShown());
  CRect rect;
  room->GetViews().present.GetWindowRect(&rect);
  // The window's corner must lie in the part of the lobby from 500 to 799 across and from 300 to
  // 499 down.
  EXPECT_GE(rect.left, 500);
  EXPECT_LT(rect.left, 800);
  EXPECT_GE(rect.top, 300);
  EXPECT_LT(rect.top, 500);
  EXPECT_EQ(rect.Width(), 341);
  EXPECT_EQ(WORD(room->GetViews().present.GetPresentInfo().wStageTime[0]), 600);
  // While the panel shows, the button asks for nothing.
  room->GetParts().presents.ShowOnlinePresent();
  Sync(u"shown");
  EXPECT_EQ(server.Count(3, 120), 1u);
}

// Each record misses its exact size by one byte: stages one short, a refusal of 67 instead of 68,
// collected gifts of 12 and 14 instead of 13. Accepting one would open the panel, show a box,
// collect stage 0 or ask for the stages again, and each of these is checked.
TEST_F(RoomPanelsTest, GiftRecordsOfTheWrongSizeChangeNothing) {
  ASSERT_TRUE(Start());
  std::vector<BYTE> record = Bytes(StageRecord(0));
  record.pop_back();
  room->Receive(3, 120, record);
  std::vector<BYTE> refusal(67, 0);
  // A visible character makes a wrongly accepted refusal open a box; empty words would stay silent
  // anyway.
  refusal[4] = 'x';
  room->Receive(3, 123, refusal);
  room->Receive(3, 122, std::vector<BYTE>(12));
  room->Receive(3, 122, std::vector<BYTE>(14));
  Sync(u"dropped");
  EXPECT_EQ(room->GetViews().present.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(lobby.log.boxes.empty());
  EXPECT_EQ(BYTE(room->GetViews().present.GetPresentInfo().cbStageState[0]), PRESENT_STATE_OPEN);
  EXPECT_EQ(server.Count(3, 120), 0u);
}

// For a member the room asks for the stages by itself after logon. That first reply fills the data
// without opening the panel, while the same record shows it once the button has asked.
TEST_F(RoomPanelsTest, AMembersFirstRecordAfterLogonIsKeptSilently) {
  ASSERT_TRUE(Start(1));
  ASSERT_TRUE(WaitSent(3, 120, 1));
  ASSERT_TRUE(room->Receive(3, 120, Bytes(StageRecord(300))));
  EXPECT_FALSE(PresentShown());
  EXPECT_EQ(WORD(room->GetViews().present.GetPresentInfo().wRemainTime[0]), 300);
  room->GetParts().presents.ShowOnlinePresent();
  ASSERT_TRUE(WaitSent(3, 120, 2));
  ASSERT_TRUE(room->Receive(3, 120, Bytes(StageRecord(300))));
  EXPECT_TRUE(PresentShown());
}

TEST_F(RoomPanelsTest, TheMinuteTimerCountsTheCurrentStageDown) {
  // The clock is replaced before the room starts, so that the room's minute timer runs on it.
  VirtualClockScope clock;
  ASSERT_TRUE(Start());
  room->GetParts().presents.ShowOnlinePresent();
  ASSERT_TRUE(WaitSent(3, 120, 1));
  ASSERT_TRUE(room->Receive(3, 120, Bytes(StageRecord(90))));
  // Each timer step takes off 60 seconds: 90 becomes 30, and the next step ends at 0 rather than
  // below it. The gift can then be collected, and the request carries stage 0.
  clock.Advance(TIME_ONLINE_MINUTE);
  EXPECT_EQ(WORD(room->GetViews().present.GetPresentInfo().wRemainTime[0]), 30);
  clock.Advance(TIME_ONLINE_MINUTE);
  EXPECT_EQ(WORD(room->GetViews().present.GetPresentInfo().wRemainTime[0]), 0);
  room->GetViews().present.SendMessage(WM_COMMAND, IDC_RECEIVE_PRESENT, 0);
  ASSERT_TRUE(WaitSent(3, 121, 1));
  EXPECT_EQ(server.Received(3, 121)[0].data, std::vector<BYTE>{0});
}

// The flags choose the text: 0x0B gives the triple day, 0x03 the double day, 0x01 the lucky double
// and 0 the plain message. Of the bits set together in 0x0B, the triple text wins. The amount in
// the text is the record's silver as sent, not multiplied again.
TEST_F(RoomPanelsTest, ACollectedGiftIsAnnouncedByItsFlagsAndHidesThePanel) {
  ASSERT_TRUE(Start());
  room->GetParts().presents.ShowOnlinePresent();
  ASSERT_TRUE(WaitSent(3, 120, 1));
  ASSERT_TRUE(room->Receive(3, 120, Bytes(StageRecord(0))));
  ASSERT_TRUE(PresentShown());
  // Read before the gifts arrive; their silver adds up to 70 + 80 + 90 + 100 = 340.
  const LONGLONG silver = lobby.userInfo.GetGlobalUserData()->lSilver;
  struct Case {
    BYTE stage;
    LONGLONG silver;
    DWORD flags;
    std::u16string text;
  } cases[] = {
      {0, 70, 0x0B, u"今天是三倍礼包活动日!您获得了70银两!"},
      {1, 80, 0x03, u"今天是双倍礼包活动日!您获得了80银两!"},
      {2, 90, 0x01, u"哇!运气真好!您获得了双倍礼包90银两!"},
      {3, 100, 0x00, u"成功领取在线礼包100银两!"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(room->Receive(3, 122, Received(c.stage, c.silver, c.flags)));
    ASSERT_FALSE(lobby.log.boxes.empty());
    EXPECT_EQ(lobby.log.boxes.back(), c.text);
    EXPECT_EQ(lobby.log.boxSeconds.back(), 30u);
    EXPECT_EQ(lobby.log.boxTypes.back(), UINT(MB_ICONINFORMATION));
    EXPECT_EQ(BYTE(room->GetViews().present.GetPresentInfo().cbStageState[c.stage]), PRESENT_STATE_COLLECTED);
  }
  EXPECT_FALSE(PresentShown());
  // Each gift's silver reaches the own silver through the main window,
  // also when the next gift comes before the loop ran again.
  EXPECT_EQ(LONGLONG(lobby.userInfo.GetGlobalUserData()->lSilver), silver + 340);
  // A stage past the fourth is dropped.
  const std::size_t boxes = lobby.log.boxes.size();
  // The stages are opened again first, so a wrongly accepted record for stage 4, the first index
  // out of range, would show up as a changed state or another box.
  room->GetViews().present.ResetGiftStages();
  room->Receive(3, 122, Received(4, 70, 0));
  EXPECT_EQ(lobby.log.boxes.size(), boxes);
  for (DWORD stage = 0; stage < PRESENT_STAGE_COUNT; ++stage)
    EXPECT_EQ(BYTE(room->GetViews().present.GetPresentInfo().cbStageState[stage]), PRESENT_STATE_OPEN);
}

// A refusal is four bytes followed by 32 characters, 68 bytes in all. Each of the three refusals
// makes the room ask for the stages again, including the one without words, so the requests reach
// 3 while the boxes stay at 2.
TEST_F(RoomPanelsTest, ARefusalShowsTheServersWordsAndAsksForTheStagesAgain) {
  ASSERT_TRUE(Start());
  std::vector<BYTE> refusal(68, 0);
  const std::u16string words = u"今天的礼包已经领完";
  std::memcpy(&refusal[4], words.data(), words.size() * 2);
  ASSERT_TRUE(room->Receive(3, 123, refusal));
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], words);
  ASSERT_TRUE(WaitSent(3, 120, 1));
  // Silent words show no box; a text filling all 32 characters ends there.
  ASSERT_TRUE(room->Receive(3, 123, std::vector<BYTE>(68, 0)));
  // All 32 characters are filled and no terminator follows, so the reader has to stop at the end
  // of the field.
  std::vector<BYTE> full(68, 0);
  for (int i = 0; i < 32; ++i)
    full[4 + 2 * i] = 'a';
  ASSERT_TRUE(room->Receive(3, 123, full));
  ASSERT_EQ(lobby.log.boxes.size(), 2u);
  EXPECT_EQ(lobby.log.boxes[1], std::u16string(32, u'a'));
  ASSERT_TRUE(WaitSent(3, 120, 3));
}

TEST_F(RoomPanelsTest, AGameWindowsRequestOnlyOpensTheSearch) {
  ASSERT_TRUE(Start());
  // The game window's request has no body. It shows the panel but leaves it idle, so the search
  // still needs the player's own click and no (3, 12) may reach the server.
  ASSERT_TRUE(room->GetParts().frameChannel.OnGameFrameData(0, IPC_MAIN_USER, IPC_SUB_RATED_GAME, nullptr, 0));
  ASSERT_NE(room->GetViews().ratedGame.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(room->GetViews().ratedGame.IsWindowVisible());
  EXPECT_EQ(room->GetViews().ratedGame.IsSearching(), 0);
  Sync(u"opened");
  EXPECT_EQ(server.Count(3, 12), 0u);
}

TEST_F(RoomPanelsTest, TheChosenTitleIsSentWithTheOwnUserID) {
  ASSERT_TRUE(Start());
  IClientUserItem* me = room->GetMeUserItem();
  ASSERT_NE(me, nullptr);
  // Without titles the confirm button sends nothing.
  PushModalAnswer(IDC_TITLE_CONFIRM);
  EXPECT_FALSE(room->ShowTitleDialog());
  // The mask 0x6 has bits 1 and 2 set, and title 2 is the one worn. Confirming without a choice
  // sends that title again, and the button for no title sends 0.
  me->SetTitleMask(0x6);
  me->SetWornTitle(2);
  PushModalAnswer(IDC_TITLE_CONFIRM);
  EXPECT_TRUE(room->ShowTitleDialog());
  PushModalAnswer(IDC_TITLE_NONE);
  EXPECT_TRUE(room->ShowTitleDialog());
  ASSERT_TRUE(WaitSent(3, 105, 2));
  const std::vector<tagRoomUnit> sent = server.Received(3, 105);
  // The record is the user ID, low byte first, followed by one byte for the title.
  const BYTE own[4] = {BYTE(OWN_USER_ID), BYTE(OWN_USER_ID >> 8), BYTE(OWN_USER_ID >> 16), BYTE(OWN_USER_ID >> 24)};
  EXPECT_EQ(sent[0].data, (std::vector<BYTE>{own[0], own[1], own[2], own[3], 2}));
  EXPECT_EQ(sent[1].data, (std::vector<BYTE>{own[0], own[1], own[2], own[3], 0}));
}

TEST_F(RoomPanelsTest, ThePlayGuidesAnswerIsTheRooms) {
  ASSERT_TRUE(Start());
  PushModalAnswer(IDC_PLAY_FOUR_CHAIRS);
  // The qualified name calls the base class's own version, not an override that the test room may
  // have.
  EXPECT_EQ(room->CServerViewItem::AskPlayGuide(), PLAY_GUIDE_FOUR_CHAIRS);
  PushModalAnswer(IDC_PANEL_CLOSE);
  EXPECT_EQ(room->CServerViewItem::AskPlayGuide(), PLAY_GUIDE_CLOSED);
}

// The right 0x01000000 allows the system message but neither the room options nor user management.
// A dialog opened by mistake would take the queued IDOK, so one answer still pending means that
// none ran.
TEST_F(RoomPanelsTest, AdministrationCommandsNeedTheirRights) {
  ASSERT_TRUE(Start(0, 0x01000000));
  PushModalAnswer(IDOK);
  room->GetParts().manageCommands.OnRoomOptions();
  room->GetParts().manageCommands.OnManageUsers();
  EXPECT_EQ(room->GetViews().manageUser.GetSafeHwnd(), nullptr);
  EXPECT_EQ(PendingModalAnswers(), 1u);
  ClearModalAnswers();
  // Two characters and the terminator make a length of 3 and a record of 6 + 6 = 12 bytes. The
  // flags keep their defaults, game windows and room.
  PushModalAnswer(ModalAnswer{IDOK, 0, IDC_MESSAGE_TEXT, u"通知", false});
  room->GetParts().manageCommands.OnIssueMessage();
  ASSERT_TRUE(WaitSent(6, 2, 1));
  const std::vector<BYTE> record = server.Received(6, 2)[0].data;
  ASSERT_EQ(record.size(), 6u + 2 * 3);
  EXPECT_EQ(std::vector<BYTE>(record.begin(), record.begin() + 6), (std::vector<BYTE>{1, 1, 0, 0, 3, 0}));
  Sync(u"rights");
  EXPECT_EQ(server.Count(6, 7), 0u);
}

TEST_F(RoomPanelsTest, TheRoomOptionsDialogIsFilledByTheReplyWhileItRuns) {
  ASSERT_TRUE(Start(0, 0x03000100));
  tagRoomOptionsReply reply{};
  reply.dwEditableRule = 0x1;
  reply.Options.dwServerRule = 0x1;
  CopyFixedText(reply.Options.szServerName, ROOM_NAME_CHARS, u"房间");
  // Ignored while no dialog runs.
  room->Receive(6, 9, Bytes(reply));
  // The sort ID tells the two replies apart: the dropped one had 0, this one has 4, and the saved
  // record must carry 4.
  reply.Options.wSortID = 4;
  // Queued before the dialog opens and received by the dialog's own message loop, as OnRoomOptions
  // does not return until the dialog closes. OK is disabled until the reply has filled the fields,
  // so the answer must not come before it.
  server.Queue(6, 9, Bytes(reply));
  PushModalAnswer(IDOK, 500);
  room->GetParts().manageCommands.OnRoomOptions();
  ASSERT_TRUE(WaitSent(6, 8, 1));
  EXPECT_EQ(server.Count(6, 7), 1u);
  tagRoomOptions saved;
  const std::vector<BYTE> data = server.Received(6, 8)[0].data;
  ASSERT_EQ(data.size(), sizeof saved);
  std::memcpy(&saved, data.data(), sizeof saved);
  EXPECT_EQ(WORD(saved.wSortID), 4);
  EXPECT_EQ(DWORD(saved.dwServerRule), 0x1u);
  EXPECT_TRUE(lobby.log.boxes.empty());
}

// The right 0x100 opens user management but not the system message, whose queued answer stays
// untouched. The panel lives in the room's views and can be opened again after being closed.
TEST_F(RoomPanelsTest, UserManagementOpensAsAChildOfTheRoom) {
  ASSERT_TRUE(Start(0, 0x100));
  PushModalAnswer(IDOK);
  room->GetParts().manageCommands.OnIssueMessage();
  EXPECT_EQ(PendingModalAnswers(), 1u);
  ClearModalAnswers();
  room->GetParts().manageCommands.OnManageUsers();
  CDlgManageUser& panel = room->GetViews().manageUser;
  ASSERT_NE(panel.GetSafeHwnd(), nullptr);
  EXPECT_EQ(panel.GetParent()->GetSafeHwnd(), room->GetSafeHwnd());
  EXPECT_NE(panel.GetStyle() & WS_VISIBLE, 0u);
  panel.SendMessage(WM_COMMAND, IDCANCEL, 0);
  PumpPendingMessages();
  room->GetParts().manageCommands.OnManageUsers();
  EXPECT_NE(panel.GetSafeHwnd(), nullptr);
}

TEST_F(RoomPanelsTest, CancellingATableSendsItsIndexAndTheOthersGoAtOnce) {
  ASSERT_TRUE(Start());
  // Tables are numbered from 1 in the dialog and from 0 in the record, so the typed "1" is sent as
  // the two bytes {0, 0}.
  PushModalAnswer(ModalAnswer{IDOK, 0, CDlgNumberEdit::IDC_NUMBER, u"1", false});
  room->GetParts().manageCommands.OnCancelTable();
  // A cancelled number (the dialog's -1) sends nothing.
  PushModalAnswer(-1);
  room->GetParts().manageCommands.OnCancelTable();
  EXPECT_TRUE(room->GetParts().manageCommands.OnManageCommand(IDM_CANCEL_ALL_GAMES));
  EXPECT_TRUE(room->GetParts().manageCommands.OnManageCommand(IDM_LEFTOVER_BETS));
  // False means the command is not an administration command and is left for another handler.
  EXPECT_FALSE(room->GetParts().manageCommands.OnManageCommand(IDM_WHISPER));
  // Waits for the unit sent last. Units on one connection arrive in order, so the earlier ones can
  // be counted right after it.
  ASSERT_TRUE(WaitSent(6, 35, 1));
  ASSERT_EQ(server.Count(6, 30), 1u);
  EXPECT_EQ(server.Received(6, 30)[0].data, (std::vector<BYTE>{0, 0}));
  EXPECT_EQ(server.Count(6, 31), 1u);
  EXPECT_TRUE(server.Received(6, 35)[0].data.empty());
}

// A toggle applies to the user the last menu was opened for, and that choice survives the menu's
// closing. The command returns true even when nobody was chosen: it was recognised, although
// nothing was sent.
TEST_F(RoomPanelsTest, RightTogglesGoForTheFirstMenuUser) {
  ASSERT_TRUE(Start());
  // With nobody chosen in a menu, a toggle sends nothing.
  EXPECT_TRUE(room->GetParts().manageCommands.OnManageCommand(IDM_FORBID_PLAY));
  IClientUserItem* me = room->GetMeUserItem();
  ASSERT_NE(me, nullptr);
  // Dismisses the menu without a choice; opening it is enough to set its user.
  PushModalAnswer(-1);
  room->GetParts().userMenus.ShowGroupMenu(&me, 1);
  EXPECT_TRUE(room->GetParts().manageCommands.OnManageCommand(IDM_FORBID_PLAY));
  EXPECT_TRUE(room->GetParts().manageCommands.OnManageCommand(IDM_ALLOW_LOOKON));
  // Through the room's own command route, as the user menu sends it.
  room->SendMessage(WM_COMMAND, IDM_FORBID_HALL_CHAT, 0);
  ASSERT_TRUE(WaitSent(6, 10, 3));
  const std::vector<tagRoomUnit> sent = server.Received(6, 10);
  // Exactly three, so the toggle before the menu was opened has sent nothing.
  ASSERT_EQ(sent.size(), 3u);
  // The expected record is the user ID, one byte for the right and one byte that is 1 to forbid
  // and 0 to allow. Forbidding play is right 4 with 1, allowing to look on is right 5 with 0.
  const auto record = [](BYTE right, BYTE forbid) {
    std::vector<BYTE> bytes(4);
    std::memcpy(bytes.data(), &OWN_USER_ID, 4);
    bytes.push_back(right);
    bytes.push_back(forbid);
    return bytes;
  };
  EXPECT_EQ(sent[0].data, record(4, 1));
  EXPECT_EQ(sent[1].data, record(5, 0));
  EXPECT_EQ(sent[2].data, record(1, 1));
}

TEST_F(RoomPanelsTest, APublishedGameIsSentAsTheDialogHoldsIt) {
  ASSERT_TRUE(Start(0, 0));
  // Cancelled: nothing is sent.
  PushModalAnswer(IDCANCEL);
  room->GetParts().manageCommands.OnPublishGame();
  PushModalAnswer(ModalAnswer{0, 0, 1015, u"黑方名字", true});
  // These answers carry no command, so they fill a field and leave the dialog open until
  // IDC_PUBLISH ends it.
  PushModalAnswer(ModalAnswer{0, 0, 1018, u"30", true});
  PushModalAnswer(ModalAnswer{0, 0, 1065, u"2", true});
  PushModalAnswer(CDlgPublishGame::IDC_PUBLISH);
  room->GetParts().manageCommands.OnPublishGame();
  ASSERT_TRUE(WaitSent(6, 20, 1));
  const std::vector<tagRoomUnit> sent = server.Received(6, 20);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].data.size(), 134u);
  const BYTE* data = sent[0].data.data();
  EXPECT_EQ(FixedText(reinterpret_cast<const WCHAR*>(data), 11), CString(u"黑方名字"));
  EXPECT_EQ(data[44], 75) << "Black's country";
  EXPECT_EQ(data[129], 11) << "the rule as the dialog holds it";
  WORD gameMinutes = 0, betMinutes = 0;
  std::memcpy(&gameMinutes, data + 130, 2);
  std::memcpy(&betMinutes, data + 132, 2);
  // The typed 30 minutes are added to 48 hours that the dialog already holds, 2880 + 30 = 2910.
  // The bet time typed as 2 is counted in hours and sent as 120 minutes.
  EXPECT_EQ(gameMinutes, 48 * 60 + 30);
  EXPECT_EQ(betMinutes, 2 * 60);
  // The lobby's own dialogs are still found afterwards.
  PushModalAnswer(-1);
  room->GetParts().manageCommands.OnCancelTable();
  // The number dialog must have opened to take the -1 from the queue; an answer still pending
  // would mean that it was not found.
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

// Three replies lead to two boxes, so one of them passes without a word. Its silence is covered by
// the exact count.
TEST_F(RoomPanelsTest, BetRepliesAreAnnounced) {
  ASSERT_TRUE(Start());
  room->Receive(6, 35, {});
  room->Receive(6, 36, {1, 2});
  room->Receive(6, 40, {});
  ASSERT_EQ(lobby.log.boxes.size(), 2u);
  EXPECT_EQ(lobby.log.boxes[0], u"遗留竞猜记录处理成功");
  EXPECT_EQ(lobby.log.boxes[1], u"加载竞猜记录成功");
  EXPECT_EQ(lobby.log.boxSeconds[1], 0u);
}

// Last: the seat opens a game frame, which leaves the game component's
// resources current for the rest of the program.
TEST_F(RoomPanelsTest, TheRatedSearchOpensOnceAndEndsWhenTheServerSeatsThePlayer) {
  ASSERT_TRUE(Start());
  // Passing true opens the panel and starts the search at once. The second call finds the search
  // running, so a single request is sent.
  room->GetViews().ratedGame.OpenSearch(&room->GetParts().context, true);
  room->GetViews().ratedGame.OpenSearch(&room->GetParts().context, true);
  ASSERT_TRUE(WaitSent(3, 12, 1));
  CDlgRatedGame& search = room->GetViews().ratedGame;
  ASSERT_NE(search.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(search.IsWindowVisible());
  EXPECT_EQ(search.IsSearching(), 1);
  CRect rect;
  search.GetWindowRect(&rect);
  EXPECT_GE(rect.left, 500);
  EXPECT_LT(rect.top, 500);
  // The server seats the own user, and the room ends the search and hides the panel without a
  // click. The record arrives through the message loop, so the test waits for the state to change
  // instead of checking it at once.
  server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 2, 0, peer::US_SIT, {}, {}));
  ASSERT_TRUE(PumpUntil([&] { return search.IsSearching() == 0; }));
  EXPECT_FALSE(search.IsWindowVisible());
  EXPECT_EQ(server.Count(3, 12), 1u);
}

} // namespace
