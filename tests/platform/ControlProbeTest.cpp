// The control probe's socket file lasts as long as the program that made it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/ControlProbe.h"

namespace {

bool IsSocket(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

TEST(ControlProbe, TheSocketFileGoesWhenTheProgramExits) {
  const std::string path = ::testing::TempDir() + "kestrimo_probe_" + std::to_string(::getpid());
  std::remove(path.c_str());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The program: it listens, then ends as a program ends.
    setenv("KESTRIMO_PROBE_SOCKET", path.c_str(), 1);
    StartControlProbeFromEnvironment();
    std::exit(IsSocket(path) ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the program made no socket";
  EXPECT_FALSE(IsSocket(path));
  std::remove(path.c_str());
}

}  // namespace
