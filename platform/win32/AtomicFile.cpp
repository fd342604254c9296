#include "platform/win32/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

bool MakePrivateFolders(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = FolderOf(folder);
  if (parent != folder && !MakePrivateFolders(parent)) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

namespace {

bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the data to a fresh temporary file beside path; its name, or an
// empty text on failure (nothing left behind).
std::string WriteTemporary(const std::string& path, std::string_view data) {
  const std::string folder = FolderOf(path);
  if (!MakePrivateFolders(folder)) return {};
  static std::atomic<unsigned> counter{0};
  const std::string name = path.substr(path.rfind('/') + 1);
  const std::string stem = folder + "/." + name + "." + std::to_string(::getpid()) + ".";
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = stem + std::to_string(counter.fetch_add(1)) + ".tmp";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return {};
  }
  if (fd < 0) return {};
  // The data must be on the disk before a name points at it.
  bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  if (!written) {
    ::unlink(temporary.c_str());
    return {};
  }
  return temporary;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data) {
  const std::string temporary = WriteTemporary(path, data);
  if (temporary.empty()) return false;
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool CreateFileAtomically(const std::string& path, std::string_view data) {
  const std::string temporary = WriteTemporary(path, data);
  if (temporary.empty()) return false;
  // link() refuses an existing name, so a file made meanwhile by another
  // process is kept.
  const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
  ::unlink(temporary.c_str());
  return linked;
}

bool ReadWholeFile(const std::string& path, std::string& data, std::size_t limit) {
  data.clear();
  // NOTE: non-blocking, so that opening a pipe does not wait for a writer;
  // anything but a regular file is refused before it is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && std::size_t(info.st_size) <= limit;
  char buffer[4096];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read.
    if (data.size() > limit) ok = false;
  }
  ::close(fd);
  if (!ok) data.clear();
  return ok;
}
