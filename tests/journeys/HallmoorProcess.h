#pragma once
// One player: a real hallmoor on an Xvfb display of its own, with its own
// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, KESTRIMO_CONFIG_DIR and
// KESTRIMO_WORK_DIR under `folder`, pointed at a service's logon server,
// and driven through the display (InputDriver) and watched through its
// control probe. Stop and Start again keep the folders: a restart. With
// KESTRIMO_JOURNEY_WINDOW_MANAGER set, the display runs that window manager
// (its own HOME under `folder`/desktop) before the program starts.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/StateWait.h"
#include "tests/journeys/ChildProcess.h"
#include "tests/journeys/InputDriver.h"
#include "tests/journeys/ProbeClient.h"
#include "tests/journeys/XvfbDisplay.h"

class HallmoorProcess {
public:
  // Time-outs of the waits: generous, as ASan builds on a busy machine are
  // slow, a probe's answer alone may take half a minute (each wait ends as
  // soon as its condition holds).
  static constexpr int WAIT_MS = STATE_WAIT_MS;
  // How long a click may show nothing before it is made again.
  static constexpr int CLICK_SEEN_MS = 5000;
  // How long a typing step waits for its click to move the focus.
  static constexpr int FOCUS_WAIT_MS = 5000;
  // How often a typing step clicks and types again when the text does not
  // arrive in the field.
  static constexpr int TYPING_ATTEMPTS = 3;

  // serverListHost: where the program fetches its server information; it
  // is the web site's root too, unless SetSiteRoot names another.
  HallmoorProcess(std::string folder, std::string logonServer, std::string serverListHost);
  HallmoorProcess(const HallmoorProcess&) = delete;
  HallmoorProcess& operator=(const HallmoorProcess&) = delete;
  ~HallmoorProcess();

  // The web site the program's web panes show (KESTRIMO_SITE_ROOT), from
  // the next Start on.
  void SetSiteRoot(std::string root) { m_siteRoot = std::move(root); }
  // The web process the program starts (KESTRIMO_WEB_PROCESS), from the
  // next Start on; empty: its own.
  void SetWebProcess(std::string program) { m_webProcess = std::move(program); }
  // Starts the display (first time only) and the program, and connects to
  // its probe.
  bool Start();
  // SIGTERM as a desktop's log-out sends; the exit status.
  int Stop();
  // Ends the program at once, as a crash would; Start brings it back.
  void Kill();
  bool Running() { return m_program.Running(); }

  XvfbDisplay& Display() { return m_display; }
  InputDriver& Input() { return *m_input; }
  ProbeClient& Probe() { return m_probe; }
  const std::string& Folder() const { return m_folder; }
  std::string LogFile() const { return m_folder + "/hallmoor.log"; }

  // Polls `condition` every 20 ms until it holds (true) or timeoutMs pass.
  static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = WAIT_MS);
  std::vector<ProbeWindow> Windows() { return m_probe.Windows(); }
  std::optional<ProbeWindow> Find(const WindowQuery& query) { return FindWindow(Windows(), query); }
  std::optional<ProbeWindow> WaitForWindow(const WindowQuery& query, int timeoutMs = WAIT_MS);
  bool WaitForNoWindow(const WindowQuery& query, int timeoutMs = WAIT_MS);
  std::vector<ProbeRow> Content(const ProbeWindow& window) { return m_probe.Content(window.handle); }
  // The window as it is now (its rectangle, text, state), by its handle.
  std::optional<ProbeWindow> Refresh(const ProbeWindow& window);

  // Input at a control's centre.
  void Click(const ProbeWindow& window) { m_input->Click(window.rect.CentreX(), window.rect.CentreY()); }
  void DoubleClick(const ProbeWindow& window) { m_input->DoubleClick(window.rect.CentreX(), window.rect.CentreY()); }
  void RightClick(const ProbeWindow& window) { m_input->RightClick(window.rect.CentreX(), window.rect.CentreY()); }
  // An enabled match that stays in one place between two looks (placed
  // and shown, not moving any more); nullopt when none came.
  std::optional<ProbeWindow> WaitForSettled(const WindowQuery& query, int timeoutMs = WAIT_MS);
  // Waits for a settled enabled match and clicks it; false when none came.
  bool ClickWhenReady(const WindowQuery& query, int timeoutMs = WAIT_MS);
  // Clicks the match until `done` holds: a click that showed nothing after
  // CLICK_SEEN_MS (sent while the busy program could not take it) is made
  // again; false when `done` did not hold in timeoutMs.
  bool ClickUntil(const WindowQuery& query, const std::function<bool()>& done, int timeoutMs = WAIT_MS);
  // Clicks an edit, empties it and types `text`; true once it shows the text
  // (a password edit: as many characters).
  bool TypeInto(const WindowQuery& query, const std::string& text, int timeoutMs = WAIT_MS);

private:
  std::string m_folder;
  std::string m_logonServer;
  std::string m_serverListHost;
  std::string m_siteRoot;
  std::string m_webProcess;
  XvfbDisplay m_display;
  std::optional<InputDriver> m_input;
  ChildProcess m_program;
  ProbeClient m_probe;
};
