#pragma once
// A window manager on a journey's display, as a desktop has one: the
// program named by KESTRIMO_JOURNEY_WINDOW_MANAGER (for example openbox),
// started on the display and awaited until it manages the screen (it names
// its check window in the root's _NET_SUPPORTING_WM_CHECK, and that window
// names itself), and asked what it manages. Stopped by the destructor.

#include <string>
#include <vector>

#include "tests/journeys/ChildProcess.h"
#include "tests/journeys/ProbeClient.h"

struct _XDisplay;

// A top-level window the window manager manages.
struct ManagedWindow {
  unsigned long id = 0;  // the client's X window
  std::string title;     // _NET_WM_NAME, UTF-8
  ProbeRect rect;        // the client's area on the screen, frame left out
};

class DesktopWindowManager {
public:
  // The program the journeys run under, empty for none.
  static std::string Configured();

  DesktopWindowManager() = default;
  DesktopWindowManager(const DesktopWindowManager&) = delete;
  DesktopWindowManager& operator=(const DesktopWindowManager&) = delete;
  ~DesktopWindowManager() { Stop(); }

  // Starts `program` on the display `connection` is open to, with HOME and
  // the XDG folders of `home`, and waits until it manages the screen.
  bool Start(const std::string& program, _XDisplay* connection, const std::string& displayName,
             const std::string& home, const std::string& logFile);
  void Stop() {
    m_program.Stop();
    m_connection = nullptr;
  }
  bool Running() { return m_program.Running(); }

  // Its clients from the bottom of the stack up (_NET_CLIENT_LIST_STACKING).
  std::vector<ManagedWindow> Clients() const;
  // The client it says is active (_NET_ACTIVE_WINDOW), 0 for none.
  unsigned long ActiveClient() const;
  // Returns once it has handled every event the display had before the
  // call (it answers a _NET_REQUEST_FRAME_EXTENTS); false on a time-out.
  bool Sync() const;

private:
  ChildProcess m_program;
  _XDisplay* m_connection = nullptr;
};
