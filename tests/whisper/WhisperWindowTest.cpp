// Whisper windows of a room: opening and reusing them, what they send,
// what they receive and keep in the history, members leaving, the send
// keys, the relation buttons and the history pane.

#include <gtest/gtest.h>
#include "platform/win32/ModalScript.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/room/CDlgChatColor.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/cordwain/CExpressionManager.h"
#include "platform/facelore/CFaceItemControl.h"
#include "platform/mfc/CDC.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/rosterly/CUserOrderParser.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/SurfacePng.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinResource.h"
#include "protocol/WhisperRecords.h"
#include "tests/net/NetTestSupport.h"
#include "tests/platform/Canvas.h"
#include "tests/room/RoomTestSupport.h"

namespace {

// Has to stay the largest of the three ids, because the conversation test expects it first in a
// list sorted downwards.
constexpr DWORD THIRD_USER_ID = 4713;

std::u16string TextOf(CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text.Str();
}

bool Contains(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }

// Runs a room against a scripted server. Records reach the room in two ways: through server.Queue,
// which needs pumping until they arrive, or through room->Receive, which handles them at once. The
// room pointer is borrowed from the lobby, and parameters is declared ahead of the lobby and
// therefore destroyed after it.
class WhisperWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Defaults first, then the settings the tests rely on: no history saving, no popping up, Enter
    // sends and no message filter. The colour is a recognisable value that the sending test looks
    // for in the record.
    parameters.DefaultParameter();
    parameters.m_bAutoSaveWhisper = 0;
    parameters.m_bWhisperPopup = 0;
    parameters.m_bSendWhisperByEnter = 1;
    parameters.m_cbMessageMode = 0;
    parameters.m_crWhisperColor = 0x00A0B0C0;
    Enter(LogonReplies(0xFFFF, peer::US_FREE));
  }
  // The companion marks live in a singleton and would otherwise reach the next test.
  void TearDown() override { CUserInformation::GetInstance().Clear(); }

  // The logon replies must be in place before the room connects. The third user is queued only
  // once the room is in service, so he arrives as an ordinary newcomer and not as part of the
  // logon.
  void Enter(std::vector<tagRoomUnit> replies) {
    server.SetLogonReplies(std::move(replies));
    room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
    server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"third"));
    // The deleted flag is tested first, because the room pointer may no longer be used once the
    // room is gone. The wait ends in that case too, and the next line turns it into a failure.
    ASSERT_TRUE(PumpUntil([&]() { return lobby.log.deleted || room->SearchUserItem(THIRD_USER_ID) != nullptr; }));
    ASSERT_FALSE(lobby.log.deleted);
  }
  IClientUserItem* User(DWORD id) { return room->SearchUserItem(id); }
  // Opening takes only the other users, while the lookup takes the complete membership. The own id
  // is therefore put in front before the window is searched for.
  CDlgWhisper* Open(std::vector<DWORD> ids) {
    std::vector<IClientUserItem*> users;
    for (DWORD id : ids) users.push_back(User(id));
    room->GetParts().whispers.WhisperToUsers(users.data(), WORD(users.size()));
    std::vector<DWORD> members{OWN_USER_ID};
    members.insert(members.end(), ids.begin(), ids.end());
    return room->GetParts().whispers.ActiveWhisperWnd(members.data(), WORD(members.size()), false);
  }
  int WindowCount() const { return room->GetParts().whispers.GetWhisperWindows().m_nElementCount; }
  // Goes through the same command as the send button. SendMessage returns when the window has
  // handled it, so its text and input field can be checked directly; the record still needs time
  // to reach the server.
  void Send(CDlgWhisper* window, const std::u16string& text) {
    window->GetChatInput().SetWindowText(text.c_str());
    window->SendMessage(WM_COMMAND, IDC_WHISPER_SEND);
  }
  // Queues a system line behind everything queued so far and waits until it is shown. As records
  // arrive in order, the earlier ones have been handled by then. The marker should differ from
  // lines already shown, or the wait could end too soon.
  void Sync(const std::u16string& marker) {
    server.Queue(1000, 1, SystemLineRecord(marker));
    ASSERT_TRUE(lobby.WaitLine(marker));
  }
  // One history per pair of own user and peer: the folder is named after the own id and the file
  // after the peer's.
  std::filesystem::path HistoryFile(DWORD peer) const {
    return std::filesystem::path(lobby.folders.Work()) / "ChatLog" / std::to_string(OWN_USER_ID) /
           (std::to_string(peer) + ".cl");
  }

  CParameterGlobal parameters;
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
};

// The own user is member 0 and the peer member 1. Asking for the same membership a second time
// returns the same window and adds none to the list.
TEST_F(WhisperWindowTest, OpeningTheSameUserTwiceRaisesOneWindowThatAClosedOneIsReusedFor) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(TextOf(*window), u"[ 测试房间 ] － 私聊");
  ASSERT_EQ(window->GetMemberCount(), 2);
  EXPECT_EQ(window->GetMember(0)->GetUserID(), OWN_USER_ID);
  EXPECT_EQ(window->GetMember(1)->GetUserID(), OTHER_USER_ID);
  EXPECT_EQ(window->GetPeerUserID(), OTHER_USER_ID);
  EXPECT_NE(window->GetChatHistory(), nullptr);
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"请勿在私聊中相信任何形式的中奖信息"));
  EXPECT_EQ(Open({OTHER_USER_ID}), window);
  EXPECT_EQ(WindowCount(), 1);

  // Destroying the window ends its history but leaves the object in the list, so the pointer stays
  // usable. The next conversation takes over that object, which is why the count remains 1 with
  // another peer.
  window->DestroyWindow();
  EXPECT_EQ(window->GetChatHistory(), nullptr);
  CDlgWhisper* again = Open({THIRD_USER_ID});
  EXPECT_EQ(again, window);
  EXPECT_EQ(WindowCount(), 1);
  EXPECT_EQ(again->GetPeerUserID(), THIRD_USER_ID);
}

TEST_F(WhisperWindowTest, APrivateWhisperIsSentAsOneRecordAndAnEmptyTextIsNot) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  // An empty text produces a notice in the window and no record. The count of exactly one below
  // would fail if this call had sent something.
  Send(window, u"");
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"发送内容不能为空，请输入内容"));
  Send(window, u"你好 there");
  EXPECT_TRUE(TextOf(window->GetChatInput()).empty());
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 223) == 1; }));
  const std::vector<BYTE> data = server.Received(3, 223)[0].data;
  const std::u16string text = u"你好 there";
  // The record has a 10 byte head followed by only as much text as is used, terminator included.
  // The text has 8 units, so 10 + 2 * 9 = 28 bytes are expected.
  ASSERT_EQ(data.size(), 10 + 2 * (text.size() + 1));
  tagWhisperRequest request{};
  std::memcpy(&request, data.data(), data.size());
  // The length counts the terminator, so it is 9 here. The casts compare copies of the members,
  // which avoids references into a record whose members may not be aligned.
  EXPECT_EQ(DWORD(request.wChatLength), text.size() + 1);
  EXPECT_EQ(DWORD(request.crChatColor), 0x00A0B0C0u);
  EXPECT_EQ(DWORD(request.dwTargetUserID), OTHER_USER_ID);
  WCHAR sent[WHISPER_CHAT_LENGTH];
  std::memcpy(sent, data.data() + 10, data.size() - 10);
  EXPECT_EQ(std::u16string(sent), text);
  // The own whisper is shown when the server sends it back, not before.
  EXPECT_FALSE(Contains(TextOf(window->GetMessageView()), u"there"));
}

// A conversation of more than two members uses its own record, 225 in place of 223, and keeps no
// history. The ids include the own one and are sorted downwards, so they do not follow the order
// in which the members were passed.
TEST_F(WhisperWindowTest, AConversationSendsEveryMembersIdLargestFirst) {
  CDlgWhisper* window = Open({OTHER_USER_ID, THIRD_USER_ID});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(*window), u"[ 测试房间 ] － 多人聊天");
  EXPECT_EQ(window->GetChatHistory(), nullptr);
  Send(window, u"all");
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 225) == 1; }));
  EXPECT_EQ(server.Count(3, 223), 0u);
  const std::vector<BYTE> data = server.Received(3, 225)[0].data;
  // The head with its fixed array of member ids takes 78 bytes. The text has 3 units and a
  // terminator, so the whole record is 78 + 8 = 86 bytes.
  ASSERT_EQ(data.size(), 78u + 2 * 4);
  tagConversationRequest request{};
  std::memcpy(&request, data.data(), data.size());
  EXPECT_EQ(DWORD(request.wChatLength), 4u);
  EXPECT_EQ(DWORD(request.dwSendUserID), OWN_USER_ID);
  EXPECT_EQ(DWORD(request.dwConversationID), 0u);
  DWORD ids[CONVERSATION_MAX_USERS];
  // Unused places of the id array must be zero, which the last check covers from the fourth place
  // on.
  std::memcpy(ids, data.data() + offsetof(tagConversationRequest, dwMemberUserID), sizeof ids);
  EXPECT_EQ(ids[0], THIRD_USER_ID);
  EXPECT_EQ(ids[1], OTHER_USER_ID);
  EXPECT_EQ(ids[2], OWN_USER_ID);
  EXPECT_TRUE(std::all_of(ids + 3, ids + CONVERSATION_MAX_USERS, [](DWORD id) { return id == 0; }));
}

TEST_F(WhisperWindowTest, AReceivedWhisperOpensItsWindowAndIsKeptInTheHistory) {
  // The record is handed to the room directly, so no pumping is needed before the window is looked
  // up.
  EXPECT_TRUE(room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"ping", 0x0000FF)));
  const DWORD pair[2] = {OWN_USER_ID, OTHER_USER_ID};
  CDlgWhisper* window = room->GetParts().whispers.ActiveWhisperWnd(pair, 2, false);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"ping"));
  // The echo of the own reply lands in the same window.
  room->Receive(3, 223, WhisperRecord(OWN_USER_ID, OTHER_USER_ID, u"pong"));
  EXPECT_EQ(WindowCount(), 1);
  IChatHistory* history = window->GetChatHistory();
  ASSERT_NE(history, nullptr);
  // Both directions are kept in one history. IsMyMessage tells them apart, and the colour sent
  // with the whisper is stored with the message.
  ASSERT_EQ(history->GetChatMsgCount(), 2);
  EXPECT_EQ(std::u16string(history->GetChatMsgItem(0)->GetChatText()), u"ping");
  EXPECT_EQ(std::u16string(history->GetChatMsgItem(0)->GetSendUser()), u"other");
  EXPECT_EQ(history->GetChatMsgItem(0)->GetChatColor(), 0x0000FFu);
  EXPECT_FALSE(history->GetChatMsgItem(0)->IsMyMessage());
  EXPECT_TRUE(history->GetChatMsgItem(1)->IsMyMessage());
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"pong"));
}

// Windows of several senders stand apart, each a step down and right of
// the one before, so that none hides another, when whispers pop up.
TEST_F(WhisperWindowTest, WindowsOfSeveralSendersStandApart) {
  parameters.m_bWhisperPopup = 1;
  for (int i = 0; i < 3; ++i) {
    const std::string nick = "p" + std::to_string(i);
    // The sender has to enter the room first, because a whisper from an unknown user is dropped.
    ASSERT_TRUE(room->Receive(3, 100, UserEnterRecord(6000 + i, 0xFFFF, 0xFFFF, peer::US_FREE,
                                                      std::u16string(nick.begin(), nick.end()))));
    ASSERT_TRUE(room->Receive(3, 223, WhisperRecord(6000 + i, OWN_USER_ID, u"hi")));
  }
  std::vector<CRect> places;
  // Positions are read after all three windows are open, so a window moved by a later one would be
  // noticed.
  for (int i = 0; i < 3; ++i) {
    const DWORD pair[2] = {OWN_USER_ID, DWORD(6000 + i)};
    CDlgWhisper* window = room->GetParts().whispers.ActiveWhisperWnd(pair, 2, false);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindowVisible());
    CRect place;
    window->GetWindowRect(&place);
    places.push_back(place);
  }
  for (int i = 1; i < 3; ++i) {
    // The step is 24 pixels in both directions and is measured from the first window: the second
    // stands at 24, the third at 48.
    EXPECT_EQ(places[i].TopLeft(), CPoint(places[0].left + 24 * i, places[0].top + 24 * i)) << i;
    EXPECT_EQ(places[i].Size(), places[0].Size()) << i;
  }
}

// Many senders open no more than the limit of windows: the one past it is
// told in the hall chat, open conversations go on, and a closed window
// makes room again.
TEST_F(WhisperWindowTest, SendersPastTheLimitOpenNoWindowAndTheHallChatSaysSo) {
  // Two more senders than windows, so with a limit of 10 there are twelve, s0 to s11. The last two
  // are refused, and s11 is needed again further down.
  constexpr int senders = CRoomWhispers::MAX_WINDOWS + 2;
  for (int i = 0; i < senders; ++i) {
    const std::string nick = "s" + std::to_string(i);
    ASSERT_TRUE(room->Receive(3, 100, UserEnterRecord(5000 + i, 0xFFFF, 0xFFFF, peer::US_FREE,
                                                      std::u16string(nick.begin(), nick.end()))));
  }
  // Clears the lines written while the users entered, so that the count below covers the refusals
  // alone.
  lobby.log.lines.clear();
  for (int i = 0; i < senders; ++i) room->Receive(3, 223, WhisperRecord(5000 + i, OWN_USER_ID, u"hi"));
  // Counts windows that exist on screen. The length of the list would not do, because destroyed
  // windows stay in it for reuse.
  auto openWindows = [&] {
    int open = 0;
    for (int i = 0; i < WindowCount(); ++i)
      if (room->GetParts().whispers.GetWhisperWindows().m_pData[i]->GetSafeHwnd() != nullptr) ++open;
    return open;
  };
  EXPECT_EQ(openWindows(), CRoomWhispers::MAX_WINDOWS);
  // Names the eleventh sender, the first one past the limit. The twelfth gets a line of his own,
  // which makes two in all.
  const std::u16string refused = u"已打开 10 个私聊窗口，与 [ s10 ] 的私聊窗口没有打开，请先关闭一些私聊窗口。";
  EXPECT_TRUE(lobby.log.HasLine(refused));
  EXPECT_EQ(lobby.log.lines.size(), 2u);
  // An open conversation still receives.
  const DWORD first[2] = {OWN_USER_ID, 5000};
  CDlgWhisper* window = room->GetParts().whispers.ActiveWhisperWnd(first, 2, false);
  ASSERT_NE(window, nullptr);
  room->Receive(3, 223, WhisperRecord(5000, OWN_USER_ID, u"again"));
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"again"));
  // Closing one makes room for the next sender.
  window->DestroyWindow();
  PumpPendingMessages();
  // The sender refused before writes again and now gets the place that became free. Nine windows
  // stayed open and one is added, so the limit is reached again.
  room->Receive(3, 223, WhisperRecord(5000 + senders - 1, OWN_USER_ID, u"late"));
  const DWORD last[2] = {OWN_USER_ID, DWORD(5000 + senders - 1)};
  EXPECT_NE(room->GetParts().whispers.ActiveWhisperWnd(last, 2, false), nullptr);
  EXPECT_EQ(openWindows(), CRoomWhispers::MAX_WINDOWS);
}

// The echo of an own whisper does not start a conversation when the list is empty. It does use a
// deserted window, as the test of the leaving peer shows.
TEST_F(WhisperWindowTest, AnOwnEchoWithoutAWindowOpensNone) {
  room->Receive(3, 223, WhisperRecord(OWN_USER_ID, OTHER_USER_ID, u"pong"));
  EXPECT_EQ(WindowCount(), 0);
}

// Each record here has one reason to be dropped, and the window count after all of them proves
// that none got through. Blocking works even with mode 0, mode 1 drops disliked users and mode 2
// lets only friends pass.
TEST_F(WhisperWindowTest, FilteredBlockedUnknownAndMisshapenWhispersAreDropped) {
  IClientUserItem* other = room->GetParts().context.GetPlazaRosterly()->SearchUserByUserID(OTHER_USER_ID);
  ASSERT_NE(other, nullptr);
  other->SetCompanion(COMPANION_BLOCKED);
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"blocked"));
  other->SetCompanion(COMPANION_DETEST);
  parameters.m_cbMessageMode = 1;
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"detested"));
  other->SetCompanion(COMPANION_NONE);
  parameters.m_cbMessageMode = 2;
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"stranger"));
  // Filtering is switched off again, so the records that follow can fail only because of an
  // unknown id or their size.
  parameters.m_cbMessageMode = 0;
  room->Receive(3, 223, WhisperRecord(999, OWN_USER_ID, u"unknown sender"));
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, 999, u"unknown target"));
  // Without its last byte the text no longer matches the length the record needs, and the whole
  // record is refused instead of being shown in part.
  std::vector<BYTE> cut = WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"cut");
  cut.pop_back();
  room->Receive(3, 223, cut);
  room->Receive(3, 223, std::vector<BYTE>(13, 0));
  EXPECT_EQ(WindowCount(), 0);
  // A friend passes the friends-only filter.
  other->SetCompanion(COMPANION_FRIEND);
  parameters.m_cbMessageMode = 2;
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"friend"));
  EXPECT_EQ(WindowCount(), 1);
}

TEST_F(WhisperWindowTest, WhenThePeerLeavesTheHistoryIsSavedAndNothingMoreCanBeSent) {
  parameters.m_bAutoSaveWhisper = 1;
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"bye"));
  const DWORD pair[2] = {OWN_USER_ID, OTHER_USER_ID};
  CDlgWhisper* window = room->GetParts().whispers.ActiveWhisperWnd(pair, 2, false);
  ASSERT_NE(window, nullptr);
  // A status of 0 takes the user out of the room. The window must let go of him at that moment, as
  // his item can no longer be found afterwards.
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 0xFFFF, 0xFFFF, 0, {}, {}));
  ASSERT_TRUE(PumpUntil([&]() { return room->SearchUserItem(OTHER_USER_ID) == nullptr; }));
  // Only the own user remains, so there is no peer id and no history object. The history is
  // written at this point and not when the window closes.
  EXPECT_EQ(window->GetMemberCount(), 1);
  EXPECT_EQ(window->GetChatHistory(), nullptr);
  EXPECT_EQ(window->GetPeerUserID(), 0u);
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"other离开了本次会话"));
  ASSERT_TRUE(std::filesystem::exists(HistoryFile(OTHER_USER_ID)));
  EXPECT_GT(std::filesystem::file_size(HistoryFile(OTHER_USER_ID)), 4u);
  // The text is quoted in the notice, so the user can see which message was not delivered.
  Send(window, u"hi");
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"本次会话的所有用户已经离开，“hi”消息无法发送"));
  // Reading the count right after sending would prove little. Waiting for a line from the server
  // gives a record sent by mistake time to arrive.
  Sync(u"after the send");
  EXPECT_EQ(server.Count(3, 223), 0u);

  // The deserted window takes the next conversation, also the echo of an own whisper.
  room->Receive(3, 223, WhisperRecord(OWN_USER_ID, THIRD_USER_ID, u"to third"));
  EXPECT_EQ(WindowCount(), 1);
  EXPECT_EQ(window->GetMemberCount(), 2);
  EXPECT_EQ(window->GetPeerUserID(), THIRD_USER_ID);
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"to third"));
}

// SetUp has switched saving off. The check follows the closing of the window, since that ends the
// history and would be the last occasion to write it.
TEST_F(WhisperWindowTest, WithoutSavingTheHistoryFileIsNotWritten) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"unsaved"));
  window->DestroyWindow();
  EXPECT_FALSE(std::filesystem::exists(HistoryFile(OTHER_USER_ID)));
}

// The window is created and filled at once but stays hidden, and the main window's host lists it
// as waiting. With popping up enabled the second sender's window is shown directly and is not
// listed, so the host still counts one.
TEST_F(WhisperWindowTest, AConversationThePeerStartsWaitsForTheHotKeyUnlessWhispersPopUp) {
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"hello"));
  ASSERT_EQ(WindowCount(), 1);
  CDlgWhisper* waiting = room->GetParts().whispers.GetWhisperWindows().m_pData[0];
  EXPECT_FALSE(waiting->IsWindowVisible());
  EXPECT_EQ(lobby.frame.GetWhisperHost().Count(), 1);
  EXPECT_TRUE(Contains(TextOf(waiting->GetMessageView()), u"hello"));

  parameters.m_bWhisperPopup = 1;
  room->Receive(3, 223, WhisperRecord(THIRD_USER_ID, OWN_USER_ID, u"hi"));
  ASSERT_EQ(WindowCount(), 2);
  EXPECT_TRUE(room->GetParts().whispers.GetWhisperWindows().m_pData[1]->IsWindowVisible());
  EXPECT_EQ(lobby.frame.GetWhisperHost().Count(), 1);
}

TEST_F(WhisperWindowTest, AHiddenWindowWaitsInTheMainWindowOrPopsUp) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  window->ShowWindow(SW_HIDE);
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"one"));
  // A second message for the same hidden window adds no second entry.
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"two"));
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_EQ(lobby.frame.GetWhisperHost().Count(), 1);
  // Opening the conversation shows it and takes it off the list.
  EXPECT_EQ(Open({OTHER_USER_ID}), window);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(lobby.frame.GetWhisperHost().Count(), 0);
  // 128 is the icon the tray shows when no window waits.
  EXPECT_EQ(lobby.frame.GetTray().IconID(), 128u);

  parameters.m_bWhisperPopup = 1;
  window->ShowWindow(SW_HIDE);
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"three"));
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(lobby.frame.GetWhisperHost().Count(), 0);
}

// What the window's surface holds now, without painting it first.
Surface ReadWindowSurface(CWnd& window, const std::string& name) {
  Surface surface;
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  // The picture travels through a PNG in the temporary folder. If it cannot be written, the caller
  // gets an empty surface and its pixel or size checks fail.
  if (!WriteWindowPng(window.GetSafeHwnd(), path.string())) return surface;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool alpha = false;
  ReadSurfacePng(bytes.data(), bytes.size(), 4096LL * 4096, &surface, &alpha);
  return surface;
}

// Forces a complete repaint and lets pending messages run before reading. A test that wants to
// know whether the window repainted by itself must call ReadWindowSurface instead.
Surface CaptureWindow(CWnd& window, const std::string& name) {
  window.Invalidate(FALSE);
  window.UpdateWindow();
  PumpPendingMessages();
  return ReadWindowSurface(window, name);
}

// Sum of the differences of the three channels, from 0 for equal colours to 765 between black and
// white.
int Distance(COLORREF a, COLORREF b) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) + std::abs(int(GetGValue(a)) - int(GetGValue(b))) +
         std::abs(int(GetBValue(a)) - int(GetBValue(b)));
}

// The ink of a text: its pixel farthest from the background.
COLORREF InkOf(const Surface& surface, const CRect& area, COLORREF background) {
  // Smoothed letter edges are mixtures of ink and background, so the farthest pixel comes closest
  // to the real text colour. An area without text returns the background itself. The area is
  // clipped to the surface.
  COLORREF ink = background;
  for (int y = std::max(0, int(area.top)); y < std::min(surface.Height(), int(area.bottom)); ++y)
    for (int x = std::max(0, int(area.left)); x < std::min(surface.Width(), int(area.right)); ++x)
      if (Distance(ColorFromPixel(surface.At(x, y)), background) > Distance(ink, background))
        ink = ColorFromPixel(surface.At(x, y));
  return ink;
}

// The peer's column: his face, his nickname in his order's colour, the worn
// title as the second name line when earned, and the other lines.
TEST_F(WhisperWindowTest, ThePeerColumnShowsTheFaceTheNamesAndTheOrderColour) {
  struct Case {
    const char* name;
    DWORD id;
    WORD face;
    BYTE masterOrder;
    BYTE memberOrder;
    // Bit n says that title n is earned, while wornTitle names the one being worn. Mask 0x4 with
    // title 2 is earned; mask 0x1 with title 2 is not, and the second name line must then stay
    // empty.
    DWORD titleMask;
    BYTE wornTitle;
    COLORREF nameColor;
  };
  const Case cases[] = {
      {"plain user", 5001, 3, 0, 0, 0, 0, CUserOrderParser::PLAIN_COLOR},
      {"member wearing an earned title", 5002, 7, 0, 1, 0x4, 2, CUserOrderParser::MEMBER_COLOR},
      {"senior member, title not earned", 5003, 0, 0, 2, 0x1, 2, CUserOrderParser::SENIOR_MEMBER_COLOR},
      {"master", 5004, 5, 1, 0, 0x1, 0, CUserOrderParser::MASTER_COLOR},
  };
  CFaceItemControl faces;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> enter = UserEnterRecord(c.id, 0xFFFF, 0xFFFF, peer::US_FREE, u"peer" + std::u16string(1, char16_t(u'0' + c.id % 10)));
    // Writes only the low byte of the face number, which is enough for the small numbers used
    // here.
    enter[offsetof(peer::tagUserEnterHead, wFaceID)] = BYTE(c.face);
    enter[offsetof(peer::tagUserEnterHead, cbOrders) + 2] = c.masterOrder;
    enter[offsetof(peer::tagUserEnterHead, cbOrders) + 4] = c.memberOrder;
    server.Queue(3, 100, enter);
    // The title record is 9 bytes long: the user id at 0, the mask of earned titles at 4 and the
    // worn title at 8.
    std::vector<BYTE> title(9, 0);
    std::memcpy(title.data(), &c.id, 4);
    std::memcpy(title.data() + 4, &c.titleMask, 4);
    title[8] = c.wornTitle;
    server.Queue(3, 105, title);
    // Entering and title are two records, so the test waits for both before it reads the user. The
    // last digit of the id gives each case its own marker.
    Sync(u"peer " + std::u16string(1, char16_t(u'0' + c.id % 10)));
    IClientUserItem* user = User(c.id);
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->GetWornTitle(), c.wornTitle);

    CDlgWhisper* window = Open({c.id});
    ASSERT_NE(window, nullptr);
    const std::vector<CString> lines = window->GetPeerInfoLines();
    // The count is fixed and a line without content stays in place as an empty one. That is why
    // the title can be checked at position 1 even when it was not earned.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].Str(), user->GetNickName());
    tagTitleListItem worn{};
    ASSERT_TRUE(user->GetTitleDescribe(c.wornTitle, worn));
    // The shift binds tighter than the mask: 0x4 >> 2 & 1 gives 1, 0x1 >> 2 & 1 gives 0.
    const bool earned = (c.titleMask >> c.wornTitle & 1) != 0;
    EXPECT_EQ(lines[1].Str(), earned ? std::u16string(worn.szTitleName) : std::u16string());
    EXPECT_EQ(lines[2].Str(), u"社团：");
    EXPECT_TRUE(lines[4].Str().starts_with(u"棋力："));
    EXPECT_EQ(lines[6].Str(), u"魅力：0  财力：0");
    EXPECT_EQ(window->GetPeerNameColor(), c.nameColor);

    const Surface shot = CaptureWindow(*window, "whisper_window.png");
    const CRect face = window->GetPeerFaceRect();
    ASSERT_EQ(face.Width(), 48);
    // The face as the face control draws it on the column's grey.
    Canvas expected(48, 48, RGB(240, 240, 240));
    ASSERT_TRUE(faces.DrawFaceNormal(CDC::FromHandle(expected.dc()), 0, 0, c.face));
    // Only the colour bits are compared, without the top byte. A pixel outside the captured window
    // counts as different, so a column that is cut off cannot pass.
    int differing = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (!shot.Contains(face.left + x, face.top + y) ||
            (shot.At(face.left + x, face.top + y) & 0xFFFFFF) != (expected.Pixel(x, y) & 0xFFFFFF))
          ++differing;
    EXPECT_EQ(differing, 0);
    // The nickname beside the face is written in the order's colour.
    const CRect nickname(face.right + 8, face.top + 4, face.right + 120, face.top + 24);
    // Smoothing may keep the exact colour from appearing, so the ink only has to be nearer to the
    // expected colour than to the colours of the other cases or to black.
    const COLORREF ink = InkOf(shot, nickname, RGB(240, 240, 240));
    for (const Case& other : cases) {
      if (other.nameColor != c.nameColor) {
        EXPECT_LT(Distance(ink, c.nameColor), Distance(ink, other.nameColor));
      }
    }
    EXPECT_LT(Distance(ink, c.nameColor), Distance(ink, RGB(0, 0, 0)));
    window->DestroyWindow();
  }
}

// The peer's custom face shows by the same rule as in the table grid and
// the game window: only for a member of order 2 and above.
TEST_F(WhisperWindowTest, ThePeersCustomFaceShowsOnlyForASeniorMember) {
  constexpr DWORD kCustomPixel = 0xFF20C040;
  // The buffer begins with its own size as a DWORD and continues with the pixels, which are all
  // set to one colour that is easy to count.
  std::vector<BYTE> face(CUSTOM_FACE_SIZE, 0);
  const DWORD size = CUSTOM_FACE_SIZE;
  std::memcpy(face.data(), &size, sizeof size);
  for (std::size_t at = 4; at + 4 <= face.size(); at += 4) std::memcpy(face.data() + at, &kCustomPixel, 4);
  const struct {
    const char* name;
    DWORD id;
    BYTE memberOrder;
    bool customShown;
  } cases[] = {{"senior member", 5101, 2, true}, {"member of order 1", 5102, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> enter = UserEnterRecord(c.id, 0xFFFF, 0xFFFF, peer::US_FREE, u"face" + std::u16string(1, char16_t(u'0' + c.id % 10)));
    enter[offsetof(peer::tagUserEnterHead, cbOrders) + 4] = c.memberOrder;
    server.Queue(3, 100, enter);
    Sync(u"face peer " + std::u16string(1, char16_t(u'0' + c.id % 10)));
    IClientUserItem* user = User(c.id);
    ASSERT_NE(user, nullptr);
    // Both users receive the same custom face, so the member order is the only thing that can
    // decide whether it is drawn.
    ASSERT_TRUE(room->GetParts().context.GetPlazaRosterly()->UpdateUserCustomFace(user, 77, face.data()));
    CDlgWhisper* window = Open({c.id});
    ASSERT_NE(window, nullptr);
    const Surface shot = CaptureWindow(*window, "whisper_window_face.png");
    const CRect rect = window->GetPeerFaceRect();
    int custom = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        custom += shot.Contains(x, y) && (shot.At(x, y) & 0xFFFFFF) == (kCustomPixel & 0xFFFFFF);
    // All or nothing: the custom face must fill the whole rectangle, and for the junior member not
    // one pixel of it may show.
    EXPECT_EQ(custom, c.customShown ? rect.Width() * rect.Height() : 0);
    window->DestroyWindow();
  }
}

// The window keeps a copy of the rights, so an update has to reach windows that are already open.
// Bit 0x04 forbids whispering: 0x14 is the earlier 0x10 with that bit added.
TEST_F(WhisperWindowTest, ARightsUpdateReachesOpenWindowsWhichThenSendNothing) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetUserRight(), 0x10u);
  // Whispering forbidden from now on.
  server.Queue(2, 105, {0x14, 0, 0, 0});
  ASSERT_TRUE(PumpUntil([&]() { return room->GetParts().context.GetUserRight() == 0x14; }));
  EXPECT_EQ(window->GetUserRight(), 0x14u);
  Send(window, u"还在吗");
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"很抱歉，您没有发送私聊信息的权限！"));
  // A refused text stays in the input field, so it can be sent later without being typed again.
  EXPECT_EQ(TextOf(window->GetChatInput()), u"还在吗");
  // Allowed again: the same text goes out.
  server.Queue(2, 105, {0x10, 0, 0, 0});
  ASSERT_TRUE(PumpUntil([&]() { return window->GetUserRight() == 0x10; }));
  Send(window, u"还在吗");
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 223) == 1; }));
  EXPECT_TRUE(TextOf(window->GetChatInput()).empty());
}

TEST_F(WhisperWindowTest, ANewWornTitleRepaintsThePeersWindow) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  // The state before the change is painted deliberately; the later picture is only read, so a
  // difference proves that the title record itself caused a repaint.
  const Surface before = CaptureWindow(*window, "whisper_title_before.png");
  std::vector<BYTE> title(9, 0);
  // Bit 2 of the mask marks title 2 as earned. Without it the title line would stay empty and
  // nothing would change on screen.
  const DWORD id = OTHER_USER_ID, mask = 0x4;
  std::memcpy(title.data(), &id, 4);
  std::memcpy(title.data() + 4, &mask, 4);
  title[8] = 2;
  server.Queue(3, 105, title);
  Sync(u"title");
  IClientUserItem* peer = User(OTHER_USER_ID);
  ASSERT_NE(peer, nullptr);
  ASSERT_EQ(peer->GetWornTitle(), 2);
  tagTitleListItem worn{};
  ASSERT_TRUE(peer->GetTitleDescribe(2, worn));
  EXPECT_EQ(window->GetPeerInfoLines()[1].Str(), std::u16string(worn.szTitleName));
  // The title line is on screen without anything else asking for a paint.
  PumpPendingMessages();
  const Surface after = ReadWindowSurface(*window, "whisper_title_after.png");
  // Equal sizes are required first, because the loop below checks only the earlier surface for its
  // bounds.
  ASSERT_EQ(after.Width(), before.Width());
  ASSERT_EQ(after.Height(), before.Height());
  const CRect face = window->GetPeerFaceRect();
  // Counts changed pixels in the strip to the right of the face, where the name lines stand. More
  // than 20 are asked for so that a few stray pixels do not pass as a line of text.
  int changed = 0;
  for (int y = face.top; y < face.bottom + 40; ++y)
    for (int x = face.right; x < face.right + 150; ++x)
      if (before.Contains(x, y) && before.At(x, y) != after.At(x, y)) ++changed;
  EXPECT_GT(changed, 20);
}

// The window carries the speech-bubble icon as its small and big icon.
TEST_F(WhisperWindowTest, TheWindowCarriesItsIcon) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  const HICON icon = window->GetIcon(TRUE);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(window->GetIcon(FALSE), icon);
  // A white canvas makes the see-through corner read as white, which a filled icon background
  // would not.
  Canvas canvas(32, 32, RGB(255, 255, 255));
  ASSERT_TRUE(::DrawIcon(canvas.dc(), 0, 0, icon));
  EXPECT_EQ(canvas.Color(6, 8), RGB(40, 110, 200));    // the blue bubble
  EXPECT_EQ(canvas.Color(20, 20), RGB(255, 255, 255));  // the white one
  EXPECT_EQ(canvas.Color(0, 31), RGB(255, 255, 255));   // see-through corner
  EXPECT_EQ(canvas.Color(1, 8), RGB(20, 60, 120));      // the blue one's edge
}

// A message flashes a shown window once unless it holds the keyboard; a
// hidden one waits or pops up without flashing.
TEST_F(WhisperWindowTest, AMessageFlashesAShownWindowWithoutTheKeyboardOnce) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  ASSERT_NE(lobby.frame.GetSafeHwnd(), nullptr);
  struct Case {
    const char* name;
    bool shown;
    bool focused;
    BYTE popup;
    UINT flashes;
  };
  const Case cases[] = {{"shown, keyboard elsewhere", true, false, 0, 1},
                        {"shown, keyboard in its edit", true, true, 0, 0},
                        {"hidden, waiting", false, false, 0, 0},
                        {"hidden, popping up", false, false, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parameters.m_bWhisperPopup = c.popup;
    // The same window serves all cases, so visibility, focus and the setting are put in place anew
    // each time and do not depend on what the previous case left behind.
    window->ShowWindow(c.shown ? SW_SHOW : SW_HIDE);
    if (c.focused) window->GetChatInput().SetFocus();
    else lobby.frame.SetFocus();
    // The counter keeps growing over the cases, so the difference is compared and not the total.
    const UINT before = GetFlashRequestCount(window->GetSafeHwnd());
    room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"hello"));
    EXPECT_EQ(GetFlashRequestCount(window->GetSafeHwnd()) - before, c.flashes);
  }
}

TEST_F(WhisperWindowTest, TheTrayBlinksWhileAWindowWaits) {
  // Installed before the window starts to wait, so the blinking runs on virtual time and the test
  // needs no real delays.
  VirtualClockScope clock;
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  window->ShowWindow(SW_HIDE);
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"one"));
  std::vector<UINT> icons;
  for (int i = 0; i < 3; ++i) {
    // Each step of 500 ms switches the icon once, which gives 367, 416 and 367 again.
    AdvanceVirtualClock(500);
    PumpPendingMessages();
    icons.push_back(lobby.frame.GetTray().IconID());
  }
  EXPECT_EQ(icons, (std::vector<UINT>{367, 416, 367}));
  // Once the list is empty the next step brings back icon 128 instead of continuing the
  // alternation.
  lobby.frame.GetWhisperHost().RemoveWhisperItem(window);
  AdvanceVirtualClock(500);
  PumpPendingMessages();
  EXPECT_EQ(lobby.frame.GetTray().IconID(), 128u);
}

// The whisper hot key shows the oldest waiting window and takes it off the
// list; a visible window never waits.
TEST_F(WhisperWindowTest, TheWhisperHotKeyShowsTheWaitingWindow) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  // The list refuses a window that is visible, and further down also one that is already waiting.
  // A window can therefore not be listed twice.
  EXPECT_FALSE(lobby.frame.GetWhisperHost().InsertWhisperItem(window));
  window->ShowWindow(SW_HIDE);
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"waiting"));
  ASSERT_EQ(lobby.frame.GetWhisperHost().Count(), 1);
  EXPECT_FALSE(lobby.frame.GetWhisperHost().InsertWhisperItem(window));
  // Sent straight to the main window, so the test does not depend on a key registration.
  lobby.frame.SendMessage(WM_HOTKEY, IDHK_WHISPER, 0);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(lobby.frame.GetWhisperHost().Count(), 0);
  // Showing the window has already removed it, so removing it again and asking for the oldest both
  // report false on the empty list.
  EXPECT_FALSE(lobby.frame.GetWhisperHost().RemoveWhisperItem(window));
  EXPECT_FALSE(lobby.frame.GetWhisperHost().ShowOldest());
}

TEST_F(WhisperWindowTest, EnterSendsByTheSendKeySettingAndCtrlEnterTheOtherWay) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  // Returns whether the window took the key for sending. A key it leaves alone goes on to the edit
  // field. The text is set anew each time because sending empties the field.
  const auto pressEnter = [&](bool control) {
    window->GetChatInput().SetWindowText(u"key");
    // The key state has to be changed and pumped before the message is examined, and the control
    // key is released afterwards so that the next press starts clean.
    if (control) InjectKey(VK_CONTROL, true);
    PumpPendingMessages();
    MSG msg{window->GetChatInput().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    const BOOL taken = window->PreTranslateMessage(&msg);
    if (control) InjectKey(VK_CONTROL, false);
    PumpPendingMessages();
    return taken != FALSE;
  };
  EXPECT_TRUE(pressEnter(false));
  EXPECT_FALSE(pressEnter(true));
  parameters.m_bSendWhisperByEnter = 0;
  EXPECT_FALSE(pressEnter(false));
  EXPECT_TRUE(pressEnter(true));
  // Two of the four presses were taken, one under each setting, and exactly these two must arrive
  // as records.
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 223) == 2; }));
  // Escape never closes the window.
  MSG escape{window->GetChatInput().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(window->PreTranslateMessage(&escape));
  EXPECT_TRUE(window->IsWindowVisible());
}

TEST_F(WhisperWindowTest, TheColourMenuSetsTheWhisperColourOrOpensTheChatColourDialog) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  // The menu is modal and would wait for a choice, so the answer has to be queued before the
  // command is sent. The third entry of the menu stands for the colour checked below.
  PushModalAnswer(int(IDM_WHISPER_COLOR_FIRST + 2));
  window->SendMessage(WM_COMMAND, IDC_WHISPER_COLOR);
  PumpPendingMessages();
  EXPECT_EQ(parameters.m_crWhisperColor, RGB(128, 255, 0));
  // Two answers are used in order: the menu choice opens the dialog, and the dialog gets 77 in its
  // blue field. Red and green keep the values chosen before, which gives 128, 255, 77.
  PushModalAnswer(int(IDM_CHAT_COLOR_OTHER));
  PushModalAnswer(ModalAnswer{IDOK, 0, int(IDC_CHAT_COLOR_BLUE), u"77", false});
  window->SendMessage(WM_COMMAND, IDC_WHISPER_COLOR);
  PumpPendingMessages();
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(parameters.m_crWhisperColor, RGB(128, 255, 77));
  // The queue is shared by the process, so an answer left over after a failed check must not reach
  // another test.
  ClearModalAnswers();
}

TEST_F(WhisperWindowTest, RelationButtonsSwitchThePeersMark) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  // The mark is read from the plaza's list of users, where the buttons have to change it, and not
  // from the window.
  IClientUserItem* other = room->GetParts().context.GetPlazaRosterly()->SearchUserByUserID(OTHER_USER_ID);
  window->SendMessage(WM_COMMAND, IDC_WHISPER_FRIEND);
  EXPECT_EQ(other->GetCompanion(), COMPANION_FRIEND);
  EXPECT_TRUE(window->IsRelationShown(IDC_WHISPER_FRIEND));
  // The marks exclude each other: choosing another one replaces the current mark, and pressing the
  // button of the current mark clears it. The change also goes into CUserInformation, which holds
  // marks by user id.
  window->SendMessage(WM_COMMAND, IDC_WHISPER_DETEST);
  EXPECT_EQ(other->GetCompanion(), COMPANION_DETEST);
  EXPECT_EQ(CUserInformation::GetInstance().GetCompanion(OTHER_USER_ID), COMPANION_DETEST);
  EXPECT_TRUE(window->IsRelationShown(IDC_WHISPER_DETEST));
  EXPECT_FALSE(window->IsRelationShown(IDC_WHISPER_FRIEND));
  window->SendMessage(WM_COMMAND, IDC_WHISPER_DETEST);
  EXPECT_EQ(other->GetCompanion(), COMPANION_NONE);
  EXPECT_FALSE(window->IsRelationShown(IDC_WHISPER_DETEST));
  window->SendMessage(WM_COMMAND, IDC_WHISPER_BLOCK);
  EXPECT_EQ(other->GetCompanion(), COMPANION_BLOCKED);
  EXPECT_EQ(CUserInformation::GetInstance().GetCompanion(OTHER_USER_ID), COMPANION_BLOCKED);
  EXPECT_TRUE(window->IsRelationShown(IDC_WHISPER_BLOCK));
  // A blocked user's whispers are dropped from now on.
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"silenced"));
  EXPECT_FALSE(Contains(TextOf(window->GetMessageView()), u"silenced"));
  window->SendMessage(WM_COMMAND, IDC_WHISPER_BLOCK);
  EXPECT_EQ(other->GetCompanion(), COMPANION_NONE);

  // A window opened for a friend shows the mark.
  window->DestroyWindow();
  // The mark is changed while the window is closed. Opening reuses the old object, so its buttons
  // must be set again from the user and must not keep the last conversation's state.
  other->SetCompanion(COMPANION_FRIEND);
  ASSERT_EQ(Open({OTHER_USER_ID}), window);
  EXPECT_TRUE(window->IsRelationShown(IDC_WHISPER_FRIEND));
  EXPECT_FALSE(window->IsRelationShown(IDC_WHISPER_BLOCK));
}

TEST_F(WhisperWindowTest, TheHistoryPaneShowsStoredMessagesByDate) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"first line"));
  room->Receive(3, 223, WhisperRecord(OWN_USER_ID, OTHER_USER_ID, u"second line"));
  // The outer size is taken before the pane opens. The window grows by exactly the pane's height
  // and returns to this size when the pane closes.
  CRect before;
  window->GetWindowRect(&before);
  window->SendMessage(WM_COMMAND, IDC_WHISPER_HISTORY);
  EXPECT_TRUE(window->IsHistoryShown());
  CRect opened;
  window->GetWindowRect(&opened);
  EXPECT_EQ(opened.Height(), before.Height() + WHISPER_HISTORY_HEIGHT);
  EXPECT_TRUE(window->GetHistoryView().IsWindowVisible());
  const std::u16string history = TextOf(window->GetHistoryView());
  SYSTEMTIME now;
  GetLocalTime(&now);
  CString date;
  // The format pads month and day with blanks and not with zeros, so the third of May ends in "-
  // 5- 3". The expected text must be built the same way.
  date.Format(u"----------------日期：%4d-%2d-%2d-------------", int(now.wYear), int(now.wMonth), int(now.wDay));
  EXPECT_TRUE(Contains(history, date.Str()));
  const std::size_t first = history.find(u"first line"), second = history.find(u"second line");
  EXPECT_NE(first, std::u16string::npos);
  EXPECT_NE(second, std::u16string::npos);
  EXPECT_LT(first, second);
  // One date line for two messages of the same day.
  EXPECT_EQ(history.find(u"日期"), history.rfind(u"日期"));
  window->SendMessage(WM_COMMAND, IDC_WHISPER_HISTORY);
  CRect closed;
  window->GetWindowRect(&closed);
  EXPECT_EQ(closed.Height(), before.Height());
  EXPECT_FALSE(window->GetHistoryView().IsWindowVisible());
}

TEST_F(WhisperWindowTest, AWhisperedExpressionShowsItsPictureAndAPickedOneGoesIntoTheText) {
  const std::filesystem::path folder = std::filesystem::path(lobby.folders.Work()) / "Expression";
  std::filesystem::create_directories(folder);
  // Defines one expression with the shortcut ab and a picture name. It is entry number 0 for the
  // records below, although its key is Item1.
  std::ofstream(folder / "Expression.ini") << "[Expression]\nItem1=ab|smile.png\n";
  // Becomes the manager behind the static pointer checked below, so it has to stay alive until the
  // test ends.
  CExpressionManager catalogue;
  ASSERT_TRUE(catalogue.LoadExpression(Utf16FromUtf8(lobby.folders.Work()).c_str()));
  ASSERT_EQ(CExpressionManager::m_pExpressionManager, &catalogue);

  // An index without an expression opens the conversation but shows no
  // picture; a record of the wrong size (naming the one expression) is
  // refused.
  tagWhisperExpression missing{7, OTHER_USER_ID, OWN_USER_ID};
  EXPECT_TRUE(room->Receive(3, 224, Bytes(missing)));
  std::vector<BYTE> cut = Bytes(tagWhisperExpression{0, OTHER_USER_ID, OWN_USER_ID});
  cut.pop_back();
  room->Receive(3, 224, cut);
  const DWORD pair[2] = {OWN_USER_ID, OTHER_USER_ID};
  CDlgWhisper* window = room->GetParts().whispers.ActiveWhisperWnd(pair, 2, false);
  ASSERT_NE(window, nullptr);
  // Covers both records above: had the shortened one been accepted, its index 0 would have put the
  // picture's name into the view.
  EXPECT_FALSE(Contains(TextOf(window->GetMessageView()), u"smile.png"));

  room->Receive(3, 224, Bytes(tagWhisperExpression{0, OTHER_USER_ID, OWN_USER_ID}));
  ASSERT_EQ(room->GetParts().whispers.ActiveWhisperWnd(pair, 2, false), window);
  // The picture file is missing, so its name stands in for it.
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"[smile.png]"));
  // Expressions are not kept in the history.
  ASSERT_NE(window->GetChatHistory(), nullptr);
  EXPECT_EQ(window->GetChatHistory()->GetChatMsgCount(), 0);

  // A shortcut inside a whispered text shows the picture too.
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"hi /ab"));
  EXPECT_FALSE(Contains(TextOf(window->GetMessageView()), u"/ab"));
  EXPECT_TRUE(Contains(TextOf(window->GetMessageView()), u"hi "));

  window->GetChatInput().SetWindowText(u"look ");
  // A picked expression is added behind the existing text as its shortcut, not as a picture. It
  // becomes one when the message is displayed.
  window->OnExpressionSelect(catalogue.GetExpressionItem(0), 0);
  EXPECT_EQ(TextOf(window->GetChatInput()), u"look /ab");
}

// The view already holds the opening notice besides the received message, and cleaning removes
// both.
TEST_F(WhisperWindowTest, TheCleanButtonEmptiesTheConversationView) {
  CDlgWhisper* window = Open({OTHER_USER_ID});
  ASSERT_NE(window, nullptr);
  room->Receive(3, 223, WhisperRecord(OTHER_USER_ID, OWN_USER_ID, u"noise"));
  ASSERT_FALSE(TextOf(window->GetMessageView()).empty());
  window->SendMessage(WM_COMMAND, IDC_WHISPER_CLEAN);
  EXPECT_TRUE(TextOf(window->GetMessageView()).empty());
}

// One logon and its outcome. The two master orders belong to the peer and to the own user, because
// either of them can lift the room's rule.
struct RightsCase {
  const char* name;
  DWORD userRight;
  DWORD serverRule;
  BYTE otherMasterOrder;
  BYTE myMasterOrder;
  const char16_t* refusal;  // null: the window opens
};

// Does not build on WhisperWindowTest, since that fixture enters a room in SetUp with fixed
// replies, while each case here has to change the replies first.
class WhisperRightsTest : public ::testing::TestWithParam<RightsCase> {
protected:
  RoomFixture lobby;
  ScriptedGameServer server;
};

TEST_P(WhisperRightsTest, TheOwnRightAndTheRoomRuleDecideWhoMayWhisper) {
  const RightsCase& c = GetParam();
  std::vector<tagRoomUnit> replies = LogonReplies(0xFFFF, peer::US_FREE);
  const DWORD rights[2] = {c.userRight, 0};
  // The replies are patched by position before they are passed on: 0 holds the own rights, 1 the
  // room's configuration, 3 the peer's entry and 4 the own entry.
  replies[0].data = Bytes(rights);
  replies[1].data = Bytes(peer::tagRoomConfig{8, 2, 0, c.serverRule});
  const std::size_t master = offsetof(peer::tagUserEnterHead, cbOrders) + 2;
  replies[3].data[master] = c.otherMasterOrder;
  replies[4].data[master] = c.myMasterOrder;
  server.SetLogonReplies(replies);
  CTestRoom* room = lobby.Enter(server.GetPort());
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  IClientUserItem* users[1] = {room->SearchUserItem(OTHER_USER_ID)};
  ASSERT_NE(users[0], nullptr);
  room->GetParts().whispers.WhisperToUsers(users, 1);
  if (c.refusal == nullptr) {
    // When whispering is allowed no message box may appear; a refusal gives exactly one box and
    // leaves the window list empty.
    EXPECT_TRUE(lobby.log.boxes.empty());
    EXPECT_EQ(room->GetParts().whispers.GetWhisperWindows().m_nElementCount, 1);
    return;
  }
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], c.refusal);
  EXPECT_EQ(lobby.log.boxTypes[0], 0x20u);
  EXPECT_EQ(lobby.log.boxSeconds[0], 0u);
  EXPECT_EQ(room->GetParts().whispers.GetWhisperWindows().m_nElementCount, 0);
}

// Bit 0x04 forbids in both places but with different force. In the own rights it holds even for a
// master, while the room's rule gives way as soon as one of the two users has a master order. The
// case names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhisperRightsTest,
    ::testing::Values(RightsCase{"OwnRightForbidsEvenAMaster", 0x04, 0, 0, 1, u"很抱歉，您没有发送私聊信息的权限！"},
                      RightsCase{"RoomRuleWithoutMaster", 0, 0x04, 0, 0, u"很抱歉，此游戏房间不允许玩家私聊！"},
                      RightsCase{"RoomRuleToAMaster", 0, 0x04, 1, 0, nullptr},
                      RightsCase{"RoomRuleAsAMaster", 0, 0x04, 0, 2, nullptr},
                      RightsCase{"OrdinaryRoom", 0, 0, 0, 0, nullptr}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return std::string(info.param.name); });

}  // namespace
