// The user search window: local searches in the entered room, the remote
// search through a scripted logon server, the rooms keeping the local list
// current, and the main window running it.

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/shell/CDlgSearchUser.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/MissionTicket.h"
#include "platform/mfc/AfxResource.h"
#include "platform/quilstone/CMD5.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/ModalScript.h"
#include "protocol/GameServerRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/RecordFields.h"
#include "service/RoomKinds.h"
#include "tests/lobby/GameListRecordsFor.h"
#include "tests/lobby/ServicePeer.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"
#include "tests/service/ServiceLogon.h"

namespace {

// This user's nickname is "BigWave", whose capital lets the tests see that stored nicknames are
// lowered for the comparison too.
constexpr DWORD CAPS_USER_ID = 4720;
constexpr DWORD SEATED_USER_ID = 4721;
// The only game kind that SetUp puts into the server list; remote records of another kind are left
// out of the results.
constexpr WORD KNOWN_KIND = 1;

constexpr char16_t NOT_FOUND[] = u"您所查询的用户不存在或者没有在线，请更改查询条件再试！";

// The window's own visibility, whatever its parent's.
bool Shown(CWnd* window) { return (window->GetStyle() & WS_VISIBLE) != 0; }

// One call of ShowSearchMessage, kept so that a test can check the text, the icon and buttons, and
// the display time together.
struct Box {
  std::u16string text;
  UINT type;
  UINT seconds;
};

// The window with its boxes and site pages written down.
class CTestSearchUser : public CDlgSearchUser {
public:
  using CDlgSearchUser::CDlgSearchUser;
  std::vector<Box> boxes;
  std::vector<std::u16string> pages;
  // Returned from every box. A test sets IDYES to follow the path of a user who agrees.
  int answer = IDNO;
  bool HasBox(const std::u16string& text) const {
    for (const Box& box : boxes)
      if (box.text == text) return true;
    return false;
  }
  // BN_CLICKED is 0, so a bare IDOK in the message is the same as a click on the search button.
  void Search() { SendMessage(WM_COMMAND, IDOK, 0); }
  // Only the parent's handler runs; the button itself sees no click and does not change its check
  // mark. Tests of the ID box therefore call SetCheck first, while the remote box is checked by
  // the handler.
  void Click(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void Type(int id, const std::u16string& text) { GetDlgItem(id)->SetWindowText(text.c_str()); }
  bool Checked(int id) { return static_cast<CButton*>(GetDlgItem(id))->GetCheck() == BST_CHECKED; }
  // Runs the timer handler at once, so timeouts are tested without waiting for them.
  void Timer(UINT_PTR id) { OnTimer(id); }

protected:
  int ShowSearchMessage(LPCTSTR text, UINT type, UINT seconds) override {
    boxes.push_back({text, type, seconds});
    return answer;
  }
  void OpenSitePage(LPCTSTR path) override { pages.push_back(path); }
};

// Builds a search reply: a two-byte count followed by records of 100 bytes. The number of records
// can differ from the count to make a malformed reply: count 2 with 3 records gives 302 bytes
// where 202 would fit. The layout relies on tagRemoteSearchRecord being exactly 100 bytes.
std::vector<BYTE> RemoteReply(WORD count, WORD kind = KNOWN_KIND, int records = -1) {
  const int made = records < 0 ? count : records;
  std::vector<BYTE> data(2 + 100 * std::size_t(made), 0);
  std::memcpy(data.data(), &count, 2);
  for (int i = 0; i < made; ++i) {
    // The zeroed record also supplies the terminators of the texts copied in below.
    tagRemoteSearchRecord record{};
    record.dwGameID = DWORD(1000 + i);
    // The nicknames run "fara", "farb", "farc" and so on, beside the ids 1000, 1001, 1002, so a
    // row can be traced back to its record.
    const std::u16string nick = u"far" + std::u16string(1, char16_t(u'a' + i % 26));
    std::memcpy(record.szNickName, nick.data(), nick.size() * 2);
    record.cbFlag = 1;
    record.cbMemberOrder = 2;
    record.wKindID = kind;
    record.wServerID = 9;
    const std::u16string server = u"远方房间";
    std::memcpy(record.szServerName, server.data(), server.size() * 2);
    std::memcpy(data.data() + 2 + 100 * i, &record, sizeof record);
  }
  return data;
}

// Holds a lobby, a scripted game server and the search window. A test calls EnterRoom before Open
// when it needs local users, because the window lists the rooms entered by then.
class SearchUserTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The dialog and the logo are loaded from the test program's own resources.
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    const tagGameKind kind = gamelist::Kind(KNOWN_KIND, 1, 0, 0, u"五子棋");
    // The list belongs to an object that already lives; SetUp only fills it and would have nothing
    // to fill without it.
    ASSERT_NE(CServerListData::GetInstance(), nullptr);
    const tagGameType type = gamelist::Type(1);
    ASSERT_TRUE(CServerListData::GetInstance()->InsertGameType(&type));
    ASSERT_TRUE(CServerListData::GetInstance()->InsertGameKind(&kind));
    server.SetLogonReplies(LogonReplies(0xFFFF, peer::US_FREE));
  }
  void TearDown() override {
    // Scripted answers and the last server name outlive the fixture, so leftovers would reach the
    // next test.
    ClearModalAnswers();
    CGlobalServer::SetLastServerName(u"");
  }
  // Brings two users into the room beside those of the logon. An ASSERT in here leaves only this
  // helper and not the calling test.
  void EnterRoom() {
    room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
    server.Queue(3, 100, UserEnterRecord(CAPS_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"BigWave"));
    server.Queue(3, 100, UserEnterRecord(SEATED_USER_ID, 2, 1, peer::US_SIT, u"wavelet"));
    // The seated user is sent last, so once he is known the other one has arrived as well. A
    // deleted room ends the wait early and is then reported by the next line.
    ASSERT_TRUE(PumpUntil([&]() { return lobby.log.deleted || room->SearchUserItem(SEATED_USER_ID) != nullptr; }));
    ASSERT_FALSE(lobby.log.deleted);
  }
  void Open() {
    // The window is created modeless, so the test goes on and can drive it with messages.
    search = std::make_unique<CTestSearchUser>(&lobby.frame);
    ASSERT_TRUE(search->Create(CDlgSearchUser::IDD_SEARCH_USER, &lobby.frame));
  }
  // Sorted, so that comparisons do not depend on the order of the rows.
  std::vector<DWORD> FoundIDs() {
    std::vector<DWORD> ids;
    CUserListNative& list = search->GetUserListNative();
    for (int i = 0; i < list.GetItemCount(); ++i) ids.push_back(list.GetRowData(i)->pIClientUserItem->GetUserID());
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  void MakeMember(BYTE order) { lobby.userInfo.GetGlobalUserData()->cbMemberOrder = order; }

  // Members are destroyed from the last to the first: the search window goes before the server and
  // before the lobby whose frame is its parent. The room pointer owns nothing.
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
  std::unique_ptr<CTestSearchUser> search;
};

TEST_F(SearchUserTest, TheStaticPointerIsTheFirstLiveWindow) {
  EXPECT_EQ(CDlgSearchUser::GetInstance(), nullptr);
  {
    CDlgSearchUser first;
    // A second window must not take over the pointer. It is also destroyed first, and the pointer
    // is cleared when the first window goes.
    CDlgSearchUser second;
    EXPECT_EQ(CDlgSearchUser::GetInstance(), &first);
  }
  EXPECT_EQ(CDlgSearchUser::GetInstance(), nullptr);
}

TEST_F(SearchUserTest, OpeningListsTheEnteredRoomsAndLaysOutTheLists) {
  EnterRoom();
  Open();
  CComboBox* combo = static_cast<CComboBox*>(search->GetDlgItem(CDlgSearchUser::IDC_SERVER_COMBO));
  // Entry 0 carries the value 0 and puts no limit on the rooms; each entered room follows with its
  // server id as the value.
  ASSERT_EQ(combo->GetCount(), 2);
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(combo->GetItemData(0), 0u);
  EXPECT_EQ(combo->GetItemData(1), DWORD_PTR(room->GetServerID()));
  CString name;
  combo->GetLBText(1, name);
  EXPECT_EQ(std::u16string(name.GetString()), std::u16string(u" - 测试房间"));
  CString caption;
  search->GetWindowText(caption);
  EXPECT_EQ(std::u16string(caption.GetString()), std::u16string(u"用户查找"));
  CRect client, list;
  search->GetClientRect(&client);
  search->GetUserListNative().GetWindowRect(&list);
  search->ScreenToClient(&list);
  // Left and top are fixed distances, while right and bottom are measured from the client area and
  // so follow the window's size.
  EXPECT_EQ(list.left, 1 + 155);
  EXPECT_EQ(list.top, CSkinDialog::kCaptionHeight + 150);
  EXPECT_EQ(list.right, client.Width() - 1 - 10);
  EXPECT_EQ(list.bottom, client.Height() - 1 - 5);
  EXPECT_EQ(search->GetUserListNative().GetHeaderCtrl()->GetItemCount(), int(NativeColumnCount));
  EXPECT_EQ(search->GetUserListRemote().GetHeaderCtrl()->GetItemCount(), int(RemoteColumnCount));
  // The window takes over the room's list colours as a whole. The comparison alone would also pass
  // with two blank sets, hence the check for a colour that is not zero.
  EXPECT_EQ(std::memcmp(&search->GetUserListNative().GetColorUserList(), &room->GetViews().userList.GetColorUserList(),
                        sizeof(tagColorUserList)),
            0);
  EXPECT_NE(search->GetUserListNative().GetColorUserList().crColor[3], 0u);
}

// The logo is painted and not a control, so its place is worked out here from the list's corner
// and the image size. A change to the logo or to the layout that puts a control over it shows up
// in this test.
TEST_F(SearchUserTest, TheSearchLineStandsClearOfTheLogoAboveTheLists) {
  Open();
  CPngImage logo;
  ASSERT_TRUE(logo.LoadImageW(AfxGetResourceHandle(), TEXT("SEARCH_LOGO")));
  CRect list;
  search->GetUserListNative().GetWindowRect(&list);
  search->ScreenToClient(&list);
  // The logo stands on the lists' frame, one pixel outside the lists.
  const int left = list.left - 1 + 6, bottom = list.top - 1 - 5;
  // The foot of the logo is fixed, so a taller image grows upwards, towards the search line.
  const CRect drawn(left, bottom - logo.GetHeight(), left + logo.GetWidth(), bottom);
  for (const int id : {CDlgSearchUser::IDC_SEARCH_LABEL, CDlgSearchUser::IDC_NICKNAME, CDlgSearchUser::IDC_GAME_ID,
                       CDlgSearchUser::IDC_SERVER_COMBO, CDlgSearchUser::IDC_SEARCH_BY_ID,
                       CDlgSearchUser::IDC_REMOTE_SEARCH, IDOK, IDCANCEL}) {
    CRect control;
    search->GetDlgItem(id)->GetWindowRect(&control);
    search->ScreenToClient(&control);
    CRect common;
    // IntersectRect returns false when the two rectangles share no area.
    EXPECT_FALSE(common.IntersectRect(&control, &drawn)) << "control " << id << " lies over the logo";
  }
}

TEST_F(SearchUserTest, ANicknamePartIsTrimmedLoweredAndMatchedInTheRoom) {
  EnterRoom();
  Open();
  // "  WAVE " becomes "wave", which lies inside both "BigWave" and "wavelet" once those are
  // lowered too.
  search->Type(CDlgSearchUser::IDC_NICKNAME, u"  WAVE ");
  search->Search();
  EXPECT_EQ(FoundIDs(), (std::vector<DWORD>{CAPS_USER_ID, SEATED_USER_ID}));
  EXPECT_TRUE(search->boxes.empty());
  EXPECT_TRUE(Shown(&search->GetUserListNative()));
  EXPECT_FALSE(Shown(&search->GetUserListRemote()));
  CUserListNative& list = search->GetUserListNative();
  for (int i = 0; i < list.GetItemCount(); ++i) {
    // A row remembers the room its user was found in; the position text and the room's later
    // updates depend on that.
    EXPECT_EQ(list.GetRowData(i)->pServerViewItem, room);
    EXPECT_EQ(std::u16string(list.GetItemText(i, NativeColumnPosition).GetString()),
              std::u16string(u"正在“ - 测试房间”游戏房间中"));
  }
  // A second search reuses the rows given up by the first.
  search->Type(CDlgSearchUser::IDC_NICKNAME, u"let");
  search->Search();
  EXPECT_EQ(FoundIDs(), (std::vector<DWORD>{SEATED_USER_ID}));
  // One row is in use and one waits to be used again. A search that made new rows without reusing
  // old ones would bring the sum to 3.
  EXPECT_EQ(list.GetUsedCount() + list.GetFreeCount(), 2);
}

// Blank text, the id 0 and text that is no number all count as missing input. The boxes cleared
// before each case make sure that exactly one message comes from each search.
TEST_F(SearchUserTest, MissingInputIsAskedForAndNothingIsSearched) {
  EnterRoom();
  Open();
  const struct {
    bool byID;
    std::u16string text;
    std::u16string box;
  } cases[] = {
      {false, u"   ", u"请输入完整的“用户昵称”或者其中的部分字符！"},
      {true, u"0", u"请输入您要查找的“游戏 I D”号码！"},
      {true, u"abc", u"请输入您要查找的“游戏 I D”号码！"},
  };
  for (const auto& c : cases) {
    search->boxes.clear();
    // The box is switched only when the case needs the other mode. The check mark is set before
    // the click because the handler reads it.
    if (c.byID != search->Checked(CDlgSearchUser::IDC_SEARCH_BY_ID)) {
      static_cast<CButton*>(search->GetDlgItem(CDlgSearchUser::IDC_SEARCH_BY_ID))->SetCheck(c.byID ? 1 : 0);
      search->Click(CDlgSearchUser::IDC_SEARCH_BY_ID);
    }
    search->Type(c.byID ? CDlgSearchUser::IDC_GAME_ID : CDlgSearchUser::IDC_NICKNAME, c.text);
    search->Search();
    ASSERT_EQ(search->boxes.size(), 1u) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(search->boxes[0].text, c.box);
    EXPECT_EQ(search->boxes[0].type, UINT(MB_ICONERROR));
    EXPECT_EQ(search->boxes[0].seconds, 0u);
  }
}

// Nickname and id have separate edits, and only the one for the chosen mode is visible. The label
// changes along with it, in both directions.
TEST_F(SearchUserTest, TheIDBoxSwitchesTheEditAndTheLabel) {
  Open();
  CWnd* label = search->GetDlgItem(CDlgSearchUser::IDC_SEARCH_LABEL);
  static_cast<CButton*>(search->GetDlgItem(CDlgSearchUser::IDC_SEARCH_BY_ID))->SetCheck(1);
  search->Click(CDlgSearchUser::IDC_SEARCH_BY_ID);
  CString text;
  label->GetWindowText(text);
  EXPECT_EQ(std::u16string(text.GetString()), std::u16string(u"请输入所要查找的用户 ID："));
  EXPECT_TRUE(Shown(search->GetDlgItem(CDlgSearchUser::IDC_GAME_ID)));
  EXPECT_FALSE(Shown(search->GetDlgItem(CDlgSearchUser::IDC_NICKNAME)));
  static_cast<CButton*>(search->GetDlgItem(CDlgSearchUser::IDC_SEARCH_BY_ID))->SetCheck(0);
  search->Click(CDlgSearchUser::IDC_SEARCH_BY_ID);
  label->GetWindowText(text);
  EXPECT_EQ(std::u16string(text.GetString()), std::u16string(u"请输入所要查找的用户昵称："));
  EXPECT_TRUE(Shown(search->GetDlgItem(CDlgSearchUser::IDC_NICKNAME)));
}

// The number is the user id of someone present in the room, and still nobody is listed: a local
// search compares nicknames and gives no result for an id.
TEST_F(SearchUserTest, ALocalSearchByIDListsNobody) {
  EnterRoom();
  Open();
  static_cast<CButton*>(search->GetDlgItem(CDlgSearchUser::IDC_SEARCH_BY_ID))->SetCheck(1);
  search->Click(CDlgSearchUser::IDC_SEARCH_BY_ID);
  search->Type(CDlgSearchUser::IDC_GAME_ID, u"4720");
  search->Search();
  EXPECT_TRUE(FoundIDs().empty());
  ASSERT_EQ(search->boxes.size(), 1u);
  EXPECT_EQ(search->boxes[0].text, NOT_FOUND);
  // The message about an empty result comes with a display time, unlike the boxes about missing
  // input, which pass 0 seconds.
  EXPECT_EQ(search->boxes[0].seconds, CDlgSearchUser::BOX_SECONDS);
}

TEST_F(SearchUserTest, TheRoomChoiceLimitsTheComparedRooms) {
  EnterRoom();
  Open();
  // A room id no entered room has: nobody is compared.
  CComboBox* combo = static_cast<CComboBox*>(search->GetDlgItem(CDlgSearchUser::IDC_SERVER_COMBO));
  combo->SetItemData(combo->AddString(u"别处"), 99);
  // The added entry stands behind the two existing ones, at index 2. Its value 99 matches no
  // entered room.
  combo->SetCurSel(2);
  search->Type(CDlgSearchUser::IDC_NICKNAME, u"wave");
  search->Search();
  EXPECT_TRUE(FoundIDs().empty());
  EXPECT_TRUE(search->HasBox(NOT_FOUND));
  // Index 1 is the entered room itself, so the same text now finds both users.
  combo->SetCurSel(1);
  search->Search();
  EXPECT_EQ(FoundIDs().size(), 2u);
}

TEST_F(SearchUserTest, TheRoomsKeepTheLocalListCurrent) {
  EnterRoom();
  Open();
  search->Type(CDlgSearchUser::IDC_NICKNAME, u"wave");
  search->Search();
  ASSERT_EQ(FoundIDs().size(), 2u);
  // The seated user moves: his row shows the new table.
  server.Queue(3, 104, UserStatusRecord(SEATED_USER_ID, 4, 0, peer::US_SIT, {}, {}));
  // The table column shows the table number plus one: table 4 from the status record appears as
  // "5". The helper looks the row up anew each time, since rows may move or vanish while messages
  // are pumped.
  CUserListNative& list = search->GetUserListNative();
  auto tableOf = [&](DWORD id) {
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetRowData(i)->pIClientUserItem->GetUserID() == id)
        return std::u16string(list.GetItemText(i, NativeColumnTable).GetString());
    return std::u16string(u"none");
  };
  EXPECT_TRUE(PumpUntil([&]() { return tableOf(SEATED_USER_ID) == u"5"; }));
  // The other leaves the room: his row goes.
  server.Queue(3, 104, UserStatusRecord(CAPS_USER_ID, 0xFFFF, 0xFFFF, peer::US_GONE, {}, {}));
  EXPECT_TRUE(PumpUntil([&]() { return FoundIDs() == std::vector<DWORD>{SEATED_USER_ID}; }));
  // The row must also be given back to the store, and not just disappear from the control.
  EXPECT_EQ(list.GetUsedCount(), 1);
  // The room closes: the rest go.
  lobby.frame.DeleteServerViewItem(room);
  // The room was removed straight through the frame, so the log is marked by hand.
  lobby.log.deleted = true;
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetUsedCount(), 0);
}

TEST_F(SearchUserTest, ANonMemberIsAskedToJoinAndTheRemoteBoxStaysUnchecked) {
  Open();
  MakeMember(0);
  // Both answers leave the box unchecked, because agreeing to join does not make the user a member
  // yet. Only the second answer opens the page, which is why two boxes but a single page are
  // expected.
  for (int answer : {IDNO, IDYES}) {
    search->answer = answer;
    search->Click(CDlgSearchUser::IDC_REMOTE_SEARCH);
    EXPECT_FALSE(search->Checked(CDlgSearchUser::IDC_REMOTE_SEARCH));
  }
  ASSERT_EQ(search->boxes.size(), 2u);
  EXPECT_EQ(search->boxes[0].text, u"您不是会员，无法使用远程查找功能，需要立即成功会员吗？");
  EXPECT_EQ(search->boxes[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(search->pages, std::vector<std::u16string>{u"/plaza"});
}

TEST_F(SearchUserTest, AMemberTogglesTheRemoteBoxAndTheRoomChoice) {
  Open();
  MakeMember(1);
  CWnd* combo = search->GetDlgItem(CDlgSearchUser::IDC_SERVER_COMBO);
  search->Click(CDlgSearchUser::IDC_REMOTE_SEARCH);
  EXPECT_TRUE(search->Checked(CDlgSearchUser::IDC_REMOTE_SEARCH));
  // The room choice is meant for local searches, so it is disabled for as long as the remote box
  // is checked.
  EXPECT_FALSE(combo->IsWindowEnabled());
  search->Click(CDlgSearchUser::IDC_REMOTE_SEARCH);
  EXPECT_FALSE(search->Checked(CDlgSearchUser::IDC_REMOTE_SEARCH));
  EXPECT_TRUE(combo->IsWindowEnabled());
  EXPECT_TRUE(search->boxes.empty());
}

class RemoteSearchTest : public SearchUserTest {
protected:
  // Order matters here. The server address is set before the search connects, and membership
  // before the click, since a non-member's click leaves the box unchecked and the search would
  // stay local.
  void StartRemote(service::ServicePeer& peer, const std::u16string& nick = u" FarAway_Long ") {
    CGlobalServer::SetLastServerName(peer.Address().c_str());
    Open();
    MakeMember(1);
    search->Click(CDlgSearchUser::IDC_REMOTE_SEARCH);
    search->Type(CDlgSearchUser::IDC_NICKNAME, nick);
    search->Search();
  }
};

// Follows one remote search from the typed text to the sent record and back from the reply to the
// rows.
TEST_F(RemoteSearchTest, TheRequestCarriesTheTrimmedLoweredNicknameAndTheReplyFillsTheList) {
  std::vector<BYTE> reply = RemoteReply(3);
  // The second record's kind is unknown here: it is left out.
  const WORD unknown = 77;
  // Skips the count (2 bytes) and the first record (100) and then goes 32 bytes into the second
  // record, where its wKindID lies.
  std::memcpy(reply.data() + 2 + 100 + 32, &unknown, 2);
  service::ServicePeer peer([&](const tagPeerUnit& request) {
    std::vector<service::Reply> replies;
    // Only the search request is answered; any other unit gets an empty list of replies.
    if (request.head.wMainCmdID == 20 && request.head.wSubCmdID == 101) replies.push_back({20, 201, reply});
    return replies;
  });
  StartRemote(peer);
  CUserListRemote& list = search->GetUserListRemote();
  // Three records come in and one has an unknown kind, so two rows remain.
  ASSERT_TRUE(PumpUntil([&]() { return list.GetItemCount() == 2; }));
  const std::vector<tagPeerUnit> requests = peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].data.size(), 26u);
  CMD_GP_C_SearchUser sent{};
  std::memcpy(&sent, requests[0].data.data(), sizeof sent);
  EXPECT_EQ(sent.dwGameID, 0u);
  // The text " FarAway_Long " is trimmed and lowered to "faraway_long", 12 characters, of which
  // the first 10 are sent.
  EXPECT_EQ(std::u16string(sent.szNickName), std::u16string(u"faraway_lo"));
  EXPECT_TRUE(Shown(&list));
  EXPECT_FALSE(Shown(&search->GetUserListNative()));
  EXPECT_EQ(std::u16string(list.GetItemText(0, RemoteColumnGameID).GetString()), u"1000");
  EXPECT_EQ(std::u16string(list.GetItemText(0, RemoteColumnNickName).GetString()), u"fara");
  EXPECT_EQ(std::u16string(list.GetItemText(0, RemoteColumnPosition).GetString()), u"正在“五子棋 - 远方房间”游戏房间中");
  // Row 1 holds the third record, 1000 + 2 = 1002, so leaving one out closes the gap in the list.
  EXPECT_EQ(list.GetRowData(1)->dwGameID, 1002u);
  EXPECT_TRUE(search->boxes.empty());
  EXPECT_FALSE(search->IsMissionActive());
}

// A reply may hold up to 16 records, and its size must match the count. With 17 the size is right
// but the count too high; with count 2 and 3 records the size is wrong. An empty reply is valid
// and leads to the message that nobody was found.
TEST_F(RemoteSearchTest, ReplySizesAreCheckedAgainstTheCount) {
  const struct {
    WORD count;
    int records;
    bool accepted;
  } cases[] = {{16, 16, true}, {17, 17, false}, {2, 3, false}, {0, 0, true}};
  for (const auto& c : cases) {
    // The peer's handler refers to this reply, so it has to be declared first and outlive the
    // peer.
    const std::vector<BYTE> reply = RemoteReply(c.count, KNOWN_KIND, c.records);
    service::ServicePeer peer([&](const tagPeerUnit&) { return std::vector<service::Reply>{{20, 201, reply}}; });
    StartRemote(peer);
    if (c.accepted) {
      EXPECT_TRUE(PumpUntil([&]() { return !search->IsMissionActive(); })) << c.count;
      EXPECT_EQ(search->GetUserListRemote().GetItemCount(), int(c.count));
      EXPECT_EQ(search->HasBox(NOT_FOUND), c.count == 0);
    } else {
      // Refused replies end the links: the last one reports the failure.
      EXPECT_TRUE(PumpUntil([&]() { return !search->boxes.empty(); })) << c.count;
      EXPECT_EQ(search->GetUserListRemote().GetItemCount(), 0);
      EXPECT_TRUE(search->HasBox(u"与服务器的连接异常断开了，远程查找操作失败！"));
    }
    // The window goes before this round's peer does. Without this, the next Open would also build
    // its new window while the old one is still alive.
    search.reset();
  }
}

// A peer that never answers keeps the first search running. The second attempt must then end in a
// message, and the first search stays active.
TEST_F(RemoteSearchTest, ASecondSearchWhileOneRunsIsRefused) {
  service::ServicePeer peer([](const tagPeerUnit&) { return std::vector<service::Reply>{}; });
  StartRemote(peer);
  ASSERT_TRUE(search->IsMissionActive());
  search->Search();
  ASSERT_EQ(search->boxes.size(), 1u);
  EXPECT_EQ(search->boxes[0].text, u"远程查找操作正在进行中，请稍后再进行新的查找提交！");
  EXPECT_EQ(search->boxes[0].type, UINT(MB_ICONQUESTION));
  EXPECT_TRUE(PumpUntil([&]() { return peer.Requests().size() == 1; }));
}

TEST_F(RemoteSearchTest, NoReplyWithinTheTimeEndsTheSearch) {
  service::ServicePeer peer([](const tagPeerUnit&) { return std::vector<service::Reply>{}; });
  StartRemote(peer);
  // The request must have reached the server first, so that the timer handler ends a search that
  // is really waiting for its reply.
  ASSERT_TRUE(PumpUntil([&]() { return peer.Requests().size() == 1; }));
  search->Timer(CDlgSearchUser::IDI_REMOTE_SEARCH);
  ASSERT_EQ(search->boxes.size(), 1u);
  EXPECT_EQ(search->boxes[0].text, u"服务器超时没有响应，远程查找操作失败，请稍后重试！");
  EXPECT_EQ(search->boxes[0].type, UINT(MB_ICONERROR));
  EXPECT_FALSE(search->IsMissionActive());
}

// The row of a user in the local list, -1 without one.
int RowOf(CUserListNative& list, DWORD userID) {
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.GetRowData(i)->pIClientUserItem->GetUserID() == userID) return i;
  return -1;
}

// Sends the dialog the notification that the list control would send for a mouse click. Row -1
// stands for a click that hits no row.
void NotifyList(CDlgSearchUser& search, UINT code, int row) {
  NMITEMACTIVATE note{};
  note.hdr.hwndFrom = search.GetUserListNative().m_hWnd;
  note.hdr.idFrom = CDlgSearchUser::IDC_NATIVE_LIST;
  note.hdr.code = code;
  note.iItem = row;
  search.SendMessage(WM_NOTIFY, CDlgSearchUser::IDC_NATIVE_LIST, reinterpret_cast<LPARAM>(&note));
}

// Starts from a room with four listed users, so that an action can be tried on the own user as
// well as on others.
class SearchActionTest : public SearchUserTest {
protected:
  void FindAll() {
    EnterRoom();
    Open();
    // The own user ("me"), "other" and the two wave users.
    search->Type(CDlgSearchUser::IDC_NICKNAME, u"e");
    search->Search();
    ASSERT_EQ(search->GetUserListNative().GetItemCount(), 4);
  }
  // Counts the room's whisper windows: the search window opens them through the room and keeps
  // none itself.
  int Whispers() { return room->GetParts().whispers.GetWhisperWindows().m_nElementCount; }
  // Never handed to the window, although the window follows its double click setting; the object
  // just has to be alive during the test.
  CParameterGlobal parameters;
};

// With setting 1 a double click opens a whisper, except on the own user. With setting 0 it opens
// none, so the count stays at 1.
TEST_F(SearchActionTest, DoubleClickWhispersToAnotherUserOnlyByTheSetting) {
  FindAll();
  CUserListNative& list = search->GetUserListNative();
  parameters.m_cbUserListDoubleClick = 1;
  NotifyList(*search, NM_DBLCLK, RowOf(list, OWN_USER_ID));
  EXPECT_EQ(Whispers(), 0);
  NotifyList(*search, NM_DBLCLK, RowOf(list, CAPS_USER_ID));
  ASSERT_EQ(Whispers(), 1);
  parameters.m_cbUserListDoubleClick = 0;
  NotifyList(*search, NM_DBLCLK, RowOf(list, SEATED_USER_ID));
  EXPECT_EQ(Whispers(), 1);
}

TEST_F(SearchActionTest, RightClickAndTheMenuSettingOpenTheRoomsUserMenu) {
  FindAll();
  CUserListNative& list = search->GetUserListNative();
  // Gives 0 unless the menu was opened for exactly one user, so a stale or wider selection cannot
  // pass for the right user.
  auto menuUser = [&]() {
    const CDArray<IClientUserItem*>& users = room->GetParts().userMenus.GetMenuUserItems();
    return users.m_nElementCount == 1 ? users.m_pData[0]->GetUserID() : 0;
  };
  // The menu runs modally and takes one scripted answer. None left over means that a menu really
  // opened, and the answer 0 picks nothing from it.
  PushModalAnswer(0);
  NotifyList(*search, NM_RCLICK, RowOf(list, SEATED_USER_ID));
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(menuUser(), SEATED_USER_ID);
  parameters.m_cbUserListDoubleClick = 2;
  PushModalAnswer(0);
  NotifyList(*search, NM_DBLCLK, RowOf(list, CAPS_USER_ID));
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(menuUser(), CAPS_USER_ID);
  // A click beside the rows does nothing.
  PushModalAnswer(0);
  NotifyList(*search, NM_RCLICK, -1);
  // The answer is still waiting, so no menu was opened; TearDown clears it.
  EXPECT_EQ(PendingModalAnswers(), 1u);
}

// A master order above 0 decides alone: the icon is 8 plus the order, taken as at most 4, so 1
// gives 9 while 4 and 7 give 12. Otherwise a member order above 0 gives 3 plus the order with the
// same limit, so 1 gives 4 and 9 gives 7. With neither, the icon is 2. The flag icon is 1 for flag
// 1, and 0 for the tested flags 0 and 2.
TEST(RemoteListIcons, TheOrderIconFollowsMasterThenMemberOrder) {
  const struct {
    BYTE master, member, flag;
    int orderIcon, flagIcon;
  } cases[] = {{0, 0, 0, 2, 0}, {0, 1, 1, 4, 1}, {0, 4, 2, 7, 0}, {0, 9, 1, 7, 1},
               {1, 3, 0, 9, 0}, {4, 0, 0, 12, 0}, {7, 2, 1, 12, 1}};
  for (const auto& c : cases) {
    tagRemoteListData data{};
    data.cbMasterOrder = c.master;
    data.cbMemberOrder = c.member;
    data.cbFlag = c.flag;
    EXPECT_EQ(CUserListRemote::OrderIconIndex(data), c.orderIcon) << int(c.master) << "/" << int(c.member);
    EXPECT_EQ(CUserListRemote::FlagIconIndex(data), c.flagIcon);
  }
}

// Runs the search against the real services in place of a scripted peer, so both sides must agree
// on the records and on how a nickname is cut and compared.
TEST_F(RemoteSearchTest, TheServiceFindsWhoIsInItsRoomsAndNamesTheRoom) {
  // The service as it runs, with one room, and a player in that room.
  CAccountBook book;
  std::atomic<DWORD> online{0};
  const tagRoomKind& kind = RoomKinds::ALL[0];
  CGameRoom serviceRoom(book, online, kind);
  CLogonService logon(book, tagPeerRoom{kind.serverId, 0, u"127.0.0.1", u"远方房间"}, online);
  // The logon service learns who is present by calling into the room. The room is declared before
  // it and therefore outlives this callback.
  logon.SetRoomRoster(kind.serverId, [&serviceRoom]() { return serviceRoom.PresentAccounts(); });
  // The servers come after the services they call, so they are destroyed first.
  CLoopbackServer logonServer([&logon](CPeerSession& session) { logon.Serve(session, WAIT_MS); });
  CLoopbackServer roomServer([&serviceRoom](CPeerSession& session) { serviceRoom.Serve(session, WAIT_MS); });
  const DWORD faraway = book.SetAccount(u"faraway", u"pw-far", u"FarAway_Longname")->userId;
  RawClient player(roomServer.GetPort());
  tagRoomLogonUserID entry{};
  entry.dwUserID = faraway;
  SET_RECORD_TEXT(entry, szPassword, CMD5::PasswordDigest(u"pw-far"));
  std::vector<BYTE> bytes(sizeof entry);
  std::memcpy(bytes.data(), &entry, sizeof entry);
  ASSERT_TRUE(player.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_USERID, bytes));
  // The player must be fully logged on before the search, or the room would not yet count the
  // account as present.
  ASSERT_TRUE(player.WaitUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH));

  const std::u16string address = std::u16string(u"127.0.0.1:") + CString::FromUtf8(std::to_string(logonServer.GetPort())).GetString();
  CGlobalServer::SetLastServerName(address.c_str());
  // The own client logged on: its missions show the ticket.
  RawClient own(logonServer.GetPort());
  KeepMissionTicket(address, LogOnLink(own, u"faraway", u"pw-far"));
  Open();
  MakeMember(1);
  search->Click(CDlgSearchUser::IDC_REMOTE_SEARCH);
  search->Type(CDlgSearchUser::IDC_NICKNAME, u" FarAway_Long ");
  search->Search();
  CUserListRemote& list = search->GetUserListRemote();
  ASSERT_TRUE(PumpUntil([&]() { return list.GetItemCount() == 1; }));
  EXPECT_EQ(list.GetRowData(0)->dwGameID, faraway);
  // "FarAway_Longname" is cut to its first 10 characters, as the search text was, but keeps its
  // capitals: lowering is only for the comparison.
  EXPECT_EQ(std::u16string(list.GetItemText(0, RemoteColumnNickName).GetString()), u"FarAway_Lo");
  EXPECT_EQ(std::u16string(list.GetItemText(0, RemoteColumnPosition).GetString()), u"正在“五子棋 - 远方房间”游戏房间中");
  EXPECT_TRUE(search->boxes.empty());

  // Nobody else by that name: the window says so.
  ASSERT_TRUE(PumpUntil([&]() { return !search->IsMissionActive(); }));
  search->Type(CDlgSearchUser::IDC_NICKNAME, u"nobody");
  search->Search();
  ASSERT_TRUE(PumpUntil([&]() { return search->HasBox(NOT_FOUND); }));
  // The row of the first search must be gone, and not remain beside the message.
  EXPECT_EQ(list.GetItemCount(), 0);
}

// SendMessage returns only after the modal loop ends, so the answer has to be queued beforehand.
// Its use shows that a window ran, and the empty static pointer shows that it was destroyed again.
// Both messages must behave alike.
TEST_F(SearchUserTest, TheMainWindowRunsTheWindowModally) {
  for (UINT message : {WM_SHOW_SEARCH_USER, WM_SHOW_SEARCH_USER_ROOM}) {
    PushModalAnswer(IDCANCEL);
    EXPECT_EQ(lobby.frame.SendMessage(message, 0, 0), 1) << message;
    EXPECT_EQ(PendingModalAnswers(), 0u) << message;
    EXPECT_EQ(CDlgSearchUser::GetInstance(), nullptr);
  }
}

}  // namespace
