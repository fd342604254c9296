/*
 * Runs one player's program on a display of its own and turns test steps into real mouse and key
 * input, whose effect is read back through the probe. Start brings up the display, then the
 * program, then the probe connection, and the other methods rely on that order. Waiting methods
 * poll fresh window lists until a condition holds. Clicking and typing build on them: find a
 * window, act at its centre, then look again for the effect.
 */
#include "tests/journeys/HallmoorProcess.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

void MakeFolder(const std::string& path) { mkdir(path.c_str(), 0700); }

// Characters a text of UTF-8 holds (a password edit shows one '*' each).
std::size_t CharacterCount(const std::string& text) {
  // UTF-8 continuation bytes start with the bits 10, so counting the other bytes counts
  // characters: "规则" has six bytes, two of them lead bytes, which gives 2.
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

}  // namespace

HallmoorProcess::HallmoorProcess(std::string folder, std::string logonServer, std::string serverListHost)
    : m_folder(std::move(folder)), m_logonServer(std::move(logonServer)), m_serverListHost(std::move(serverListHost)) {
  // mkdir makes one level only, so the parent comes before its subfolders; folders left from an
  // earlier run stay as they are.
  MakeFolder(m_folder);
  for (const char* sub : {"/home", "/xdg-config", "/xdg-data", "/config", "/work", "/desktop"}) {
    MakeFolder(m_folder + sub);
  }
}

HallmoorProcess::~HallmoorProcess() {
  m_probe.Close();
  m_program.Stop();
}

bool HallmoorProcess::Start() {
  // The display outlives the program: after Stop or Kill its name is still set, so a restart skips
  // this block and keeps the same display and input driver.
  if (m_display.Name().empty()) {
    if (!m_display.Start(m_folder + "/xvfb.log")) return false;
    const std::string windowManager = DesktopWindowManager::Configured();
    if (!windowManager.empty() &&
        !m_display.StartWindowManager(windowManager, m_folder + "/desktop", m_folder + "/window-manager.log")) {
      return false;
    }
    m_input.emplace(m_display.Connection());
  }
  std::map<std::string, std::string> environment = BaseEnvironment();
  environment["DISPLAY"] = m_display.Name();
  environment["SDL_AUDIODRIVER"] = "dummy";
  environment["HOME"] = m_folder + "/home";
  environment["XDG_CONFIG_HOME"] = m_folder + "/xdg-config";
  environment["XDG_DATA_HOME"] = m_folder + "/xdg-data";
  environment["KESTRIMO_CONFIG_DIR"] = m_folder + "/config";
  environment["KESTRIMO_WORK_DIR"] = m_folder + "/work";
  environment["KESTRIMO_LOGON_SERVER"] = m_logonServer;
  environment["KESTRIMO_SERVER_LIST_HOST"] = m_serverListHost;
  environment["KESTRIMO_SITE_ROOT"] = m_siteRoot.empty() ? m_serverListHost : m_siteRoot;
  if (!m_webProcess.empty()) environment["KESTRIMO_WEB_PROCESS"] = m_webProcess;
  environment["KESTRIMO_PROBE_SOCKET"] = m_folder + "/probe";
  if (!m_program.Start(KESTRIMO_HALLMOOR_PROGRAM, {}, environment, LogFile())) return false;
  return m_probe.Connect(m_folder + "/probe", WAIT_MS);
}

int HallmoorProcess::Stop() {
  m_probe.Close();
  return m_program.Stop();
}

void HallmoorProcess::Kill() {
  m_probe.Close();
  m_program.Kill();
}

bool HallmoorProcess::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  return PollWithin(timeoutMs, condition, nullptr, 20);
}

std::optional<ProbeWindow> HallmoorProcess::WaitForWindow(const WindowQuery& query, int timeoutMs) {
  std::optional<ProbeWindow> found;
  WaitUntil([&] { return (found = Find(query)).has_value(); }, timeoutMs);
  return found;
}

bool HallmoorProcess::WaitForNoWindow(const WindowQuery& query, int timeoutMs) {
  // Absence counts only while the probe is connected, so a program that ended is not taken for one
  // that closed its window. Connected is asked after Find and so covers a loss during that look.
  return WaitUntil([&] { return !Find(query) && m_probe.Connected(); }, timeoutMs);
}

std::optional<ProbeWindow> HallmoorProcess::Refresh(const ProbeWindow& window) {
  for (ProbeWindow& now : Windows()) {
    if (now.handle == window.handle) return now;
  }
  return std::nullopt;
}

std::optional<ProbeWindow> HallmoorProcess::WaitForSettled(const WindowQuery& query, int timeoutMs) {
  // A window just shown may still be placed (by the program or a window
  // manager): it is taken once two looks a moment apart find it in one place.
  std::optional<ProbeWindow> found, earlier;
  WaitUntil(
      [&] {
        // The first look can never succeed, as there is nothing to compare it with. With left
        // edges of 100, 120 and 120 in turn, the third look is the one that settles.
        earlier = found;
        found = Find(query);
        if (!found || !found->enabled) return false;
        const auto& a = found->rect;
        return earlier && earlier->handle == found->handle && earlier->enabled && a.left == earlier->rect.left &&
               a.top == earlier->rect.top && a.right == earlier->rect.right && a.bottom == earlier->rect.bottom;
      },
      timeoutMs);
  return found && found->enabled ? found : std::nullopt;
}

bool HallmoorProcess::ClickWhenReady(const WindowQuery& query, int timeoutMs) {
  const std::optional<ProbeWindow> found = WaitForSettled(query, timeoutMs);
  if (!found) return false;
  Click(*found);
  return true;
}

bool HallmoorProcess::ClickUntil(const WindowQuery& query, const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The time is checked only between rounds, so the last round may run past timeoutMs. The clicked
  // action must bear being repeated, as a slow program may still take the earlier click.
  while (std::chrono::steady_clock::now() < end) {
    const std::optional<ProbeWindow> found = WaitForSettled(query, CLICK_SEEN_MS);
    // The click may itself have removed the window, so its absence can mean success.
    if (!found) {
      if (done()) return true;
      continue;
    }
    Click(*found);
    if (WaitUntil(done, CLICK_SEEN_MS)) return true;
  }
  return done();
}

bool HallmoorProcess::TypeInto(const WindowQuery& query, const std::string& text, int timeoutMs) {
  std::optional<ProbeWindow> edit = WaitForWindow(query, timeoutMs);
  if (!edit) return false;
  // A password edit shows a star for each character.
  const std::string stars(CharacterCount(text), '*');
  // For a password this proves the length only: "abc" and "xyz" both show "***".
  const auto typed = [&] {
    const auto now = Refresh(*edit);
    return now && (now->text == text || now->text == stars);
  };
  // On a loaded machine the click may not have moved the focus before the
  // keys arrive, so they land in the field that had it: then the field is
  // cleared and typed into again.
  for (int attempt = 0; attempt < TYPING_ATTEMPTS; ++attempt) {
    Click(*edit);
    // A missed focus is not an error here; the text check below decides whether to try again.
    WaitUntil([&] { return m_probe.Focus() == edit->handle; }, FOCUS_WAIT_MS);
    const auto before = Refresh(*edit);
    if (!before) return false;
    m_input->Key("End");
    // One BackSpace goes out per character, not per byte, and End puts the cursor behind them all
    // first.
    for (std::size_t i = CharacterCount(before->text); i > 0; --i) m_input->Key("BackSpace");
    m_input->Type(text);
    // The attempts share the time: 30000 ms would give each of the three 10000.
    if (WaitUntil(typed, timeoutMs / TYPING_ATTEMPTS)) return true;
  }
  return false;
}
