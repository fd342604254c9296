/*
 * Lets a later copy of the program bring the running copy's window forward over a Unix socket in a
 * folder both are given. The running copy binds the socket and watches it: Accept takes a
 * connection, then TakeRequest reads one byte, raises a window and answers. The later copy
 * connects, sends its byte and waits briefly for the answer. Both ends check that the other runs
 * as the same user. One static Listener holds the state, so a process listens in one folder at a
 * time.
 */
#include "platform/win32/RunningCopy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/win32/MessageLoop.h"
#include "platform/win32/NativePath.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr char kSocketName[] = "running-copy";
constexpr char kComeForward = 'F';
constexpr char kDone = 'Y';
constexpr int kAnswerWaitMs = 2000;

struct Listener {
  int fd = -1;
  int watch = -1;
  HWND window = nullptr;
  std::string path;
};

Listener& Current() {
  static Listener listener;
  return listener;
}

// A socket's address in folder. A folder too long for the address is
// reached through a descriptor of it, left in folderFd (else -1).
bool AddressOf(const std::string& folder, sockaddr_un& address, int& folderFd) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  folderFd = -1;
  std::string path = folder + "/" + kSocketName;
  // The terminating null must fit as well, hence >=. The caller keeps folderFd open until bind or
  // connect has used the /proc path, which depends on it.
  if (path.size() >= sizeof(address.sun_path)) {
    folderFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return false;
    path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + kSocketName;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The process at the other end, when it is one of this user's.
bool PeerOfThisUser(int fd, pid_t& pid) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) return false;
  pid = peer.pid;
  return true;
}

void BringForward(HWND window) {
  // A hidden window gives way to the topmost visible one that is not a tool window.
  HWND target = IsWindowVisible(window) || IsIconic(window) ? window : nullptr;
  for (HWND w = GetTopWindow(nullptr); target == nullptr && w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (IsWindowVisible(w) && !(GetWindowLongPtr(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) target = w;
  }
  if (target == nullptr) return;
  if (IsIconic(target)) ShowWindow(target, SW_RESTORE);
  SetActiveWindow(target);
  BringWindowToTop(target);
  SetForegroundWindow(target);
}

// One asking copy's request byte: answered, then the link ends.
void TakeRequest(int connection, int watch) {
  char request = 0;
  const ssize_t got = recv(connection, &request, 1, MSG_DONTWAIT);
  // Nothing could be read yet, so the watch stays for another try.
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  // Comes before the close, since the descriptor number can be reused afterwards.
  UnwatchFd(watch);
  if (got == 1 && request == kComeForward) {
    BringForward(Current().window);
    send(connection, &kDone, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  close(connection);
}

void Accept(int listening) {
  const int connection = accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (connection < 0) return;
  pid_t peer = 0;
  if (!PeerOfThisUser(connection, peer)) {
    close(connection);
    return;
  }
  // The callback needs the id that WatchFd returns after the callback is built, so both share a
  // value that is filled in later.
  auto watch = std::make_shared<int>(-1);
  *watch = WatchFd(connection, kFdReadable, [connection, watch](int, short) { TakeRequest(connection, *watch); });
}

}  // namespace

bool ListenForLaterCopies(LPCTSTR folder, HWND window) {
  StopListeningForLaterCopies();
  if (folder == nullptr) return false;
  const std::string native = NativePath(folder);
  sockaddr_un address;
  int folderFd = -1;
  if (!AddressOf(native, address, folderFd)) return false;
  // The real path, for lstat and unlink: address may lead through folderFd, which is closed after
  // bind.
  const std::string path = native + "/" + kSocketName;
  // Only a socket is replaced: one left by a copy that ended.
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode) || unlink(path.c_str()) != 0) {
      if (folderFd >= 0) close(folderFd);
      return false;
    }
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // Gives the socket file mode 0600, which is 0777 without 0177. The mask belongs to the whole
  // process, so it is put back right after bind.
  const mode_t previous = umask(0177);
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  umask(previous);
  if (folderFd >= 0) close(folderFd);
  if (!bound || listen(fd, 4) != 0) {
    if (fd >= 0) close(fd);
    if (bound) unlink(path.c_str());
    return false;
  }
  Listener& listener = Current();
  listener.fd = fd;
  listener.window = window;
  listener.path = path;
  listener.watch = WatchFd(fd, kFdReadable, [](int listening, short) { Accept(listening); });
  return true;
}

void StopListeningForLaterCopies() {
  Listener& listener = Current();
  if (listener.fd < 0) return;
  UnwatchFd(listener.watch);
  close(listener.fd);
  unlink(listener.path.c_str());
  // The fd of -1 makes a second call return at once.
  listener = Listener{};
}

bool AskRunningCopyForward(LPCTSTR folder) {
  if (folder == nullptr) return false;
  sockaddr_un address;
  int folderFd = -1;
  if (!AddressOf(NativePath(folder), address, folderFd)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Also fails on a leftover socket file that nobody listens on, so a copy that ended counts as
  // not running.
  const bool connected = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  if (folderFd >= 0) close(folderFd);
  pid_t peer = 0;
  if (!connected || !PeerOfThisUser(fd, peer)) {
    if (fd >= 0) close(fd);
    return false;
  }
  // This very process listens there: no loop would answer while it waits.
  if (peer == getpid()) {
    close(fd);
    BringForward(Current().window);
    return true;
  }
  const bool asked = send(fd, &kComeForward, 1, MSG_NOSIGNAL) == 1;
  if (asked) {
    // The running copy answers once it has come forward.
    pollfd answer{fd, POLLIN, 0};
    char done = 0;
    // No answer within 2000 ms does not change the result, which tells whether the request was
    // sent.
    if (poll(&answer, 1, kAnswerWaitMs) == 1) recv(fd, &done, 1, 0);
  }
  close(fd);
  return asked;
}
