/*
 * Serves the probe's line protocol over a Unix socket from inside the UI message loop.
 * StartControlProbeFromEnvironment creates one server, whose watched listening descriptor leads to
 * Accept; each accepted client gets its own watch, and its data goes through Serve, Answer and
 * Send in turn. Answers are built from live WindowManager state, so the work has to stay on the
 * loop's thread. A false result from Serve removes the client, which ends its watch and closes its
 * descriptor.
 */
#include "platform/win32/ControlProbe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/win32/ControlProbeContent.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WindowManager.h"

namespace {

// Limit on an unfinished line kept between reads: 4096 waiting bytes are accepted, 4097 drop the
// client.
constexpr std::size_t MAX_REQUEST_BYTES = 4096;

// Works on UTF-8 bytes: those of a multi-byte character are all above 0x7F, so none can match the
// cases below. Doubling the backslash keeps a literal backslash and t distinct from an escaped
// tab.
std::string Escape(std::u16string_view field) {
  std::string out;
  for (char c : Utf8FromUtf16(field)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// The first field must not be empty, as the tab is added only once the line holds something; later
// empty fields keep their place.
std::string Line(const std::vector<std::u16string>& fields) {
  std::string line;
  for (const std::u16string& field : fields) {
    if (!line.empty()) line += '\t';
    line += Escape(field);
  }
  return line + '\n';
}

std::u16string Handle(HWND hwnd) {
  char text[32];
  std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(hwnd)));
  return Utf16FromUtf8(text);
}

void DescribeTree(Window* window, std::string& out) {
  WindowManager& wm = WindowManager::Instance();
  out += Line({u"window", Handle(window->handle), Handle(window->parent ? window->parent->handle : nullptr),
               Handle(window->owner), window->className, ProbeNumber(window->id), ProbeRect(wm.ScreenRect(window)),
               ProbeNumber(wm.IsShown(window)), ProbeNumber(window->enabled), ProbeWindowText(window)});
  // A handler reached through WM_GETTEXT may change the tree: walk a copy.
  const std::vector<Window*> children = window->children;
  for (Window* child : children) {
    if (wm.Get(child->handle)) DescribeTree(child, out);
  }
}

std::string Answer(const std::string& request) {
  WindowManager& wm = WindowManager::Instance();
  if (request == "ping") return "pong\n";
  if (request == "windows") {
    std::string out;
    const std::vector<Window*> tops = wm.TopLevels();
    for (Window* top : tops) {
      if (wm.Get(top->handle)) DescribeTree(top, out);
    }
    return out + "end\n";
  }
  if (request == "focus") return Line({u"focus", Handle(GetFocus())}) + "end\n";
  if (request.rfind("content ", 0) == 0) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(request.c_str() + 8, &end, 16);
    // The handle has to fill the rest of the request: "content 1a2b" parses up to the terminator
    // and yields 0x1A2B, while "content 1a2x" stops at the x and gets the error.
    Window* window = end && *end == '\0' ? wm.Get(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value))) : nullptr;
    if (!window) return "error no such window\n";
    std::string out;
    for (const auto& row : ProbeWindowContent(window)) out += Line(row);
    return out + "end\n";
  }
  return "error unknown request\n";
}

// One connected client: requests are read as they come and answered in
// order; a client that sends too long a line or stops reading is dropped.
class ProbeClient {
public:
  explicit ProbeClient(int fd) : m_fd(fd) {}
  ~ProbeClient() {
    // The watch goes before the descriptor closes, since the system may give the same number to
    // the next file opened.
    if (m_watch) UnwatchFd(m_watch);
    close(m_fd);
  }
  void SetWatch(int watch) { m_watch = watch; }

  // False once the client is to be dropped.
  bool Serve() {
    char bytes[1024];
    const ssize_t got = read(m_fd, bytes, sizeof bytes);
    if (got <= 0) return got < 0 && errno == EAGAIN;
    m_pending.append(bytes, static_cast<std::size_t>(got));
    // One read may bring several requests or only part of one: whole lines are answered in turn
    // and the rest waits in m_pending.
    for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
      const std::string request = m_pending.substr(0, end);
      m_pending.erase(0, end + 1);
      if (!Send(Answer(request))) return false;
    }
    return m_pending.size() <= MAX_REQUEST_BYTES;
  }

private:
  bool Send(const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
      // A call may take only part of the text, so the loop goes on from there. MSG_NOSIGNAL turns
      // a vanished client into an error return instead of a SIGPIPE, which would end the program.
      const ssize_t n = send(m_fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;  // the send time-out ran out, or the client went
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  int m_fd;
  int m_watch = 0;
  std::string m_pending;
};

class ProbeServer {
public:
  bool Listen(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused so that the zeroed array keeps a terminator.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return false;
    struct stat existing {};
    // bind fails on an existing name, so a socket file left behind is removed first; a file of
    // another kind stays and makes bind fail.
    if (lstat(path.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode)) unlink(path.c_str());
    // NOTE: the mask makes the socket file 0600 from the start.
    const mode_t mask = umask(0177);
    const bool bound = bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(mask);
    if (!bound || listen(m_fd, 4) != 0) {
      close(m_fd);
      m_fd = -1;
      return false;
    }
    WatchFd(m_fd, kFdReadable, [this](int, short) { Accept(); });
    return true;
  }

private:
  void Accept() {
    const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // Replies are written whole; a client that stops reading for 5 s goes.
    const timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const int id = m_nextId++;
    auto client = std::make_unique<ProbeClient>(fd);
    // The callback holds the number, not the pointer: a call for a client already removed finds
    // nothing in the map.
    client->SetWatch(WatchFd(fd, kFdReadable, [this, id](int, short) {
      auto it = m_clients.find(id);
      if (it != m_clients.end() && !it->second->Serve()) m_clients.erase(it);
    }));
    m_clients.emplace(id, std::move(client));
  }

  int m_fd = -1;
  int m_nextId = 1;
  std::map<int, std::unique_ptr<ProbeClient>> m_clients;
};

// The socket file the probe made, removed when the program exits, unless
// another socket took its place meanwhile.
std::string g_SocketPath;
struct stat g_Socket {};

void RemoveSocketFile() {
  struct stat now {};
  if (lstat(g_SocketPath.c_str(), &now) == 0 && now.st_dev == g_Socket.st_dev && now.st_ino == g_Socket.st_ino)
    unlink(g_SocketPath.c_str());
}

}  // namespace

void StartControlProbeFromEnvironment() {
  static bool started = false;
  if (started) return;
  // Set before the variable is read, so the first call decides for good, even when it finds no
  // path or cannot listen.
  started = true;
  const char* path = std::getenv("KESTRIMO_PROBE_SOCKET");
  if (!path || !*path) return;
  // Lives as long as the process: the loop may call it until the end.
  static ProbeServer* server = new ProbeServer;
  if (!server->Listen(path)) {
    std::fprintf(stderr, "control probe: cannot listen on %s\n", path);
    return;
  }
  g_SocketPath = path;
  if (lstat(path, &g_Socket) == 0) std::atexit(RemoveSocketFile);
}

std::u16string ProbeNumber(long long value) { return Utf16FromUtf8(std::to_string(value)); }

std::u16string ProbeRect(const RECT& rect) {
  return ProbeNumber(rect.left) + u"," + ProbeNumber(rect.top) + u"," + ProbeNumber(rect.right) + u"," +
         ProbeNumber(rect.bottom);
}
