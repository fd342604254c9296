/*
 * Reads regular files, and writes new ones through a temporary file that takes the target's name
 * only on a good Close. Open chooses between the two, and m_bWriting then decides which calls are
 * accepted. A failed write, seek or resize sets m_bFailed, which stays set and makes Close abort.
 * Abort and a failed Close go through Discard, so the temporary file is unlinked and the target
 * keeps its old content.
 */
#include "platform/mfc/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace {

// Folds errno into the few causes callers tell apart. A value not listed becomes genericException,
// and Report still passes on the raw number.
int CauseOf(int error) {
  switch (error) {
    // Below something that is no folder, no file can be either.
    case ENOENT:
    case ENOTDIR:
      return CFileException::fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return CFileException::accessDenied;
    case ENAMETOOLONG:
    case EISDIR:
      return CFileException::badPath;
    case ENOSPC:
    case EDQUOT:
      return CFileException::diskFull;
    default:
      return CFileException::genericException;
  }
}

void Report(CFileException* error, int cause, int osError) {
  if (error == nullptr) return;
  error->m_cause = cause;
  error->m_lOsError = osError;
}

// The folder part of a path, with its closing '/', or "" for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The part after the last '/': "a.txt" for "/d/a.txt", and empty when the path ends in '/'.
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Aborts instead of closing, so an early return in the middle of writing cannot put half a file in
// place of the target.
CFile::~CFile() {
  if (IsOpen()) Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // Clears what an earlier call left in a reused error object.
  Report(error, CFileException::none, 0);
  // Checked before a member changes, so a refused second Open leaves the file already open as it
  // was.
  if (IsOpen() || fileName == nullptr) {
    Report(error, CFileException::genericException, 0);
    return FALSE;
  }
  m_strFileName = fileName;
  m_target = m_strFileName.ToUtf8();
  m_bFailed = false;
  // c_str() would end at an embedded NUL and name a different file.
  if (m_target.empty() || m_target.find('\0') != std::string::npos) {
    Report(error, CFileException::badPath, 0);
    return FALSE;
  }
  // The flags are compared whole. modeRead is 0 and has no bit to test, and modeWrite alone or an
  // extra flag falls through to the failure below.
  if (openFlags == modeRead) return OpenForReading(error) ? TRUE : FALSE;
  // The process umask still takes bits away from 0666.
  if (openFlags == (modeCreate | modeWrite)) return OpenTemporary(0666, error) ? TRUE : FALSE;
  if (openFlags == (modeCreate | modeWrite | shareExclusive)) return OpenTemporary(0600, error) ? TRUE : FALSE;
  Report(error, CFileException::genericException, 0);
  return FALSE;
}

bool CFile::OpenForReading(CFileException* error) {
  // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before its type can be
  // checked.
  const int fd = ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Report(error, CauseOf(errno), errno);
    return false;
  }
  // NOTE: only regular files: a folder cannot be read and a pipe or device
  // could block the caller for ever.
  struct stat info {};
  // Asks the open descriptor, not the path, so the file checked is the one that will be read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Report(error, CFileException::badPath, 0);
    return false;
  }
  // Non-blocking mode was wanted only for the open, so reads go back to normal.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  m_fd = fd;
  m_bWriting = false;
  return true;
}

bool CFile::OpenTemporary(mode_t mode, CFileException* error) {
  static std::atomic<unsigned> counter{0};
  // The temporary file shares the target's folder so that rename stays within one file system. For
  // "/d/a.txt", process 42 and counter 0 the name is "/d/.a.txt.42.0.tmp"; the counter keeps files
  // of the same process apart.
  const std::string stem = FolderOf(m_target) + "." + NameOf(m_target) + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = stem + std::to_string(counter.fetch_add(1)) + ".tmp";
    // O_EXCL refuses a name that exists, so a leftover file is not overwritten; the loop tries the
    // next number.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      m_fd = fd;
      m_bWriting = true;
      m_temporary = std::move(candidate);
      return true;
    }
    // Only a taken name is worth another try; a missing folder or a full disk would fail again.
    if (errno != EEXIST) {
      Report(error, CauseOf(errno), errno);
      return false;
    }
  }
  Report(error, CFileException::genericException, EEXIST);
  return false;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (!IsOpen() || m_bWriting) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  UINT done = 0;
  // One read may deliver less than asked, so the loop goes on until count, end of file or an
  // error. A signal only repeats the call.
  while (done < count) {
    const ssize_t n = ::read(m_fd, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

bool CFile::Write(const void* buffer, UINT count) {
  if (!IsOpen() || !m_bWriting) return false;
  const auto* in = static_cast<const unsigned char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::write(m_fd, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Later writes that succeed do not clear this, because the file already has a gap.
      m_bFailed = true;
      return false;
    }
    done += static_cast<UINT>(n);
  }
  return true;
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (!IsOpen() || from > end) return -1;
  const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  const off_t position = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  // After a failed seek the next bytes would land in the wrong place, so the file counts as
  // spoiled.
  if (position < 0 && m_bWriting) m_bFailed = true;
  return position < 0 ? -1 : static_cast<LONGLONG>(position);
}

ULONGLONG CFile::GetLength() const {
  struct stat info {};
  if (!IsOpen() || ::fstat(m_fd, &info) != 0) return 0;
  return static_cast<ULONGLONG>(info.st_size);
}

bool CFile::SetLength(ULONGLONG length) {
  if (!IsOpen() || !m_bWriting) return false;
  // Changes the size but not the position of the next write.
  if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) {
    m_bFailed = true;
    return false;
  }
  return true;
}

bool CFile::Close() {
  if (!IsOpen()) return false;
  if (!m_bWriting) {
    ::close(m_fd);
    m_fd = -1;
    return true;
  }
  // The data must be on the disk before the new name points at it.
  if (m_bFailed || ::fsync(m_fd) != 0) {
    Abort();
    return false;
  }
  const int closed = ::close(m_fd);
  // Cleared even when close reports an error, so the same descriptor number is not closed twice.
  m_fd = -1;
  if (closed != 0 || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
    Discard();
    return false;
  }
  // The temporary name no longer exists after the rename, so there is nothing left to discard.
  m_temporary.clear();
  return true;
}

void CFile::Abort() {
  if (!IsOpen()) return;
  ::close(m_fd);
  m_fd = -1;
  if (m_bWriting) Discard();
}

void CFile::Discard() {
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
}
