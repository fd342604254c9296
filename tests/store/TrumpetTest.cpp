// Trumpets of a room: the editor, the stock check against the store's
// package, the request, and the broadcasts in the hall and the game frames.

#include <gtest/gtest.h>

#include "lobby/room/CDlgChatColor.h"
#include "lobby/room/RoomWindowIds.h"

#include <cstring>

// The service peer first: its game-list helpers are bound before the
// room fixture's record helpers are seen.
#include "tests/store/ServicePeer.h"

#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxResource.h"
#include "platform/tablecraft/IProcessChannel.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/ModalScript.h"
#include "protocol/TrumpetRecords.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace store {
namespace {

// Plays trumpet broadcasts and user actions through a room connected to a scripted server, and
// looks at where they end: the hall text, the game frames' deliveries, the store's package or the
// server's list of received requests. Incoming records are queued at the server and followed by a
// marker line, so a check made after the marker also covers records that should leave no trace.
// Outgoing requests are awaited by their running count since the start of the test. The message
// boxes of the editor and those of the room are kept in separate logs. Modal dialogs take their
// answers from a queue that has to be filled before the dialog opens.
constexpr COLORREF kRed = RGB(255, 0, 0);

// The record starts zeroed, so a text below 64 characters is followed by zeros, one of exactly 64
// has no terminator, and a longer one is cut. The factor 2 turns UTF-16 units into bytes.
std::vector<BYTE> TrumpetRecord(WORD kind, DWORD sender, COLORREF color, const std::u16string& text) {
  tagTrumpetMessage message{};
  message.wPropertyID = kind;
  message.dwSendUserID = sender;
  message.crTrumpetColor = color;
  std::memcpy(message.szTrumpetMessage, text.data(), std::min<std::size_t>(text.size(), 64) * 2);
  return RecordBytes(message);
}

// Stops at the first zero or after chars units, so a completely filled field is read without
// looking for a terminator beyond it. Each unit is copied bytewise because a field inside a wire
// record need not be aligned for WCHAR.
std::u16string FieldText(const WCHAR* field, std::size_t chars) {
  std::u16string text;
  for (std::size_t i = 0; i < chars; ++i) {
    WCHAR c;
    std::memcpy(&c, reinterpret_cast<const BYTE*>(field) + 2 * i, 2);
    if (c == 0)
      break;
    text.push_back(c);
  }
  return text;
}

class TrumpetTest : public ::testing::Test {
protected:
  // In service, seated at table 3 and watching tables 5 and 6.
  void SetUp() override {
    // The game windows of an earlier test leave the game module's resources
    // current; the lobby's windows load from the program.
    AfxSetResourceHandle(nullptr);
    // The replies have to be in place before Enter connects, since the logon asks for them.
    server.SetLogonReplies(LogonReplies(3, peer::US_SIT));
    room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
    // Watching begins one table at a time.
    server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 3, 1, peer::US_SIT, {5}, {0}, LOOKON_EVENT_BEGIN));
    // The record repeats table 5 and adds table 6, so the list describes the whole watching state
    // and not just the change.
    server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 3, 1, peer::US_SIT, {5, 6}, {0, 1}, LOOKON_EVENT_BEGIN));
    // Three frames are the own table 3 plus the watched tables 5 and 6. Later tests count
    // deliveries per frame, so they must not start before all of them exist.
    const bool framed = PumpUntil([&]() { return lobby.frame.GetGameFrames().Count() == 3; });
    ASSERT_TRUE(framed) << lobby.frame.GetGameFrames().Count() << " frames, " << lobby.log.deliveries.size()
                        << " deliveries, " << lobby.log.boxes.size() << " boxes, own table "
                        << room->GetMeUserItem()->GetTableID() << ", " << PendingModalAnswers() << " answers";
    // The observer is static and captures this fixture, so it has to be taken off in TearDown
    // before editorBoxes is destroyed.
    CInformation::SetBoxObserver([this](const CString& text, UINT type, UINT seconds) {
      editorBoxes.push_back({std::u16string(text.GetString(), std::size_t(text.GetLength())), type, seconds});
    });
  }
  // Unused modal answers are dropped as well; one left behind would answer the first dialog of the
  // next test.
  void TearDown() override {
    CInformation::SetBoxObserver(nullptr);
    ClearModalAnswers();
  }
  // The marker travels behind everything queued before it, so once its line shows, the earlier
  // records have been handled. A failed ASSERT in here leaves just this helper; the calling test
  // goes on.
  void Sync(const std::u16string& marker) {
    server.Queue(1000, 1, SystemLineRecord(marker));
    ASSERT_TRUE(lobby.WaitLine(marker));
  }
  // Hands the store a package reply directly, without the server. Kinds with a count of zero get
  // no entry: GiveStock(0, 1) yields one entry for the big trumpet, and GiveStock(0, 0) an empty
  // package passed as a null pointer with length 0.
  void GiveStock(WORD small, WORD big) {
    std::vector<BYTE> package;
    for (const tagPropertyUserDataItem& entry :
         {tagPropertyUserDataItem{PROPERTY_ID_SMALL_TRUMPET, small}, tagPropertyUserDataItem{PROPERTY_ID_BIG_TRUMPET, big}})
      if (entry.wPropertyCount != 0) {
        const std::vector<BYTE> bytes = RecordBytes(entry);
        package.insert(package.end(), bytes.begin(), bytes.end());
      }
    CDlgStore& store = room->GetViews().store;
    // The stock check looks at the package of an opened store, so the window must exist before
    // stock is given.
    ASSERT_NE(store.m_hWnd, nullptr);
    ASSERT_TRUE(store.OnMissionData(DWORD(MDM_GP_PROPERTY) | (DWORD(SUB_GP_PROPERTY_PACKAGE) << 16),
                                    package.empty() ? nullptr : package.data(), WORD(package.size())));
  }
  std::u16string HallText() {
    CString text;
    room->GetViews().hallMessage.GetWindowText(text);
    return std::u16string(text.GetString(), std::size_t(text.GetLength()));
  }
  // The big trumpets the frames got: (table, record).
  std::vector<std::pair<WORD, tagFrameTrumpet>> FrameTrumpets() {
    std::vector<std::pair<WORD, tagFrameTrumpet>> found;
    for (const tagFrameDelivery& delivery : lobby.log.deliveries) {
      // A frame packet begins with two words, main and sub. Anything shorter than these 4 bytes is
      // skipped before they are read.
      if (delivery.main != IPC_MAIN_SOCKET || delivery.sub != IPC_SUB_SOCKET_RECV || delivery.data.size() < 4)
        continue;
      WORD main = 0, sub = 0;
      std::memcpy(&main, delivery.data.data(), 2);
      std::memcpy(&sub, delivery.data.data() + 2, 2);
      if (main != 100 || sub != SUB_GF_TRUMPET)
        continue;
      // The 4 header bytes are part of the 168, which leaves 164 for the record. The copy below is
      // bounded by both the bytes present and the record's size, so a wrong length fails here
      // without running past either.
      EXPECT_EQ(delivery.data.size(), 168u);
      tagFrameTrumpet trumpet{};
      std::memcpy(&trumpet, delivery.data.data() + 4, std::min<std::size_t>(delivery.data.size() - 4, sizeof trumpet));
      found.emplace_back(delivery.table, trumpet);
    }
    return found;
  }
  // The frames opened in SetUp can leave the game module's resources current, so the handle is
  // reset before the dialog is loaded. SendMessage returns after the command is handled, and the
  // editor can be used at once. Opening it again resets text and kind but keeps the colour.
  CDlgTrumpetEdit& OpenEditor() {
    AfxSetResourceHandle(nullptr);
    room->SendMessage(WM_COMMAND, IDC_CHAT_TRUMPET, 0);
    return room->GetViews().trumpetEdit;
  }
  // The count is a running total and the test is "at least", so a surplus request goes unnoticed
  // here. Where the exact number matters, check Count after a Sync.
  bool WaitTrumpets(std::size_t count) {
    return PumpUntil([&]() { return server.Count(MDM_GR_USER, SUB_GR_TRUMPET) >= count; });
  }
  // The index counts from zero in order of arrival, so WaitTrumpets(index + 1) belongs before it.
  // A missing request is reported and answered with a zeroed record, because ASSERT cannot be used
  // in a function that returns a value.
  tagTrumpetRequest SentTrumpet(std::size_t index) {
    const std::vector<tagRoomUnit> sent = server.Received(MDM_GR_USER, SUB_GR_TRUMPET);
    EXPECT_GT(sent.size(), index);
    if (sent.size() <= index)
      return {};
    // 138 bytes are the sender's 4, the kind's 2, the colour's 4 and 64 characters of 2 bytes,
    // with no padding between them.
    EXPECT_EQ(sent[index].data.size(), 138u);
    return RecordOf<tagTrumpetRequest>(sent[index].data);
  }

  struct tagBox {
    std::u16string text;
    UINT type;
    UINT seconds;
  };

  RoomFixture lobby;
  ScriptedGameServer server;
  // Set by lobby.Enter in SetUp and not deleted by this fixture.
  CTestRoom* room = nullptr;
  std::vector<tagBox> editorBoxes;
};

TEST_F(TrumpetTest, SmallTrumpetShowsOnlyInTheHall) {
  server.Queue(3, 1305, TrumpetRecord(PROPERTY_ID_SMALL_TRUMPET, OTHER_USER_ID, kRed, u"小喇叭的话"));
  Sync(u"mark-small");
  const std::u16string hall = HallText();
  EXPECT_NE(hall.find(u"【小喇叭】"), std::u16string::npos);
  // TrumpetRecord fills in just the sender's id, so the name in the hall has to come from the
  // room's own user list.
  EXPECT_NE(hall.find(u"other"), std::u16string::npos);
  EXPECT_NE(hall.find(u"小喇叭的话"), std::u16string::npos);
  EXPECT_TRUE(FrameTrumpets().empty());
}

TEST_F(TrumpetTest, BigTrumpetAlsoReachesTheOwnAndWatchedFrames) {
  server.Queue(3, 1305, TrumpetRecord(PROPERTY_ID_BIG_TRUMPET, OTHER_USER_ID, kRed, u"大喇叭的话"));
  Sync(u"mark-big");
  const std::u16string hall = HallText();
  EXPECT_NE(hall.find(u"【大喇叭】"), std::u16string::npos);
  EXPECT_NE(hall.find(u"大喇叭的话"), std::u16string::npos);
  const auto trumpets = FrameTrumpets();
  // This must be an ASSERT: the loop below indexes the three-element tables array with the number
  // of trumpets found.
  ASSERT_EQ(trumpets.size(), 3u);
  // The own table comes first, then the watched ones in the order in which watching began.
  const WORD tables[] = {3, 5, 6};
  for (std::size_t i = 0; i < trumpets.size(); ++i) {
    const tagFrameTrumpet& trumpet = trumpets[i].second;
    EXPECT_EQ(trumpets[i].first, tables[i]);
    EXPECT_EQ(WORD(trumpet.wPropertyID), PROPERTY_ID_BIG_TRUMPET);
    EXPECT_EQ(WORD(trumpet.wReserved), 0);
    EXPECT_EQ(DWORD(trumpet.dwSendUserID), OTHER_USER_ID);
    EXPECT_EQ(DWORD(trumpet.crTrumpetColor), kRed);
    EXPECT_EQ(FieldText(trumpet.szSendNickName, 11), u"other");
    EXPECT_EQ(FieldText(trumpet.szTrumpetMessage, 64), u"大喇叭的话");
  }
}

TEST_F(TrumpetTest, TrumpetsOfStrangersAndBadRecordsAreDropped) {
  server.Queue(3, 1305, TrumpetRecord(PROPERTY_ID_BIG_TRUMPET, 999, kRed, u"陌生人"));
  std::vector<BYTE> cut = TrumpetRecord(PROPERTY_ID_SMALL_TRUMPET, OTHER_USER_ID, kRed, u"短了");
  // One byte short is enough to have the whole record dropped; no part of its text is shown.
  cut.pop_back();
  server.Queue(3, 1305, cut);
  Sync(u"mark-dropped");
  EXPECT_EQ(HallText().find(u"陌生人"), std::u16string::npos);
  EXPECT_EQ(HallText().find(u"短了"), std::u16string::npos);
  EXPECT_TRUE(FrameTrumpets().empty());
  // A dropped record does not end the connection: the room is still in service afterwards.
  EXPECT_EQ(room->GetServiceStatus(), DWORD(ServiceStatus_ServiceIng));
}

TEST_F(TrumpetTest, TheOwnEchoTakesOneTrumpetOffThePackage) {
  GiveStock(1, 2);
  CDlgStore& store = room->GetViews().store;
  server.Queue(3, 1305, TrumpetRecord(PROPERTY_ID_BIG_TRUMPET, OWN_USER_ID, kRed, u"我的大喇叭"));
  Sync(u"mark-echo-1");
  // 2 big trumpets less the echoed one leave 1, and the small ones are untouched because the kind
  // in the record decides which count drops.
  EXPECT_EQ(store.GetPropertyCount(PROPERTY_ID_BIG_TRUMPET), 1);
  EXPECT_EQ(store.GetPropertyCount(PROPERTY_ID_SMALL_TRUMPET), 1);
  server.Queue(3, 1305, TrumpetRecord(PROPERTY_ID_SMALL_TRUMPET, OWN_USER_ID, kRed, u"我的小喇叭"));
  server.Queue(3, 1305, TrumpetRecord(PROPERTY_ID_SMALL_TRUMPET, OTHER_USER_ID, kRed, u"别人的小喇叭"));
  Sync(u"mark-echo-2");
  EXPECT_EQ(store.GetPropertyCount(PROPERTY_ID_SMALL_TRUMPET), 0);
  // The small trumpets went from 1 to 0 and their entry left the package, so the big trumpet's
  // entry is the remaining one.
  EXPECT_EQ(store.GetPackage().m_nElementCount, 1);
}

TEST_F(TrumpetTest, SendingNeedsStockInAnOpenedStore) {
  // SendTrumpet takes text and colour from the editor, so the editor is prepared first.
  OpenEditor();
  GiveStock(0, 0);
  EXPECT_FALSE(room->GetParts().trumpets.SendTrumpet(PROPERTY_ID_SMALL_TRUMPET));
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], u"您的喇叭不足，请先在道具商店购买！");
  EXPECT_EQ(lobby.log.boxTypes[0], UINT(MB_ICONINFORMATION));
  EXPECT_EQ(lobby.log.boxSeconds[0], 30u);
  // Other kinds send nothing and count as done.
  EXPECT_TRUE(room->GetParts().trumpets.SendTrumpet(7));
  // Stock is checked per kind: with 0 small and 1 big, the small trumpet is still refused while
  // the big one goes out.
  GiveStock(0, 1);
  EXPECT_FALSE(room->GetParts().trumpets.SendTrumpet(PROPERTY_ID_SMALL_TRUMPET));
  EXPECT_TRUE(room->GetParts().trumpets.SendTrumpet(PROPERTY_ID_BIG_TRUMPET));
  ASSERT_TRUE(WaitTrumpets(1));
  Sync(u"mark-sent");
  // Exactly one request also shows that the refused kinds and kind 7 sent nothing.
  EXPECT_EQ(server.Count(MDM_GR_USER, SUB_GR_TRUMPET), 1u);
  const tagTrumpetRequest request = SentTrumpet(0);
  // The casts make copies, since EXPECT_EQ takes its arguments by reference and a reference cannot
  // bind to a field of a packed record.
  EXPECT_EQ(DWORD(request.dwSendUserID), OWN_USER_ID);
  EXPECT_EQ(WORD(request.wPropertyID), PROPERTY_ID_BIG_TRUMPET);
  // The stock drops only with the server's echo.
  EXPECT_EQ(room->GetViews().store.GetPropertyCount(PROPERTY_ID_BIG_TRUMPET), 1);
}

TEST_F(TrumpetTest, WithoutAStoreWindowTheServerDecides) {
  // Without the window there is no package to check against, so the request goes out with no box
  // and the stock is left to the server.
  room->GetViews().store.DestroyWindow();
  EXPECT_TRUE(room->GetParts().trumpets.SendTrumpet(PROPERTY_ID_SMALL_TRUMPET));
  ASSERT_TRUE(WaitTrumpets(1));
  EXPECT_TRUE(lobby.log.boxes.empty());
}

TEST_F(TrumpetTest, EditorSendsItsTextKindAndColour) {
  GiveStock(3, 3);
  CDlgTrumpetEdit& editor = OpenEditor();
  ASSERT_NE(editor.m_hWnd, nullptr);
  EXPECT_TRUE(editor.IsWindowVisible());
  EXPECT_EQ(editor.IsDlgButtonChecked(IDC_TRUMPET_SMALL), UINT(BST_CHECKED));
  CString describe;
  editor.GetDlgItem(IDC_TRUMPET_DESCRIBE)->GetWindowText(describe);
  EXPECT_EQ(describe, CString(u"消耗一个小喇叭道具。每条消息不得超过64个字，消息将在房间大厅内的聊天框内以醒目的方式显示。"));

  // The big trumpet: its description, and the text typed before is replaced.
  CWnd* edit = editor.GetDlgItem(IDC_TRUMPET_TEXT);
  edit->SetWindowText(u"作废的字");
  // CheckRadioButton sets the marks without notifying the dialog. The click sent next is what
  // makes the editor change its description and clear the text.
  editor.CheckRadioButton(IDC_TRUMPET_SMALL, IDC_TRUMPET_BIG, IDC_TRUMPET_BIG);
  editor.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRUMPET_BIG, BN_CLICKED), 0);
  editor.GetDlgItem(IDC_TRUMPET_DESCRIBE)->GetWindowText(describe);
  EXPECT_NE(describe.Find(u"大喇叭"), -1);
  CString typed;
  edit->GetWindowText(typed);
  EXPECT_TRUE(typed.IsEmpty());

  // The colour button opens the colour dialog on the trumpet colour.
  PushModalAnswer(ModalAnswer{IDOK, 0, int(IDC_CHAT_COLOR_GREEN), u"128", false});
  editor.SendMessage(WM_COMMAND, IDC_TRUMPET_COLOR, 0);
  PumpPendingMessages();
  EXPECT_EQ(editor.GetTrumpetColor(), RGB(0, 128, 0));
  PushModalAnswer(ModalAnswer{IDOK, 0, int(IDC_CHAT_COLOR_RED), u"40", false});
  editor.SendMessage(WM_COMMAND, IDC_TRUMPET_COLOR, 0);
  PumpPendingMessages();
  // Red became 40 while green stayed at 128, so the dialog opened on the colour chosen before and
  // not on black.
  EXPECT_EQ(editor.GetTrumpetColor(), RGB(40, 128, 0));
  // Cancelled, the colour stays.
  PushModalAnswer(ModalAnswer{IDCANCEL, 0, int(IDC_CHAT_COLOR_RED), u"99", false});
  editor.SendMessage(WM_COMMAND, IDC_TRUMPET_COLOR, 0);
  PumpPendingMessages();
  EXPECT_EQ(editor.GetTrumpetColor(), RGB(40, 128, 0));
  PushModalAnswer(ModalAnswer{IDOK, 0, int(IDC_CHAT_COLOR_RED), u"0", false});
  editor.SendMessage(WM_COMMAND, IDC_TRUMPET_COLOR, 0);
  PumpPendingMessages();
  // An empty queue means that each of the four clicks really opened a dialog and used its answer.
  EXPECT_EQ(PendingModalAnswers(), 0u);

  // 64 characters are the longest text accepted, and they fill the field of the record with no
  // terminator.
  const std::u16string full(64, u'满');
  edit->SetWindowText(full.c_str());
  editor.SendMessage(WM_COMMAND, IDOK, 0);
  // Sending hides the editor and keeps its window, which is why the same reference is used again
  // below.
  EXPECT_FALSE(editor.IsWindowVisible());
  ASSERT_TRUE(WaitTrumpets(1));
  const tagTrumpetRequest request = SentTrumpet(0);
  EXPECT_EQ(WORD(request.wPropertyID), PROPERTY_ID_BIG_TRUMPET);
  EXPECT_EQ(DWORD(request.crTrumpetColor), RGB(0, 128, 0));
  EXPECT_EQ(FieldText(request.szTrumpetMessage, 64), full);
  EXPECT_TRUE(editorBoxes.empty());

  // Shown again: small trumpet, empty text, the colour kept.
  OpenEditor();
  EXPECT_EQ(editor.IsDlgButtonChecked(IDC_TRUMPET_SMALL), UINT(BST_CHECKED));
  EXPECT_TRUE(editor.GetTrumpetText().IsEmpty());
  EXPECT_EQ(editor.GetTrumpetColor(), RGB(0, 128, 0));
}

TEST_F(TrumpetTest, APickedExpressionIsAppendedToTheText) {
  CDlgTrumpetEdit& editor = OpenEditor();
  CWnd* edit = editor.GetDlgItem(IDC_TRUMPET_TEXT);
  edit->SetWindowText(u"大家好");
  const CExpression smile(3, CString(u"微笑"), CString(u"Expression/3.gif"));
  // The expression is added as a slash and its name, not as its picture path. The null pointer in
  // the next call adds nothing.
  editor.OnExpressionSelect(&smile, 0);
  editor.OnExpressionSelect(nullptr, 0);
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, CString(u"大家好/微笑"));
  EXPECT_NE(editor.GetDlgItem(IDC_TRUMPET_EXPRESSION), nullptr);
}

TEST_F(TrumpetTest, EditorRefusesEmptyAndOverlongTexts) {
  // Stock is present, so a refusal here can come from the text alone.
  GiveStock(3, 0);
  CDlgTrumpetEdit& editor = OpenEditor();
  // The box is modal, so its answer must be queued before the command is sent.
  PushModalAnswer(IDOK);
  editor.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(editorBoxes.size(), 1u);
  EXPECT_EQ(editorBoxes[0].text, u"输入内容不能为空！");
  EXPECT_EQ(editorBoxes[0].type, UINT(MB_ICONWARNING));
  EXPECT_EQ(editorBoxes[0].seconds, 0u);
  EXPECT_TRUE(editor.IsWindowVisible());

  CWnd* edit = editor.GetDlgItem(IDC_TRUMPET_TEXT);
  edit->SetWindowText(std::u16string(65, u'长').c_str());
  // Only a text put in by other means than typing can be that long.
  CString placed;
  edit->GetWindowText(placed);
  // Confirms that SetWindowText got past the edit's limit, which holds for typed input; otherwise
  // the length check on sending would not be reached.
  ASSERT_EQ(placed.GetLength(), 65);
  PushModalAnswer(IDOK);
  editor.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(editorBoxes.size(), 2u);
  EXPECT_EQ(editorBoxes[1].text, u"输入内容最多为64个字符！");
  EXPECT_EQ(editorBoxes[1].type, UINT(MB_ICONWARNING));
  EXPECT_EQ(editorBoxes[1].seconds, 0u);
  EXPECT_TRUE(editor.IsWindowVisible());

  // Typing stops at the 64th character.
  edit->SetWindowText(u"");
  // Injected text goes to the window with the focus. The field was emptied before, so of the 70
  // characters typed the first 64 remain.
  edit->SetFocus();
  InjectText(std::u16string(70, u'键'));
  PumpPendingMessages();
  edit->GetWindowText(placed);
  EXPECT_EQ(placed.GetLength(), 64);
  Sync(u"mark-refused");
  EXPECT_EQ(server.Count(MDM_GR_USER, SUB_GR_TRUMPET), 0u);
}

TEST_F(TrumpetTest, AGameWindowsRequestSendsTheEditorsText) {
  GiveStock(1, 1);
  CDlgTrumpetEdit& editor = OpenEditor();
  editor.GetDlgItem(IDC_TRUMPET_TEXT)->SetWindowText(u"上次的话");
  editor.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitTrumpets(1));

  // A frame's request names just the kind of trumpet; text and colour are taken from the editor,
  // even while it is hidden.
  const tagFrameTrumpetRequest frameRequest{0, PROPERTY_ID_BIG_TRUMPET, {}};
  EXPECT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, 5, 100, &frameRequest, sizeof frameRequest));
  // A size one byte too small is refused. Had it been sent, it would be request 2 below and still
  // carry the old text.
  EXPECT_FALSE(room->GetParts().frameChannel.OnGameFrameData(3, 5, 100, &frameRequest, sizeof frameRequest - 1));
  ASSERT_TRUE(WaitTrumpets(2));
  tagTrumpetRequest request = SentTrumpet(1);
  EXPECT_EQ(WORD(request.wPropertyID), PROPERTY_ID_BIG_TRUMPET);
  EXPECT_EQ(FieldText(request.szTrumpetMessage, 64), u"上次的话");

  // After the editor was prepared again its text is empty.
  OpenEditor();
  // The big trumpet goes out twice on a stock of 1, because the stock drops with the server's echo
  // and this test queues none.
  EXPECT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, 5, 100, &frameRequest, sizeof frameRequest));
  ASSERT_TRUE(WaitTrumpets(3));
  request = SentTrumpet(2);
  EXPECT_EQ(FieldText(request.szTrumpetMessage, 64), u"");
}

}  // namespace
}  // namespace store
