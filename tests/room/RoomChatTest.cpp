// The hall chat of a room in service: the checks before a message leaves,
// the request on the wire, received messages through the chat filter into
// the two views, the send button, the phrase, colour and filter menus.

#include <cstring>
#include <filesystem>
#include <fstream>

#include "lobby/room/CDlgChatColor.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/win32/Utf.h"
#include "platform/win32/ModalScript.h"
#include "tests/room/RoomChatFixture.h"

namespace {

constexpr DWORD kFriend = 5001, kStranger = 5002, kDetested = 5003, kFellow = 5004;
constexpr DWORD kSociety = 77;

const std::vector<tagChatUser> kOthers = {
    {kFriend, u"朋友", 0, 0, 0, COMPANION_FRIEND},
    {kStranger, u"路人", 0, 0, 0, COMPANION_NONE},
    {kDetested, u"讨厌鬼", 0, 0, 0, COMPANION_DETEST},
    {kFellow, u"社友", 0, 0, kSociety, COMPANION_NONE},
};

struct tagSentChat {
  BYTE channel;
  WORD length;
  DWORD color;
  DWORD target;
  std::u16string text;
};

tagSentChat ReadSentChat(const std::vector<BYTE>& data) {
  tagSentChat sent{};
  std::memcpy(&sent.channel, data.data(), 1);
  std::memcpy(&sent.length, data.data() + 1, 2);
  std::memcpy(&sent.color, data.data() + 3, 4);
  std::memcpy(&sent.target, data.data() + 7, 4);
  for (std::size_t i = 11; i + 1 < data.size(); i += 2)
    sent.text.push_back(char16_t(data[i] | (data[i + 1] << 8)));
  return sent;
}

TEST_F(RoomChatTest, TheChecksRefuseInOrderAndTheFirstPassRecordsTheTime) {
  EnterWith({OWN_USER_ID, u"me"}, kOthers);
  // Entering counts as the last message: the first one waits the pause too.
  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(u"刚进来"));
  EXPECT_EQ(LastHallLine(), u"【系统消息】20秒后您才能在大厅说话！");
  clock.Advance(20000);
  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(u"刚进来"));
  EXPECT_EQ(LastHallLine(), u"【系统消息】0秒后您才能在大厅说话！");
  clock.Advance(1000);
  // The level comes before every other check.
  room->Receive(3, 103, LevelRecord(OWN_USER_ID, 0));
  room->Configure(0, SERVER_RULE_NO_HALL_CHAT);
  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(u"http://a"));
  EXPECT_EQ(LastHallLine(), u"抱歉，等级达到1级的玩家才可在大厅发言！");
  room->Receive(3, 103, LevelRecord(OWN_USER_ID, 3));

  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(std::u16string(63, u'长').c_str()));
  EXPECT_EQ(LastHallLine(), u"抱歉，您输入的聊天内容过长，请缩短后再发送！");

  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(u"大家好"));
  const std::vector<std::u16string> lines = ViewLines(room->GetViews().hallMessage);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], u"“大家好”发送失败");
  EXPECT_EQ(lines.back(), u"【系统消息】抱歉，当前此游戏房间禁止用户大厅聊天！");
  room->Configure(0, 0);

  const DWORD noChat = USER_RIGHT_HALL_CHAT;
  room->Receive(2, 105, Bytes(noChat));
  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(u"大家好"));
  EXPECT_EQ(LastHallLine(), u"【系统消息】抱歉，您没有大厅发言的权限，若需要帮助，请联系管理员咨询！");
  const DWORD anyChat = 0;
  room->Receive(2, 105, Bytes(anyChat));

  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(u"看 http://example.org"));
  EXPECT_EQ(LastHallLine(), u"抱歉，只有黄金会员才能发送带超链接的聊天信息！");
  // "http:" without the slashes is not looked for.
  EXPECT_TRUE(room->GetParts().chatSender.CheckHallChat((std::u16string(u"http:") + std::u16string(57, u'x')).c_str()));

  // Twenty seconds after the last message is still too early; 21 pass.
  clock.Advance(20000);
  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(u"再说一句"));
  EXPECT_EQ(LastHallLine(), u"【系统消息】0秒后您才能在大厅说话！");
  clock.Advance(1000);
  EXPECT_TRUE(room->GetParts().chatSender.CheckHallChat(std::u16string(62, u'满').c_str()));
  clock.Advance(5000);
  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(u"太快"));
  EXPECT_EQ(LastHallLine(), u"【系统消息】15秒后您才能在大厅说话！");
}

// Links in the hall chat are for gold members (member order 2) and above.
class HallChatLinkTest : public RoomChatTest, public ::testing::WithParamInterface<BYTE> {};

TEST_P(HallChatLinkTest, OnlyGoldMembersAndAboveSendLinks) {
  const BYTE memberOrder = GetParam();
  EnterWith({OWN_USER_ID, u"me", 0, memberOrder}, kOthers);
  WaitOutPause();
  const bool allowed = memberOrder >= 2;
  EXPECT_EQ(room->GetParts().chatSender.CheckHallChat(u"看 http://example.org"), allowed);
  if (!allowed) {
    EXPECT_EQ(LastHallLine(), u"抱歉，只有黄金会员才能发送带超链接的聊天信息！");
  }
}

INSTANTIATE_TEST_SUITE_P(MemberOrders, HallChatLinkTest, ::testing::Values(BYTE(0), BYTE(1), BYTE(2), BYTE(3)),
                         [](const ::testing::TestParamInfo<BYTE>& order) { return "Order" + std::to_string(order.param); });

TEST_F(RoomChatTest, AMasterChatsInANoChatRoomWithoutPauseButNotAgainstHisRight) {
  EnterWith({OWN_USER_ID, u"管理员", 1}, kOthers);
  room->Configure(0, SERVER_RULE_NO_HALL_CHAT);
  EXPECT_TRUE(room->GetParts().chatSender.CheckHallChat(u"一"));
  EXPECT_TRUE(room->GetParts().chatSender.CheckHallChat(u"二"));
  const DWORD noChat = USER_RIGHT_HALL_CHAT;
  room->Receive(2, 105, Bytes(noChat));
  EXPECT_FALSE(room->GetParts().chatSender.CheckHallChat(u"三"));
  EXPECT_EQ(LastHallLine(), u"【系统消息】抱歉，您没有大厅发言的权限，若需要帮助，请联系管理员咨询！");
}

TEST_F(RoomChatTest, TheRequestCarriesChannelColourTargetAndTheCutText) {
  EnterWith({OWN_USER_ID, u"me", 0, 2, 0}, kOthers);
  ASSERT_TRUE(room->GetParts().chatSender.SendHallChat(CHAT_CHANNEL_HALL, kFriend, u"你好", RGB(1, 2, 3)));
  // Without a society the society channel sends nothing.
  EXPECT_FALSE(room->GetParts().chatSender.SendHallChat(CHAT_CHANNEL_SOCIETY, 0, u"社团里的话", RGB(1, 2, 3)));
  ASSERT_TRUE(room->GetParts().chatSender.SendHallChat(CHAT_CHANNEL_HALL, 0, std::u16string(80, u'z').c_str(), RGB(9, 9, 9)));
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 221) >= 2; }));
  const std::vector<tagRoomUnit> sent = server.Received(3, 221);
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_EQ(sent[0].data.size(), 11u + 2 * 3);
  const tagSentChat first = ReadSentChat(sent[0].data);
  EXPECT_EQ(first.channel, CHAT_CHANNEL_HALL);
  EXPECT_EQ(first.length, 3);
  EXPECT_EQ(first.color, RGB(1, 2, 3));
  EXPECT_EQ(first.target, kFriend);
  EXPECT_EQ(first.text, std::u16string(u"你好") + u'\0');
  ASSERT_EQ(sent[1].data.size(), 11u + 2 * 64);
  EXPECT_EQ(ReadSentChat(sent[1].data).text, std::u16string(63, u'z') + u'\0');
}

TEST_F(RoomChatTest, ReceivedMessagesPassTheFilterIntoTheirViews) {
  EnterWith({OWN_USER_ID, u"me", 0, 0, kSociety}, kOthers);
  struct Case {
    BYTE filter;
    DWORD sender;
    bool shown;
  };
  const Case cases[] = {
      {0, kDetested, true},  {1, kDetested, false}, {1, kStranger, true}, {2, kStranger, false},
      {2, kFriend, true},    {2, kFellow, true},    {1, OWN_USER_ID, true}, {2, OWN_USER_ID, true},
  };
  int count = 0;
  for (const Case& c : cases) {
    parameters.m_cbMessageMode = c.filter;
    const std::u16string text = u"消息" + std::u16string(1, char16_t(u'A' + count++));
    room->Receive(3, 221, HallChatRecord(CHAT_CHANNEL_HALL, c.sender, 0, text, RGB(0, 0, 255)));
    const std::u16string last = LastHallLine();
    EXPECT_EQ(last.size() >= text.size() && last.compare(last.size() - text.size(), text.size(), text) == 0, c.shown)
        << int(c.filter) << " " << c.sender;
  }
  parameters.m_cbMessageMode = 0;

  // A society message shows in both views, a hall message in the hall only.
  room->Receive(3, 221, HallChatRecord(CHAT_CHANNEL_SOCIETY, kFellow, kFriend, u"社团通知", RGB(0, 128, 0)));
  EXPECT_EQ(LastHallLine(), u"[社团]社友 对 朋友 说：社团通知");
  EXPECT_EQ(ViewLines(room->GetViews().societyMessage).back(), u"[社团]社友 对 朋友 说：社团通知");
  room->Receive(3, 221, HallChatRecord(CHAT_CHANNEL_HALL, kFriend, 0, u"大厅的话", RGB(0, 128, 0)));
  EXPECT_EQ(LastHallLine(), u"朋友 说：大厅的话");
  EXPECT_EQ(ViewLines(room->GetViews().societyMessage).size(), 1u);

  // Unknown senders or targets, and records of a wrong size, show nothing.
  const std::size_t before = ViewLines(room->GetViews().hallMessage).size();
  room->Receive(3, 221, HallChatRecord(CHAT_CHANNEL_HALL, 9999, 0, u"无名", 0));
  room->Receive(3, 221, HallChatRecord(CHAT_CHANNEL_HALL, kFriend, 9999, u"无人", 0));
  std::vector<BYTE> cut = HallChatRecord(CHAT_CHANNEL_HALL, kFriend, 0, u"截断", 0);
  cut.pop_back();
  room->Receive(3, 221, cut);
  room->Receive(3, 221, std::vector<BYTE>(14, 0));
  EXPECT_EQ(ViewLines(room->GetViews().hallMessage).size(), before);
}

TEST_F(RoomChatTest, TheSendButtonSendsTheTrimmedInputAndEmptiesIt) {
  EnterWith({OWN_USER_ID, u"me"}, kOthers);
  CWnd* input = room->GetDlgItem(IDC_CHAT_INPUT);
  ASSERT_NE(input, nullptr);
  // The first message once the pause after entering has passed.
  WaitOutPause();
  parameters.m_crChatColor = RGB(0, 0, 128);
  room->GetViews().chatControl.SetChatTargetUser(room->SearchUserItem(kFriend));
  input->SetWindowText(u"  早上好  ");
  room->OnCommand(IDC_SEND_CHAT, 0);
  CString kept;
  input->GetWindowText(kept);
  EXPECT_TRUE(kept.IsEmpty());
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 221) == 1; }));
  const tagSentChat sent = ReadSentChat(server.Received(3, 221)[0].data);
  EXPECT_EQ(sent.text, std::u16string(u"早上好") + u'\0');
  EXPECT_EQ(sent.target, kFriend);
  EXPECT_EQ(sent.color, RGB(0, 0, 128));
  EXPECT_EQ(sent.channel, CHAT_CHANNEL_HALL);

  // Too early after the last one: the text stays.
  input->SetWindowText(u"又来了");
  room->OnCommand(IDC_SEND_CHAT, 0);
  input->GetWindowText(kept);
  EXPECT_EQ(kept, u"又来了");
  EXPECT_EQ(LastHallLine(), u"【系统消息】20秒后您才能在大厅说话！");

  // Out of service nothing is sent.
  WaitOutPause();
  input->SetWindowText(u"还在吗");
  room->GetParts().context.SetServiceStatus(ServiceStatus_Closed);
  room->OnCommand(IDC_SEND_CHAT, 0);
  input->GetWindowText(kept);
  EXPECT_EQ(kept, u"还在吗");
}

// In the room window Enter sends the hall message and Escape does nothing;
// both keys go no further.
TEST_F(RoomChatTest, EnterSendsTheHallMessageAndEscapeDoesNothing) {
  EnterWith({OWN_USER_ID, u"me"}, kOthers);
  WaitOutPause();
  CWnd* input = room->GetDlgItem(IDC_CHAT_INPUT);
  ASSERT_NE(input, nullptr);
  input->SetWindowText(u"大家好");
  MSG escape{input->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(static_cast<CWnd*>(room)->PreTranslateMessage(&escape));
  PumpPendingMessages();
  CString kept;
  input->GetWindowText(kept);
  EXPECT_EQ(kept, u"大家好");
  EXPECT_EQ(server.Count(3, 221), 0u);
  MSG enter{input->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(static_cast<CWnd*>(room)->PreTranslateMessage(&enter));
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 221) == 1; }));
  EXPECT_EQ(ReadSentChat(server.Received(3, 221)[0].data).text, std::u16string(u"大家好") + u'\0');
  input->GetWindowText(kept);
  EXPECT_TRUE(kept.IsEmpty());
}

std::vector<std::u16string> g_OpenedLinks;

bool RecordOpenedLink(LPCTSTR url) {
  g_OpenedLinks.emplace_back(url);
  return true;
}

// Links in the hall view: an address opens in the browser; a nickname of a
// user in the room opens his menu when pressed and runs the double-click
// action when double-clicked; the release only takes the click.
TEST_F(RoomChatTest, LinksInTheHallViewOpenAddressesAndActOnNicknames) {
  EnterWith({OWN_USER_ID, u"me"}, kOthers);
  parameters.m_cbUserListDoubleClick = 1;
  CRichEditMessage& view = room->GetViews().hallMessage;
  view.SetWindowText(u"路人 http://example.org/a 无名");
  const CHARRANGE nickname{0, 2}, address{3, 23}, stranger{24, 26};
  CHARRANGE caret{1, 1};
  view.SetSel(caret);
  const auto click = [&](UINT msg, CHARRANGE range) {
    ENLINK link{};
    link.nmhdr.hwndFrom = view.GetSafeHwnd();
    link.nmhdr.idFrom = IDC_HALL_MESSAGE;
    link.nmhdr.code = EN_LINK;
    link.msg = msg;
    link.chrg = range;
    return room->SendMessage(WM_NOTIFY, IDC_HALL_MESSAGE, reinterpret_cast<LPARAM>(&link));
  };
  g_OpenedLinks.clear();
  const CSkinHyperLink::LinkOpener previous = CSkinHyperLink::SetLinkOpener(&RecordOpenedLink);

  EXPECT_EQ(click(WM_LBUTTONUP, nickname), 1);
  EXPECT_EQ(room->GetParts().userMenus.GetMenuUserItems().m_nElementCount, 0);
  EXPECT_EQ(click(WM_LBUTTONDOWN, address), 1);
  EXPECT_EQ(g_OpenedLinks, std::vector<std::u16string>{u"http://example.org/a"});
  PushModalAnswer(0);
  EXPECT_EQ(click(WM_LBUTTONDOWN, nickname), 1);
  ClearModalAnswers();
  ASSERT_EQ(room->GetParts().userMenus.GetMenuUserItems().m_nElementCount, 1);
  EXPECT_EQ(room->GetParts().userMenus.GetMenuUserItems().GetAt(0)->GetUserID(), kStranger);
  // Nobody of that name, or no text at all: nothing happens.
  EXPECT_EQ(click(WM_LBUTTONDOWN, stranger), 1);
  EXPECT_EQ(click(WM_LBUTTONDOWN, CHARRANGE{5, 5}), 0);
  EXPECT_EQ(g_OpenedLinks.size(), 1u);
  EXPECT_EQ(room->GetParts().whispers.GetWhisperWindows().m_nElementCount, 0);
  // The double-click action here is a whisper.
  EXPECT_EQ(click(WM_LBUTTONDBLCLK, nickname), 1);
  const DWORD members[] = {OWN_USER_ID, kStranger};
  EXPECT_NE(room->GetParts().whispers.ActiveWhisperWnd(members, 2, false), nullptr);
  // The reader's own selection stays.
  CHARRANGE selection{};
  view.GetSel(selection);
  EXPECT_EQ(selection.cpMin, 1);
  EXPECT_EQ(selection.cpMax, 1);
  CSkinHyperLink::SetLinkOpener(previous);
}

// A right click on a name goes from the view to the room's sink, which
// opens that user's menu; the left button still reaches the room as a link.
TEST_F(RoomChatTest, ARightClickOnANameInTheHallViewOpensThatUsersMenu) {
  EnterWith({OWN_USER_ID, u"me"}, kOthers);
  CRichEditMessage& view = room->GetViews().hallMessage;
  view.SetWindowText(u"");
  ASSERT_TRUE(view.ShowChat(0, u"路人", u"你好", RGB(0, 0, 0), nullptr));
  POINTL corner{};
  view.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&corner), 0);
  const LPARAM onName = MAKELPARAM(WORD(corner.x + 3), WORD(corner.y + 4));
  const auto rightClick = [&]() {
    view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, onName);
    view.SendMessage(WM_RBUTTONUP, 0, onName);
  };

  // Without a sink the right click is the room's link notification, which
  // leaves it alone.
  view.SetRichEditMessageSink(nullptr);
  rightClick();
  EXPECT_EQ(room->GetParts().userMenus.GetMenuUserItems().m_nElementCount, 0);

  IRichEditMessageSink* sink = &room->GetParts().userMenus;
  view.SetRichEditMessageSink(sink);
  PushModalAnswer(0);
  rightClick();
  ClearModalAnswers();
  ASSERT_EQ(room->GetParts().userMenus.GetMenuUserItems().m_nElementCount, 1);
  EXPECT_EQ(room->GetParts().userMenus.GetMenuUserItems().GetAt(0)->GetUserID(), kStranger);
  // A name of nobody in the room is taken without a menu; no name is not.
  EXPECT_TRUE(sink->OnUserNameClicked(u"无名", 0));
  EXPECT_FALSE(sink->OnUserNameClicked(nullptr, 0));
  EXPECT_EQ(room->GetParts().userMenus.GetMenuUserItems().GetAt(0)->GetUserID(), kStranger);
}

class RoomPhraseTest : public RoomChatTest {
protected:
  void WritePhrases(const std::string& body) {
    TCHAR work[260] = {};
    ASSERT_TRUE(CCommonService::GetWorkDirectory(work, 260));
    const std::filesystem::path folder = std::filesystem::path(Utf8FromUtf16(work)) / "Expression";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Phrase.ini", std::ios::binary) << body;
  }
  // Opens the phrase menu and picks that item.
  void PickPhrase(int item) {
    PushModalAnswer(item);
    room->OnCommand(IDC_CHAT_PHRASE, 0);
    ClearModalAnswers();
    PumpPendingMessages();
  }
};

TEST_F(RoomPhraseTest, PhrasesStopAtTheFirstGapAndAPickedOneIsSent) {
  EnterWith({OWN_USER_ID, u"me"}, kOthers);
  WritePhrases("[ServerChatShort]\r\nPhrase1=你好\r\nPhrase2=  再来一盘  \r\nPhrase3=谢谢\r\nPhrase5=再见\r\n");
  WaitOutPause();
  // Item 1329 would be phrase 5, which follows the gap: not in the menu,
  // so only the second pick leaves.
  PickPhrase(IDM_CHAT_PHRASE_FIRST + 5);
  PickPhrase(IDM_CHAT_PHRASE_FIRST + 2);
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 221) >= 1; }));
  const std::vector<tagRoomUnit> sent = server.Received(3, 221);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ReadSentChat(sent[0].data).text, std::u16string(u"再来一盘") + u'\0');
}

TEST_F(RoomPhraseTest, AFileWithoutTheFirstPhraseGivesNoMenu) {
  EnterWith({OWN_USER_ID, u"me"}, kOthers);
  WritePhrases("[ServerChatShort]\r\nPhrase2=再来一盘\r\n");
  WaitOutPause();
  PushModalAnswer(IDM_CHAT_PHRASE_FIRST + 2);
  room->OnCommand(IDC_CHAT_PHRASE, 0);
  // No menu took the answer.
  EXPECT_EQ(PendingModalAnswers(), 1u);
}

TEST_F(RoomChatTest, ColourAndFilterMenusSetTheSettings) {
  EnterWith({OWN_USER_ID, u"me"}, kOthers);
  parameters.m_crChatColor = RGB(0, 0, 0);
  PushModalAnswer(IDM_CHAT_COLOR_FIRST + 2);
  room->OnCommand(IDC_CHAT_COLOR, 0);
  PumpPendingMessages();
  EXPECT_EQ(parameters.m_crChatColor, RGB(128, 255, 0));
  // Ids past the nine colours change nothing.
  for (UINT id = IDM_CHAT_COLOR_FIRST + 9; id <= IDM_CHAT_COLOR_LAST; ++id)
    room->OnCommand(id, 0);
  EXPECT_EQ(parameters.m_crChatColor, RGB(128, 255, 0));
  room->OnCommand(IDM_CHAT_COLOR_FIRST + 8, 0);
  EXPECT_EQ(parameters.m_crChatColor, RGB(0, 0, 0));

  // Any other colour: the dialog starts from the current one.
  PushModalAnswer(ModalAnswer{IDOK, 0, int(IDC_CHAT_COLOR_GREEN), u"200", false});
  room->OnCommand(IDM_CHAT_COLOR_OTHER, 0);
  EXPECT_EQ(parameters.m_crChatColor, RGB(0, 200, 0));
  PushModalAnswer(ModalAnswer{IDOK, 0, int(IDC_CHAT_COLOR_RED), u"999", false});
  room->OnCommand(IDM_CHAT_COLOR_OTHER, 0);
  EXPECT_EQ(parameters.m_crChatColor, RGB(255, 200, 0));
  PushModalAnswer(ModalAnswer{IDCANCEL, 0, int(IDC_CHAT_COLOR_BLUE), u"10", false});
  room->OnCommand(IDM_CHAT_COLOR_OTHER, 0);
  EXPECT_EQ(parameters.m_crChatColor, RGB(255, 200, 0));

  const struct {
    UINT id;
    BYTE filter;
  } filters[] = {{IDM_FILTER_FRIEND, 2}, {IDM_FILTER_DETEST, 1}, {IDM_FILTER_NONE, 0}};
  for (const auto& f : filters) {
    PushModalAnswer(int(f.id));
    room->OnCommand(IDC_CHAT_FILTER, 0);
    PumpPendingMessages();
    EXPECT_EQ(parameters.m_cbMessageMode, f.filter);
  }
}

} // namespace

namespace {

TEST_F(RoomChatTest, ExpressionsShowInTheHallAndAPickedOneJoinsTheInput) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "room-expressions";
  std::filesystem::create_directories(folder / "Expression");
  std::ofstream(folder / "Expression" / "Expression.ini", std::ios::binary) << "[Expression]\r\nItem1=微笑|smile.png\r\n";
  std::filesystem::copy_file(std::filesystem::path(KESTRIMO_SOURCE_DIR) / "data" / "Expression" / "smile.png",
                             folder / "Expression" / "smile.png", std::filesystem::copy_options::overwrite_existing);
  CExpressionManager catalogue;
  ASSERT_TRUE(catalogue.LoadExpression(Utf16FromUtf8(folder.string()).c_str()));
  EnterWith({OWN_USER_ID, u"me", 0, 0, kSociety}, kOthers);

  const auto expression = [](WORD index, DWORD sender, DWORD target) {
    const tagHallExpression record{index, sender, target};
    return Bytes(record);
  };
  room->Receive(3, 222, expression(0, kFriend, 0));
  EXPECT_EQ(LastHallLine(), std::u16string(u"朋友 说：") + WCH_EMBEDDING);
  room->Receive(3, 222, expression(0, kFellow, kFriend));
  EXPECT_EQ(LastHallLine(), std::u16string(u"社友 对 朋友 说：") + WCH_EMBEDDING);
  // No expression at that index, a filtered sender, or an unknown target: nothing.
  const std::size_t before = ViewLines(room->GetViews().hallMessage).size();
  room->Receive(3, 222, expression(5, kFriend, 0));
  parameters.m_cbMessageMode = 1;
  room->Receive(3, 222, expression(0, kDetested, 0));
  parameters.m_cbMessageMode = 0;
  room->Receive(3, 222, expression(0, kFriend, 9999));
  EXPECT_EQ(ViewLines(room->GetViews().hallMessage).size(), before);
  EXPECT_TRUE(ViewLines(room->GetViews().societyMessage).empty());

  // A received message's shortcut shows as the picture too.
  room->Receive(3, 221, HallChatRecord(CHAT_CHANNEL_HALL, kFriend, 0, u"好/微笑", 0));
  EXPECT_EQ(LastHallLine(), std::u16string(u"朋友 说：好") + WCH_EMBEDDING);

  CWnd* input = room->GetDlgItem(IDC_CHAT_INPUT);
  input->SetWindowText(u"你好");
  room->GetParts().chatSender.OnExpressionSelect(catalogue.GetExpressionItem(0), 0);
  CString text;
  input->GetWindowText(text);
  EXPECT_EQ(text, u"你好/微笑");
  room->OnCommand(IDC_CHAT_EXPRESSION, 0);
  ASSERT_NE(room->GetParts().chatSender.GetExpressionControl(), nullptr);
  EXPECT_TRUE(room->GetParts().chatSender.GetExpressionControl()->IsWindowVisible());
  std::filesystem::remove_all(folder);
}

} // namespace
