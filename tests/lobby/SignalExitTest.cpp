// The program itself, started headless: a termination signal closes it as
// closing its main window does, and the settings are saved on the way out.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "LobbyFolders.h"

namespace fs = std::filesystem;

namespace {

// Waits for the child to end (at most timeout); the wait status, or -1.
int WaitFor(pid_t child, std::chrono::seconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

class SignalExitTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalExitTest, TheProgramClosesAndSavesItsSettings) {
  LobbyFolders folders;
  const fs::path settings = fs::path(folders.Root()) / "config" / "parameter.ini";
  const fs::path lock = fs::path(folders.Work()) / "Animation" / "ui" / "bgsn.bgsn";
  ASSERT_FALSE(fs::exists(settings));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("HOME", folders.Root().c_str(), 1);
    setenv("XDG_CONFIG_HOME", folders.Root().c_str(), 1);
    setenv("XDG_DATA_HOME", folders.Root().c_str(), 1);
    // Nothing answers there: the program waits at its logon window.
    setenv("KESTRIMO_LOGON_SERVER", "127.0.0.1:9", 1);
    // The program has no leak list of its own built in.
    setenv("LSAN_OPTIONS", "suppressions=" KESTRIMO_SOURCE_DIR "/tests/lsan.supp", 1);
    execl(HALLMOOR_PROGRAM, HALLMOOR_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Running once its lock file is there, and at its logon window soon after.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(lock) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fs::exists(lock)) << "the program did not start";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(kill(child, GetParam()), 0);
  const int status = WaitFor(child, std::chrono::seconds(60));
  ASSERT_NE(status, -1) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(settings));
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, SignalExitTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Term" : info.param == SIGINT ? "Int" : "Hup");
                         });

}  // namespace
