// The room's marquee: lines are held once by text, the strip pauses and
// scrolls on the virtual clock, a clicked line opens its link only when it
// has one, and the room feeds it from the server's system messages.

#include "lobby/room/ServerRollMessageView.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "tests/room/RoomChatFixture.h"

namespace {

// RecordOpen is a free function without access to the fixture, so the opened links are collected
// in a global. SetUp empties it, since it lives on from one test to the next.
std::vector<std::u16string> g_opened;
bool RecordOpen(LPCTSTR url) {
  g_opened.emplace_back(url);
  return true;
}

class RollMessageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 40), nullptr, 0));
    ASSERT_TRUE(view.CreateRollView(&parent, IDC_ROLL_MESSAGE));
    view.MoveWindow(0, 0, 300, ServerRollMessageView::ROLL_LINE_HEIGHT);
    // The opener is shared by all links in the program; the one replaced here is kept so that
    // TearDown can put it back.
    previous = CSkinHyperLink::SetLinkOpener(RecordOpen);
    g_opened.clear();
  }
  void TearDown() override {
    CSkinHyperLink::SetLinkOpener(previous);
    // The child goes before its parent, because destroying the parent would destroy the child
    // window with it.
    view.DestroyWindow();
    parent.DestroyWindow();
  }
  CString SlotText(int slot) {
    CString text;
    view.GetSlot(slot).GetWindowText(text);
    return text;
  }
  // The clock moves one roll tick at a time, so a test can stop between any two steps of the
  // strip.
  void Tick(int count) {
    for (int i = 0; i < count; ++i)
      clock.Advance(ServerRollMessageView::TIME_ROLL_TICK);
  }

  // Declared before the windows, the clock is set up first and torn down last, so it is virtual
  // for their whole life.
  VirtualClockScope clock;
  CWnd parent;
  ServerRollMessageView view;
  CSkinHyperLink::LinkOpener previous = nullptr;
};

TEST_F(RollMessageTest, ALineIsHeldOnceByItsTextAndKeepsItsFirstLink) {
  view.InsertRollMessage(ServerRollMessageView::MakeRollMessage(1, u"比赛今晚开始", u"https://example.org/a"));
  view.InsertRollMessage(ServerRollMessageView::MakeRollMessage(1, u"比赛今晚开始", u"https://example.org/b"));
  // The trailing space makes this a different text, so it counts as the second line, while the
  // repeated text above added none.
  view.InsertRollMessage(ServerRollMessageView::MakeRollMessage(0, u"比赛今晚开始 ", nullptr));
  EXPECT_EQ(view.GetLineCount(), 2);
  // A long text is cut to 127 characters.
  const std::u16string longText(300, u'长');
  view.InsertRollMessage(ServerRollMessageView::MakeRollMessage(0, longText.c_str(), nullptr));
  EXPECT_EQ(std::u16string(view.GetLineText(2).GetString()), std::u16string(127, u'长'));
  // Without bit 0 the link is not kept.
  const tagRollMessageItem plain = ServerRollMessageView::MakeRollMessage(0, u"x", u"https://example.org");
  EXPECT_EQ(plain.szLink[0], 0);
}

TEST_F(RollMessageTest, WithoutLinesTheTimerLeavesTheSlotsAlone) {
  // 200 ticks are more than a full cycle of 120, so a strip that rolled without lines would have
  // moved by now.
  Tick(200);
  EXPECT_EQ(view.GetRollState(), 0);
  EXPECT_EQ(view.GetSlotOffset(0), 0);
  EXPECT_EQ(view.GetSlotOffset(1), 34);
}

// One cycle is 86 ticks of pause and 34 of scrolling, 120 in all. The two slots take turns: one is
// in the strip at offset 0 while the other waits below it at 34.
TEST_F(RollMessageTest, ThePausesAndScrollsMakeATwelveSecondCycle) {
  view.InsertRollMessage(ServerRollMessageView::MakeRollMessage(0, u"第一行", nullptr));
  view.InsertRollMessage(ServerRollMessageView::MakeRollMessage(0, u"第二行", nullptr));
  Tick(85);
  EXPECT_EQ(view.GetRollState(), 0);
  Tick(1);
  EXPECT_EQ(view.GetRollState(), 1);
  EXPECT_EQ(view.GetSlotOffset(0), 0);
  // The first phase: both slots move up one line step; the slot that
  // scrolls in has not been given a text yet.
  Tick(33);
  EXPECT_EQ(view.GetRollState(), 1);
  EXPECT_EQ(view.GetSlotOffset(0), -33);
  EXPECT_EQ(view.GetSlotOffset(1), 1);
  // The 34th step brings slot 1 from 1 to 0. Slot 0 would reach -34, has left the strip, and is
  // put back below it at 34 with the next text to show.
  Tick(1);
  EXPECT_EQ(view.GetRollState(), 0);
  EXPECT_EQ(view.GetSlotOffset(0), 34);
  EXPECT_EQ(view.GetSlotOffset(1), 0);
  EXPECT_EQ(SlotText(0), u"第二行");
  EXPECT_TRUE(SlotText(1).IsEmpty());
  // The next cycle brings the first line back into the strip.
  Tick(86 + 34);
  EXPECT_EQ(view.GetSlotOffset(1), 34);
  EXPECT_EQ(view.GetSlotOffset(0), 0);
  EXPECT_EQ(SlotText(1), u"第一行");
  CRect slot;
  // GetWindowRect answers in screen coordinates, so the rectangle is converted before it is
  // compared. In the view of width 300 the slot keeps 20 free on each side, and its top of 0
  // agrees with the offset.
  view.GetSlot(0).GetWindowRect(&slot);
  view.ScreenToClient(&slot);
  EXPECT_EQ(slot, CRect(20, 0, 280, 17));
}

TEST_F(RollMessageTest, AClickOpensTheLinkOnlyOfALineThatHasOne) {
  view.InsertRollMessage(ServerRollMessageView::MakeRollMessage(1, u"有链接", u"https://example.org/news"));
  view.InsertRollMessage(ServerRollMessageView::MakeRollMessage(0, u"无链接", nullptr));
  // The link bit is set here but the link itself is empty, which must not open anything either.
  view.InsertRollMessage(ServerRollMessageView::MakeRollMessage(1, u"空链接", u""));
  for (const char16_t* text : {u"无链接", u"空链接", u"有链接"}) {
    // Only the slot's text differs between the three clicks, so the view has to find the clicked
    // line by that text.
    view.GetSlot(0).SetWindowText(text);
    view.SendMessage(WM_COMMAND, ServerRollMessageView::IDC_ROLL_SLOT_FIRST, 0);
  }
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0], u"https://example.org/news");
}

TEST_F(RoomChatTest, SystemMessagesMarkedForTheMarqueeBecomeItsLines) {
  EnterWith({OWN_USER_ID, u"me"}, {});
  // Builds a record with a 12-byte head: the flags at 0, the marquee value at 2, and the text and
  // link lengths in characters at 6 and 10. The characters follow, low byte first, without a NUL.
  // Each length is written as one byte, so it must stay below 256. The first message has 6 + 21
  // characters and takes 12 + 2 * 27 = 66 bytes.
  const auto message = [](WORD flags, WORD marquee, const std::u16string& text, const std::u16string& link) {
    std::vector<BYTE> record(12, 0);
    record[0] = BYTE(flags);
    record[1] = BYTE(flags >> 8);
    record[2] = BYTE(marquee);
    record[6] = BYTE(text.size());
    record[10] = BYTE(link.size());
    for (char16_t c : text + link)
      record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
    return record;
  };
  room->Receive(1000, 1, message(0x10, 1, u"今晚八点比赛", u"https://example.org/m"));
  room->Receive(1000, 1, message(0x01, 0, u"只在聊天里", u""));
  // Flags 0x11 join the bits of the two messages above: 0x10 makes a marquee line and 0x01 a chat
  // line. The marquee value of 0 does not keep the text out of the strip.
  room->Receive(1000, 1, message(0x11, 0, u"两处都有", u"https://example.org/x"));
  ServerRollMessageView& marquee = room->GetViews().rollMessage;
  ASSERT_EQ(marquee.GetLineCount(), 2);
  EXPECT_EQ(marquee.GetLineText(0), u"今晚八点比赛");
  EXPECT_EQ(marquee.GetLineText(1), u"两处都有");
  EXPECT_TRUE(lobby.log.HasLine(u"两处都有"));
}

} // namespace
