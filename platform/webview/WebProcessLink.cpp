/*
 * Runs the web process and moves protocol lines between it and the sinks attached by view id. A
 * valid m_fd means a process is in use: Adopt sets it and registers the loop watch, while Lost,
 * reached from a socket error, end of stream or Stop, undoes both and tells the sinks. Sinks can
 * call back into the link, so Running() is tested again after work that may have ended the
 * connection.
 */
#include "platform/webview/WebProcessLink.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/win32/MessageLoop.h"

extern char** environ;

namespace {

constexpr int kChildSocketFd = 3;

}  // namespace

WebProcessLink& WebProcessLink::Instance() {
  static WebProcessLink link;
  return link;
}

std::string WebProcessLink::ProgramPath() {
  const char* configured = std::getenv("KESTRIMO_WEB_PROCESS");
  if (configured != nullptr && configured[0] != 0) return configured;
  char self[PATH_MAX];
  // readlink writes no terminating zero, so the path is built from the length it returns.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "hallmoor-web";
  std::string path(self, static_cast<std::size_t>(n));
  // Keeps the slash: "/opt/app/main" becomes "/opt/app/".
  path.erase(path.rfind('/') + 1);
  return path + "hallmoor-web";
}

bool WebProcessLink::Start() {
  if (Running()) return true;
  // Reap what ended before.
  m_ended.erase(std::remove_if(m_ended.begin(), m_ended.end(),
                               [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                m_ended.end());
  int pair[2];
  // Both ends close on exec; the copy made at kChildSocketFd does not carry that flag, so the
  // child keeps it.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], kChildSocketFd);
  const std::string program = ProgramPath();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child's end must be closed here, or the socket would not report its end when the child
  // exits.
  close(pair[1]);
  if (failed != 0) {
    close(pair[0]);
    return false;
  }
  Adopt(pair[0], pid);
  return true;
}

void WebProcessLink::Adopt(int fd, pid_t pid) {
  if (Running()) Lost();
  m_fd = fd;
  m_pid = pid;
  // Flush and OnReadable loop until the socket would block, which would stall the program on a
  // blocking descriptor.
  fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
  // Half a line or unsent bytes from an earlier process must not mix with the new stream.
  m_reader = WebLineReader();
  m_unsent.clear();
  m_watch = WatchFd(m_fd, kFdReadable, [this](int, short events) {
    if ((events & kFdWritable) != 0) Flush();
    if (Running() && (events & ~kFdWritable) != 0) OnReadable();
  });
  // A sink may detach others while it hears the news.
  const std::map<unsigned, IWebProcessSink*> sinks = m_sinks;
  for (const auto& [id, sink] : sinks) {
    if (m_sinks.count(id) != 0) sink->OnWebProcessStarted();
  }
}

void WebProcessLink::Stop() {
  if (Running()) Lost();
}

void WebProcessLink::Attach(unsigned id, IWebProcessSink* sink) {
  m_sinks[id] = sink;
  // A view made while the process runs is made there at once.
  if (Running()) sink->OnWebProcessStarted();
}

void WebProcessLink::Detach(unsigned id) { m_sinks.erase(id); }

void WebProcessLink::Send(const WebMessage& message) {
  if (!Running()) return;
  const std::string line = FormatWebMessage(message);
  if (line.empty()) return;
  m_unsent += line;
  Flush();
}

void WebProcessLink::Flush() {
  while (!m_unsent.empty()) {
    // With MSG_NOSIGNAL a closed peer gives an error that leads to Lost, not a SIGPIPE that ends
    // the program.
    const ssize_t n = send(m_fd, m_unsent.data(), m_unsent.size(), MSG_NOSIGNAL);
    if (n > 0) {
      m_unsent.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0 && errno == EINTR) continue;
    Lost();
    return;
  }
  // Writability is watched just while bytes wait; an idle socket is nearly always writable and
  // would keep waking the loop.
  SetWatchedEvents(m_watch, m_unsent.empty() ? kFdReadable : static_cast<short>(kFdReadable | kFdWritable));
}

void WebProcessLink::OnReadable() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      m_reader.Append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    Lost();
    return;
  }
  while (Running()) {
    std::optional<std::string> line = m_reader.Next();
    if (!line) break;
    const std::optional<WebMessage> message = ParseWebMessage(*line);
    if (!message) continue;
    const auto it = m_sinks.find(message->id);
    if (it != m_sinks.end()) it->second->OnWebMessage(*message);
  }
  if (Running() && !m_unsent.empty()) Flush();
}

void WebProcessLink::Lost() {
  // The watch goes before the descriptor closes, since the system may reuse the number at once.
  UnwatchFd(m_watch);
  close(m_fd);
  m_fd = -1;
  m_watch = 0;
  m_unsent.clear();
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    // A result of 0 means the child has not ended yet; Start reaps it later.
    if (waitpid(m_pid, nullptr, WNOHANG) == 0) m_ended.push_back(m_pid);
  }
  m_pid = 0;
  // The link's state is already reset here, so a sink may call Start from its notification.
  const std::map<unsigned, IWebProcessSink*> sinks = m_sinks;
  for (const auto& [id, sink] : sinks) {
    if (m_sinks.count(id) != 0) sink->OnWebProcessGone();
  }
}
