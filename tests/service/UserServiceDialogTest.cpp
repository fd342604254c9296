// The client's user services against the service: the password page
// changes the stored password only for the right old one (its boxes empty
// when the answer shows), the profile page reads the security e-mail the
// service keeps, and the face download queue
// gets the custom face a user uploaded (or hears that there is none); every
// system face the face window offers is one the service takes.

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/shell/CDlgService.h"
#include "lobby/shell/CMissionDownload.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/facelore/CFaceItemSelectWnd.h"
#include "platform/quilstone/CMD5.h"
#include "platform/win32/ModalScript.h"
#include "lobby/base/FixedText.h"
#include "protocol/UserProfileRecords.h"
#include "tests/service/LobbyServiceFixture.h"
#include "tests/facelore/FaceloreFolders.h"

namespace lobbyservice {
namespace {

// Records what the download queue reports, in three parallel vectors: entry i of each one comes
// from the same call. Release does nothing because the test keeps the object on its stack.
class FaceEvents : public ICustomFaceEvent {
public:
  void Release() override {}
  void* QueryInterface(REFGUID, DWORD) override { return nullptr; }
  bool OnEventSystemFace(DWORD, WORD) override { return true; }
  bool OnEventCustomFace(DWORD userID, DWORD customID, const tagCustomFaceInfo& face) override {
    users.push_back(userID);
    customIds.push_back(customID);
    // One pixel is enough to recognise the picture, since the upload below fills the whole face
    // with a single colour.
    firstPixels.push_back(face.dwCustomFace[0]);
    return true;
  }
  std::vector<DWORD> users, customIds, firstPixels;
};

// Runs a real service window against the fixture's server. SetUp makes the client look logged on
// as player01 without going through a logon, and the box observer collects message texts for the
// tests to search.
class UserServiceDialogTest : public LobbyServiceFixture {
protected:
  void SetUp() override {
    // The face store's folders moved the settings: point them at the service again.
    CGlobalServer::SetLastServerName(LoopbackAddressOf(server.GetPort()).c_str());
    ClearModalAnswers();
    // The observer captures this fixture, so TearDown has to take it out again before the object
    // goes away.
    CInformation::SetBoxObserver([this](const CString& text, UINT, UINT) { boxes.push_back(text.GetString()); });
    own = AddAccount(u"player01", u"旧名字", true);
    tagGlobalUserData& user = *userInfo.GetGlobalUserData();
    CopyFixedText(user.szAccounts, 16, u"player01");
    // The client keeps the digest, not the typed password: 32 hexadecimal digits and a terminator
    // fill the 33 characters.
    CopyFixedText(user.szPassword, 33, CMD5::PasswordDigest(u"pw-player01").c_str());
  }
  void TearDown() override {
    // A test that never created the window, or has already closed it, leaves m_hWnd null.
    if (window.m_hWnd != nullptr) window.DestroyWindow();
    CInformation::SetBoxObserver(nullptr);
    // An answer still queued means that a box the test counted on never appeared.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    PumpPendingMessages();
  }
  bool HasBox(const std::u16string& text) { return std::find(boxes.begin(), boxes.end(), text) != boxes.end(); }

  // Members are built in this order, so the face folders are in place before the face manager and
  // the window exist.
  FaceloreFolders faceFolders;
  CPlatformEvent events;
  CCustomFaceManager faceManager;
  std::vector<std::u16string> boxes;
  CDlgService window;
  DWORD own = 0;
};

TEST_F(UserServiceDialogTest, ThePasswordPageChangesTheStoredPassword) {
  // Marks the profile as already read. It is the same flag that the e-mail test below waits for
  // after creating the window.
  userInfo.GetGlobalUserData()->cbProfileQueried = 1;
  ASSERT_TRUE(window.Create(CDlgService::IDD_SERVICE, nullptr));
  window.GetServiceBar().SelectItem(&window.GetPasswordPage());
  CDlgServicePassword& page = window.GetPasswordPage();
  page.SetDlgItemText(CDlgServicePassword::IDC_OLD_PASSWORD, u"pw-player01");
  page.SetDlgItemText(CDlgServicePassword::IDC_NEW_PASSWORD, u"Newpass99");
  page.SetDlgItemText(CDlgServicePassword::IDC_CONFIRM_PASSWORD, u"Newpass99");
  // What the three boxes show while the answer is up.
  std::vector<int> typedLengths;
  // This replaces the fixture's observer, so it must add to boxes itself or HasBox would never
  // find the answer.
  CInformation::SetBoxObserver([&](const CString& text, UINT, UINT) {
    boxes.push_back(text.GetString());
    for (int id : {CDlgServicePassword::IDC_OLD_PASSWORD, CDlgServicePassword::IDC_NEW_PASSWORD,
                   CDlgServicePassword::IDC_CONFIRM_PASSWORD})
      typedLengths.push_back(page.GetDlgItem(id)->GetWindowTextLength());
  });
  // The answer has to be queued before the click, because the box appears while the test is still
  // pumping messages and nobody is there to press a button.
  PushModalAnswer(IDOK);  // the box that says so
  page.OnBnClickedModifyPassword();
  // Waits for the end of the mission as well as for the box, so that the checks below don't run in
  // the middle of the exchange.
  ASSERT_TRUE(PumpUntil([&] { return HasBox(u"登录密码修改成功！") && !page.IsMissionActive(); }));
  // Each box adds three lengths, so exactly three zeros also prove that only one box came up.
  EXPECT_EQ(typedLengths, std::vector<int>({0, 0, 0}));
  // Checks the service's side both ways: the new digest is accepted and the old one no longer is.
  // The client's own copy is compared after that.
  EXPECT_TRUE(book.Check(u"player01", CMD5::PasswordDigest(u"Newpass99")));
  EXPECT_FALSE(book.Check(u"player01", CMD5::PasswordDigest(u"pw-player01")));
  EXPECT_EQ(std::u16string(FixedText(userInfo.GetGlobalUserData()->szPassword, 33).GetString()),
            CMD5::PasswordDigest(u"Newpass99"));
}

TEST_F(UserServiceDialogTest, TheProfilePageReadsTheSecurityEmail) {
  {
    // The lock lasts only for this block. It must be released before the window is created, as the
    // service reads the same account database to answer it.
    const auto lock = book.Database().Lock();
    CSqlStatement(book.Database().Handle(), "UPDATE accounts SET email = 'me@example.org' WHERE user_id = ?1")
        .Bind(1, std::int64_t(own))
        .Run();
  }
  ASSERT_TRUE(window.Create(CDlgService::IDD_SERVICE, nullptr));
  ASSERT_TRUE(PumpUntil([&] { return userInfo.GetGlobalUserData()->cbProfileQueried != 0; }));
  EXPECT_EQ(std::u16string(FixedText(userInfo.GetGlobalUserData()->szSecurityEmail, 33).GetString()), u"me@example.org");
}

TEST_F(UserServiceDialogTest, TheDownloadQueueGetsUploadedFacesAndHearsOfMissingOnes) {
  const DWORD artist = AddAccount(u"artist", u"画家", true);
  const DWORD plain = AddAccount(u"plain", u"素人");
  // The artist's upload, as the face window sends it.
  tagCustomFaceRequest upload{};
  upload.dwUserID = artist;
  upload.cbMemberOrder = 2;
  // One opaque test colour for every pixel. The vector holds width times height values, which is
  // what the memcpy below takes its bytes from.
  const std::vector<DWORD> pixels(CUSTOM_FACE_WIDTH * CUSTOM_FACE_HEIGHT, 0xFF336699);
  std::memcpy(upload.dwCustomFace, pixels.data(), sizeof upload.dwCustomFace);
  {
    CMissionManager manager;
    // A minimal mission that sends the record as soon as the connection is up and keeps the
    // replies. The size is compared before the cast, so a reply of another length is ignored and
    // the wait below fails instead of reading past the data.
    struct Upload : CMissionItem {
      const tagCustomFaceRequest* record = nullptr;
      std::vector<tagUserFaceInfo> replies;
      bool OnMissionConnected(INT error) override {
        if (error == 0) GetMissionManager()->SendData(MDM_GP_USER_SERVICE, SUB_GP_CUSTOM_FACE_INFO, record, sizeof *record);
        return true;
      }
      bool OnMissionClosed(BYTE) override { return true; }
      bool OnMissionData(DWORD command, const void* data, WORD size) override {
        if (HIWORD(command) == SUB_GP_USER_FACE_INFO && size == sizeof(tagUserFaceInfo))
          replies.push_back(*static_cast<const tagUserFaceInfo*>(data));
        return true;
      }
    } sender;
    // The record is set before the mission is activated, because OnMissionConnected sends from
    // this pointer.
    sender.record = &upload;
    manager.InsertMissionItem(&sender);
    manager.SetCustomServer(LoopbackAddressOf(server.GetPort()).c_str());
    ASSERT_TRUE(manager.AvtiveMissionItem(&sender, false));
    ASSERT_TRUE(PumpUntil([&] { return !sender.replies.empty(); }));
    // The service gives the picture a nonzero number and stores the same number in the artist's
    // account row.
    const DWORD customId = sender.replies[0].dwCustomID;
    EXPECT_NE(customId, 0u);
    EXPECT_EQ(Count("SELECT custom_face_id FROM accounts WHERE user_id = ?1", artist), customId);
  }
  CMissionManager manager;
  manager.SetCustomServer(LoopbackAddressOf(server.GetPort()).c_str());
  FaceEvents faces;
  CMissionDownload download(manager, &faces);
  // The user without a face goes first, so the queue has to get past a "none" answer before it
  // reaches the artist.
  download.AddDownloadUser(plain);
  download.AddDownloadUser(artist);
  ASSERT_TRUE(PumpUntil([&] { return download.GetQueuedUsers().empty(); }));
  // Both users have left the queue but only the artist raised an event: a missing face is dropped
  // without calling the sink.
  ASSERT_EQ(faces.users, std::vector<DWORD>{artist});
  EXPECT_EQ(faces.customIds[0], DWORD(Count("SELECT custom_face_id FROM accounts WHERE user_id = ?1", artist)));
  EXPECT_EQ(faces.firstPixels[0], 0xFF336699u);
}

TEST_F(UserServiceDialogTest, EverySystemFaceTheFaceWindowOffersIsTaken) {
  // The face window offers the picker's full set.
  CFaceItemSelectWnd picker;
  picker.SetAllowItemFull(true);
  const WORD offered = picker.GetItemCount();
  // Makes sure that the loop goes beyond the basic faces; with only those on offer the test would
  // prove too little.
  ASSERT_GT(offered, CFaceItemSelectWnd::BASIC_FACE_COUNT);
  RawClient link(server.GetPort());
  ASSERT_FALSE(LogOnLink(link, u"player01", u"pw-player01").empty());
  // All requests share one link, and each reply is awaited before the next request, so a reply
  // can't be taken for that of another face.
  for (WORD face = 0; face < offered; ++face) {
    const tagSystemFaceRequest request{face, own};
    std::vector<BYTE> bytes(sizeof request);
    std::memcpy(bytes.data(), &request, sizeof request);
    ASSERT_TRUE(link.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_SYSTEM_FACE_INFO, bytes));
    ASSERT_TRUE(link.WaitUnit(MDM_GP_USER_SERVICE, SUB_GP_USER_FACE_INFO)) << face;
    tagUserFaceInfo reply{};
    ASSERT_EQ(link.last.size(), sizeof reply);
    std::memcpy(&reply, link.last.data(), sizeof reply);
    // The unary plus hands the macro a plain value instead of a reference to a field inside the
    // wire record.
    EXPECT_EQ(+reply.wFaceID, face);
    EXPECT_EQ(Count("SELECT face_id FROM accounts WHERE user_id = ?1", own), face);
  }
}

}  // namespace
}  // namespace lobbyservice
