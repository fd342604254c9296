#include "service/RecoveryMailbox.h"

#include <fcntl.h>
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

// The file's bytes; empty when it is missing or no regular file.
std::string ReadMailbox(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return bytes;
  struct stat info{};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, std::size_t(got));
  }
  ::close(fd);
  return bytes;
}

// Writes the newest lines that fit half the bound, then the new one,
// under a temporary name that replaces the file.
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
  struct stat info{};
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && std::size_t(info.st_size) + mail.size() > MAX_BYTES)
    return Rewrite(path, ReadMailbox(path), mail);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, mail);
  ::close(fd);
  return written;
}

}  // namespace RecoveryMailbox
