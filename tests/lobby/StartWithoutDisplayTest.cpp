// The program itself, started where no display can be opened: it says so
// and ends at once, before it takes the lock that keeps a second copy out.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "LobbyFolders.h"

namespace fs = std::filesystem;

namespace {

struct Ending {
  int status = -1;  // the wait status, -1 when it did not end
  std::string errors;
};

// Runs the program with DISPLAY as given (unset when empty) and without the
// test environment's dummy video, and waits for it to end.
Ending RunProgram(const LobbyFolders& folders, const std::optional<std::string>& display) {
  const std::string errorFile = folders.Root() + "/stderr.txt";
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    if (display) {
      setenv("DISPLAY", display->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
    setenv("HOME", folders.Root().c_str(), 1);
    setenv("XDG_CONFIG_HOME", folders.Root().c_str(), 1);
    setenv("XDG_DATA_HOME", folders.Root().c_str(), 1);
    setenv("KESTRIMO_LOGON_SERVER", "127.0.0.1:9", 1);
    setenv("LSAN_OPTIONS", "suppressions=" KESTRIMO_SOURCE_DIR "/tests/lsan.supp", 1);
    const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, STDERR_FILENO);
    execl(HALLMOOR_PROGRAM, HALLMOOR_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  Ending ending;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      ending.status = status;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (ending.status == -1) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  std::ifstream in(errorFile);
  std::stringstream text;
  text << in.rdbuf();
  ending.errors = text.str();
  return ending;
}

// A file of the single-copy lock (the settings folder's mutex or the work
// directory's lock file) anywhere under the test's folders.
bool LockTaken(const LobbyFolders& folders) {
  for (const auto& entry : fs::recursive_directory_iterator(folders.Root())) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".mutex") || name == "bgsn.bgsn") return true;
  }
  return false;
}

TEST(StartWithoutDisplayTest, TheProgramSaysItCannotOpenTheDisplayAndEnds) {
  struct Case {
    const char* what;
    std::optional<std::string> display;
    std::string named;
  };
  // Display 1999 has no server: nothing listens on its socket.
  const Case cases[] = {{"no DISPLAY", std::nullopt, "\"\""}, {"empty DISPLAY", "", "\"\""},
                        {"DISPLAY of no server", ":1999", "\":1999\""}};
  ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X1999"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LobbyFolders folders;
    const Ending ending = RunProgram(folders, c.display);
    ASSERT_NE(ending.status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(ending.status)) << "ended by signal " << WTERMSIG(ending.status);
    EXPECT_EQ(WEXITSTATUS(ending.status), 1);
    EXPECT_NE(ending.errors.find("cannot open display " + c.named), std::string::npos) << ending.errors;
    EXPECT_FALSE(LockTaken(folders));
  }
}

}  // namespace
