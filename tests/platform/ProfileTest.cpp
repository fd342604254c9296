/*
 * Checks reading and writing of ini settings through the global profile functions, the
 * private-profile ones and CWinApp. The fixture points an environment variable at a fresh
 * temporary folder, so tests can plant raw bytes there, call the functions and compare the file's
 * exact contents afterwards. Several tests make a write fail and check that what was on disk is
 * left alone. The environment and the file size limit belong to the whole process, so a test that
 * changes them affects later code until they are set back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/mfc/CWinApp.h"
#include "platform/win32/WinModule.h"
#include "platform/win32/WinProfile.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own settings folder through KESTRIMO_CONFIG_DIR.
class Profile : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place with the name it chose, so this must be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/kestrimo-profile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    setenv("KESTRIMO_CONFIG_DIR", m_folder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KESTRIMO_CONFIG_DIR");
    fs::remove_all(m_folder);
  }

  std::string ProfilePath() const { return m_folder + "/kestrimo.ini"; }
  // The temporary stream closes at the end of the statement, so the data is on disk before the
  // next call. Binary mode keeps line ends as given.
  void WriteFile(const std::string& path, const std::string& data) const { std::ofstream(path, std::ios::binary) << data; }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Counts direct entries, folders included, without going into them. Tests use it to notice
  // leftover temporary files.
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
  }

  std::string m_folder;
};

// Also checks that the returned count equals the text's length without the terminator. The buffer
// limits results to 63 characters.
std::u16string Read(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText) {
  TCHAR buffer[64] = {};
  const DWORD count = GetProfileString(section, key, defaultText, buffer, 64);
  EXPECT_EQ(std::u16string(buffer).size(), count);
  return buffer;
}

TEST_F(Profile, SettingsFolderComesFromTheEnvironment) {
  EXPECT_EQ(GetSettingsFolder(), m_folder);
  EXPECT_EQ(GetProgramProfilePath(), ProfilePath());
  const char* home = getenv("HOME");
  // The value is copied because later setenv or unsetenv calls may invalidate the pointer from
  // getenv.
  const std::string savedHome = home ? home : "";
  unsetenv("KESTRIMO_CONFIG_DIR");
  setenv("XDG_CONFIG_HOME", "/x/config", 1);
  // The folder is looked up in order: KESTRIMO_CONFIG_DIR as it stands, then XDG_CONFIG_HOME with
  // a subfolder, then .config under HOME. Changes take effect at the next call, so the result may
  // not be cached across them.
  EXPECT_EQ(GetSettingsFolder(), "/x/config/kestrimo");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(GetSettingsFolder(), "/home/someone/.config/kestrimo");
  unsetenv("XDG_CONFIG_HOME");
  if (home) setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(Profile, HomeAndProgramFoldersAreShared) {
  const char* home = getenv("HOME");
  const std::string savedHome = home ? home : "";
  setenv("HOME", "/home/else", 1);
  EXPECT_EQ(GetHomeFolder(), "/home/else");
  if (home) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
  // /proc/self/exe links to the running program, so the expected folder does not depend on the
  // working directory.
  EXPECT_EQ(GetProgramFolder(), fs::read_symlink("/proc/self/exe").parent_path().string());
}

TEST_F(Profile, ReadsFromFilesAsWindowsDoes) {
  // Packs the odd cases into one file: a byte order mark, mixed line ends, a key before any
  // section, and a heading without its closing bracket. That heading opens no section, so
  // StoneStyle still belongs to GameOption. Of the two ShowFocus lines the first counts.
  const std::string file =
      "\xEF\xBB\xBF; a comment\r\n"
      "orphan=before any section\n"
      "[GameOption]\n"
      "  ShowFocus = 1  \n"
      "BoardStyle=3\n"
      "this line is corrupt\n"
      "[broken\n"
      "StoneStyle=-2\n"
      "Name=\"  quoted  \"\n"
      "Text=五子棋\n"
      "Word=abc\n"
      "ShowFocus=9\n"
      "[gameoption]\n"
      "Late=1\n";
  // The same entry is read as text and as a number. A missing entry gives 77, but one that is
  // present and not numeric gives 0, and -2 comes back wrapped to an unsigned 4294967294.
  struct Row {
    const char* what;
    bool fileExists;
    const char16_t* section;
    const char16_t* key;
    std::u16string text;  // with default "dflt"
    UINT number;          // with default 77
  };
  const Row rows[] = {
      {"missing file", false, u"GameOption", u"ShowFocus", u"dflt", 77},
      {"trimmed key and value", true, u"GameOption", u"ShowFocus", u"1", 1},
      {"section and key without case", true, u"GAMEOPTION", u"boardstyle", u"3", 3},
      {"missing key", true, u"GameOption", u"Nothing", u"dflt", 77},
      {"missing section", true, u"Other", u"ShowFocus", u"dflt", 77},
      {"key before any section", true, u"", u"orphan", u"dflt", 77},
      {"corrupt lines skipped", true, u"GameOption", u"StoneStyle", u"-2", static_cast<UINT>(-2)},
      {"quotes removed", true, u"GameOption", u"Name", u"  quoted  ", 0},
      {"UTF-8 value", true, u"GameOption", u"Text", u"五子棋", 0},
      {"not a number", true, u"GameOption", u"Word", u"abc", 0},
      {"repeated section: the first counts", true, u"GameOption", u"Late", u"dflt", 77},
      {"null key", true, u"GameOption", nullptr, u"dflt", 77},
  };
  for (const Row& r : rows) {
    if (r.fileExists) WriteFile(ProfilePath(), file);
    EXPECT_EQ(Read(r.section, r.key, u"dflt"), r.text) << r.what;
    EXPECT_EQ(GetProfileInt(r.section, r.key, 77), r.number) << r.what;
    // Removing the file after each row makes every row start from no file, so fileExists alone
    // decides what it sees.
    fs::remove(ProfilePath());
  }
}

TEST_F(Profile, ShortBuffersAndDefaults) {
  WriteProfileString(u"S", u"K", u"abcdef");
  // Filled with x so that the terminator must come from the call. Four places hold three
  // characters and the terminator, so abcdef is cut to abc; with a size of 0 nothing can be stored
  // and the count is 0.
  TCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(GetProfileString(u"S", u"K", nullptr, buffer, 4), 3u);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_EQ(GetProfileString(u"S", u"K", nullptr, buffer, 0), 0u);
  EXPECT_EQ(Read(u"S", u"none", u"value  "), u"value");  // trailing spaces of a default go
  EXPECT_EQ(Read(u"S", u"none", nullptr), u"");
}

TEST_F(Profile, WritesCreateOverwriteAndRemove) {
  ASSERT_TRUE(WriteProfileInt(u"GameOption", u"BoardStyle", 2));
  ASSERT_TRUE(WriteProfileString(u"GameOption", u"Name", u"棋手"));
  ASSERT_TRUE(WriteProfileString(u"Other", u"A", u"1"));
  ASSERT_TRUE(WriteProfileInt(u"gameoption", u"BOARDSTYLE", 4));  // overwrites, keeps the spelling
  // A line break inside a value would split the entry into two lines, so it is stored as a space.
  // The new key goes to the end of its own section, ahead of [Other].
  ASSERT_TRUE(WriteProfileString(u"GameOption", u"Added", u"x\ny"));
  EXPECT_EQ(ReadFile(ProfilePath()),
            "[GameOption]\nBoardStyle=4\nName=棋手\nAdded=x y\n[Other]\nA=1\n");
  EXPECT_EQ(GetProfileInt(u"GameOption", u"BoardStyle", 0), 4u);

  // A null value removes the key, and a null key removes the whole section with its heading. A
  // null section is refused.
  ASSERT_TRUE(WriteProfileString(u"GameOption", u"Name", nullptr));
  EXPECT_EQ(Read(u"GameOption", u"Name", u"gone"), u"gone");
  ASSERT_TRUE(WriteProfileString(u"Other", nullptr, nullptr));
  EXPECT_EQ(ReadFile(ProfilePath()), "[GameOption]\nBoardStyle=4\nAdded=x y\n");
  EXPECT_FALSE(WriteProfileString(nullptr, u"K", u"V"));
  EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file stays behind
}

TEST_F(Profile, EmptyFileReadsAsEmptyAndTakesWrites) {
  WriteFile(ProfilePath(), "");
  EXPECT_EQ(Read(u"S", u"K", u"d"), u"d");
  ASSERT_TRUE(WriteProfileString(u"S", u"K", u"V"));
  EXPECT_EQ(ReadFile(ProfilePath()), "[S]\nK=V\n");
}

TEST_F(Profile, WritingKeepsCommentsAndCorruptLines) {
  WriteFile(ProfilePath(), "; note\n[A]\nK=1\njunk\n\n[B]\nL=2\n");
  ASSERT_TRUE(WriteProfileString(u"A", u"M", u"3"));
  // The new key follows the last non-blank line of its section, here the corrupt one, so the blank
  // line still separates the sections.
  EXPECT_EQ(ReadFile(ProfilePath()), "; note\n[A]\nK=1\njunk\nM=3\n\n[B]\nL=2\n");
}

TEST_F(Profile, PrivateProfilesByNameOrPath) {
  ASSERT_TRUE(WritePrivateProfileString(u"Server", u"Address", u"127.0.0.1", u"serverinfo.ini"));
  EXPECT_TRUE(fs::exists(m_folder + "/serverinfo.ini"));
  // A bare file name lands in the settings folder, while a full path is used as given. Backslashes
  // count as separators, and the write creates the missing Collocate folder.
  const std::u16string nested = std::u16string(m_folder.begin(), m_folder.end()) + u"\\Collocate\\Collocate.INI";
  ASSERT_TRUE(WritePrivateProfileString(u"Main", u"Count", u"12", nested.c_str()));
  EXPECT_TRUE(fs::exists(m_folder + "/Collocate/Collocate.INI"));
  EXPECT_EQ(GetPrivateProfileInt(u"main", u"count", 0, nested.c_str()), 12u);
  TCHAR buffer[32];
  EXPECT_EQ(GetPrivateProfileString(u"server", u"ADDRESS", u"", buffer, 32, u"serverinfo.ini"), 9u);
  EXPECT_EQ(std::u16string(buffer), u"127.0.0.1");
  EXPECT_EQ(GetPrivateProfileInt(u"Server", u"Address", 5, u"other.ini"), 5u);
}

// A write that fails half-way (the file size limit stops it) leaves the
// old file whole and no temporary file.
TEST_F(Profile, FailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(WriteProfileString(u"S", u"K", u"old"));
  const std::string before = ReadFile(ProfilePath());
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
  // write fail with an error that the code under test can handle.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again. The old file has 10 bytes and fits
  // within 64; the new value alone has 200 characters.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const BOOL written = WriteProfileString(u"S", u"K", std::u16string(200, u'n').c_str());
  // Limit and handler are put back before any check, so that a failure message written to a file
  // is not cut off by the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(ProfilePath()), before);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(Profile, UnreadableFileIsNotOverwritten) {
  fs::create_directory(ProfilePath());  // a folder where the file should be
  // A write has to keep the existing contents, so when those cannot be read it must fail and not
  // start a new file.
  EXPECT_FALSE(WriteProfileString(u"S", u"K", u"V"));
  EXPECT_TRUE(fs::is_directory(ProfilePath()));
  EXPECT_EQ(Read(u"S", u"K", u"d"), u"d");
}

// A huge file is not read at all: start-up does not wait for it, and it
// is not written over either.
TEST_F(Profile, AnOversizedFileIsNeitherReadNorOverwritten) {
  // The 12 bytes of real settings come on top of a full limit of padding, so the file is 12 bytes
  // too long. The padding is a single comment line, which leaves the settings valid.
  const std::string huge = "[S]\nK=found\n" + std::string(MAX_SETTINGS_FILE_BYTES, ';');
  WriteFile(ProfilePath(), huge);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Read(u"S", u"K", u"d"), u"d");
  EXPECT_FALSE(WriteProfileString(u"S", u"K", u"V"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadFile(ProfilePath()), huge);
  // The user is told once which file it is and that nothing is saved to it.
  EXPECT_NE(said.find(ProfilePath()), std::string::npos) << said;
  EXPECT_NE(said.find("not saved"), std::string::npos) << said;
  // The first and last places where the path is found are the same, so it was printed once
  // although both a read and a write were refused.
  EXPECT_EQ(said.find(ProfilePath()), said.rfind(ProfilePath())) << said;
  // Up to the limit, it reads as usual.
  WriteFile(ProfilePath(), huge.substr(0, MAX_SETTINGS_FILE_BYTES));
  // Cutting to the limit removes only padding, and a file of exactly that size is still accepted.
  EXPECT_EQ(Read(u"S", u"K", u"d"), u"found");
}

TEST_F(Profile, ApplicationReadsAndWritesTheProgramProfile) {
  CWinApp app(u"test");
  EXPECT_EQ(app.GetProfileString(u"GameOption", u"Name", u"none"), CString(u"none"));
  EXPECT_EQ(app.GetProfileString(u"GameOption", u"Name"), CString(u""));
  ASSERT_TRUE(app.WriteProfileInt(u"GameOption", u"StoneStyle", 5));
  ASSERT_TRUE(app.WriteProfileString(u"GameOption", u"Name", u"一个很长的名字，比任何固定的缓冲区都长得多的名字"));
  // The value written through the application is read through the global function, which shows
  // that both use the same file.
  EXPECT_EQ(GetProfileInt(u"GameOption", u"StoneStyle", 0), 5u);
  EXPECT_EQ(app.GetProfileInt(u"gameoption", u"stonestyle", 0), 5u);
  EXPECT_EQ(app.GetProfileString(u"GameOption", u"Name"), CString(u"一个很长的名字，比任何固定的缓冲区都长得多的名字"));
}

}  // namespace
