// Named mutexes and share-mode files on advisory flock locks, which belong
// to the open file description: two handles of one process exclude each
// other too.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/win32/AtomicFile.h"
#include "platform/win32/NativePath.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinKernel.h"
#include "platform/win32/WinProfile.h"

namespace {

// Kept per thread, so one thread's failed call cannot overwrite the error another thread is about
// to read.
thread_local DWORD g_lastError = 0;

enum class Kind { Mutex, File };

// What a HANDLE of this code points to. It holds the descriptor until CloseHandle closes it and
// deletes the object. Only mutexes change owned; files keep it false.
struct KernelObject {
  Kind kind;
  int fd;
  bool owned;
};

// Folds errno into a few Windows codes. A read-only file system (EROFS) counts as denied access,
// and an error not listed, such as EMFILE, comes out as ERROR_INVALID_PARAMETER.
DWORD ErrorFromErrno(int error) {
  switch (error) {
  case ENOENT:
  case ENOTDIR:
    return ERROR_FILE_NOT_FOUND;
  case EACCES:
  case EPERM:
  case EROFS:
    return ERROR_ACCESS_DENIED;
  case ENOTEMPTY:
  case EEXIST:
    return ERROR_DIR_NOT_EMPTY;
  default:
    return ERROR_INVALID_PARAMETER;
  }
}

// flock locks belong to the open file description and need no write access.
bool TryLock(int fd, bool exclusive) { return flock(fd, (exclusive ? LOCK_EX : LOCK_UN) | LOCK_NB) == 0; }

// Gives null for the two empty handle values and for an object of the other kind, so a file handle
// passed to ReleaseMutex is refused. The object is read to learn its kind, so the handle must not
// have been closed yet.
KernelObject* ObjectOf(HANDLE handle, Kind kind) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return nullptr;
  auto* object = static_cast<KernelObject*>(handle);
  return object->kind == kind ? object : nullptr;
}

} // namespace

DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD error) { g_lastError = error; }

// A named mutex is a lock file: creating it only opens the file, and WaitForSingleObject takes the
// lock. Equal names open the same file and so compete, across processes too. Unnamed or initially
// owned mutexes are refused.
HANDLE CreateMutexW(void*, BOOL initialOwner, LPCTSTR name) {
  if (name == nullptr || *name == 0 || initialOwner) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string folder = GetSettingsFolder() + "/locks";
  if (!MakePrivateFolders(folder)) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  std::string file = folder + "/";
  // Separators become underscores so that the name stays one file in the folder: Local\App gives
  // Local_App.mutex. Names that differ only in the kind of separator therefore share one mutex.
  for (char c : Utf8FromUtf16(name))
    file += (c == '/' || c == '\\') ? '_' : c;
  file += ".mutex";
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  return new KernelObject{Kind::Mutex, fd, false};
}

// Only polls: a timeout other than 0 is refused, and a lock held through another handle gives
// WAIT_TIMEOUT at once.
DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs) {
  KernelObject* mutex = ObjectOf(object, Kind::Mutex);
  if (mutex == nullptr || timeoutMs != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Waiting again on an owned handle succeeds without counting, so a single ReleaseMutex frees it
  // however often it was waited for.
  if (mutex->owned)
    return WAIT_OBJECT_0;
  if (!TryLock(mutex->fd, true))
    return WAIT_TIMEOUT;
  mutex->owned = true;
  return WAIT_OBJECT_0;
}

BOOL ReleaseMutex(HANDLE object) {
  KernelObject* mutex = ObjectOf(object, Kind::Mutex);
  if (mutex == nullptr || !mutex->owned)
    return FALSE;
  mutex->owned = false;
  return TryLock(mutex->fd, false);
}

HANDLE CreateFileW(LPCTSTR path, DWORD access, DWORD shareMode, void*, DWORD disposition, DWORD, HANDLE) {
  if (path == nullptr || *path == 0 || (disposition != CREATE_ALWAYS && disposition != OPEN_EXISTING)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
  int flags = (read && write) ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
  flags |= O_CLOEXEC;
  if (disposition == CREATE_ALWAYS)
    flags |= O_CREAT;
  int fd = open(NativePath(path).c_str(), flags, 0644);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  // NOTE: the lock is taken before truncating, so a file that another
  // handle holds is never emptied under it.
  if (!(shareMode & FILE_SHARE_READ) && !TryLock(fd, true)) {
    close(fd);
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  // Only a handle opened for writing is emptied, as ftruncate needs a writable descriptor.
  if (disposition == CREATE_ALWAYS && write && ftruncate(fd, 0) != 0) {
    close(fd);
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  return new KernelObject{Kind::File, fd, false};
}

// Works for both kinds. Closing the descriptor also drops its flock lock, so an owned mutex is
// freed without ReleaseMutex.
BOOL CloseHandle(HANDLE object) {
  if (object == nullptr || object == INVALID_HANDLE_VALUE)
    return FALSE;
  auto* kernel = static_cast<KernelObject*>(object);
  close(kernel->fd);
  delete kernel;
  return TRUE;
}

// Uses lstat, so a symbolic link is reported as a reparse point and not followed; one whose target
// is gone still has attributes.
DWORD GetFileAttributesW(LPCTSTR path) {
  struct stat info {};
  if (path == nullptr || lstat(NativePath(path).c_str(), &info) != 0)
    return INVALID_FILE_ATTRIBUTES;
  if (S_ISLNK(info.st_mode))
    return FILE_ATTRIBUTE_REPARSE_POINT;
  return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryW(LPCTSTR path, void*) {
  if (path == nullptr || mkdir(NativePath(path).c_str(), 0700) != 0) {
    // errno says nothing when the path is null, as mkdir was not called then.
    SetLastError(path ? ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCTSTR path) {
  if (path == nullptr || rmdir(NativePath(path).c_str()) != 0) {
    SetLastError(path ? ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCTSTR path) {
  struct stat info {};
  // NOTE: a symbolic link is removed itself, never what it points to.
  if (path == nullptr || lstat(NativePath(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode) ||
      unlink(NativePath(path).c_str()) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

// chdir moves the whole process, so the other threads' relative paths change as well.
BOOL SetCurrentDirectoryW(LPCTSTR path) {
  if (path == nullptr || chdir(NativePath(path).c_str()) != 0) {
    SetLastError(path ? ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
