/*
 * Checks how the client identifies the machine, finds its installed data and sets up its work
 * folder. Each test runs in temporary folders from TempSettings and steers CCommonService through
 * environment variables and profile settings, which the service consults at every call. The
 * variables belong to the whole process, so the fixture clears them after each test. The module
 * version tests depend on what lies beside the test program and adapt their expectation to it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "platform/quilstone/CCommonService.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinProfile.h"
#include "tests/services/TempSettings.h"

namespace {

class CommonService : public TempSettings {
protected:
  void TearDown() override {
    unsetenv("KESTRIMO_MACHINE_ID_FILE");
    unsetenv("KESTRIMO_DATA_DIR");
    unsetenv("KESTRIMO_WORK_DIR");
    TempSettings::TearDown();
  }
  // The buffer starts full of question marks, so a terminator at index 32 can only have been
  // written by the call.
  static std::u16string MachineID() {
    WCHAR id[33];
    std::fill(std::begin(id), std::end(id), u'?');
    EXPECT_TRUE(CCommonService::GetMachineIDEx(id));
    EXPECT_EQ(id[32], 0);
    return std::u16string(id);
  }
  static std::u16string WorkDirectory() {
    TCHAR folder[260];
    EXPECT_TRUE(CCommonService::GetWorkDirectory(folder, 260));
    return folder;
  }
};

// Empty text passes, which is why the callers check the length separately.
bool IsUpperHex(std::u16string_view text) {
  for (const char16_t c : text) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
  }
  return true;
}

TEST_F(CommonService, MachineIdIsAStableHashOfTheMachinesId) {
  const std::string source = m_root + "/machine-id";
  WriteFile(source, "0123456789abcdef0123456789abcdef\n");
  setenv("KESTRIMO_MACHINE_ID_FILE", source.c_str(), 1);
  const std::u16string id = MachineID();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(IsUpperHex(id));
  // The source digits in upper case would pass the two checks above, so this one shows that the id
  // is really transformed.
  EXPECT_NE(id, u"0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(MachineID(), id);
  UseSettings(m_root + "/other");
  EXPECT_EQ(MachineID(), id) << "the settings folder plays no part";

  WriteFile(source, "fedcba9876543210fedcba9876543210\n");
  EXPECT_NE(MachineID(), id);
}

TEST_F(CommonService, MachineWithoutIdGetsARandomOneKeptInTheSettings) {
  // The variable names a file that doesn't exist, which forces the fallback. The random id is then
  // kept in the settings folder, so a second call repeats it and another settings folder gets a
  // new one.
  setenv("KESTRIMO_MACHINE_ID_FILE", (m_root + "/absent").c_str(), 1);
  const std::u16string id = MachineID();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(IsUpperHex(id));
  EXPECT_TRUE(std::filesystem::exists(m_settings + "/machine-id"));
  EXPECT_EQ(MachineID(), id);
  UseSettings(m_root + "/other");
  EXPECT_NE(MachineID(), id);
}

TEST_F(CommonService, WorkDirectoryIsASettingWithAPerUserDefault) {
  EXPECT_EQ(WorkDirectory(), Utf16FromUtf8(m_root + "/share/kestrimo"));
  // The trailing slash is given on purpose: the returned folder comes without it, here and for the
  // environment variable.
  ASSERT_TRUE(WriteProfileString(u"Quilstone", u"WorkDirectory", u"/srv/kestrimo/"));
  EXPECT_EQ(WorkDirectory(), u"/srv/kestrimo");
  // The environment comes before the setting.
  setenv("KESTRIMO_WORK_DIR", "/tmp/kestrimo-work/", 1);
  EXPECT_EQ(WorkDirectory(), u"/tmp/kestrimo-work");
  // The folder has 18 characters and needs 19 with its terminator, so 8 are too few. The call
  // fails and empties the buffer instead of cutting the path short.
  TCHAR small[8] = {u'x'};
  EXPECT_FALSE(CCommonService::GetWorkDirectory(small, 8));
  EXPECT_EQ(small[0], 0);
}

TEST_F(CommonService, PreparingCopiesMissingAndDifferingDataFiles) {
  const std::string data = m_root + "/installed";
  WriteFile(data + "/Sound/Sound.ini", "list");
  WriteFile(data + "/Sound/chat.wav", "wave");
  WriteFile(data + "/Config1V1.ini", "layout");
  setenv("KESTRIMO_DATA_DIR", data.c_str(), 1);
  EXPECT_EQ(CCommonService::GetInstalledDataDirectory(), data);
  const std::string work = m_root + "/share/kestrimo";
  // A damaged copy of an installed file, and a file the program wrote.
  WriteFile(work + "/Sound/Sound.ini", "damaged");
  WriteFile(work + "/Sound/history.dat", "written by the program");

  std::string uncopied;
  ASSERT_EQ(CCommonService::PrepareWorkDirectory(uncopied), WorkDirectoryState::Ready);
  EXPECT_EQ(ReadFile(work + "/Sound/Sound.ini"), "list");
  EXPECT_EQ(ReadFile(work + "/Sound/chat.wav"), "wave");
  EXPECT_EQ(ReadFile(work + "/Config1V1.ini"), "layout");
  EXPECT_EQ(ReadFile(work + "/Sound/history.dat"), "written by the program");
  // The two installed sounds and the program's own file, and no temporary copy left beside them.
  EXPECT_EQ(FilesIn(work + "/Sound"), 3u);

  setenv("KESTRIMO_DATA_DIR", (m_root + "/absent").c_str(), 1);
  EXPECT_EQ(CCommonService::PrepareWorkDirectory(uncopied), WorkDirectoryState::NoInstalledData);
}

TEST_F(CommonService, BuiltTreeDataIsTheFallback) {
  const std::string built = std::string(KESTRIMO_SOURCE_DIR) + "/data";
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  // readlink doesn't terminate its result, so the string is built from the returned length.
  const std::string program(self, static_cast<std::size_t>(length));
  const std::string prefix = std::filesystem::path(program).parent_path().string() + "/../share/kestrimo";
  // An installed folder next to the program would be found instead of the source tree, so the
  // fallback can't be observed then.
  if (std::filesystem::exists(prefix)) GTEST_SKIP() << "an installed data folder is present";
  EXPECT_EQ(CCommonService::GetInstalledDataDirectory(), built);
}

TEST_F(CommonService, ModuleVersionsOnlyForKnownInstalledModules) {
  // Refused are an unknown module, an empty name, names with a path and a known name with the
  // wrong extension.
  for (LPCTSTR name : {u"Unknown.dll", u"", u"../Stonewick", u"/tmp/Stonewick.dll", u"Stonewick.txt"}) {
    EXPECT_EQ(CCommonService::GetModuleVersion(name), 0u);
  }
  EXPECT_EQ(CCommonService::GetModuleVersion(nullptr), 0u);
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  const auto folder = std::filesystem::path(std::string(self, static_cast<std::size_t>(length))).parent_path();
  const bool installed =
      std::filesystem::exists(folder / "libStonewick.so") || std::filesystem::exists(folder / "Stonewick.so");
  // The version is reported only if the library really lies beside the program; otherwise even a
  // known name gives 0.
  const DWORD expected = installed ? 0x01002500 : 0;
  // Letter case and a .dll or .exe ending make no difference, nor does leaving the ending out.
  for (LPCTSTR name : {u"Stonewick.dll", u"STONEWICK.EXE", u"Stonewick"}) {
    EXPECT_EQ(CCommonService::GetModuleVersion(name), expected);
  }
}

}  // namespace
