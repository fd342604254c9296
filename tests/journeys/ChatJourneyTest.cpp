// Two players in one room: a hall chat line, a whisper and a small trumpet
// from one, each seen in the other's window; the trumpet is taken from the
// sender's package.

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

// Room window controls.
constexpr long IDC_CHAT_INPUT = 1055;
constexpr long IDC_CHAT_TRUMPET = 1066;
// Whisper window controls.
constexpr long IDC_WHISPER_INPUT = 1022;
constexpr long IDC_WHISPER_MESSAGE = 1035;
constexpr long IDC_WHISPER_SEND = 1056;
// Trumpet window controls.
constexpr long IDC_TRUMPET_TEXT = 32944;
constexpr const char* SMALL_TRUMPET = "18";

class ChatJourney : public JourneyTest {
protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(Service().AddAccount("talker01", "Talker", "secret123"));
    ASSERT_TRUE(Service().AddAccount("hearer01", "Hearer", "secret456"));
    ASSERT_TRUE(Service().Start());
    m_talker = &AddPlayer("talker");
    m_hearer = &AddPlayer("hearer");
    ASSERT_TRUE(m_talker->Start());
    ASSERT_TRUE(m_hearer->Start());
    ASSERT_TRUE(LogOn(*m_talker, "talker01", "secret123", false, true));
    ASSERT_TRUE(LogOn(*m_hearer, "hearer01", "secret456", false, true));
    ASSERT_TRUE(EnterRoom(*m_talker, "本机房间"));
    ASSERT_TRUE(EnterRoom(*m_hearer, "本机房间"));
    ASSERT_TRUE(WaitForRoomUser(*m_talker, "Hearer"));
    ASSERT_TRUE(WaitForRoomUser(*m_hearer, "Talker"));
  }

  std::string TrumpetsOf(const std::string& account) {
    const auto rows = Service().Database().Query(
        "SELECT p.count FROM packages p JOIN accounts a ON a.user_id = p.user_id "
        "WHERE a.account = ? AND p.property_id = ?",
        {account, SMALL_TRUMPET});
    return rows.size() == 1 ? rows[0][0] : "";
  }

  HallmoorProcess* m_talker = nullptr;
  HallmoorProcess* m_hearer = nullptr;
};

TEST_F(ChatJourney, HallChatWhisperAndTrumpetReachTheOtherPlayer) {
  // Hall chat: typed in the room's input and sent with its button.
  ASSERT_TRUE(SayInHall(*m_talker, "good evening, hall"));
  EXPECT_TRUE(WaitForShownText(*m_hearer, HallMessages(), "good evening, hall"));
  EXPECT_TRUE(WaitForShownText(*m_talker, HallMessages(), "Talker 说：good evening, hall"));

  // A whisper: the user menu on the hearer's row opens the talk.
  ASSERT_TRUE(RightClickRoomUser(*m_talker, "Hearer"));
  ASSERT_TRUE(ChooseMenuItem(*m_talker, "与 [ Hearer ] 私聊"));
  const auto ownWhisper = WaitForTopWindow(*m_talker, "私聊");
  ASSERT_TRUE(ownWhisper);
  ASSERT_TRUE(TypeIntoChild(*m_talker, *ownWhisper, IDC_WHISPER_INPUT, "just between us"));
  ASSERT_TRUE(ClickChild(*m_talker, *ownWhisper, IDC_WHISPER_SEND));
  // The hearer's client opens a whisper window of its own for it.
  const auto heardWhisper = WaitForTopWindow(*m_hearer, "私聊");
  ASSERT_TRUE(heardWhisper);
  WindowQuery heardMessages;
  heardMessages.parent = heardWhisper->handle;
  heardMessages.id = IDC_WHISPER_MESSAGE;
  EXPECT_TRUE(WaitForShownText(*m_hearer, heardMessages, "just between us"));
  EXPECT_TRUE(WaitForShownText(*m_hearer, heardMessages, "Talker"));
  // Whispers never reach the hall.
  const auto hall = m_hearer->Find(HallMessages());
  ASSERT_TRUE(hall);
  EXPECT_EQ(ShownText(*m_hearer, *hall).find("just between us"), std::string::npos);

  // A small trumpet from the room's trumpet button.
  ASSERT_EQ(TrumpetsOf("talker01"), "5");
  WindowQuery input;
  input.className = "Edit";
  input.id = IDC_CHAT_INPUT;
  const auto chatInput = m_talker->WaitForWindow(input);
  ASSERT_TRUE(chatInput);
  WindowQuery trumpetButton;
  trumpetButton.parent = chatInput->parent;
  trumpetButton.id = IDC_CHAT_TRUMPET;
  ASSERT_TRUE(m_talker->ClickWhenReady(trumpetButton));
  const auto trumpet = WaitForTopWindow(*m_talker, "喇叭喊话");
  ASSERT_TRUE(trumpet);
  ASSERT_TRUE(TypeIntoChild(*m_talker, *trumpet, IDC_TRUMPET_TEXT, "hear ye, whole room"));
  // The window cuts off its buttons (its fixed size is smaller than its
  // controls' layout here): Return presses the default "确定".
  m_talker->Input().Key("Return");
  EXPECT_TRUE(WaitForShownText(*m_hearer, HallMessages(), "hear ye, whole room"));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return TrumpetsOf("talker01") == "4"; }))
      << "small trumpets left: " << TrumpetsOf("talker01");
  EXPECT_EQ(TrumpetsOf("hearer01"), "5");
}

}  // namespace
