#pragma once
// What one web pane has told its view in the web process and what it is to
// show, apart from windows and sockets: the pane feeds it the host window,
// the addresses and the web process's messages, and sends what it hands
// out. One address at a time: one asked for while a page loads waits until
// that page has finished.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/webview/WebProtocol.h"

enum class WebPaneStatus {
  Blank,     // no address yet
  Loading,   // waiting for the view or for the page
  Shown,     // the page (or the error page) is up
  NoProcess  // the web process is missing or died
};

class WebPaneState {
public:
  // The answer of the program's external object to a name, or nothing.
  using ExternalAnswer = std::function<std::optional<std::string>(const std::string& name)>;

  explicit WebPaneState(unsigned id) : m_id(id) {}

  unsigned Id() const { return m_id; }
  WebPaneStatus Status() const { return m_status; }
  const std::string& Address() const { return m_address; }
  const std::string& PendingAddress() const { return m_pending; }
  bool HasView() const { return m_viewOpen; }

  void SetMenuAllowed(bool allowed) { m_menuAllowed = allowed; }
  void SetExternal(ExternalAnswer answer) { m_external = std::move(answer); }
  // The X window the view lives in (0: none) and its size.
  void SetHost(unsigned long xwindow, int width, int height);
  void SetScrollShown(bool shown);
  // False (and nothing changes) for an address that cannot travel.
  bool Navigate(const std::string& address);
  // The web process runs anew: the view is made again and the page reloaded.
  void ProcessStarted();
  void ProcessGone();
  void Receive(const WebMessage& message);
  // The page did not answer in time: the view shows the error page.
  void LoadTimedOut();
  // Closes the view (the pane goes).
  void Close();

  // Messages for the web process, in order; taken.
  std::vector<WebMessage> TakeOutgoing();
  // Addresses a page opened in a new window; taken.
  std::vector<std::string> TakeOpened();

private:
  void Send(WebMessage message);
  void Go(std::string address);

  unsigned m_id;
  WebPaneStatus m_status = WebPaneStatus::Blank;
  std::string m_address;
  std::string m_pending;
  unsigned long m_host = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_scrollShown = true;
  bool m_menuAllowed = true;
  bool m_viewOpen = false;
  bool m_processUp = false;
  bool m_loading = false;
  ExternalAnswer m_external;
  std::vector<WebMessage> m_outgoing;
  std::vector<std::string> m_opened;
};
