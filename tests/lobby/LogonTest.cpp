/*
 * Follows a logon from the form through the version check, the reply records and the game list to
 * the remembered account, and covers the windows shown on the way. The fixture puts the list
 * mission, the logon mission and a listening probe on one manager, with a logon service behind a
 * loopback server in the same process. Most tests open the form, move a virtual clock past the
 * version check, confirm, and pump messages until a condition holds; others hand a raw reply
 * straight to the logon mission. An answer to a box has to be queued before the step that raises
 * the box.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/CServerListData.h"
#include "lobby/base/DeploymentSettings.h"
#include "platform/cordwain/SiteAddress.h"
#include "lobby/shell/CMissionList.h"
#include "lobby/shell/CMissionLogon.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CLogonMissionManager.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/quilstone/CDataProtection.h"
#include "platform/quilstone/CEncrypt.h"
#include "platform/quilstone/CMD5.h"
#include "platform/quilstone/CRegeditKey.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/RepaintCheck.h"
#include "platform/win32/WinRegistry.h"
#include "protocol/LogonRecords.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "tests/lobby/FakeUpdater.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/lobby/TreeHost.h"
#include "tests/net/NetTestSupport.h"
#include "tests/peers/CHeldPort.h"
#include "tests/platform/MouseDrag.h"

namespace {

// Plain ASCII, so the search for it in the written files can use both a narrow and a two-byte
// form.
constexpr char16_t kPassword[] = u"s3cret";

// Writes down the platform events it is sent.
class EventProbe : public CWnd {
public:
  bool Build() { return CreateEx(0, nullptr, u"probe", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE; }
  ~EventProbe() override {
    if (m_hWnd != nullptr) DestroyWindow();
  }
  std::vector<WPARAM> events;
  // The users whose custom faces were asked for.
  std::vector<DWORD> downloads;

protected:
  // Notes the two messages and still passes them on. For a face request wParam is the address of
  // the user id, so the id is read during the call rather than kept as a pointer.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLATFORM_EVENT) events.push_back(wParam);
    if (message == WM_DOWNLOAD_CUSTOM_FACE) downloads.push_back(*reinterpret_cast<const DWORD*>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Writes down the logon replies that reach the shared link.
class ReplyProbe final : public CLogonMissionItem {
public:
  bool OnMissionConnected(INT) override { return true; }
  bool OnMissionClosed(BYTE) override { return true; }
  bool OnMissionData(DWORD command, const void* data, WORD size) override {
    // The text follows a head of four bytes, so a reply of four bytes or fewer has none. The
    // length comes from the size, 12 bytes giving 4 characters, and the text then ends at its
    // first NUL, if there is one.
    if (LOWORD(command) == MDM_GP_LOGON && HIWORD(command) == SUB_GP_LOGON_FAILURE && size > 4) {
      failureText.assign(static_cast<const char16_t*>(static_cast<const void*>(static_cast<const BYTE*>(data) + 4)),
                         (size - 4) / 2);
      failureText = failureText.substr(0, failureText.find(u'\0'));
    }
    // Claims each reply of the logon main command, malformed ones too. Tests that need such a
    // reply refused take this probe out of the manager first.
    return LOWORD(command) == MDM_GP_LOGON;
  }
  std::u16string failureText;
};

// Reads in binary so the bytes are searched as they were written. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Low byte first, the way the characters lie in memory and in a file of two-byte text.
std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) bytes += {char(c & 0xFF), char(c >> 8)};
  return bytes;
}

// Keeps the low byte of each character, so it is right for ASCII text such as the test password
// and a hex digest, not for nicknames.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// User 1001 gives UserInfo\1001, the key below which one account is remembered.
std::u16string UserKeyPath(DWORD userId) {
  const std::string id = std::to_string(userId);
  return u"UserInfo\\" + std::u16string(id.begin(), id.end());
}

class LogonRoad : public ::testing::Test {
protected:
  // Room 7 is the server id that the tests later look up in the store. The service works on the
  // fixture's own book and online count, so a test can change either while the server runs.
  LogonRoad()
      : service(book, tagPeerRoom{7, 8301, u"127.0.0.1", u"一号房间"}, online),
        server([this](CPeerSession& session) { service.Serve(session, NET_WAIT_MS); }) {}

  void SetUp() override {
    // The account is made anew for each test, and its user id is kept to compare with what the
    // client ends up with.
    user = book.SetAccount(u"alice", kPassword, u"爱丽丝");
    CRegeditKey::SetMainKeyName(u"Brightwold", u"Hallmoor");
    // Has to be set before a logon window is made. A test that wants another server sets it again
    // first.
    setenv("KESTRIMO_LOGON_SERVER", ("127.0.0.1:" + std::to_string(server.GetPort())).c_str(), 1);
    ClearModalAnswers();
    ASSERT_TRUE(host.Build());
    ASSERT_TRUE(probe.Build());
    events.RegisterEventWnd(probe.m_hWnd);
    store.SetServerListDataSink(&host.tree);
    manager.InsertMissionItem(&list);
    manager.InsertMissionItem(&logon);
    manager.InsertMissionItem(&replies);
  }
  void TearDown() override {
    // An answer left over means that a box the test expected never came up. The rest are then
    // cleared so that they cannot answer a box of the next test.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    manager.RemoveMissionItem(&replies);
    manager.RemoveMissionItem(&logon);
    manager.RemoveMissionItem(&list);
    // The tree is destroyed before the store, so the store must no longer report to it by then.
    store.SetServerListDataSink(nullptr);
    unsetenv("KESTRIMO_LOGON_SERVER");
    // Messages still queued are handled while the windows they belong to exist.
    PumpPendingMessages();
  }

  // The logon window with the status window over it.
  CDlgLogon* OpenLogonAndStatus() {
    logon.ShowLogon();
    logon.ShowStatusWindow(u"正在连接服务器，请耐心稍候片刻...");
    CDlgLogon* dialog = logon.GetDlgLogon();
    // Null unless both windows were really made, so a test needs one check before it uses either.
    return dialog != nullptr && logon.m_hWnd != nullptr ? dialog : nullptr;
  }
  // Opens the logon window and lets its version check run.
  CDlgLogon* OpenAndCheckVersion() {
    logon.ShowLogon();
    CDlgLogon* dialog = logon.GetDlgLogon();
    if (dialog == nullptr || dialog->m_hWnd == nullptr) return nullptr;
    // The button stays off until the version check has ended, so nobody can log on before it.
    EXPECT_FALSE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());
    // One millisecond before the delay runs out no link may exist yet; the last millisecond starts
    // the check.
    clock.Advance(CDlgLogon::CHECK_VERSION_DELAY_MS - 1);
    EXPECT_EQ(server.GetAcceptedCount(), 0);
    clock.Advance(1);
    EXPECT_TRUE(PumpUntil([&] { return dialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }));
    // Waits for the link to close as well, so what a test counts or starts afterwards is not mixed
    // with the version check.
    EXPECT_TRUE(PumpUntil([&] { return !logon.IsMissionActive() && !manager.IsLinkConnected(); }));
    return dialog;
  }
  // Fills the form and sends the button's command instead of a click, so it works wherever the
  // button lies. A box raised by a form check opens and is answered inside this call.
  void Confirm(CDlgLogon* dialog, const std::u16string& account, const std::u16string& password, bool remember) {
    dialog->SetDlgItemText(CDlgLogon::IDC_ACCOUNTS, account.c_str());
    dialog->SetDlgItemText(CDlgLogon::IDC_PASSWORD, password.c_str());
    dialog->CheckDlgButton(CDlgLogon::IDC_REM_PASSWORD, remember ? BST_CHECKED : BST_UNCHECKED);
    dialog->SendMessage(WM_COMMAND, MAKELONG(IDOK, BN_CLICKED), LPARAM(dialog->GetDlgItem(IDOK)->m_hWnd));
  }
  const tagGlobalUserData& UserData() { return *userInfo.GetGlobalUserData(); }

  // Declared first so that the folders are in place before any other member can read or write
  // settings, and are removed after all of them are gone.
  LobbyFolders folders;
  VirtualClockScope clock;
  CGlobalUserInfo userInfo;
  CParameterGlobal parameters;
  CPlatformEvent events;
  CServerListData store;
  TreeHost host;
  EventProbe probe;
  CLogonMissionManager manager;
  CMissionList list;
  CMissionLogon logon;
  ReplyProbe replies;
  CAccountBook book;
  std::optional<tagServiceAccount> user;
  // Read by the service while the test changes it, hence atomic.
  std::atomic<DWORD> online{3};
  CLogonService service;
  // Declared last: it is destroyed first and so stops using the service, the book and the online
  // count before they go.
  CLoopbackServer server;
};

}  // namespace

TEST_F(LogonRoad, RightPasswordLogsOnFillsTheListAndRemembersTheAccount) {
  CDlgLogon* dialog = OpenAndCheckVersion();
  ASSERT_NE(dialog, nullptr);
  Confirm(dialog, u"alice", kPassword, true);
  // The form is hidden as soon as the logon starts, but it is not destroyed until the logon
  // succeeds.
  EXPECT_FALSE(dialog->IsWindowVisible());
  ASSERT_TRUE(PumpUntil([&] { return !probe.events.empty(); }));
  EXPECT_EQ(probe.events, std::vector<WPARAM>{PLATFORM_EVENT_LOGON});

  // The own user's data and the forms.
  EXPECT_EQ(UserData().dwUserID, user->userId);
  EXPECT_EQ(std::u16string(UserData().szAccounts), u"alice");
  EXPECT_EQ(std::u16string(UserData().szNickName), u"爱丽丝");
  // What stays in memory for later requests is the digest, not the password that was typed.
  EXPECT_EQ(std::u16string(UserData().szPassword), CMD5::PasswordDigest(kPassword));
  // Neither a custom face nor a signature yet.
  EXPECT_EQ(UserData().dwCustomID, 0u);
  EXPECT_EQ(std::u16string(UserData().szUnderWrite), u"");
  EXPECT_EQ(logon.GetDlgLogon(), nullptr);
  EXPECT_EQ(logon.m_hWnd, nullptr);
  EXPECT_EQ(parameters.m_bRememberPassword, 1);

  // The list that followed on the same link, in the store and the tree.
  ASSERT_NE(store.SearchGameKind(CLogonService::KIND_ID), nullptr);
  ASSERT_NE(store.SearchGameServer(7), nullptr);
  const HTREEITEM typeRow = store.SearchGameType(CLogonService::TYPE_ID)->m_hTreeItem;
  const HTREEITEM kindRow = store.SearchGameKind(CLogonService::KIND_ID)->m_hTreeItem;
  const HTREEITEM serverRow = store.SearchGameServer(7)->m_hTreeItem;
  ASSERT_NE(serverRow, nullptr);
  EXPECT_EQ(host.tree.GetParentItem(typeRow), host.tree.GetGameListRoot());
  EXPECT_EQ(host.tree.GetParentItem(kindRow), typeRow);
  EXPECT_EQ(host.tree.GetParentItem(serverRow), kindRow);
  EXPECT_EQ(host.tree.GetItemText(typeRow), CString(u"棋类游戏"));
  // The row's text holds the online count that the list brought, which is the fixture's starting
  // value of 3.
  EXPECT_EQ(host.tree.GetItemText(serverRow), CString(u"一号房间 [ 3 ]"));
  EXPECT_NE(host.tree.GetItemState(kindRow, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  // The counts the list's end asked for, then the list mission ends.
  online = 5;
  ASSERT_TRUE(PumpUntil([&] { return !list.IsMissionActive() && !manager.IsLinkConnected(); }));

  // The remembered account.
  CRegeditKey userInfo;
  ASSERT_TRUE(userInfo.OpenRegKey(u"UserInfo", false));
  EXPECT_EQ(userInfo.GetValue(u"LastUserID", 0), user->userId);
  CRegeditKey userKey;
  ASSERT_TRUE(userKey.OpenRegKey(UserKeyPath(user->userId).c_str(), false));
  TCHAR text[512] = {};
  ASSERT_TRUE(userKey.GetString(u"UserAccount", text, 512));
  EXPECT_EQ(std::u16string(text), u"alice");
  ASSERT_TRUE(userKey.GetString(u"UserPassword", text, 512));
  // The stored text must not be empty, or decoding it would prove nothing. It can be turned back
  // into the password, which is what fills the form the next time.
  ASSERT_NE(text[0], 0);
  TCHAR back[33] = {};
  ASSERT_TRUE(CEncrypt::XorCrevasse(text, back, 33));
  EXPECT_EQ(std::u16string(back), kPassword);
  ASSERT_TRUE(userKey.GetString(u"UserPassToken", text, 512));
  // A second entry keeps the digest under the stronger protection, and it has to come back
  // unchanged.
  EXPECT_EQ(CDataProtection::UnprotectText(text), CMD5::PasswordDigest(kPassword));
  // The odd spelling is the name under which the value is stored, so a corrected one would find
  // nothing.
  EXPECT_NE(userKey.GetValue(u"AcitveTimeToken", 0), 0u);

  // Neither the password nor its digest is anywhere in the clear.
  const std::string digest = Narrow(CMD5::PasswordDigest(kPassword));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.Root())) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = ReadFile(entry.path().string());
    // Both secrets are looked for as narrow and as two-byte text, since a file may hold either
    // form.
    for (const std::string& secret : {Narrow(kPassword), Utf16Bytes(kPassword), digest, Utf16Bytes(CMD5::PasswordDigest(kPassword))})
      EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
  }
  // With an empty registry file the search above would pass without having looked at anything.
  EXPECT_FALSE(ReadFile(GetRegistryFilePath()).empty());

  // A later logon window lists the account with its password filled in.
  logon.ShowLogon();
  CDlgLogon* again = logon.GetDlgLogon();
  ASSERT_NE(again, nullptr);
  CString account, password;
  again->GetDlgItemText(CDlgLogon::IDC_ACCOUNTS, account);
  again->GetDlgItemText(CDlgLogon::IDC_PASSWORD, password);
  EXPECT_EQ(account, CString(u"alice"));
  EXPECT_EQ(password, CString(kPassword));
  EXPECT_EQ(again->IsDlgButtonChecked(CDlgLogon::IDC_REM_PASSWORD), UINT(BST_CHECKED));
  // The window has to know that it filled in the password itself, because editing the account then
  // clears it.
  EXPECT_TRUE(again->IsPasswordSetByProgram());
}

TEST_F(LogonRoad, TheServiceSendsTheCustomFaceSignatureAndMatchPointsItKeeps) {
  // A signature longer than the logon item holds arrives cut, with its NUL.
  const std::u16string signature(MAX_UNDER_WRITE_BYTES / 2 + 4, u'长');
  {
    // Kept in a block of its own so that the database is unlocked again before the service needs
    // it for the logon.
    const auto lock = book.Database().Lock();
    CSqlStatement update(book.Database().Handle(),
                         "UPDATE accounts SET signature = ?2, custom_face_id = 7, match_points = 42 WHERE user_id = ?1");
    ASSERT_TRUE(update.Bind(1, std::int64_t(user->userId)).Bind(2, signature).Run());
  }
  CDlgLogon* dialog = OpenAndCheckVersion();
  ASSERT_NE(dialog, nullptr);
  Confirm(dialog, u"alice", kPassword, false);
  ASSERT_TRUE(PumpUntil([&] { return !probe.events.empty(); }));
  EXPECT_EQ(UserData().dwCustomID, 7u);
  EXPECT_EQ(std::u16string(UserData().szUnderWrite), signature.substr(0, MAX_UNDER_WRITE_BYTES / 2 - 1));
  EXPECT_EQ(UserData().lMatchScore, 42);
}

TEST_F(LogonRoad, WrongPasswordShowsTheServersTextAndReturnsToTheForm) {
  CDlgLogon* dialog = OpenAndCheckVersion();
  ASSERT_NE(dialog, nullptr);
  // Queued before the logon, since the box comes up while messages are being pumped.
  PushModalAnswer(IDOK);
  // Differs from the right password in the case of one letter, so a comparison that ignores case
  // would let it through.
  Confirm(dialog, u"alice", u"S3cret", true);
  ASSERT_TRUE(PumpUntil([&] { return PendingModalAnswers() == 0 && dialog->IsWindowVisible(); }));
  EXPECT_EQ(replies.failureText, u"帐号或密码不对，请重新输入。");
  EXPECT_EQ(UserData().dwUserID, 0u);
  EXPECT_FALSE(logon.IsMissionActive());
  // The status window is gone, while the form is kept and shown again with its fields.
  EXPECT_EQ(logon.m_hWnd, nullptr);
  EXPECT_TRUE(probe.events.empty());
  CRegeditKey userInfo;
  // Remembering was ticked, yet a failed logon must leave no account behind.
  EXPECT_FALSE(userInfo.OpenRegKey(u"UserInfo", false));
}

TEST_F(LogonRoad, FormChecksComeBeforeTheTermsAndStartNothing) {
  CDlgLogon* dialog = OpenAndCheckVersion();
  ASSERT_NE(dialog, nullptr);
  const int links = server.GetAcceptedCount();
  CString serverText;
  dialog->GetDlgItemText(CDlgLogon::IDC_SERVER, serverText);
  // One wrong form each. focus names the field that should be ready for typing after the box is
  // closed.
  struct Case {
    const char* name;
    std::u16string server, account, password;
    bool agreed;
    int focus;  // 0: not looked at
  };
  // Each row mends what the row before was stopped for, and the terms are agreed in none of them.
  // The focus in the account and password rows shows that the missing field was reported, not the
  // terms.
  const Case cases[] = {
      {"no server", u"", u"", u"", false, 0},
      {"no account", serverText.GetString(), u"", kPassword, false, CDlgLogon::IDC_ACCOUNTS},
      {"no password", serverText.GetString(), u"alice", u"", false, CDlgLogon::IDC_PASSWORD},
      {"terms not agreed", serverText.GetString(), u"alice", kPassword, false, 0},
  };
  for (const Case& c : cases) {
    // One answer a row: a second box in the same confirmation would find none waiting.
    PushModalAnswer(IDOK);
    dialog->SetDlgItemText(CDlgLogon::IDC_SERVER, c.server.c_str());
    dialog->CheckDlgButton(CDlgLogon::IDC_AGREE, c.agreed ? BST_CHECKED : BST_UNCHECKED);
    Confirm(dialog, c.account, c.password, false);
    EXPECT_EQ(PendingModalAnswers(), 0u) << c.name;
    EXPECT_TRUE(dialog->IsWindowVisible()) << c.name;
    EXPECT_FALSE(logon.IsMissionActive()) << c.name;
    if (c.focus != 0) {
      // A combo box keeps the focus in its edit field.
      const HWND control = dialog->GetDlgItem(c.focus)->m_hWnd;
      EXPECT_TRUE(::GetFocus() == control || ::GetParent(::GetFocus()) == control) << c.name;
    }
  }
  PumpPendingMessages();
  // The messages were pumped first, so a link begun in the background would have been counted
  // here.
  EXPECT_EQ(server.GetAcceptedCount(), links);
}

// A server that cannot be reached at the version check does not leave the
// logon window without its buttons: the user can try again by logging on.
TEST_F(LogonRoad, AFailedVersionCheckLeavesTheLogonButtonUsable) {
  // Keeps the port from being served by anyone, so the version check fails for certain.
  const CHeldPort closed;
  const WORD port = closed.GetPort();
  ASSERT_NE(port, 0);
  // Replaces the fixture's address before the window is opened.
  setenv("KESTRIMO_LOGON_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
  PushModalAnswer(IDOK);
  logon.ShowLogon();
  CDlgLogon* dialog = logon.GetDlgLogon();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->m_hWnd, nullptr);
  EXPECT_FALSE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());
  clock.Advance(CDlgLogon::CHECK_VERSION_DELAY_MS);
  // The box is closed and the mission has ended before the button is looked at, so the button is
  // not on merely because the check is still running.
  ASSERT_TRUE(PumpUntil([&] { return PendingModalAnswers() == 0 && !logon.IsMissionActive(); }));
  EXPECT_TRUE(PumpUntil([&] { return dialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }));
  EXPECT_TRUE(dialog->IsWindowVisible());
}

TEST_F(LogonRoad, VersionCheckRunsOnceAndNotDuringALogon) {
  CDlgLogon* dialog = OpenAndCheckVersion();
  ASSERT_NE(dialog, nullptr);
  const int links = server.GetAcceptedCount();
  EXPECT_EQ(links, 1);
  // Far past the check's delay: a timer that repeated would have opened a second link by now.
  clock.Advance(5000);
  PumpPendingMessages();
  EXPECT_EQ(server.GetAcceptedCount(), links);

  ASSERT_TRUE(logon.StartLogon(0));
  // The check would take the mission away from the running logon. It is refused and not kept for
  // later either, as the next line shows.
  EXPECT_FALSE(logon.StartVersionCheck());
  EXPECT_FALSE(logon.IsVersionCheckPending());
  logon.OnStatusCancel();
  EXPECT_FALSE(logon.IsMissionActive());
  EXPECT_TRUE(dialog->IsWindowVisible());
}

namespace {

// Builds the fixed part of a success reply. The items with optional data are appended behind it by
// AddItem.
std::vector<BYTE> SuccessRecord(DWORD userId, const std::u16string& nickname) {
  tagLogonSuccess record{};
  record.dwUserID = userId;
  record.wFaceID = 7;
  // Stops at the field's size, so a long nickname fills the field without a NUL and the reader has
  // to end the text itself.
  for (std::size_t i = 0; i < nickname.size() && i < LEN_NICKNAME; ++i) record.szNickName[i] = nickname[i];
  // Needs more than 32 bits, so a reader that cuts the amount to a DWORD is caught.
  record.qwSilver = 0x123456789ULL;
  // Neither 0 nor 1, to show that the reader turns any non-zero value into 1.
  record.cbShowLoadLabel = 9;
  std::vector<BYTE> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// Writes the size word, the type word and the data, low bytes first. A member item of {2, 30, 0}
// starts with 03 00 and its type. A declared size replaces the true one, so an item can claim more
// bytes than follow it.
void AddItem(std::vector<BYTE>& bytes, WORD type, std::vector<BYTE> data, int declared = -1) {
  const WORD size = declared < 0 ? WORD(data.size()) : WORD(declared);
  for (BYTE b : {BYTE(size), BYTE(size >> 8), BYTE(type), BYTE(type >> 8)}) bytes.push_back(b);
  bytes.insert(bytes.end(), data.begin(), data.end());
}

// The characters carry no NUL, so their number has to come from the item's size.
std::vector<BYTE> Signature(std::size_t chars, char16_t letter) {
  std::vector<BYTE> bytes(chars * 2);
  for (std::size_t i = 0; i < chars; ++i) {
    bytes[2 * i] = BYTE(letter);
    bytes[2 * i + 1] = BYTE(letter >> 8);
  }
  return bytes;
}

}  // namespace

TEST_F(LogonRoad, LogonRepliesFollowTheirSizeRules) {
  // Sub-command in the high word and main command in the low word, the same layout that MAKELONG
  // gives.
  const auto data = [](DWORD main, DWORD sub) { return DWORD(main | (sub << 16)); };
  struct Case {
    const char* name;
    DWORD command;
    std::vector<BYTE> bytes;
    bool result;
  };
  std::vector<BYTE> shortRecord = SuccessRecord(55, u"短");
  // One byte short of the 175 that the record takes.
  shortRecord.pop_back();
  // The sizes lie just around the right ones: at least 4 bytes for a failure, exactly 4 for a
  // finish and exactly 6 for an update. All are refused, and a refused reply may leave nothing in
  // the user's data.
  const Case cases[] = {
      {"success of 174 bytes", data(1, 100), shortRecord, false},
      {"failure of 3 bytes", data(1, 101), {0, 0, 0}, false},
      {"finish of 3 bytes", data(1, 102), {0, 0, 0}, false},
      {"finish of 5 bytes", data(1, 102), {0, 0, 0, 0, 0}, false},
      {"update of 5 bytes", data(1, 200), {0, 1, 0, 0, 0}, false},
      {"update of 7 bytes", data(1, 200), {0, 1, 0, 0, 0, 0, 0}, false},
      {"an unknown sub-command", data(1, 150), {}, false},
      {"below the range", data(1, 99), {}, false},
      {"another main command", data(2, 100), SuccessRecord(55, u"短"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logon.OnMissionData(c.command, c.bytes.data(), WORD(c.bytes.size())), c.result) << c.name;
    // Checked after each row, so a record that was partly copied before its size was looked at
    // would show here.
    EXPECT_EQ(UserData().dwUserID, 0u) << c.name;
  }
  EXPECT_TRUE(probe.events.empty());
}

TEST_F(LogonRoad, SuccessRecordAndItemsFillTheOwnUser) {
  // The items are appended behind the same record in each row; the other fields are what the own
  // user should hold afterwards.
  struct Case {
    const char* name;
    std::function<void(std::vector<BYTE>&)> items;
    BYTE memberOrder;
    WORD memberDays;
    std::u16string signature;
  };
  // The items are walked by their sizes. One of a known type with a wrong size is ignored without
  // refusing the whole reply, and an item read earlier keeps its effect when a later one ends the
  // walk. The member item is an order byte and a word of days, so {2, 1, 1} means order 2 and 1 +
  // 256 = 257 days.
  const Case cases[] = {
      {"no items", [](std::vector<BYTE>&) {}, 0, 0, u""},
      {"member item", [](std::vector<BYTE>& b) { AddItem(b, DTP_MEMBER_INFO, {2, 30, 0}); }, 2, 30, u""},
      {"member items of 2 and 4 bytes",
       [](std::vector<BYTE>& b) {
         // A member item takes three bytes; two and four are both left out, so neither a short nor
         // a long one changes the order.
         AddItem(b, DTP_MEMBER_INFO, {1, 5});
         AddItem(b, DTP_MEMBER_INFO, {1, 5, 0, 0});
       },
       0, 0, u""},
      {"signature of 64 bytes", [](std::vector<BYTE>& b) { AddItem(b, DTP_UNDER_WRITE, Signature(32, u'签')); }, 0, 0,
       std::u16string(32, u'签')},
      {"signature of 66 bytes", [](std::vector<BYTE>& b) { AddItem(b, DTP_UNDER_WRITE, Signature(33, u'签')); }, 0, 0,
       u""},
      {"a shorter signature replaces a longer one",
       [](std::vector<BYTE>& b) {
         // Written over the longer text, the three characters need their own NUL, or seventeen of
         // the old ones would still follow.
         AddItem(b, DTP_UNDER_WRITE, Signature(20, u'长'));
         AddItem(b, DTP_UNDER_WRITE, Signature(3, u'短'));
       },
       0, 0, u"短短短"},
      {"an empty signature clears the one before it",
       [](std::vector<BYTE>& b) {
         AddItem(b, DTP_UNDER_WRITE, Signature(3, u'长'));
         AddItem(b, DTP_UNDER_WRITE, {});
       },
       0, 0, u""},
      {"an item past the end stops the walk",
       [](std::vector<BYTE>& b) {
         AddItem(b, DTP_MEMBER_INFO, {1, 9, 0});
         // Claims 40 bytes where 4 follow. Reading on would run past the reply, so the walk ends,
         // but the member item before it counts.
         AddItem(b, DTP_UNDER_WRITE, Signature(2, u'a'), 40);
       },
       1, 9, u""},
      {"the end item stops the walk",
       [](std::vector<BYTE>& b) {
         // The member item behind the end item must not be seen, although it is complete.
         AddItem(b, DTP_NULL, {});
         AddItem(b, DTP_MEMBER_INFO, {1, 9, 0});
       },
       0, 0, u""},
      {"a head cut short is not read", [](std::vector<BYTE>& b) { b.insert(b.end(), {3, 0, 2}); }, 0, 0, u""},
      {"unknown items are skipped",
       [](std::vector<BYTE>& b) {
         // A type the client does not know is stepped over by its size of 5, so the item behind it
         // is still found.
         AddItem(b, 77, {1, 2, 3, 4, 5});
         AddItem(b, DTP_MEMBER_INFO, {2, 1, 1});
       },
       2, 257, u""},
  };
  for (const Case& c : cases) {
    // Clears what the row before left, so values that are expected to be 0 or empty come from this
    // reply.
    userInfo.ResetUserInfoData();
    // Twelve characters, two more than the user's data keeps.
    std::vector<BYTE> bytes = SuccessRecord(55, u"一二三四五六七八九十十一");
    c.items(bytes);
    ASSERT_TRUE(logon.OnMissionData(MAKELONG(1, 100), bytes.data(), WORD(bytes.size()))) << c.name;
    EXPECT_EQ(UserData().dwUserID, 55u) << c.name;
    EXPECT_EQ(UserData().wFaceID, 7) << c.name;
    EXPECT_EQ(std::u16string(UserData().szNickName), u"一二三四五六七八九十") << c.name;
    // The amount came through whole, above the 32-bit range.
    EXPECT_EQ(UserData().lSilver, SCORE(0x123456789LL)) << c.name;
    EXPECT_EQ(UserData().cbMemberOrder, c.memberOrder) << c.name;
    EXPECT_EQ(UserData().wMemberDays, c.memberDays) << c.name;
    EXPECT_EQ(std::u16string(UserData().szUnderWrite), c.signature) << c.name;
    EXPECT_EQ(parameters.m_bShowLoadLabel, 1) << c.name;
    EXPECT_EQ(logon.GetStatusText(), CString(u"正在获取游戏列表...")) << c.name;
  }
}

TEST_F(LogonRoad, CancellingTheStatusWindowReturnsToTheForm) {
  CDlgLogon* dialog = OpenAndCheckVersion();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(logon.StartLogon(0));
  ASSERT_NE(logon.m_hWnd, nullptr);
  // The success arrives before the user cancels, the latest moment at which the logon can still be
  // called off.
  const std::vector<BYTE> record = SuccessRecord(55, u"短");
  ASSERT_TRUE(logon.OnMissionData(MAKELONG(1, 100), record.data(), WORD(record.size())));
  logon.SendMessage(WM_COMMAND, MAKELONG(CDlgStatus::IDC_STATUS_CANCEL, BN_CLICKED),
                    LPARAM(logon.GetDlgItem(CDlgStatus::IDC_STATUS_CANCEL)->m_hWnd));
  EXPECT_EQ(logon.m_hWnd, nullptr);
  EXPECT_FALSE(logon.IsMissionActive());
  EXPECT_TRUE(dialog->IsWindowVisible());
  // Cancelling ends the mission and its window but does not take back the user data that the
  // success record filled in.
  EXPECT_EQ(UserData().dwUserID, 55u);
}

TEST_F(LogonRoad, AFailureWithoutTextShowsNoBoxButReturnsToTheForm) {
  CDlgLogon* dialog = OpenAndCheckVersion();
  ASSERT_NE(dialog, nullptr);
  std::vector<std::u16string> boxes;
  CInformation::SetBoxObserver([&](const CString& text, UINT, UINT) { boxes.push_back(text.GetString()); });
  // Four head bytes and then a text that is just its NUL. The second reply ends after the head and
  // has no text at all; both are accepted.
  const BYTE empty[6] = {0, 0, 0, 0, 0, 0};
  const BYTE headOnly[4] = {0, 0, 0, 0};
  for (const auto& [data, size] : {std::pair<const BYTE*, WORD>{empty, sizeof empty}, {headOnly, sizeof headOnly}}) {
    // Hidden as it would be during a logon, so that its return can be seen in each round.
    dialog->ShowWindow(SW_HIDE);
    EXPECT_TRUE(logon.OnMissionData(MAKELONG(1, 101), data, size));
    EXPECT_TRUE(dialog->IsWindowVisible()) << size;
  }
  // The observer refers to the local list, so it is taken off before the test ends.
  CInformation::SetBoxObserver(nullptr);
  EXPECT_TRUE(boxes.empty());
}

// A version check whose reply is refused is asked again on the next link:
// the retry never turns into a logon the user did not ask for.
TEST_F(LogonRoad, ARetriedVersionCheckAsksForTheVersionAgain) {
  // The probe would accept the bad reply and so hide the refusal that this test is about.
  manager.RemoveMissionItem(&replies);
  // Guards the list of requests, which the server's session writes while the test reads it.
  std::mutex lock;
  std::vector<std::pair<WORD, WORD>> requests;
  CLoopbackServer broken([&](CPeerSession& session) {
    tagPeerUnit unit;
    while (session.ReadUnit(unit, NET_WAIT_MS)) {
      // Taken under the lock and used after it, so the lock is not held while a reply is sent.
      std::size_t count = 0;
      {
        std::lock_guard guard(lock);
        requests.emplace_back(unit.head.wMainCmdID, unit.head.wSubCmdID);
        count = requests.size();
      }
      if (count == 1) {
        // An update demand one byte short.
        const BYTE notify[5] = {0, 1, 0, 0, 0};
        session.SendUnit(MDM_GP_LOGON, SUB_GP_UPDATE_NOTIFY, notify, sizeof notify);
      } else {
        session.SendUnit(MDM_GP_LOGON, SUB_GP_VERSION_ACCEPTED);
      }
    }
  });
  setenv("KESTRIMO_LOGON_SERVER", ("127.0.0.1:" + std::to_string(broken.GetPort())).c_str(), 1);
  logon.ShowLogon();
  CDlgLogon* dialog = logon.GetDlgLogon();
  ASSERT_NE(dialog, nullptr);
  clock.Advance(CDlgLogon::CHECK_VERSION_DELAY_MS);
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard guard(lock);
    return !requests.empty();
  }));
  // A link that stayed open would end with the answer time-out.
  clock.Advance(CMissionManager::ANSWER_TIMEOUT_MS);
  ASSERT_TRUE(PumpUntil([&] { return dialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }));
  ASSERT_TRUE(PumpUntil([&] { return !logon.IsMissionActive() && !manager.IsLinkConnected(); }));
  // No session is running after this, so the list can be read below without the lock.
  broken.Stop();
  // The time-out may also end the second link before its answer is read.
  const std::pair<WORD, WORD> versionCheck{MDM_GP_LOGON, SUB_GP_VERSION_CHECK};
  EXPECT_GE(requests.size(), 2u);
  // As many version checks as there were requests: one logon request among them would make the
  // lists differ.
  EXPECT_EQ(requests, (std::vector<std::pair<WORD, WORD>>(requests.size(), versionCheck)));
  EXPECT_TRUE(probe.events.empty());
}

// A finish with no success before it is refused, which ends the link at
// once; the logon that the user asked for is tried again, and then the
// user is told.
TEST_F(LogonRoad, AFinishWithoutASuccessLogsNobodyOn) {
  manager.RemoveMissionItem(&replies);
  std::atomic<int> logons{0};
  std::atomic<int> links{0};
  CLoopbackServer broken([&](CPeerSession& session) {
    ++links;
    tagPeerUnit unit;
    // Leaves without a reply unless the first request is a logon by account, so logons counts just
    // those.
    if (!session.ReadUnit(unit, NET_WAIT_MS) || unit.head.wSubCmdID != SUB_GP_LOGON_ACCOUNTS) return;
    char16_t account[LEN_ACCOUNTS] = {};
    // The account is copied out only when the request has the full record's size, so the copy
    // cannot run past its end.
    if (unit.data.size() == sizeof(tagLogonAccounts))
      std::memcpy(account, unit.data.data() + offsetof(tagLogonAccounts, szAccounts), sizeof account);
    if (std::u16string(account) == u"alice") ++logons;
    const BYTE finish[4] = {1, 0, 2, 0};
    session.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_FINISH, finish, sizeof finish);
    // Keeps this end open, so it is the client's refusal that closes the link and not the server.
    session.Stall(NET_WAIT_MS);
  });
  // The version check runs against the fixture's good server; the address in the form is changed
  // after it, so just the logon meets the broken one.
  CDlgLogon* dialog = OpenAndCheckVersion();
  ASSERT_NE(dialog, nullptr);
  const std::string address = "127.0.0.1:" + std::to_string(broken.GetPort());
  dialog->SetDlgItemText(CDlgLogon::IDC_SERVER, std::u16string(address.begin(), address.end()).c_str());
  std::vector<std::u16string> boxes;
  CInformation::SetBoxObserver([&](const CString& text, UINT, UINT) { boxes.push_back(text.GetString()); });
  PushModalAnswer(IDOK);
  Confirm(dialog, u"alice", kPassword, false);
  ASSERT_TRUE(PumpUntil([&] { return PendingModalAnswers() == 0 && dialog->IsWindowVisible(); }));
  CInformation::SetBoxObserver(nullptr);
  broken.Stop();
  EXPECT_EQ(boxes, std::vector<std::u16string>{u"连接服务器出现问题，请重新尝试！"});
  // Each attempt uses a new link and sends the same account again. The one box comes after the
  // last attempt, not after each.
  EXPECT_EQ(links.load(), CMissionManager::MAX_ATTEMPTS);
  EXPECT_EQ(logons.load(), CMissionManager::MAX_ATTEMPTS);
  EXPECT_EQ(UserData().dwUserID, 0u);
  EXPECT_TRUE(probe.events.empty());
  // The refused reply carried 1 here, so a 0 shows that its data was not stored.
  EXPECT_EQ(parameters.m_wLogonFinishData[0], 0);
  EXPECT_FALSE(logon.IsMissionActive());
}

TEST_F(LogonRoad, AnUpdateThatMayWaitGoesOnWhenDeclined) {
  // The single answer is No. The notice sets the second byte and not the first, which makes the
  // update optional.
  PushModalAnswer(IDNO);
  const BYTE notify[6] = {0, 1, 0, 0, 0, 0};
  EXPECT_TRUE(logon.OnMissionData(MAKELONG(1, 200), notify, sizeof notify));
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST_F(LogonRoad, RememberedAccountsInTheWindow) {
  // Writes an account the way a remembered one is kept. An empty password is stored as an empty
  // text without being scrambled, which marks the account as remembered without its password.
  const auto remember = [](DWORD id, const std::u16string& account, const std::u16string& password) {
    CRegeditKey key;
    ASSERT_TRUE(key.OpenRegKey(UserKeyPath(id).c_str(), true));
    key.WriteValue(u"UserAccount", account.c_str());
    TCHAR scrambled[512] = {};
    if (!password.empty()) {
      ASSERT_TRUE(CEncrypt::XorEncrypt(password.c_str(), scrambled, 512));
    }
    key.WriteValue(u"UserPassword", scrambled);
  };
  remember(1001, u"bob", u"pw-bob");
  remember(1002, u"carol", u"");
  remember(1003, u"dave", u"pw-dave");

  struct Case {
    const char* name;
    DWORD lastUserId;
    const char16_t* account;
    const char16_t* password;
    bool remembered;
  };
  // Without a last user the first account is chosen. The account without a password has to leave
  // the tick off, or the next logon would seem to remember it.
  const Case cases[] = {
      {"no last user: the first", 0, u"bob", u"pw-bob", true},
      {"the last user", 1003, u"dave", u"pw-dave", true},
      {"no password remembered", 1002, u"carol", u"", false},
  };
  for (const Case& c : cases) {
    CRegeditKey userInfo;
    ASSERT_TRUE(userInfo.OpenRegKey(u"UserInfo", true));
    // Written before the dialog is made, because the accounts and the last user are read while it
    // is being created.
    userInfo.WriteValue(u"LastUserID", c.lastUserId);
    CDlgLogon dialog;
    ASSERT_TRUE(dialog.Create(CDlgLogon::IDD_LOGON, nullptr)) << c.name;
    CString account, password;
    dialog.GetDlgItemText(CDlgLogon::IDC_ACCOUNTS, account);
    dialog.GetDlgItemText(CDlgLogon::IDC_PASSWORD, password);
    EXPECT_EQ(account, CString(c.account)) << c.name;
    EXPECT_EQ(password, CString(c.password)) << c.name;
    EXPECT_EQ(dialog.IsDlgButtonChecked(CDlgLogon::IDC_REM_PASSWORD) == BST_CHECKED, c.remembered) << c.name;
    EXPECT_EQ(dialog.GetAccountsInfo().m_nElementCount, 3) << c.name;
  }

  // Typing into the account box empties a remembered password.
  CRegeditKey userInfo;
  ASSERT_TRUE(userInfo.OpenRegKey(u"UserInfo", true));
  userInfo.WriteValue(u"LastUserID", DWORD(1001));
  CDlgLogon dialog;
  ASSERT_TRUE(dialog.Create(CDlgLogon::IDD_LOGON, nullptr));
  // Makes sure the password came from the registry. One typed by the user would be no test of the
  // clearing.
  ASSERT_TRUE(dialog.IsPasswordSetByProgram());
  // The notice a combo box sends when its text is edited. It is sent by hand, so the account's
  // text itself does not change.
  dialog.SendMessage(WM_COMMAND, MAKELONG(CDlgLogon::IDC_ACCOUNTS, CBN_EDITCHANGE),
                     LPARAM(dialog.GetDlgItem(CDlgLogon::IDC_ACCOUNTS)->m_hWnd));
  CString password;
  dialog.GetDlgItemText(CDlgLogon::IDC_PASSWORD, password);
  EXPECT_EQ(password, CString(u""));
  EXPECT_EQ(dialog.IsDlgButtonChecked(CDlgLogon::IDC_REM_PASSWORD), UINT(BST_UNCHECKED));

  // "清除记录" deletes the selected account's key and selects the next.
  CDlgLogon deleting;
  // The last user is still 1001, so this window opens with that account selected.
  ASSERT_TRUE(deleting.Create(CDlgLogon::IDD_LOGON, nullptr));
  CString before;
  deleting.GetDlgItemText(CDlgLogon::IDC_ACCOUNTS, before);
  deleting.SendMessage(WM_COMMAND, MAKELONG(CDlgLogon::IDC_DELETE_RECORD, BN_CLICKED),
                       LPARAM(deleting.GetDlgItem(CDlgLogon::IDC_DELETE_RECORD)->m_hWnd));
  CRegeditKey gone;
  EXPECT_FALSE(gone.OpenRegKey(u"UserInfo\\1001", false));
  // The neighbouring account is untouched; the deletion must not reach the common key above them.
  EXPECT_TRUE(gone.OpenRegKey(u"UserInfo\\1003", false));
  CString after;
  deleting.GetDlgItemText(CDlgLogon::IDC_ACCOUNTS, after);
  EXPECT_EQ(before, CString(u"bob"));
  // Account 1002 follows 1001, so the form is filled with the next one instead of being left
  // empty.
  EXPECT_EQ(after, CString(u"carol"));
}

TEST_F(LogonRoad, MalformedRepliesOnTheWireAreDroppedAndTheLinkTriedAgain) {
  std::atomic<int> links{0};
  CLoopbackServer bad([&links](CPeerSession& session) {
    // Keeps this link's own number, so the choice below does not depend on links that come later.
    const int link = ++links;
    tagPeerUnit unit;
    if (!session.ReadUnit(unit, NET_WAIT_MS) || unit.head.wSubCmdID != SUB_GP_LOGON_ACCOUNTS) return;
    if (link == 1) {
      // A success record one byte short, then a kind record one byte short.
      const std::vector<BYTE> success(sizeof(tagLogonSuccess) - 1, 1);
      session.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_SUCCESS, success.data(), success.size());
      const std::vector<BYTE> kind(145, 2);
      session.SendUnit(2, 101, kind.data(), kind.size());
      // The server stays silent with the link open, so a new link can come about only by the
      // client giving this one up.
      session.Stall(NET_WAIT_MS);
      return;
    }
    // Four head bytes and the text without a NUL, so the client has to take its length from the
    // size of the reply.
    std::vector<BYTE> failure(4, 0);
    for (char16_t c : std::u16string(u"稍后再试")) failure.insert(failure.end(), {BYTE(c), BYTE(c >> 8)});
    session.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_FAILURE, failure.data(), failure.size());
    session.Stall(NET_WAIT_MS);
  });
  CDlgLogon* dialog = OpenAndCheckVersion();
  ASSERT_NE(dialog, nullptr);
  const std::string address = "127.0.0.1:" + std::to_string(bad.GetPort());
  dialog->SetDlgItemText(CDlgLogon::IDC_SERVER, std::u16string(address.begin(), address.end()).c_str());
  PushModalAnswer(IDOK);
  Confirm(dialog, u"alice", kPassword, false);
  ASSERT_TRUE(PumpUntil([&] { return PendingModalAnswers() == 0 && dialog->IsWindowVisible(); }));
  // The proper failure on the second link ends the logon. It is an answer, so no further attempt
  // follows.
  EXPECT_EQ(links.load(), 2);
  EXPECT_EQ(replies.failureText, u"稍后再试");
  EXPECT_EQ(UserData().dwUserID, 0u);
  EXPECT_TRUE(store.GetKindItems().empty());
  EXPECT_TRUE(probe.events.empty());
  EXPECT_FALSE(logon.IsMissionActive());
  bad.Stop();
}

TEST_F(LogonRoad, WindowsTakeTheSizeOfTheirPictures) {
  logon.ShowStatusWindow(u"正在连接服务器，请耐心稍候片刻...");
  ASSERT_NE(logon.m_hWnd, nullptr);
  CRect status;
  logon.GetWindowRect(&status);
  EXPECT_EQ(status.Width(), 420);
  EXPECT_EQ(status.Height(), 110);
  // The point moves every 20 ms and starts again after 100.
  const auto ticks = [&](int n) {
    for (int i = 0; i < n; ++i) clock.Advance(20);
  };
  EXPECT_EQ(logon.GetProgress(), 0u);
  ticks(30);
  EXPECT_EQ(logon.GetProgress(), 30u);
  ticks(70);
  // 100 is a position of its own before the wrap, so a full round takes 101 ticks.
  EXPECT_EQ(logon.GetProgress(), 100u);
  ticks(1);
  EXPECT_EQ(logon.GetProgress(), 0u);
  logon.OnStatusCancel();
  EXPECT_EQ(logon.m_hWnd, nullptr);

  // No logon window was opened in this test; cancelling the status window brought it up.
  CDlgLogon* dialog = logon.GetDlgLogon();
  ASSERT_NE(dialog, nullptr);
  CRect window;
  dialog->GetWindowRect(&window);
  EXPECT_EQ(window.Width(), 720);
  EXPECT_EQ(window.Height(), 440);
  // Centred on the screen at its own size.
  EXPECT_LE(std::abs(window.CenterPoint().x - ::GetSystemMetrics(SM_CXSCREEN) / 2), 1);
  EXPECT_LE(std::abs(window.CenterPoint().y - ::GetSystemMetrics(SM_CYSCREEN) / 2), 1);
  // The notice page fills the right half.
  CWnd* notice = dialog->GetDlgItem(CDlgLogon::IDC_PUBLICIZE);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->IsWindowVisible());
  CRect pane;
  notice->GetWindowRect(&pane);
  // Turns screen coordinates into ones counted from the window's corner, so the result does not
  // depend on where the window stands.
  pane.OffsetRect(-window.left, -window.top);
  // 355 pixels in from the right edge to 5, so x runs from 365 to 715 and y from 80 to 434.
  EXPECT_EQ(pane, CRect(720 - 355, 80, 720 - 5, 440 - 6));
  auto* page = dynamic_cast<CPlazaViewItem*>(notice);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetBrowseAddress(), SiteLink(u"/notice"));
  CRect close;
  dialog->GetDlgItem(IDCANCEL)->GetWindowRect(&close);
  EXPECT_EQ(close.left - window.left, 720 - 28);
  EXPECT_EQ(close.top - window.top, 5);
  // The address field exists, hidden and disabled, and the form still takes the server's address
  // from it. Other tests redirect a logon by setting its text.
  EXPECT_FALSE(dialog->GetDlgItem(CDlgLogon::IDC_SERVER)->IsWindowVisible());
  EXPECT_FALSE(dialog->GetDlgItem(CDlgLogon::IDC_SERVER)->IsWindowEnabled());
  EXPECT_EQ(dialog->IsDlgButtonChecked(CDlgLogon::IDC_AGREE), UINT(BST_CHECKED));
}

namespace {

// Reads the client area row by row from the top. Two pictures of one window can be compared as
// vectors as long as its size stays the same.
std::vector<COLORREF> WindowPixels(CWnd& window) {
  CRect client;
  window.GetClientRect(&client);
  HDC dc = ::GetDC(window.m_hWnd);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) pixels.push_back(::GetPixel(dc, x, y));
  ::ReleaseDC(window.m_hWnd, dc);
  return pixels;
}

}  // namespace

// Each step of the point draws again only the bit of the bar it passed,
// and the window then looks as when it is drawn whole.
TEST_F(LogonRoad, TheMovingPointRedrawsOnlyWhatItPassed) {
  logon.ShowStatusWindow(u"正在连接服务器，请耐心稍候片刻...");
  ASSERT_NE(logon.m_hWnd, nullptr);
  // Lets the first full drawing finish, or its update area would be mixed with that of the first
  // step.
  PumpPendingMessages();
  for (int step = 1; step <= 101; ++step) {
    SCOPED_TRACE(step);
    // Sent straight to the window instead of through the clock, so each pass of the loop is
    // exactly one step.
    logon.SendMessage(WM_TIMER, CDlgStatus::IDI_STATUS, 0);
    CRect update;
    // Asked for before messages are pumped, since drawing empties the update area.
    ASSERT_TRUE(::GetUpdateRect(logon.m_hWnd, &update, FALSE));
    EXPECT_LE(update.Height(), 16);
    // The step back from 100 to 0 empties the whole bar.
    EXPECT_LE(update.Width(), step == 101 ? 250 : 20);
    PumpPendingMessages();
    // Reading each pixel is slow, so the full comparison is made for one step along the way and
    // for the jump back to the start.
    if (step != 37 && step != 101) continue;
    const std::vector<COLORREF> stepped = WindowPixels(logon);
    // Draws the whole window at once; a bit that the small updates missed would now look
    // different.
    logon.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(stepped, WindowPixels(logon));
  }
}

TEST_F(LogonRoad, WindowsAreDraggedByTheirOwnArea) {
  CDlgLogon* dialog = OpenLogonAndStatus();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char* name;
    CWnd* window;
    POINT press;  // client point
    bool moves;
  };
  const Case cases[] = {
      {"status window, anywhere", &logon, {200, 90}, true},
      {"logon window, top band", dialog, {400, 20}, true},
      {"logon window, below the band", dialog, {400, 60}, false},
  };
  for (const Case& c : cases) {
    // Starts each case from the same corner, whatever the case before moved.
    c.window->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    // The two windows overlap, and the press has to reach the one that is meant.
    c.window->BringWindowToTop();
    PumpPendingMessages();
    CRect before;
    c.window->GetWindowRect(&before);
    // The third case presses 60 pixels down, below the band that moves the window, and so expects
    // no movement from the same drag.
    DragWithLeftButton(*c.window, c.press, 30, 20);
    CRect after;
    c.window->GetWindowRect(&after);
    EXPECT_EQ(after.left - before.left, c.moves ? 30 : 0) << c.name;
    EXPECT_EQ(after.top - before.top, c.moves ? 20 : 0) << c.name;
    // A window that kept the mouse after the button came up would take the clicks of the next
    // case.
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
  }
  logon.OnStatusCancel();
}

namespace {

// The shown or hidden layered pop-up that a window owns, or null.
HWND LayeredPopupOf(const CWnd& window) {
  // The callback cannot capture anything, so the owner looked for and the result travel through
  // the pointer in its parameter.
  struct Search {
    HWND owner;
    HWND found;
  } search{window.m_hWnd, nullptr};
  ::EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        // Both conditions have to hold, owned by this window and layered, so an ordinary pop-up of
        // the same owner is passed over. Returning FALSE ends the search at the first match.
        auto* s = reinterpret_cast<Search*>(param);
        if (::GetWindow(hwnd, GW_OWNER) != s->owner || (::GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0)
          return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      LPARAM(&search));
  return search.found;
}

CRect WindowRectOf(HWND hwnd) {
  CRect rect;
  ::GetWindowRect(hwnd, &rect);
  return rect;
}

}  // namespace

// The picture's edge outside each window's region is a layered pop-up over
// the window that goes with it and passes clicks on to the window.
TEST_F(LogonRoad, SkinEdgesFollowTheirWindowsAndLetTheirControlsBeClicked) {
  CDlgLogon* dialog = OpenLogonAndStatus();
  ASSERT_NE(dialog, nullptr);
  PumpPendingMessages();
  for (CWnd* window : {static_cast<CWnd*>(&logon), static_cast<CWnd*>(dialog)}) {
    const HWND popup = LayeredPopupOf(*window);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(::IsWindowVisible(popup));
    EXPECT_EQ(WindowRectOf(popup), WindowRectOf(window->m_hWnd));
    // The edge is the window's own picture, not black.
    const Surface edge = WindowPicture(popup);
    const Surface own = WindowPicture(window->m_hWnd);
    const CRect rect = WindowRectOf(popup);
    // Ten pixels in from the lower right, where the edge has to show the same colour as the
    // window's own picture.
    const POINT corner{rect.Width() - 10, rect.Height() - 10};
    EXPECT_EQ(edge.At(corner.x, corner.y), own.At(corner.x, corner.y));
    // The mask drops the top byte, so a black pixel is recognised whatever that byte holds.
    EXPECT_NE(edge.At(corner.x, corner.y) & 0xFFFFFF, 0u);
    // Over the window's region it shows the window.
    EXPECT_EQ(edge.At(rect.Width() / 2, rect.Height() / 2), own.At(rect.Width() / 2, rect.Height() / 2));
    window->SetWindowPos(nullptr, 40, 50, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    // Compared without pumping messages: the pop-up has to move within the call that moves its
    // window, not some time later.
    EXPECT_EQ(WindowRectOf(popup), WindowRectOf(window->m_hWnd));
  }
  const HWND logonEdge = LayeredPopupOf(*dialog);
  // The left edge halfway down is checked too, since the corner alone would not show that the side
  // is drawn.
  EXPECT_EQ(WindowPicture(logonEdge).At(2, 200), WindowPicture(dialog->m_hWnd).At(2, 200));

  // The logon window's edit takes the focus through the pop-up.
  dialog->BringWindowToTop();
  CWnd* password = dialog->GetDlgItem(CDlgLogon::IDC_PASSWORD);
  ASSERT_NE(password, nullptr);
  // The pop-up lies over this point, so the edit gets the focus only if the click passes through
  // it.
  InjectClick(password->m_hWnd, {5, 5});
  PumpPendingMessages();
  EXPECT_EQ(::GetFocus(), password->m_hWnd);
  dialog->ShowWindow(SW_HIDE);
  EXPECT_FALSE(::IsWindowVisible(logonEdge));
  dialog->ShowWindow(SW_SHOW);
  EXPECT_TRUE(::IsWindowVisible(logonEdge));

  // The status window's cancel button takes a click through its pop-up, and
  // the pop-up goes with the window.
  logon.BringWindowToTop();
  // Taken before the click, because afterwards there is no window left to find it by.
  const HWND statusEdge = LayeredPopupOf(logon);
  CWnd* cancel = logon.GetDlgItem(CDlgStatus::IDC_STATUS_CANCEL);
  ASSERT_NE(cancel, nullptr);
  InjectClick(cancel->m_hWnd, {5, 5});
  PumpPendingMessages();
  EXPECT_EQ(logon.m_hWnd, nullptr);
  EXPECT_FALSE(::IsWindow(statusEdge));
}

// A forced update, once its box is answered, starts the updater of the
// work directory with "RunByClient"; without the updater the user is told
// (and offered the site). The program ends in every case.
TEST_F(LogonRoad, ForcedUpdatesStartTheUpdaterAndQuit) {
  // Not a web address: the site is not opened in a browser from a test.
  setenv("KESTRIMO_SITE_ROOT", "no-site", 1);
  // must and advice are the first two bytes of the notice, and started tells whether the updater
  // should have run.
  struct Case {
    const char* name;
    BYTE must, advice;
    bool updaterInstalled;
    std::vector<int> answers;  // the boxes, in order
    bool started;
  };
  // Only (0, 1) asks whether to update, so it takes a Yes before the box of the update itself.
  // Closing that box keeps the updater from starting but does not keep the program running.
  // Without an updater a second box follows.
  const Case cases[] = {
      {"(0, 0)", 0, 0, true, {IDOK}, true},
      {"(1, 0)", 1, 0, true, {IDOK}, true},
      {"(1, 1)", 1, 1, true, {IDOK}, true},
      {"(0, 1) and yes", 0, 1, true, {IDYES, IDOK}, true},
      {"(0, 0), the first box closed", 0, 0, true, {IDCANCEL}, false},
      {"(0, 0), no updater", 0, 0, false, {IDOK, IDOK}, false},
  };
  for (const Case& c : cases) {
    std::optional<FakeUpdater> updater;
    // Made anew for each row and gone after it, so a row without an updater finds none in the work
    // directory.
    if (c.updaterInstalled) updater.emplace(folders.Work());
    for (int answer : c.answers) PushModalAnswer(answer);
    const BYTE notify[6] = {c.must, c.advice, 0, 0, 0, 0};
    EXPECT_TRUE(logon.OnMissionData(MAKELONG(1, 200), notify, sizeof notify)) << c.name;
    EXPECT_EQ(PendingModalAnswers(), 0u) << c.name;
    EXPECT_FALSE(logon.IsMissionActive()) << c.name;
    if (c.started) {
      // The updater is a process of its own, so its arguments are waited for rather than read at
      // once.
      EXPECT_EQ(updater->WaitForArguments(), std::optional<std::string>("RunByClient")) << c.name;
    } else if (updater.has_value()) {
      EXPECT_FALSE(updater->HasRun()) << c.name;
    }
    bool quit = false;
    MSG msg;
    // Takes the messages up to and including the quit, so that the next row cannot take this row's
    // quit for its own.
    while (!quit && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit = true;
      else DispatchMessage(&msg);
    }
    EXPECT_TRUE(quit) << c.name;
  }
  unsetenv("KESTRIMO_SITE_ROOT");
}

// The own custom face comes from the local store at logon success; a face
// the store lacks is asked for when the logon is finished.
TEST_F(LogonRoad, TheOwnCustomFaceComesFromTheStoreOrIsAskedFor) {
  CCustomFaceManager faces;
  // Requests for a missing face go to the probe, which notes the user they are for.
  faces.SetDownloadWindow(probe.m_hWnd);
  std::vector<DWORD> pixels(CUSTOM_FACE_WIDTH * CUSTOM_FACE_HEIGHT, 0xFF336699);
  // The face is stored under both the user and the face number, so another number for the same
  // user is not found.
  ASSERT_TRUE(faces.SaveUserCustomFace(55, 9, pixels.data()));
  struct Case {
    DWORD customID;
    DWORD expectedSize;
    std::vector<DWORD> expectedDownloads;
  };
  // Face 9 is in the store and is loaded. Face 10 is not, so it is asked for by the user id 55 and
  // not by its own number. With 0 the user has no custom face, and nothing is loaded or asked for.
  const Case cases[] = {{9, sizeof(tagCustomFaceInfo), {}}, {10, 0, {55}}, {0, 0, {}}};
  for (const Case& c : cases) {
    userInfo.ResetUserInfoData();
    probe.downloads.clear();
    std::vector<BYTE> record = SuccessRecord(55, u"有头像");
    // The bytes are copied into a real record, changed there and copied back, which avoids reading
    // the byte buffer through a record pointer.
    tagLogonSuccess success;
    std::memcpy(&success, record.data(), sizeof success);
    success.dwCustomID = c.customID;
    std::memcpy(record.data(), &success, sizeof success);
    ASSERT_TRUE(logon.OnMissionData(MDM_GP_LOGON | (SUB_GP_LOGON_SUCCESS << 16), record.data(), WORD(record.size())));
    EXPECT_EQ(UserData().CustomFaceInfo.dwDataSize, c.expectedSize) << c.customID;
    if (c.expectedSize != 0) {
      EXPECT_EQ(UserData().CustomFaceInfo.dwCustomFace[0], 0xFF336699u);
    }
    // Called by hand in place of the end of the logon, since the success record alone sends no
    // request.
    logon.RequestOwnCustomFace();
    EXPECT_EQ(probe.downloads, c.expectedDownloads) << c.customID;
  }
}
