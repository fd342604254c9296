#pragma once
// The client of a program's control probe (platform/win32/ControlProbe.h):
// where its windows are and what they show. Texts are UTF-8.

#include <optional>
#include <string>
#include <vector>

struct ProbeRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
  bool Empty() const { return right <= left || bottom <= top; }
};

struct ProbeWindow {
  std::string handle;  // hex, as the probe names it
  std::string parent;  // "0" for a top-level window
  std::string owner;
  std::string className;
  long id = 0;
  ProbeRect rect;
  bool visible = false;
  bool enabled = false;
  std::string text;
  // The handle of its top-level window (itself for one).
  std::string top;
};

// One row of what a window shows: the kind, then its fields.
using ProbeRow = std::vector<std::string>;

// What to look for; empty fields and negative numbers match anything.
struct WindowQuery {
  std::string text;        // the whole text
  std::string className;
  long id = -1;
  std::string topText;     // the caption of its top-level window
  std::string textPart;    // a part of the text
  std::string parent;      // the parent's handle
  bool visibleOnly = true;
};

class ProbeClient {
public:
  ProbeClient() = default;
  ProbeClient(const ProbeClient&) = delete;
  ProbeClient& operator=(const ProbeClient&) = delete;
  ~ProbeClient() { Close(); }

  // Connects to the socket, trying until timeoutMs pass.
  bool Connect(const std::string& socketPath, int timeoutMs);
  void Close();
  // False after a request the program did not answer, until the next one
  // connects again: ask after the request whose answer it vouches for.
  bool Connected() const { return m_fd >= 0; }

  // Empty (and disconnected) when the program does not answer in time; the
  // next request connects again, so that a program that was only slow (a
  // busy machine) is watched on.
  std::vector<ProbeWindow> Windows();
  std::vector<ProbeRow> Content(const std::string& handle);
  // The handle of the window with the keyboard focus ("0" for none).
  std::string Focus();

private:
  std::vector<std::string> Request(const std::string& line);
  // Ends the connection, keeping the socket for the next request.
  void Drop();

  int m_fd = -1;
  std::string m_socketPath;
  std::string m_buffer;
};

// A rectangle field of a row, "left,top,right,bottom".
ProbeRect ParseProbeRect(const std::string& text);
bool Matches(const ProbeWindow& window, const WindowQuery& query);
// The topmost match (the last in painting order).
std::optional<ProbeWindow> FindWindow(const std::vector<ProbeWindow>& windows, const WindowQuery& query);
