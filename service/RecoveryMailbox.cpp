#include "service/RecoveryMailbox.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += std::size_t(written);
  }
  return true;
}

// The bytes of the open file, from its start.
std::string ReadMailbox(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::pread(fd, buffer, sizeof buffer, off_t(bytes.size()))) > 0) bytes.append(buffer, std::size_t(got));
  return bytes;
}

// The mailbox open for appending and locked against the other writers, in
// this process or another; -1 when it cannot be. A writer that got the lock
// on a file another one has just replaced opens the new one.
int OpenLocked(const std::string& path) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat opened{}, named{};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      return -1;
    }
    if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) return fd;
    ::close(fd);
  }
}

// Writes the newest lines that fit half the bound, then the new one,
// under a temporary name that replaces the file; under the mailbox's lock.
bool Rewrite(const std::string& path, const std::string& kept, const std::string& line) {
  std::size_t from = kept.size() > RecoveryMailbox::MAX_BYTES / 2 ? kept.size() - RecoveryMailbox::MAX_BYTES / 2 : 0;
  if (from > 0) {
    const std::size_t newline = kept.find('\n', from - 1);
    from = newline == std::string::npos ? kept.size() : newline + 1;
  }
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, kept.substr(from) + line) && ::fsync(fd) == 0;
  ::close(fd);
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace

namespace RecoveryMailbox {

bool Append(const std::string& path, const std::string& line) {
  const std::string mail = line + "\n";
  const int fd = OpenLocked(path);
  if (fd < 0) return false;
  struct stat info{};
  const bool full = ::fstat(fd, &info) == 0 && std::size_t(info.st_size) + mail.size() > MAX_BYTES;
  const bool written = full ? Rewrite(path, ReadMailbox(fd), mail) : WriteAll(fd, mail);
  // Closing lets the next writer in, after the file was replaced.
  ::close(fd);
  return written;
}

}  // namespace RecoveryMailbox
