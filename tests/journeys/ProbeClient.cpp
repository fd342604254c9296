/*
 * Speaks a line protocol with a program over a Unix socket and turns the answers into window
 * snapshots that can be searched. Windows, Content and Focus go through Request, which sends one
 * line, gathers the answer up to its closing line and leaves the splitting into cells to Fields.
 * Connect must succeed once first, since it stores the path that lets Request reconnect by itself
 * after a failure. FindWindow and Matches work on a snapshot already taken and send nothing.
 */
#include "tests/journeys/ProbeClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

namespace {

// A program answers between two turns of its loop, which on a machine whose
// every core is busy may take many seconds.
constexpr int ANSWER_TIMEOUT_MS = 30000;

// Splits at tabs and undoes backslash escapes, so a tab inside a text arrives as backslash and t
// and doesn't start a new field. An empty line gives one empty field, and a lone backslash at the
// end is kept.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

bool ConnectOnce(int fd, const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must be shorter than the array, so that the zeroed address still ends it with a null
  // byte.
  if (socketPath.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
  return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

bool ProbeClient::Connect(const std::string& socketPath, int timeoutMs) {
  Close();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // An accepted connection isn't enough: the program must also answer a ping. The path is stored
    // only after that, and the deadline is checked after an attempt, so even a timeout of 0 tries
    // once.
    if (m_fd >= 0 && ConnectOnce(m_fd, socketPath) && Request("ping") == std::vector<std::string>{"pong"}) {
      m_socketPath = socketPath;
      return true;
    }
    Close();
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void ProbeClient::Close() {
  Drop();
  m_socketPath.clear();
}

void ProbeClient::Drop() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  // Leftover bytes of an abandoned answer would otherwise be read as the start of the next one.
  m_buffer.clear();
}

std::vector<std::string> ProbeClient::Request(const std::string& line) {
  std::vector<std::string> lines;
  if (m_fd < 0 && !m_socketPath.empty()) {
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && !ConnectOnce(m_fd, m_socketPath)) Drop();
  }
  if (m_fd < 0) return lines;
  const std::string text = line + "\n";
  // MSG_NOSIGNAL makes a closed peer a failed send instead of a SIGPIPE that would end the tests.
  // A partial send counts as failure too.
  if (send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) {
    Drop();
    return lines;
  }
  // A ping is answered by a single line; other requests run until "end" or an error line.
  const bool listing = line != "ping";
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ANSWER_TIMEOUT_MS);
  for (;;) {
    for (std::size_t cut; (cut = m_buffer.find('\n')) != std::string::npos;) {
      std::string answer = m_buffer.substr(0, cut);
      m_buffer.erase(0, cut + 1);
      if (answer == "end" || answer.rfind("error", 0) == 0 || !listing) {
        // An error line is handed to the caller, while "end" is dropped, so an empty listing
        // returns no lines but stays connected.
        if (!listing || answer != "end") lines.push_back(answer);
        return lines;
      }
      lines.push_back(std::move(answer));
    }
    // The time left is counted from one deadline for the whole answer, so slow pieces can't extend
    // it.
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    pollfd ready{m_fd, POLLIN, 0};
    char bytes[65536];
    const ssize_t got = left > 0 && poll(&ready, 1, left) > 0 ? read(m_fd, bytes, sizeof bytes) : -1;
    if (got <= 0) {
      if (got < 0) std::fprintf(stderr, "probe: no answer to \"%s\" in %d ms\n", line.c_str(), ANSWER_TIMEOUT_MS);
      Drop();
      // Lines already gathered are discarded, so a caller never takes a broken-off answer for a
      // complete one.
      return {};
    }
    m_buffer.append(bytes, static_cast<std::size_t>(got));
  }
}

std::vector<ProbeWindow> ProbeClient::Windows() {
  std::vector<ProbeWindow> windows;
  std::map<std::string, std::string> parents;
  for (const std::string& line : Request("windows")) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() < 10 || f[0] != "window") continue;
    ProbeWindow window;
    window.handle = f[1];
    window.parent = f[2];
    window.owner = f[3];
    window.className = f[4];
    window.id = std::strtol(f[5].c_str(), nullptr, 10);
    window.rect = ParseProbeRect(f[6]);
    window.visible = f[7] == "1";
    window.enabled = f[8] == "1";
    window.text = f[9];
    // Parents come before their children.
    window.top = window.parent == "0" ? window.handle : parents[window.parent];
    // Storing the top-level handle, not the direct parent, makes one lookup enough at any depth:
    // with A holding B and B holding C, C finds A under B.
    parents[window.handle] = window.top;
    windows.push_back(std::move(window));
  }
  return windows;
}

std::vector<ProbeRow> ProbeClient::Content(const std::string& handle) {
  std::vector<ProbeRow> rows;
  for (const std::string& line : Request("content " + handle)) {
    if (line.rfind("error", 0) == 0) return {};
    rows.push_back(Fields(line));
  }
  return rows;
}

std::string ProbeClient::Focus() {
  for (const std::string& line : Request("focus")) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() == 2 && f[0] == "focus") return f[1];
  }
  return {};
}

ProbeRect ParseProbeRect(const std::string& text) {
  ProbeRect rect;
  // Numbers that can't be read stay 0: "10,20" gives left 10, top 20 and an Empty rectangle.
  std::sscanf(text.c_str(), "%d,%d,%d,%d", &rect.left, &rect.top, &rect.right, &rect.bottom);
  return rect;
}

// Leaves topText unchecked, because that needs the other windows; FindWindow adds it.
bool Matches(const ProbeWindow& window, const WindowQuery& query) {
  return (!query.visibleOnly || window.visible) && (query.text.empty() || window.text == query.text) &&
         (query.className.empty() || window.className == query.className) && (query.id < 0 || window.id == query.id) &&
         (query.textPart.empty() || window.text.find(query.textPart) != std::string::npos) &&
         (query.parent.empty() || window.parent == query.parent);
}

std::optional<ProbeWindow> FindWindow(const std::vector<ProbeWindow>& windows, const WindowQuery& query) {
  std::map<std::string, const ProbeWindow*> byHandle;
  for (const ProbeWindow& window : windows) byHandle[window.handle] = &window;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (!Matches(*it, query)) continue;
    if (!query.topText.empty()) {
      const auto top = byHandle.find(it->top);
      // A match under a different caption is passed over and the search goes on to windows painted
      // earlier.
      if (top == byHandle.end() || top->second->text != query.topText) continue;
    }
    return *it;
  }
  return std::nullopt;
}
