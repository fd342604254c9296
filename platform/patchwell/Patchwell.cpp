// The updater is spawned directly (no shell, no search of PATH) in a
// session of its own, so it outlives the program that asked for it.

#include "platform/patchwell/Patchwell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "platform/quilstone/CCommonService.h"
#include "platform/win32/Utf.h"

extern char** environ;

namespace {
// The longest work directory taken, with its NUL.
constexpr WORD WORK_PATH_LENGTH = 260;
}  // namespace

bool StartPatchwell() {
  TCHAR directory[WORK_PATH_LENGTH] = {};
  if (!CCommonService::GetWorkDirectory(directory, WORK_PATH_LENGTH) || directory[0] == 0)
    return false;
  std::string program = Utf8FromUtf16(directory) + "/Patchwell";
  char argument[] = "RunByClient";
  char* argv[] = {program.data(), argument, nullptr};
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0)
    return false;
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = 0;
  const int failure = posix_spawn(&child, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (failure != 0)
    return false;
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return true;
}
