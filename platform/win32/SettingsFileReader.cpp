/*
 * Reads a settings file through ReadWholeFile and, when that fails, finds out whether the size was
 * the reason, so that only then a message goes to standard error.
 */
#include "platform/win32/SettingsFileReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <set>

#include "platform/win32/AtomicFile.h"
#include "platform/win32/WinProfile.h"

namespace {

void ReportOversized(const std::string& path) {
  static std::mutex lock;
  static std::set<std::string> reported;
  std::lock_guard guard(lock);
  // The insert fails for a path already in the set, which silences repeats; the lock lets several
  // threads report.
  if (!reported.insert(path).second) return;
  std::fprintf(stderr,
               "kestrimo: the settings file %s is larger than %zu KiB: it is not read, and settings are not saved "
               "to it; move it away to start with fresh settings\n",
               path.c_str(), MAX_SETTINGS_FILE_BYTES / 1024);
}

}  // namespace

bool ReadSettingsFile(const std::string& path, std::string& data) {
  if (ReadWholeFile(path, data, MAX_SETTINGS_FILE_BYTES)) return true;
  struct stat info {};
  // The read can fail for other reasons, such as a missing file, and those stay silent.
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && std::size_t(info.st_size) > MAX_SETTINGS_FILE_BYTES)
    ReportOversized(path);
  return false;
}
