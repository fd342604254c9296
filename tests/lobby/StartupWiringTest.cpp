// The program as a person starts it: CGamePlazaApp::InitInstance against a
// loopback logon server, driven through the program's own windows.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "lobby/shell/CCustomControlSite.h"
#include "lobby/shell/CCustomOccManager.h"
#include "lobby/shell/CDlgEnquire.h"
#include "lobby/shell/CGamePlazaApp.h"
#include "lobby/shell/CMissionLogon.h"
#include "lobby/shell/CPlatformFrame.h"
#include "image/vazadazu/IOleImage.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/ObjBase.h"
#include "platform/mfc/COccManager.h"
#include "platform/mfc/COleControlContainer.h"
#include "platform/mfc/CWinApp.h"
#include "platform/quilstone/CDataProtection.h"
#include "platform/quilstone/CRegeditKey.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/rosterly/UserRecords.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/ModalScript.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/lobby/StartedLobby.h"
#include "tests/net/NetTestSupport.h"

namespace fs = std::filesystem;

namespace {

CString DialogText(CDialog* dialog, int id) {
  CString text;
  dialog->GetDlgItemText(id, text);
  return text;
}

// Each start reads the accounts the last one remembered; "清除记录"
// forgets the shown one for good.
TEST_F(StartedLobby, RemembersTheAccountAndPasswordAcrossARestart) {
  enum class Then { LogOn, LogOnRemembering, ClearRecord, Nothing };
  struct Start {
    const char16_t* offeredAccount;
    const char16_t* offeredPassword;
    Then then;
  };
  const Start starts[] = {
      {u"", u"", Then::LogOn},
      {u"demo1", u"", Then::LogOnRemembering},
      {u"demo1", kPassword, Then::ClearRecord},
      {u"", u"", Then::Nothing},
  };
  for (const Start& start : starts) {
    CGamePlazaApp app;
    ASSERT_TRUE(app.InitInstance());
    // The program's key holds the installation's folder.
    CRegeditKey programKey;
    ASSERT_TRUE(programKey.OpenRegKey(u"", false));
    TCHAR installPath[260] = {};
    ASSERT_TRUE(programKey.GetString(u"InstallPath", installPath, 260));
    EXPECT_EQ(std::u16string(installPath), Wide(folders.Work()));

    CDlgLogon* dialog = OpenLogonWindow(app);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogText(dialog, CDlgLogon::IDC_ACCOUNTS), CString(start.offeredAccount));
    EXPECT_EQ(DialogText(dialog, CDlgLogon::IDC_PASSWORD), CString(start.offeredPassword));
    EXPECT_EQ(dialog->IsDlgButtonChecked(CDlgLogon::IDC_REM_PASSWORD) == BST_CHECKED, start.offeredPassword[0] != 0);
    if (start.then == Then::ClearRecord) {
      InjectClickOn(dialog->GetDlgItem(CDlgLogon::IDC_DELETE_RECORD));
      EXPECT_EQ(DialogText(dialog, CDlgLogon::IDC_ACCOUNTS), CString(u""));
    } else if (start.then != Then::Nothing) {
      LogOn(app, start.then == Then::LogOnRemembering);
    }
    app.ExitInstance();
  }
}

// Switching accounts forgets the old user; closing the logon window that
// follows ends the program instead of leaving a hidden main window.
TEST_F(StartedLobby, SwitchingAccountsClearsTheOldUserAndClosingTheLogonWindowEnds) {
  CGamePlazaApp app;
  ASSERT_TRUE(app.InitInstance());
  CParameterGlobal::GetInstance()->m_bWriteLogonProfile = 1;
  LogOn(app, false);
  CPlatformFrame* frame = app.GetPlatformFrame();
  // The logon went to the profile, the digest only protected.
  const CString written = app.GetProfileString(u"Kestrimo服务器", u"Password", u"");
  EXPECT_EQ(app.GetProfileString(u"Kestrimo服务器", u"Accounts", u""), CString(u"demo1"));
  EXPECT_EQ(CDataProtection::UnprotectText(written.GetString()),
            std::u16string(CGlobalUserInfo::GetInstance()->GetGlobalUserData()->szPassword));
  EXPECT_NE(app.GetProfileString(u"Kestrimo服务器", u"UserID", u""), CString(u""));

  // The close button, then "切换帐号" in the exit dialog.
  PushModalAnswer(CDlgEnquire::IDC_SWITCH_ACCOUNTS);
  InjectClickOn(frame->GetDlgItem(IDC_BT_CLOSE));
  ASSERT_TRUE(PumpUntil([&] { return !frame->IsWindowVisible() && LogonWindow(app) != nullptr; }));
  const tagGlobalUserData* user = CGlobalUserInfo::GetInstance()->GetGlobalUserData();
  EXPECT_EQ(user->dwUserID, 0u);
  EXPECT_EQ(user->szPassword[0], 0);
  EXPECT_EQ(user->szAccounts[0], 0);
  EXPECT_EQ(app.GetProfileString(u"Kestrimo服务器", u"Accounts", u"x"), CString(u""));
  EXPECT_EQ(app.GetProfileString(u"Kestrimo服务器", u"Password", u"x"), CString(u""));

  // The logon window's own close button: no exit dialog, the program ends.
  CDlgLogon* dialog = LogonWindow(app);
  ASSERT_NE(dialog, nullptr);
  dialog->SendMessage(WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), LPARAM(dialog->GetDlgItem(IDCANCEL)->m_hWnd));
  ASSERT_TRUE(PumpUntil([&] { return frame->m_hWnd == nullptr; }));
  EXPECT_EQ(PendingModalAnswers(), 0u);
  app.ExitInstance();
}

// Friends and detested users marked in one run are the account's again
// after the next start and logon, and no other account's after switching.
TEST_F(StartedLobby, CompanionMarksOutliveTheProgramAndFollowTheAccount) {
  constexpr DWORD kFriend = 4101, kDetested = 4102;
  {
    CGamePlazaApp app;
    ASSERT_TRUE(app.InitInstance());
    LogOn(app, false);
    CUserInformation::GetInstance().SetCompanion(kFriend, COMPANION_FRIEND);
    CUserInformation::GetInstance().SetCompanion(kDetested, COMPANION_DETEST);
    CUserInformation::GetInstance().SetUserNote(kFriend, u"周三对局");
    app.ExitInstance();
  }
  // A new process starts with an empty store.
  CUserInformation::GetInstance().Clear();
  CGamePlazaApp app;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(CUserInformation::GetInstance().GetCompanion(kFriend), COMPANION_NONE);
  LogOn(app, false);
  EXPECT_EQ(CUserInformation::GetInstance().GetCompanion(kFriend), COMPANION_FRIEND);
  EXPECT_EQ(CUserInformation::GetInstance().GetCompanion(kDetested), COMPANION_DETEST);
  EXPECT_EQ(std::u16string(CUserInformation::GetInstance().GetUserNote(kFriend)), u"周三对局");

  PushModalAnswer(CDlgEnquire::IDC_SWITCH_ACCOUNTS);
  CPlatformFrame* frame = app.GetPlatformFrame();
  InjectClickOn(frame->GetDlgItem(IDC_BT_CLOSE));
  ASSERT_TRUE(PumpUntil([&] { return LogonWindow(app) != nullptr; }));
  EXPECT_EQ(CUserInformation::GetInstance().GetCompanion(kFriend), COMPANION_NONE);
  EXPECT_EQ(CUserInformation::GetInstance().GetCompanion(kDetested), COMPANION_NONE);
  app.ExitInstance();
}

// A start that cannot go on says why, in a box and on standard error, and
// ends with a non-zero status.
struct StartupFailure {
  const char* name;
  // Prepares the folders (root is a fresh folder).
  void (*arrange)(const std::string& root);
  const char16_t* expectedText;
};

void FileInPlaceOf(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path).put('x');
}

const StartupFailure kStartupFailures[] = {
    {"SettingsFolderUnderAFile",
     [](const std::string& root) {
       FileInPlaceOf(root + "/blocked");
       setenv("KESTRIMO_CONFIG_DIR", (root + "/blocked/config").c_str(), 1);
     },
     u"无法在设置文件夹“"},
    {"WorkFolderUnderAFile",
     [](const std::string& root) {
       FileInPlaceOf(root + "/blocked");
       setenv("KESTRIMO_WORK_DIR", (root + "/blocked/work").c_str(), 1);
     },
     u"无法在工作文件夹“"},
    {"NoInstalledData",
     [](const std::string& root) { setenv("KESTRIMO_DATA_DIR", (root + "/absent").c_str(), 1); },
     u"找不到程序的安装数据“"},
    {"WorkPathHoldingTemp",
     [](const std::string& root) { setenv("KESTRIMO_WORK_DIR", (root + "/Temp/work").c_str(), 1); },
     u"请解压以后再使用本程序!"},
};

TEST(StartupFailures, AreShownAndEndWithANonZeroStatus) {
  for (const StartupFailure& failure : kStartupFailures) {
    SCOPED_TRACE(failure.name);
    LobbyFolders folders;
    failure.arrange(folders.Root());
    ClearModalAnswers();
    PushModalAnswer(IDOK);
    testing::internal::CaptureStderr();
    CGamePlazaApp app;
    EXPECT_FALSE(app.InitInstance());
    const std::string error = testing::internal::GetCapturedStderr();
    // The box took the answer, so it was shown.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_NE(error.find(Utf8FromUtf16(failure.expectedText)), std::string::npos) << error;
    EXPECT_EQ(error.find("请以管理员身份运行本程序"), std::string::npos) << error;
    EXPECT_EQ(app.GetPlatformFrame(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 1);
    unsetenv("KESTRIMO_DATA_DIR");
  }
}

// No settings folder, no data folder: both are made with their parents and
// the logon window opens.
TEST(StartupInAnEmptyHome, ShowsTheLogonWindow) {
  LobbyFolders folders;
  const std::string home = folders.Root() + "/home";
  fs::create_directories(home);
  unsetenv("KESTRIMO_CONFIG_DIR");
  unsetenv("KESTRIMO_WORK_DIR");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  {
    CGamePlazaApp app;
    EXPECT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetPlatformFrame(), nullptr);
    ASSERT_TRUE(PumpPendingMessages());
    CDlgLogon* dialog = app.GetPlatformFrame()->GetMissionLogon().GetDlgLogon();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    // The main window's class carries the program's icon.
    WNDCLASS mainClass{};
    ASSERT_TRUE(GetClassInfo(nullptr, u"Hallmoor", &mainClass));
    EXPECT_NE(mainClass.hIcon, nullptr);
    // The animated pictures' class object is registered for the run.
    {
      IClassFactory* factory = nullptr;
      ASSERT_EQ(CoGetClassObject(CLSID_OleImage, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                 reinterpret_cast<void**>(&factory)),
                S_OK);
      factory->Release();
    }
    // The logo item control is made at start and reaches the main window.
    ASSERT_NE(app.GetLogoItemControl(), nullptr);
    EXPECT_EQ(app.GetPlatformFrame()->GetLogoItemControl(), app.GetLogoItemControl());
    // The program's control sites come from its own manager and give the
    // pages the application's external object.
    ASSERT_NE(app.GetCustomOccManager(), nullptr);
    EXPECT_EQ(AfxGetOccManager(), app.GetCustomOccManager());
    COleControlContainer container(app.GetPlatformFrame());
    std::unique_ptr<COleControlSite> site(AfxGetOccManager()->CreateSite(&container));
    auto* custom = dynamic_cast<CCustomControlSite*>(site.get());
    ASSERT_NE(custom, nullptr);
    IDispatch* external = nullptr;
    EXPECT_EQ(custom->GetDocHostUIHandler()->GetExternal(&external), S_OK);
    EXPECT_EQ(external, app.GetExternalDispatch());
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(external->Release(), 0u);
    EXPECT_TRUE(fs::is_directory(home + "/.config/kestrimo"));
    EXPECT_TRUE(fs::is_regular_file(home + "/.local/share/kestrimo/Sound/Sound.ini"));
    EXPECT_EQ(app.ExitInstance(), 0);
    // After the exit the framework's own sites are made again.
    IClassFactory* revoked = nullptr;
    EXPECT_EQ(CoGetClassObject(CLSID_OleImage, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&revoked)),
              REGDB_E_CLASSNOTREG);
    std::unique_ptr<COleControlSite> plain(AfxGetOccManager()->CreateSite(&container));
    EXPECT_EQ(dynamic_cast<CCustomControlSite*>(plain.get()), nullptr);
    EXPECT_EQ(app.GetExternalDispatch(), nullptr);
  }
  setenv("HOME", savedHome.c_str(), 1);
}

// A damaged copy of an installed data file is mended by the next start.
TEST(StartupData, ReplacesADamagedInstalledFile) {
  LobbyFolders folders;
  const fs::path soundList = fs::path(folders.Work()) / "Sound/Sound.ini";
  FileInPlaceOf(soundList.string());
  CGamePlazaApp app;
  ASSERT_TRUE(app.InitInstance());
  std::ifstream mended(soundList);
  std::string first;
  std::getline(mended, first);
  EXPECT_NE(first, "x");
  app.ExitInstance();
}

// The restored window's size comes from the program's "Option\Interface"
// key, within the work area and at least 1024 x 754, centred.
TEST(StartupSize, TheMainWindowTakesItsSizeFromTheProgramsKey) {
  struct Case {
    bool key;
    DWORD width, height;  // 0: the value is missing
    int expectedWidth, expectedHeight;
  };
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  ASSERT_GE(areaWidth, 1300);
  ASSERT_GE(areaHeight, 900);
  const Case cases[] = {
      {false, 0, 0, 1024, 754},
      {true, 1300, 900, 1300, 900},
      {true, 100, 100, 1024, 754},
      {true, 60000, 0xFFFFFFFF, areaWidth, areaHeight},
      {true, 0, 0, std::max(1024, areaWidth / 2), std::max(754, areaHeight / 2)},
  };
  for (const Case& c : cases) {
    LobbyFolders folders;
    CRegeditKey::SetMainKeyName(u"Brightwold", u"Hallmoor");
    if (c.key) {
      CRegeditKey key;
      ASSERT_TRUE(key.OpenRegKey(u"Option\\Interface", true));
      if (c.width != 0)
        key.WriteValue(u"ScreenWidth", c.width);
      if (c.height != 0)
        key.WriteValue(u"ScreenHeight", c.height);
    }
    CGamePlazaApp app;
    ASSERT_TRUE(app.InitInstance());
    CPlatformFrame* frame = app.GetPlatformFrame();
    ASSERT_TRUE(frame->GetPlacement().IsMaximized());
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BT_MAX, BN_CLICKED), 0);
    CRect normal;
    frame->GetWindowRect(&normal);
    EXPECT_EQ(normal.Width(), c.expectedWidth) << c.width;
    EXPECT_EQ(normal.Height(), c.expectedHeight) << c.height;
    EXPECT_EQ(normal.left, area.left + (areaWidth - c.expectedWidth) / 2) << c.width;
    EXPECT_EQ(normal.top, area.top + (areaHeight - c.expectedHeight) / 2) << c.height;
    app.ExitInstance();
  }
}

} // namespace
