/*
 * Runs the profile page, the password page and the face window against a scripted peer that
 * records requests and returns prepared replies. The base fixture fills the global user data,
 * listens for platform events and collects message box texts. The tests queue answers for modal
 * boxes before pressing a button, then pump messages until the request has arrived and the mission
 * or dialog has ended. They then check the bytes sent, the user data and the announced events.
 * Refused input must leave the peer without requests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/FixedText.h"
#include "lobby/shell/CDlgCustomFace.h"
#include "lobby/shell/CDlgService.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/cordwain/CInformation.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/quilstone/CEncrypt.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinDialog.h"
#include "tests/facelore/FaceloreFolders.h"
#include "tests/lobby/PlatformEventWindow.h"
#include "tests/lobby/ServicePeer.h"

namespace {

// SetUp stores this ID in the user data, and the tests look for the same value in the requests and
// face events.
constexpr DWORD kOwnUser = 600;

// Gives the password as 32 hexadecimal digits. The zeroed buffer has a 33rd place for the
// terminator, which the conversion to a string relies on.
std::u16string Digest(const char16_t* password) {
  TCHAR digest[33] = {};
  CEncrypt::MD5Encrypt(password, digest);
  return digest;
}

// Reads at most chars UTF-16 units starting at a byte offset and stops early at a NUL or where no
// whole unit is left. With 68 bytes, offset 4 and 32 units, the last unit ends at byte 67 and
// still fits.
std::u16string TextAt(const std::vector<BYTE>& data, std::size_t offset, std::size_t chars) {
  std::u16string text;
  for (std::size_t i = 0; i < chars && offset + 2 * i + 1 < data.size(); ++i) {
    char16_t c = 0;
    // Copied bytewise because the offset can be odd: the nickname in its request starts at byte 5.
    std::memcpy(&c, data.data() + offset + 2 * i, 2);
    if (c == 0)
      break;
    text += c;
  }
  return text;
}

// Keeps what the face window announces, in order of arrival. Release does nothing because the
// object is a member of the fixture, which owns it.
class RecordingFaceEvents : public ICustomFaceEvent {
public:
  void Release() override {}
  void* QueryInterface(REFGUID, DWORD) override { return nullptr; }
  bool OnEventSystemFace(DWORD userID, WORD faceID) override {
    m_SystemFaces.emplace_back(userID, faceID);
    return true;
  }
  bool OnEventCustomFace(DWORD userID, DWORD customID, const tagCustomFaceInfo& face) override {
    m_CustomFaces.emplace_back(userID, customID);
    // Copies just the size out of the record, so nothing here depends on how long the passed
    // reference stays valid.
    m_LastCustomSize = face.dwDataSize;
    return true;
  }
  std::vector<std::pair<DWORD, WORD>> m_SystemFaces;
  std::vector<std::pair<DWORD, DWORD>> m_CustomFaces;
  DWORD m_LastCustomSize = 0;
};

// Member order matters for the pointers between members: the listener and the user data must be
// there while windows and pages run. Derived fixtures call this SetUp first and this TearDown
// last.
class UserServiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClearModalAnswers();
    tagGlobalUserData& own = Own();
    own.dwUserID = kOwnUser;
    own.wFaceID = 2;
    own.cbGender = 1;
    // Two is the lowest order at which the face window shows its custom tab, and requests that
    // carry the member order are checked for this value.
    own.cbMemberOrder = 2;
    CopyFixedText(own.szAccounts, 16, u"player01");
    CopyFixedText(own.szNickName, 11, u"旧名字");
    // The user data holds the digest, not the typed text, so a form must be given "oldpass1" to
    // match it.
    CopyFixedText(own.szPassword, 33, Digest(u"oldpass1").c_str());
    m_Events.RegisterEventWnd(m_Listener);
    // The observer captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    CInformation::SetBoxObserver([this](const CString& text, UINT, UINT) { m_Boxes.push_back(text.GetString()); });
  }
  void TearDown() override {
    CInformation::SetBoxObserver(nullptr);
    // An answer left in the queue means that an expected box never opened. Clearing afterwards
    // keeps it from answering a box in the next test.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
  }
  tagGlobalUserData& Own() { return *m_UserInfo.GetGlobalUserData(); }
  // The server name is shared state, so it has to be set before the window or button that starts
  // the mission.
  void UseServer(service::ServicePeer& peer) { CGlobalServer::SetLastServerName(peer.Address().c_str()); }
  // The requests of sub-command sub seen by the peer.
  static std::vector<tagPeerUnit> Of(const std::vector<tagPeerUnit>& requests, WORD sub) {
    // Keeps the order of arrival, so index 1 is the second request of that kind. Units of another
    // main command than 3 are left out.
    std::vector<tagPeerUnit> found;
    for (const tagPeerUnit& unit : requests)
      if (unit.head.wMainCmdID == 3 && unit.head.wSubCmdID == sub)
        found.push_back(unit);
    return found;
  }

  FaceloreFolders m_Folders;
  CGlobalUserInfo m_UserInfo;
  CPlatformEvent m_Events;
  CCustomFaceManager m_FaceManager;
  EventWindow m_Listener;
  std::vector<std::u16string> m_Boxes;
};

// The profile reply: the marker, then the security e-mail as item 5.
std::vector<service::Reply> ProfileReply(const std::u16string& email) {
  std::vector<BYTE> data(4, 0);
  data[0] = 1;
  const WORD size = WORD(2 * (email.size() + 1));
  const WORD type = 5;
  data.insert(data.end(), {BYTE(size), BYTE(size >> 8), BYTE(type), 0});
  const auto* text = reinterpret_cast<const BYTE*>(email.c_str());
  // The size includes the terminator, which c_str() guarantees to be there behind the last
  // character.
  data.insert(data.end(), text, text + size);
  return {{3, 301, data}};
}

// The first window sends the query as it is created; the second finds the queried flag set in the
// user data and sends none.
TEST_F(UserServiceTest, ProfileIsQueriedOncePerLogon) {
  service::ServicePeer peer([](const tagPeerUnit& request) {
    return request.head.wSubCmdID == 302 ? ProfileReply(u"me@mail.test") : std::vector<service::Reply>{};
  });
  UseServer(peer);
  {
    CDlgService window;
    ASSERT_TRUE(window.Create(CDlgService::IDD_SERVICE, nullptr)) << Utf8FromUtf16(window.GetCreateError().GetString());
    CDlgServiceIndividual& page = window.GetIndividualPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    // Until the profile has arrived the modify button is disabled, so fields that are not filled
    // yet cannot be sent back.
    EXPECT_FALSE(page.GetDlgItem(CDlgServiceIndividual::IDC_MODIFY_INDIVIDUAL)->IsWindowEnabled());
    // Waits for the mission's end as well as the flag, so the checks below see the page after it
    // has finished with the reply.
    ASSERT_TRUE(PumpUntil([&] { return Own().cbProfileQueried != 0 && !page.IsMissionActive(); }));
    const auto queries = Of(peer.Requests(), 302);
    ASSERT_EQ(queries.size(), 1u);
    DWORD asked = 0;
    ASSERT_EQ(queries[0].data.size(), 4u);
    std::memcpy(&asked, queries[0].data.data(), 4);
    EXPECT_EQ(asked, kOwnUser);
    EXPECT_EQ(std::u16string(FixedText(Own().szSecurityEmail, 33).GetString()), u"me@mail.test");
    CString shown;
    page.GetDlgItemText(CDlgServiceIndividual::IDC_SECURITY_EMAIL, shown);
    EXPECT_EQ(std::u16string(shown.GetString()), u"me@mail.test");
    EXPECT_TRUE(page.GetDlgItem(CDlgServiceIndividual::IDC_MODIFY_INDIVIDUAL)->IsWindowEnabled());
    CString account;
    page.GetDlgItemText(CDlgServiceIndividual::IDC_ACCOUNTS, account);
    EXPECT_EQ(std::u16string(account.GetString()), u"player01");
    window.DestroyWindow();
  }
  CDlgService again;
  ASSERT_TRUE(again.Create(CDlgService::IDD_SERVICE, nullptr));
  PumpPendingMessages();
  // A request code of 0 shows that no request is waiting on the new page; the count below shows
  // that none went out either.
  EXPECT_EQ(again.GetIndividualPage().GetRequestCode(), 0);
  EXPECT_EQ(Of(peer.Requests(), 302).size(), 1u);
  again.DestroyWindow();
}

// Opens the service window with a profile that counts as already queried, so requests seen by the
// peer come from the button a test presses.
class ProfilePageTest : public UserServiceTest {
protected:
  void SetUp() override {
    UserServiceTest::SetUp();
    // Must be set before Create, because creating the window with a zero flag starts the profile
    // query.
    Own().cbProfileQueried = 1;
    CopyFixedText(Own().szUnderWrite, 33, u"old words");
    ASSERT_TRUE(m_Window.Create(CDlgService::IDD_SERVICE, nullptr));
  }
  void TearDown() override {
    m_Window.DestroyWindow();
    UserServiceTest::TearDown();
  }
  CDlgServiceIndividual& Page() { return m_Window.GetIndividualPage(); }
  // Also true before a mission has started, so the waits combine it with the number of requests
  // the peer has received.
  bool Finished() { return !Page().IsMissionActive(); }

  CDlgService m_Window;
};

// The request has 27 bytes: four leading bytes, the member order at byte 4, and a fixed field of
// 11 UTF-16 units from byte 5, so 4 + 1 + 22.
TEST_F(ProfilePageTest, NicknameChangeSendsTheMemberOrderAndChangesOnlyTheNickname) {
  service::ServicePeer peer([](const tagPeerUnit& request) {
    return request.head.wSubCmdID == 304 ? std::vector<service::Reply>{{3, 900, service::Success(0, u"")}}
                                         : std::vector<service::Reply>{};
  });
  UseServer(peer);
  const tagGlobalUserData before = Own();
  // Answers are used in the order they are queued: Yes to the question, then the text and OK for
  // the edit box.
  PushModalAnswer(IDYES);
  PushModalAnswer(ModalAnswer{IDOK, 0, CDlgStringEdit::IDC_STRING, u"新名字", false});
  Page().OnBnClickedModifyNickName();
  ASSERT_TRUE(PumpUntil([&] { return Of(peer.Requests(), 304).size() == 1 && Finished(); }));
  const tagPeerUnit request = Of(peer.Requests(), 304)[0];
  ASSERT_EQ(request.data.size(), 27u);
  EXPECT_EQ(request.data[4], 2);
  EXPECT_EQ(TextAt(request.data, 5, 11), u"新名字");

  EXPECT_EQ(std::u16string(FixedText(Own().szNickName, 11).GetString()), u"新名字");
  // Puts the new nickname into the earlier snapshot and compares the whole structure, so a change
  // to another field fails the test too.
  tagGlobalUserData expected = before;
  std::memcpy(expected.szNickName, Own().szNickName, sizeof expected.szNickName);
  EXPECT_EQ(std::memcmp(&expected, &Own(), sizeof expected), 0);
  EXPECT_EQ(m_Listener.m_Events, (std::vector<WORD>{PLATFORM_EVENT_USER_INFO}));
}

// Covers both ways out: No at the question, where the edit box must not open, and Yes followed by
// Cancel in the edit box.
TEST_F(ProfilePageTest, NicknameChangeIsAskedFirst) {
  service::ServicePeer peer([](const tagPeerUnit&) { return std::vector<service::Reply>{}; });
  UseServer(peer);
  PushModalAnswer(IDNO);
  Page().OnBnClickedModifyNickName();
  PushModalAnswer(IDYES);
  PushModalAnswer(IDCANCEL);
  Page().OnBnClickedModifyNickName();
  PumpPendingMessages();
  EXPECT_TRUE(peer.Requests().empty());
  EXPECT_EQ(Page().GetRequestCode(), 0);
}

TEST_F(ProfilePageTest, ProfileChangeCarriesTheSignatureOnlyWhenGiven) {
  service::ServicePeer peer([](const tagPeerUnit& request) {
    // The negative code in a success reply must not turn it into a refusal: the page still stores
    // the change.
    return request.head.wSubCmdID == 303 ? std::vector<service::Reply>{{3, 900, service::Success(-5, u"")}}
                                         : std::vector<service::Reply>{};
  });
  UseServer(peer);
  // CheckDlgButton changes just the named button, so the other one of the pair is cleared by hand.
  Page().CheckDlgButton(CDlgServiceIndividual::IDC_GENDER_MAN, BST_UNCHECKED);
  Page().CheckDlgButton(CDlgServiceIndividual::IDC_GENDER_WOMAN, BST_CHECKED);
  Page().SetDlgItemText(CDlgServiceIndividual::IDC_UNDER_WRITE, u"   ");
  Page().OnBnClickedModifyIndividual();
  ASSERT_TRUE(PumpUntil([&] { return Of(peer.Requests(), 303).size() == 1 && Finished(); }));
  const tagPeerUnit empty = Of(peer.Requests(), 303)[0];
  // Blanks are trimmed to an empty signature, which adds no item. The fixed part remains, 7 bytes
  // with the gender at byte 0 and the user ID at byte 3.
  ASSERT_EQ(empty.data.size(), 7u);
  EXPECT_EQ(empty.data[0], 0);  // female
  DWORD user = 0;
  std::memcpy(&user, empty.data.data() + 3, 4);
  EXPECT_EQ(user, kOwnUser);
  EXPECT_EQ(Own().cbGender, 0);
  // Leaving the item out still clears the stored signature; "old words" from SetUp must be gone.
  EXPECT_EQ(std::u16string(FixedText(Own().szUnderWrite, 33).GetString()), u"");

  Page().SetDlgItemText(CDlgServiceIndividual::IDC_UNDER_WRITE, u"  hello  ");
  Page().OnBnClickedModifyIndividual();
  ASSERT_TRUE(PumpUntil([&] { return Of(peer.Requests(), 303).size() == 2 && Finished(); }));
  const tagPeerUnit signed_ = Of(peer.Requests(), 303)[1];
  // The item follows the fixed 7 bytes: a 4-byte head, then "hello" with its terminator in 12
  // bytes, 23 in all. The type is at byte 9 and the text at byte 11.
  ASSERT_EQ(signed_.data.size(), 7u + 4 + 2 * (5 + 1));
  EXPECT_EQ(signed_.data[9], 3);  // item type
  EXPECT_EQ(TextAt(signed_.data, 11, 32), u"hello");
  EXPECT_EQ(std::u16string(FixedText(Own().szUnderWrite, 33).GetString()), u"hello");
  EXPECT_EQ(std::u16string(FixedText(Own().szNickName, 11).GetString()), u"旧名字");
  // One event for each of the two accepted changes.
  EXPECT_EQ(m_Listener.m_Events.size(), 2u);
}

TEST_F(ProfilePageTest, SecurityEmailNeedsAnAtAfterItsFirstCharacter) {
  service::ServicePeer peer([](const tagPeerUnit& request) {
    return request.head.wSubCmdID == 410 ? std::vector<service::Reply>{{3, 901, service::Failure(u"不行")}}
                                         : std::vector<service::Reply>{};
  });
  UseServer(peer);
  // Three ways to fail: no text, an @ at index 0, and no @ at all. Each shows the same box and
  // sends nothing.
  for (const char16_t* refused : {u"", u"@mail.test", u"nomail"}) {
    SCOPED_TRACE(Utf8FromUtf16(refused));
    m_Boxes.clear();
    PushModalAnswer(IDOK);
    Page().SetDlgItemText(CDlgServiceIndividual::IDC_SECURITY_EMAIL, refused);
    Page().OnBnClickedModifyEmail();
    EXPECT_EQ(m_Boxes, (std::vector<std::u16string>{u"请输入正确的密保邮箱地址！"}));
  }
  PumpPendingMessages();
  EXPECT_TRUE(peer.Requests().empty());

  m_Boxes.clear();
  PushModalAnswer(IDOK);
  Page().SetDlgItemText(CDlgServiceIndividual::IDC_SECURITY_EMAIL, u"a@mail.test");
  Page().OnBnClickedModifyEmail();
  // The refusal box is awaited too, because a finished mission alone does not prove that its text
  // has been shown.
  ASSERT_TRUE(PumpUntil([&] { return Of(peer.Requests(), 410).size() == 1 && Finished() && !m_Boxes.empty(); }));
  const tagPeerUnit request = Of(peer.Requests(), 410)[0];
  // Four leading bytes and a fixed field of 32 UTF-16 units make 4 + 64 = 68, whatever the length
  // of the address.
  ASSERT_EQ(request.data.size(), 68u);
  EXPECT_EQ(TextAt(request.data, 4, 32), u"a@mail.test");
  // The server refused: its text is shown and nothing is stored.
  EXPECT_EQ(m_Boxes, (std::vector<std::u16string>{u"不行"}));
  EXPECT_EQ(std::u16string(FixedText(Own().szSecurityEmail, 33).GetString()), u"");
  EXPECT_TRUE(Page().GetDlgItem(CDlgServiceIndividual::IDC_MODIFY_EMAIL)->IsWindowEnabled());
}

// Selects the password page through the service bar and requires that it then has a window, since
// the tests write straight into its controls.
class PasswordPageTest : public UserServiceTest {
protected:
  void SetUp() override {
    UserServiceTest::SetUp();
    Own().cbProfileQueried = 1;
    ASSERT_TRUE(m_Window.Create(CDlgService::IDD_SERVICE, nullptr));
    m_Window.GetServiceBar().SelectItem(&m_Window.GetPasswordPage());
    ASSERT_NE(Page().m_hWnd, nullptr);
  }
  void TearDown() override {
    m_Window.DestroyWindow();
    UserServiceTest::TearDown();
  }
  CDlgServicePassword& Page() { return m_Window.GetPasswordPage(); }
  // Fills the three fields without pressing the button; the tests call the click handler
  // themselves.
  void Type(const char16_t* old, const char16_t* fresh, const char16_t* confirm) {
    Page().SetDlgItemText(CDlgServicePassword::IDC_OLD_PASSWORD, old);
    Page().SetDlgItemText(CDlgServicePassword::IDC_NEW_PASSWORD, fresh);
    Page().SetDlgItemText(CDlgServicePassword::IDC_CONFIRM_PASSWORD, confirm);
  }

  CDlgService m_Window;
};

TEST_F(PasswordPageTest, RefusalsSendNothing) {
  service::ServicePeer peer([](const tagPeerUnit&) { return std::vector<service::Reply>{}; });
  UseServer(peer);
  struct Case {
    const char16_t* old;
    const char16_t* fresh;
    const char16_t* confirm;
    const char16_t* message;
  };
  // Each row breaks one rule and keeps the others, so the message shows which check refused the
  // input. The last row repeats the old password correctly in all three fields.
  const Case cases[] = {
      {u"", u"newpass1", u"newpass1", u"原帐号密码错误，请重新输入！"},
      {u"wrongpass", u"newpass1", u"newpass1", u"原帐号密码错误，请重新输入！"},
      {u"oldpass1", u"newpass1", u"newpass2", u"两次输入的新帐号密码不一致，请重新输入！"},
      {u"oldpass1", u"oldpass1", u"oldpass1", u"您所输入的新密码与原密码一致，请重新输入新密码！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromUtf16(c.message));
    m_Boxes.clear();
    PushModalAnswer(IDOK);
    Type(c.old, c.fresh, c.confirm);
    Page().OnBnClickedModifyPassword();
    EXPECT_EQ(m_Boxes, (std::vector<std::u16string>{c.message}));
    EXPECT_FALSE(Page().IsMissionActive());
  }
  PumpPendingMessages();
  EXPECT_TRUE(peer.Requests().empty());
  // A refusal must also leave the stored digest as it was.
  EXPECT_EQ(std::u16string(FixedText(Own().szPassword, 33).GetString()), Digest(u"oldpass1"));
}

TEST_F(PasswordPageTest, AcceptedChangeSendsBothDigestsAndKeepsTheNewOne) {
  service::ServicePeer peer([](const tagPeerUnit& request) {
    return request.head.wSubCmdID == 101 ? std::vector<service::Reply>{{3, 900, service::Success(0, u"")}}
                                         : std::vector<service::Reply>{};
  });
  UseServer(peer);
  Type(u"oldpass1", u"newpass9", u"newpass9");
  Page().OnBnClickedModifyPassword();
  ASSERT_TRUE(PumpUntil([&] { return Of(peer.Requests(), 101).size() == 1 && !Page().IsMissionActive(); }));
  const tagPeerUnit request = Of(peer.Requests(), 101)[0];
  // Four bytes for the user ID and two digest fields of 33 units: 4 + 66 + 66 = 136. The new
  // digest comes first, at byte 4, and the old one at byte 70.
  ASSERT_EQ(request.data.size(), 136u);
  DWORD user = 0;
  std::memcpy(&user, request.data.data(), 4);
  EXPECT_EQ(user, kOwnUser);
  EXPECT_EQ(TextAt(request.data, 4, 33), Digest(u"newpass9"));
  EXPECT_EQ(TextAt(request.data, 70, 33), Digest(u"oldpass1"));
  EXPECT_EQ(std::u16string(FixedText(Own().szPassword, 33).GetString()), Digest(u"newpass9"));
  // After an accepted change the typed password must not stay in the field, and the button must be
  // ready for another change.
  CString left;
  Page().GetDlgItemText(CDlgServicePassword::IDC_NEW_PASSWORD, left);
  EXPECT_TRUE(left.IsEmpty());
  EXPECT_TRUE(Page().GetDlgItem(CDlgServicePassword::IDC_MODIFY_PASSWORD)->IsWindowEnabled());
}

// Ended asks for the dialog's end state through its window handle, so it has to be called before
// DestroyWindow. The event recorder belongs to the fixture and outlives the windows that the tests
// create locally.
class FaceWindowTest : public UserServiceTest {
protected:
  bool Ended(CDlgCustomFace& window, INT_PTR* result = nullptr) { return IsDialogEnded(window.m_hWnd, result); }
  RecordingFaceEvents m_FaceEvents;
};

TEST_F(FaceWindowTest, CustomTabNeedsMemberOrderTwo) {
  // Tests both sides of the limit: order 1 gives one tab, order 2 gives two. The order is set
  // before Create, which builds the tabs.
  for (BYTE order : {BYTE(1), BYTE(2)}) {
    Own().cbMemberOrder = order;
    CDlgCustomFace window;
    ASSERT_TRUE(window.Create(CDlgCustomFace::IDD_CUSTOM_FACE, nullptr));
    EXPECT_EQ(window.GetTabControl().GetItemCount(), order >= 2 ? 2 : 1);
    window.DestroyWindow();
  }
}

// OK and Cancel stand below the tab page, inside the window.
TEST_F(FaceWindowTest, TheButtonsStandOutsideTheTabPage) {
  CDlgCustomFace window;
  ASSERT_TRUE(window.Create(CDlgCustomFace::IDD_CUSTOM_FACE, nullptr));
  CRect client, tab;
  window.GetClientRect(&client);
  window.GetTabControl().GetWindowRect(&tab);
  // GetWindowRect gives screen coordinates; the tab and the buttons are converted to the window's
  // client area so that they can be compared with it.
  window.ScreenToClient(&tab);
  for (int id : {IDOK, IDCANCEL}) {
    CRect button;
    window.GetDlgItem(id)->GetWindowRect(&button);
    window.ScreenToClient(&button);
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(&button, &tab)) << id;
    EXPECT_GE(button.top, tab.bottom) << id;
    EXPECT_LE(button.bottom, client.bottom) << id;
    EXPECT_LE(button.right, client.right) << id;
  }
  window.DestroyWindow();
}

// OK without a choice and OK with the face already in use, number 2 from SetUp, both end the
// dialog without asking the server.
TEST_F(FaceWindowTest, UnchangedOrSameFaceClosesWithoutARequest) {
  service::ServicePeer peer([](const tagPeerUnit&) { return std::vector<service::Reply>{}; });
  UseServer(peer);
  CDlgCustomFace unchanged;
  ASSERT_TRUE(unchanged.Create(CDlgCustomFace::IDD_CUSTOM_FACE, nullptr));
  unchanged.SendMessage(WM_COMMAND, IDOK);
  INT_PTR result = 0;
  EXPECT_TRUE(Ended(unchanged, &result));
  EXPECT_EQ(result, IDOK);
  unchanged.DestroyWindow();

  CDlgCustomFace same;
  ASSERT_TRUE(same.Create(CDlgCustomFace::IDD_CUSTOM_FACE, nullptr));
  same.OnEventFaceSelect(Own().wFaceID);
  same.SendMessage(WM_COMMAND, IDOK);
  EXPECT_TRUE(Ended(same));
  same.DestroyWindow();
  PumpPendingMessages();
  EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(FaceWindowTest, SystemFaceIsSentAndAShortReplyIsRefused) {
  // Counts the replies so that the first one alone is cut short; atomic, so the count holds even
  // if the handler runs on another thread.
  std::atomic<int> replies{0};
  service::ServicePeer peer([&](const tagPeerUnit& request) {
    if (request.head.wSubCmdID != 201)
      return std::vector<service::Reply>{};
    const tagUserFaceInfo info{7, 0};
    std::vector<BYTE> data = service::Bytes(info);
    if (replies++ == 0)
      data.pop_back();  // 5 bytes
    return std::vector<service::Reply>{{3, 200, data}};
  });
  UseServer(peer);
  CDlgCustomFace window;
  window.SetCustomFaceEvent(&m_FaceEvents);
  ASSERT_TRUE(window.Create(CDlgCustomFace::IDD_CUSTOM_FACE, nullptr));
  window.OnEventFaceSelect(7);
  EXPECT_EQ(window.GetMode(), CDlgCustomFace::MODE_SYSTEM);
  // The short reply closes the link as bad data; the retry gets a good one.
  window.SendMessage(WM_COMMAND, IDOK);
  ASSERT_TRUE(PumpUntil([&] { return Ended(window); }));
  const auto requests = Of(peer.Requests(), 201);
  // Two requests show the retry, while the single recorded event further down shows that the short
  // reply announced nothing.
  ASSERT_EQ(requests.size(), 2u);
  // The request is the face number in 2 bytes followed by the user ID in 4.
  ASSERT_EQ(requests[0].data.size(), 6u);
  WORD face = 0;
  DWORD user = 0;
  std::memcpy(&face, requests[0].data.data(), 2);
  std::memcpy(&user, requests[0].data.data() + 2, 4);
  EXPECT_EQ(face, 7);
  EXPECT_EQ(user, kOwnUser);
  EXPECT_EQ(m_FaceEvents.m_SystemFaces, (std::vector<std::pair<DWORD, WORD>>{{kOwnUser, 7}}));
  EXPECT_TRUE(m_FaceEvents.m_CustomFaces.empty());
  window.DestroyWindow();
}

// Hands the reply straight to the window, without a peer, to check the refusal apart from the
// retry.
TEST_F(FaceWindowTest, ShortReplyLeavesTheWindowOpen) {
  CDlgCustomFace window;
  window.SetCustomFaceEvent(&m_FaceEvents);
  ASSERT_TRUE(window.Create(CDlgCustomFace::IDD_CUSTOM_FACE, nullptr));
  const BYTE reply[5] = {7, 0, 0, 0, 0};
  // The command has the main part in the low word and the sub part in the high word: 3 and 200.
  // Five bytes are one short of the 6-byte face record, so the result is false.
  EXPECT_FALSE(window.OnMissionData(DWORD(3) | DWORD(200) << 16, reply, 5));
  EXPECT_FALSE(Ended(window));
  EXPECT_TRUE(m_FaceEvents.m_SystemFaces.empty());
  window.DestroyWindow();
}

TEST_F(FaceWindowTest, CustomPictureIsUploadedStoredAndAnnounced) {
  service::ServicePeer peer([](const tagPeerUnit& request) {
    if (request.head.wSubCmdID != 202)
      return std::vector<service::Reply>{};
    const tagUserFaceInfo info{2, 91};
    return std::vector<service::Reply>{{3, 200, service::Bytes(info)}};
  });
  UseServer(peer);
  CDlgCustomFace window;
  window.SetCustomFaceEvent(&m_FaceEvents);
  ASSERT_TRUE(window.Create(CDlgCustomFace::IDD_CUSTOM_FACE, nullptr));
  window.ShowFacePage(1);
  const std::string sheet = std::string(KESTRIMO_SOURCE_DIR) + "/resources/Facelore/png/USER_FACE_IMAGE.png";
  // A picture that cannot be loaded must not change the mode, or OK would send a picture that is
  // not there.
  EXPECT_FALSE(window.GetFaceItemCustomWnd().LoadEditImage(u"/no/such/picture.png"));
  EXPECT_EQ(window.GetMode(), CDlgCustomFace::MODE_UNCHANGED);
  ASSERT_TRUE(window.GetFaceItemCustomWnd().LoadEditImage(Utf16FromUtf8(sheet).c_str()));
  EXPECT_EQ(window.GetMode(), CDlgCustomFace::MODE_CUSTOM);
  window.SendMessage(WM_COMMAND, IDOK);
  ASSERT_TRUE(PumpUntil([&] { return Ended(window); }));

  const auto requests = Of(peer.Requests(), 202);
  ASSERT_EQ(requests.size(), 1u);
  // The head takes 4 bytes, the member order 1 and the picture 48 * 48 * 4 = 9216, which gives
  // 9221. The pixels therefore start at byte 5.
  ASSERT_EQ(requests[0].data.size(), 9221u);
  EXPECT_EQ(requests[0].data[4], 2);  // member order
  const tagCustomFaceInfo& record = window.GetCustomFace();
  EXPECT_EQ(record.dwDataSize, 9220u);
  EXPECT_EQ(std::memcmp(requests[0].data.data() + 5, record.dwCustomFace, 9216), 0);
  // Not a blank picture: the sheet's middle square was taken.
  int distinct = 0;
  // Counts the pixels that differ from the first; a picture of one colour would give 0.
  for (int i = 1; i < 48 * 48; ++i)
    distinct += record.dwCustomFace[i] != record.dwCustomFace[0];
  EXPECT_GT(distinct, 100);

  // The custom number 91 comes from the server's reply, and the picture must be stored under that
  // same number for this user.
  EXPECT_EQ(m_FaceEvents.m_CustomFaces, (std::vector<std::pair<DWORD, DWORD>>{{kOwnUser, 91}}));
  EXPECT_EQ(m_FaceEvents.m_LastCustomSize, 9220u);
  tagCustomFaceInfo stored{};
  ASSERT_TRUE(m_FaceManager.LoadUserCustomFace(kOwnUser, 91, stored));
  EXPECT_EQ(std::memcmp(stored.dwCustomFace, record.dwCustomFace, 9216), 0);
  window.DestroyWindow();
}

// The two kinds of face exclude each other: choosing number 4 changes the mode and also empties
// the loaded picture, so a later OK has one choice to send.
TEST_F(FaceWindowTest, PickingASystemFaceDropsTheCustomPicture) {
  CDlgCustomFace window;
  ASSERT_TRUE(window.Create(CDlgCustomFace::IDD_CUSTOM_FACE, nullptr));
  const std::string sheet = std::string(KESTRIMO_SOURCE_DIR) + "/resources/Facelore/png/USER_FACE_IMAGE.png";
  ASSERT_TRUE(window.GetFaceItemCustomWnd().LoadEditImage(Utf16FromUtf8(sheet).c_str()));
  EXPECT_FALSE(window.GetFaceItemCustomWnd().IsNull());
  window.OnEventFaceSelect(4);
  EXPECT_EQ(window.GetMode(), CDlgCustomFace::MODE_SYSTEM);
  EXPECT_TRUE(window.GetFaceItemCustomWnd().IsNull());
  window.DestroyWindow();
}

}  // namespace
