/*
 * Starts and ends the lobby application in test folders and checks how far each start gets. A
 * start either creates the platform frame, stops with one recorded message, or stops silently
 * because another copy seems to be running. The test application collects messages instead of
 * showing them, which is how the tests tell a silent stop from a reported one. Other tests check
 * what a run leaves on disk: copied data, saved settings, the lock file and the removal of
 * obsolete files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LobbyFolders.h"
#include "lobby/shell/CGamePlazaApp.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinKernel.h"

namespace fs = std::filesystem;

namespace {

// Replaces the message box with two lists, so a refused start does not wait for an answer. Both
// lists grow together: icons[i] belongs to messages[i].
class CTestApp : public CGamePlazaApp {
public:
  std::vector<std::u16string> messages;
  std::vector<UINT> icons;

protected:
  void ShowSystemMessage(LPCTSTR text, UINT icon) override {
    messages.push_back(text);
    icons.push_back(icon);
  }
};

std::u16string Wide(const std::string& text) { return Utf16FromUtf8(text); }

TEST(Startup, RefusesAWorkPathHoldingTempButNotTemp) {
  {
    LobbyFolders folders("Temp/Kestrimo");
    CTestApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.messages, std::vector<std::u16string>{u"请解压以后再使用本程序!"});
    EXPECT_EQ(app.icons, std::vector<UINT>{MB_ICONINFORMATION});
    EXPECT_EQ(app.GetPlatformFrame(), nullptr);
    app.ExitInstance();
  }
  {
    // The check is case-sensitive: a folder "temp" is accepted here, while "Temp" is refused in
    // the next test.
    LobbyFolders folders("temp");
    CTestApp app;
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.messages.empty());
    ASSERT_NE(app.GetPlatformFrame(), nullptr);
    // A successful start creates the main window but leaves it hidden.
    EXPECT_FALSE(app.GetPlatformFrame()->IsWindowVisible());
    app.ExitInstance();
  }
}

// The own user's data and the settings are the application's; the settings
// are saved at exit only after a start that got as far as loading them.
TEST(Startup, TheApplicationPreparesTheWorkDirectoryAndOwnsUserDataAndSettings) {
  {
    LobbyFolders folders;
    CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(CGlobalUserInfo::GetInstance(), nullptr);
    ASSERT_NE(CParameterGlobal::GetInstance(), nullptr);
    // The installed data the work directory lacked are copied into it.
    EXPECT_TRUE(fs::is_regular_file(fs::path(folders.Work()) / "Stonewick/Config1V1.ini"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(folders.Work()) / "Sound/Sound.ini"));
    CGlobalUserInfo::GetInstance()->GetGlobalUserData()->dwUserID = 1000;
    // Changed after the start has loaded the settings, so the 0 can reach the file only through
    // the save at exit.
    CParameterGlobal::GetInstance()->m_bWhisperPopup = 0;
    app.ExitInstance();
    std::ifstream saved(CParameterGlobal::GetParameterFilePath());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("bWhisperPopup=0"), std::string::npos) << text;
  }
  {
    LobbyFolders folders("Temp");
    CTestApp app;
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    EXPECT_FALSE(fs::exists(CParameterGlobal::GetParameterFilePath()));
  }
}

TEST(Startup, AFolderWhereAnInstalledFileBelongsStopsWithAnErrorThatNamesIt) {
  LobbyFolders folders;
  // Makes Sound.ini itself a folder, and one that is not empty, so the installed file of that name
  // cannot be put in its place.
  fs::create_directories(fs::path(folders.Work()) / "Sound/Sound.ini/inside");
  CTestApp app;
  EXPECT_FALSE(app.InitInstance());
  // An assertion, because the checks below index the first message.
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_NE(app.messages[0].find(u"“Sound/Sound.ini”"), std::u16string::npos) << Utf8FromUtf16(app.messages[0]);
  EXPECT_NE(app.messages[0].find(Wide(folders.Work())), std::u16string::npos) << Utf8FromUtf16(app.messages[0]);
  EXPECT_EQ(app.icons, std::vector<UINT>{MB_ICONERROR});
  // The failed start also shows in the exit code.
  EXPECT_EQ(app.ExitInstance(), 1);
}

TEST(Startup, CreatesAndHoldsTheLockFile) {
  LobbyFolders folders;
  CTestApp app;
  ASSERT_TRUE(app.InitInstance());
  const fs::path lock = fs::path(folders.Work()) / "Animation/ui/bgsn.bgsn";
  EXPECT_TRUE(fs::exists(lock));
  EXPECT_TRUE(app.IsHoldingLockFile());
  // Another opener that denies read sharing is refused while the run holds it.
  HANDLE other = CreateFileW(Wide(lock.string()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  app.ExitInstance();
}

TEST(Startup, StopsSilentlyWhenTheLockFileIsHeldElsewhere) {
  LobbyFolders folders;
  const fs::path lock = fs::path(folders.Work()) / "Animation/ui/bgsn.bgsn";
  fs::create_directories(lock.parent_path());
  // The temporary stream is closed at the end of this statement, so it does not stand in the way
  // of the exclusive open that follows.
  std::ofstream(lock).put('x');
  // Share mode 0 refuses every other open until the handle is closed, so the application meets a
  // lock file that exists but cannot be opened.
  HANDLE held = CreateFileW(Wide(lock.string()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  CTestApp app;
  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(app.messages.empty());
  EXPECT_EQ(app.GetPlatformFrame(), nullptr);
  app.ExitInstance();
  CloseHandle(held);
}

TEST(Startup, SecondInstanceStopsSilently) {
  LobbyFolders folders;
  // Another copy inside its start-up holds the mutex.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Hallmoor");
  // A timeout of 0 takes the free mutex at once or fails; it never waits.
  ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  {
    CTestApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(app.messages.empty());
    EXPECT_FALSE(app.IsHoldingLockFile());
    app.ExitInstance();
  }
  // Must be released before the second half, or the first application there would be stopped by it
  // as well.
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  // A running copy's window of class "Hallmoor" stops the next start too.
  CTestApp first;
  ASSERT_TRUE(first.InitInstance());
  {
    // The second application lives in an inner scope, so it is gone before the first one exits.
    CTestApp second;
    EXPECT_FALSE(second.InitInstance());
    EXPECT_TRUE(second.messages.empty());
    EXPECT_EQ(second.GetPlatformFrame(), nullptr);
  }
  first.ExitInstance();
}

TEST(Startup, ObsoleteFilesGoOnlyInsideTheWorkDirectory) {
  LobbyFolders folders;
  const fs::path work = folders.Work();
  const fs::path outside = fs::path(folders.Root()) / "outside";
  fs::create_directories(work / "Animation/flash");
  fs::create_directories(outside);
  std::ofstream(work / "Glintmere.dll").put('x');
  // Through the link made below, this file is also reachable as Stonewick/TableResource.INI inside
  // the work directory, so it would be lost if the deletion followed links.
  std::ofstream(outside / "TableResource.INI").put('x');
  // A link that leads out of the work directory is not followed.
  fs::create_directory_symlink(outside, work / "Stonewick");
  // A static call: the deletion is tested without starting the application.
  CGamePlazaApp::DeleteObsoleteFiles(CString(Wide(work.string()).c_str()));
  EXPECT_FALSE(fs::exists(work / "Glintmere.dll"));
  // The folder was created empty, so it is removed itself.
  EXPECT_FALSE(fs::exists(work / "Animation/flash"));
  EXPECT_TRUE(fs::exists(outside / "TableResource.INI"));
  // A folder that is not empty stays.
  fs::create_directories(work / "Animation/flash");
  std::ofstream(work / "Animation/flash/keep.swf").put('x');
  CGamePlazaApp::DeleteObsoleteFiles(CString(Wide(work.string()).c_str()));
  EXPECT_TRUE(fs::exists(work / "Animation/flash/keep.swf"));
}

} // namespace
