/*
 * Keeps the state of one pane's view and turns events into queued protocol messages; the caller
 * collects them with TakeOutgoing and does the sending. SetHost is the place that opens a view,
 * which needs a running process and a nonzero host window, and it then replays scroll state, size
 * and address. Until then Navigate just records the address. Go starts a load, and Receive starts
 * the waiting one when "loaded" arrives.
 */
#include "platform/webview/WebPaneState.h"

#include <utility>

void WebPaneState::Send(WebMessage message) {
  message.id = m_id;
  m_outgoing.push_back(std::move(message));
}

// Takes the address by value because callers pass m_pending, which is cleared first.
void WebPaneState::Go(std::string address) {
  m_pending.clear();
  m_loading = true;
  m_status = WebPaneStatus::Loading;
  m_address = address;
  Send({"go", 0, {std::move(address)}});
}

void WebPaneState::SetHost(unsigned long xwindow, int width, int height) {
  // Without a process the host is just stored; ProcessStarted passes it back in to open the view.
  if (!m_processUp) {
    m_host = xwindow;
    m_width = width;
    m_height = height;
    return;
  }
  // A view does not move between X windows: it is closed here and, unless the new window is 0,
  // made again below under the same id.
  if (xwindow != m_host && m_viewOpen) {
    Send({"close", 0, {}});
    m_viewOpen = false;
    m_loading = false;
  }
  m_host = xwindow;
  if (m_host == 0) return;
  const bool opened = !m_viewOpen;
  if (opened) {
    Send({"view", 0, {std::to_string(m_host), m_menuAllowed ? "1" : "0"}});
    Send({"scroll", 0, {m_scrollShown ? "1" : "0"}});
    m_viewOpen = true;
  }
  // A new view gets its size even when it equals the stored one, as it does when ProcessStarted
  // calls.
  if (opened || width != m_width || height != m_height) Send({"size", 0, {std::to_string(width), std::to_string(height)}});
  m_width = width;
  m_height = height;
  if (opened) {
    const std::string next = !m_pending.empty() ? m_pending : m_address;
    if (!next.empty()) Go(next);
  }
}

void WebPaneState::SetScrollShown(bool shown) {
  if (shown == m_scrollShown) return;
  m_scrollShown = shown;
  if (m_viewOpen) Send({"scroll", 0, {shown ? "1" : "0"}});
}

bool WebPaneState::Navigate(const std::string& address) {
  // The limit of 8192 / 2 = 4096 bytes leaves room for the verb and id in a "go" or "fail" line.
  if (address.empty() || !IsWebField(address, true) || address.size() > MAX_WEB_LINE / 2) return false;
  if (!m_processUp || !m_viewOpen) {
    m_pending = address;
    m_address = address;
    m_status = m_processUp || m_status != WebPaneStatus::NoProcess ? WebPaneStatus::Loading : m_status;
    return true;
  }
  if (m_loading) {
    m_pending = address;
    return true;
  }
  Go(address);
  return true;
}

void WebPaneState::ProcessStarted() {
  m_processUp = true;
  m_viewOpen = false;
  m_loading = false;
  if (!m_address.empty() || !m_pending.empty()) m_status = WebPaneStatus::Loading;
  if (m_pending.empty()) m_pending = m_address;
  SetHost(m_host, m_width, m_height);
}

void WebPaneState::ProcessGone() {
  m_processUp = false;
  m_viewOpen = false;
  m_loading = false;
  // Messages meant for the old process must not reach the next one; address and host stay for
  // ProcessStarted.
  m_outgoing.clear();
  m_status = WebPaneStatus::NoProcess;
}

void WebPaneState::Receive(const WebMessage& message) {
  if (message.id != m_id || !m_viewOpen) return;
  if (message.verb == "loading") {
    m_loading = true;
    m_status = WebPaneStatus::Loading;
  } else if (message.verb == "loaded") {
    m_loading = false;
    m_status = WebPaneStatus::Shown;
    if (!m_pending.empty()) Go(m_pending);
  } else if (message.verb == "open") {
    m_opened.push_back(message.fields[0]);
  } else if (message.verb == "ask") {
    const std::optional<std::string> answer = m_external ? m_external(message.fields[1]) : std::nullopt;
    if (answer && IsWebField(*answer, true))
      Send({"answer", 0, {message.fields[0], *answer}});
    else
      Send({"unknown", 0, {message.fields[0]}});
  }
  // "failed": the view shows its error page and reports it loaded; "shut":
  // a page cannot close the pane.
}

void WebPaneState::LoadTimedOut() {
  if (!m_viewOpen || !m_loading) return;
  Send({"fail", 0, {m_address}});
}

void WebPaneState::Close() {
  if (m_viewOpen) Send({"close", 0, {}});
  m_viewOpen = false;
  m_host = 0;
}

std::vector<WebMessage> WebPaneState::TakeOutgoing() { return std::exchange(m_outgoing, {}); }

std::vector<std::string> WebPaneState::TakeOpened() { return std::exchange(m_opened, {}); }
