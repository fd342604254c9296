// The administration dialogs: the system message and its record, the
// kick message, the user management window and the room options.

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/room/CDlgIssueMessage.h"
#include "lobby/room/CDlgKickUser.h"
#include "lobby/room/CDlgManageUser.h"
#include "lobby/room/CDlgServerManager.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "protocol/GameServerRecords.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/room/RoomTableFixture.h"

namespace {

// One answer does two things in the dialog it reaches: it puts `text` into `control`, then issues
// `command`. A test can so fill the message and click a box or OK with a single queue entry.
ModalAnswer Typed(int command, int control, const std::u16string& text) {
  return ModalAnswer{command, 0, control, text, false};
}

// Reads the record from `offset` to its end as UTF-16 by copying bytes, so the data needs no
// alignment. The terminator stays in the result, which is why the expected strings append u'\0'.
// `offset` must not exceed the record's size, because the unsigned subtraction would wrap around.
std::u16string RecordText(const std::vector<BYTE>& record, std::size_t offset) {
  std::u16string text((record.size() - offset) / 2, u'\0');
  std::memcpy(text.data(), record.data() + offset, text.size() * 2);
  return text;
}

class ManageDialogTest : public ::testing::Test {
protected:
  // The queue of scripted answers outlives a test object. An answer left over from a failed test
  // would otherwise be taken by the first dialog of the next one.
  ~ManageDialogTest() override {
    ClearModalAnswers();
    PumpPendingMessages();
  }
  TableFolders folders;
  CFakePanelHost host;
};

// The expected header {0, 1, 0, 1, 7, 0} has the game windows at byte 0, the room at byte 1 and
// all rooms at byte 3. Bytes 4 and 5 hold the text length, low byte first: six characters plus the
// terminator make 7, so the record takes 6 + 14 = 20 bytes.
TEST_F(ManageDialogTest, TheSystemMessageRecordCarriesItsTargetsAndText) {
  CDlgIssueMessage dialog;
  PushModalAnswer(Typed(IDC_MESSAGE_ALL_ROOMS, IDC_MESSAGE_TEXT, u"今晚八点维护"));
  // The game windows start ticked, so this click takes them out. Clicking a box leaves the dialog
  // running, and the next answer goes to the same dialog.
  PushModalAnswer(IDC_MESSAGE_GAME);
  PushModalAnswer(IDOK);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(dialog.m_bGameWindows);
  EXPECT_TRUE(dialog.m_bRoom);
  EXPECT_TRUE(dialog.m_bAllRooms);
  const std::vector<BYTE> record = dialog.BuildMessageRecord();
  ASSERT_EQ(record.size(), 6u + 2 * 7);
  EXPECT_EQ(std::vector<BYTE>(record.begin(), record.begin() + 6), (std::vector<BYTE>{0, 1, 0, 1, 7, 0}));
  EXPECT_EQ(RecordText(record, 6), std::u16string(u"今晚八点维护") + u'\0');
}

// The record is built without running the dialog, so its flags are the constructor's: game windows
// and room on, the rest off. Of 80 characters 63 remain, and with the terminator the length is 64
// and the record 6 + 128 = 134 bytes.
TEST_F(ManageDialogTest, ALongMessageIsCutToSixtyThreeCharacters) {
  CDlgIssueMessage dialog;
  dialog.m_strMessage = CString(std::u16string(80, u'm').c_str());
  const std::vector<BYTE> record = dialog.BuildMessageRecord();
  ASSERT_EQ(record.size(), 6u + 2 * 64);
  EXPECT_EQ(record[4], 64);
  EXPECT_EQ(std::vector<BYTE>(record.begin(), record.begin() + 4), (std::vector<BYTE>{1, 1, 0, 0}));
  EXPECT_EQ(RecordText(record, 6), std::u16string(63, u'm') + u'\0');
}

// A refused OK opens a warning box that takes an answer of its own, hence two IDOK entries before
// the cancel. Had the first OK closed the dialog, DoModal would return IDOK and leave answers in
// the queue.
TEST_F(ManageDialogTest, AnEmptyTextOrNoTargetKeepsTheDialogOpen) {
  CDlgIssueMessage empty;
  PushModalAnswer(IDOK);      // the dialog's OK
  PushModalAnswer(IDOK);      // the warning box
  PushModalAnswer(IDCANCEL);  // the dialog, still open
  EXPECT_EQ(empty.DoModal(), IDCANCEL);

  CDlgIssueMessage untargeted;
  PushModalAnswer(Typed(IDC_MESSAGE_GAME, IDC_MESSAGE_TEXT, u"x"));
  // Both default targets were ticked; the previous answer cleared the game windows and this one
  // clears the room, so no target is left although there is a text.
  PushModalAnswer(IDC_MESSAGE_ROOM);
  PushModalAnswer(IDOK);
  PushModalAnswer(IDOK);
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(untargeted.DoModal(), IDCANCEL);
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

// Nothing is typed here, so the text read back after OK is the one the dialog put into its edit
// field itself.
TEST_F(ManageDialogTest, TheKickMessageStartsWithItsPresetText) {
  CDlgKickUser kick;
  PushModalAnswer(IDOK);
  ASSERT_EQ(kick.DoModal(), IDOK);
  EXPECT_EQ(kick.m_strMessage, u"抱歉，您被管理员请出房间，若有任何疑问，请联系管理员！");
}

class ManageUserTest : public ManageDialogTest {
protected:
  ManageUserTest() { room.CreateEx(0, nullptr, u"Room", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0); }
  // This body runs before the members are destroyed, so the last messages are handled while both
  // window objects still exist. The panel goes before the room that is its parent, and has no
  // handle if its creation failed.
  ~ManageUserTest() override {
    if (panel.GetSafeHwnd() != nullptr)
      panel.DestroyWindow();
    room.DestroyWindow();
    PumpPendingMessages();
  }
  bool Enabled(UINT id) { return panel.GetDlgItem(int(id))->IsWindowEnabled() != FALSE; }
  // Reads the control's own style bit. IsWindowVisible would also depend on the windows above it
  // and could report a shown control as hidden.
  bool Shown(UINT id) { return (panel.GetDlgItem(int(id))->GetStyle() & WS_VISIBLE) != 0; }
  CWnd room;
  CDlgManageUser panel;
};

// The masks 0x700 and 0x600 differ in 0x100 alone, so that bit is the right to kick. It decides
// whether the button is enabled, while the other controls stay hidden even with the larger mask.
TEST_F(ManageUserTest, OnlyTheKickIsShownAndItFollowsItsRight) {
  panel.SetMasterRight(0x700);
  ASSERT_TRUE(panel.CreatePanel(&host, &room));
  EXPECT_EQ(panel.GetParent()->GetSafeHwnd(), room.GetSafeHwnd());
  EXPECT_TRUE(Enabled(IDC_KICK_ALL_USERS));
  EXPECT_TRUE(Shown(IDC_KICK_ALL_USERS));
  EXPECT_FALSE(Shown(IDC_DISMISS_GAME));
  EXPECT_FALSE(Shown(IDC_USER_ADDRESS));
  panel.DestroyWindow();
  panel.SetMasterRight(0x600);
  ASSERT_TRUE(panel.CreatePanel(&host, &room));
  EXPECT_FALSE(Enabled(IDC_KICK_ALL_USERS));
  // A disabled button sends no command by itself. Sending it directly reaches the handler, which
  // has to check the right again.
  panel.SendMessage(WM_COMMAND, IDC_KICK_ALL_USERS, 0);
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST_F(ManageUserTest, KickingEveryoneSendsTheMessageCutTo127Characters) {
  panel.SetMasterRight(0x100);
  ASSERT_TRUE(panel.CreatePanel(&host, &room));
  // The answer must be queued before the command, because SendMessage does not return until the
  // modal kick dialog has closed.
  PushModalAnswer(Typed(IDOK, IDC_KICK_MESSAGE, std::u16string(200, u'k')));
  panel.SendMessage(WM_COMMAND, IDC_KICK_ALL_USERS, 0);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].main, MDM_GR_MANAGE);
  EXPECT_EQ(host.sent[0].sub, SUB_GR_KICK_ALL_USERS);
  // The kick record is bare text without a header, so reading starts at offset 0. The 200 typed
  // characters become 127 and a terminator, 256 bytes together.
  EXPECT_EQ(RecordText(host.sent[0].data, 0), std::u16string(127, u'k') + u'\0');
  // A cancelled message sends nothing; closing keeps the object for the next time.
  PushModalAnswer(IDCANCEL);
  panel.SendMessage(WM_COMMAND, IDC_KICK_ALL_USERS, 0);
  EXPECT_EQ(host.sent.size(), 1u);
  panel.SendMessage(WM_COMMAND, IDCANCEL, 0);
  // Pumping first lets a close that was posted rather than done at once finish before the handle
  // is checked.
  PumpPendingMessages();
  EXPECT_EQ(panel.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(panel.CreatePanel(&host, &room));
}

// The room options as reply (6,9) fills them, right after the dialog opened.
class CFilledServerManager : public CDlgServerManager {
public:
  // `options` is borrowed and must outlive DoModal. Null stands for a server that has not replied
  // yet.
  CFilledServerManager(IRoomPanelHost* host, const tagRoomOptions* options, DWORD editable)
      : CDlgServerManager(host), m_pOptions(options), m_dwEditable(editable) {}
  // Takes its readings inside the running dialog, on both sides of SetRoomOptions, because the
  // controls no longer exist once DoModal has returned.
  BOOL OnInitDialog() override {
    const BOOL result = CDlgServerManager::OnInitDialog();
    okBefore = GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
    if (m_pOptions != nullptr)
      SetRoomOptions(m_pOptions, m_dwEditable);
    okAfter = GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
    // Collects one mask bit for each enabled rule box; an enabled box for bit 4 adds 0x10.
    for (const tagRuleBox& box : kRuleBoxes)
      if (GetDlgItem(int(box.uBoxID))->IsWindowEnabled())
        enabledBits |= DWORD(1) << box.cbBit;
    keptEnabled = GetDlgItem(IDC_OPTION_KEPT)->IsWindowEnabled() != FALSE;
    ::GetDlgItemText(GetSafeHwnd(), IDC_OPTION_MIN_SIT, minSit, 16);
    ::GetDlgItemText(GetSafeHwnd(), IDC_OPTION_MAX_ENTER, maxEnter, 16);
    return result;
  }
  // `okBefore` and `keptEnabled` start at the value the tests reject, so they cannot pass if
  // OnInitDialog never ran.
  bool okBefore = true;
  bool okAfter = false;
  bool keptEnabled = true;
  DWORD enabledBits = 0;
  WCHAR minSit[16] = {};
  WCHAR maxEnter[16] = {};

private:
  const tagRoomOptions* m_pOptions;
  DWORD m_dwEditable;
};

// The full rule mask lets a test see which bits are dropped on the way back. The scores cover two
// edge cases of the fields: -50 is displayed as blank, 0 as "0".
tagRoomOptions SampleOptions() {
  tagRoomOptions options{};
  options.wAttachType = 2;
  options.wSortID = 7;
  options.lMinEnterScore = -50;
  options.lMaxEnterScore = 0;
  options.dwServerRule = 0xFFFFFFFFu;
  CopyFixedText(options.szServerName, ROOM_NAME_CHARS, u"一号房间");
  return options;
}

TEST_F(ManageDialogTest, RoomOptionsCannotBeConfirmedBeforeTheServerFilledThem) {
  CFilledServerManager dialog(&host, nullptr, 0);
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(dialog.okBefore);
  EXPECT_FALSE(dialog.okAfter);
  // The dialog asks for the options itself, with an empty body, and OK stays disabled because no
  // reply follows.
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].sub, SUB_GR_OPTIONS_REQUEST);
  EXPECT_TRUE(host.sent[0].data.empty());
}

TEST_F(ManageDialogTest, RoomOptionsComeBackWithOnlyTheBoxedBits) {
  const tagRoomOptions options = SampleOptions();
  CFilledServerManager dialog(&host, &options, 0x00000013u);
  PushModalAnswer(IDOK);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.okAfter);
  EXPECT_FALSE(dialog.keptEnabled);
  // Bits 0, 1, 4 are editable; the rapid-match and challenge boxes always.
  EXPECT_EQ(dialog.enabledBits, 0x00000313u);
  EXPECT_EQ(std::u16string(dialog.minSit), u"");
  EXPECT_EQ(std::u16string(dialog.maxEnter), u"0");
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[1].sub, SUB_GR_OPTIONS_SET);
  ASSERT_EQ(host.sent[1].data.size(), sizeof(tagRoomOptions));
  tagRoomOptions back;
  std::memcpy(&back, host.sent[1].data.data(), sizeof back);
  EXPECT_EQ(WORD(back.wAttachType), 2);
  EXPECT_EQ(WORD(back.wSortID), 7);
  // The minimum was displayed as blank, yet the untouched field gives back -50 and not 0.
  EXPECT_EQ(LONG(back.lMinEnterScore), -50);
  // The server gave all 32 bits. Bits 10, 11, 15 to 17 and 24 to 31 are cleared, while one such as
  // bit 2 survives although its box was disabled: not being editable does not clear a bit.
  EXPECT_EQ(DWORD(back.dwServerRule), 0x00FC73FFu);
  EXPECT_EQ(FixedText(back.szServerName, ROOM_NAME_CHARS), u"一号房间");
}

// Both refusals follow the same path: OK, an error box with its own answer, then a cancel of the
// dialog that is still open. The second case has a minimum of 100 above a maximum of 50.
TEST_F(ManageDialogTest, RoomOptionsRefuseAnEmptyNameAndCrossedScores) {
  tagRoomOptions nameless = SampleOptions();
  std::memset(reinterpret_cast<BYTE*>(&nameless) + offsetof(tagRoomOptions, szServerName), 0, 64);
  CFilledServerManager first(&host, &nameless, 0);
  PushModalAnswer(IDOK);      // OK
  PushModalAnswer(IDOK);      // the error box
  PushModalAnswer(IDCANCEL);  // the dialog, still open
  EXPECT_EQ(first.DoModal(), IDCANCEL);

  tagRoomOptions crossed = SampleOptions();
  crossed.lMinEnterScore = 100;
  crossed.lMaxEnterScore = 50;
  CFilledServerManager second(&host, &crossed, 0);
  PushModalAnswer(IDOK);
  PushModalAnswer(IDOK);
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  // Each dialog has sent its request on opening. A refused OK must not add a record that sets the
  // options.
  for (const tagSentUnit& unit : host.sent)
    EXPECT_EQ(unit.sub, SUB_GR_OPTIONS_REQUEST);
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

} // namespace
