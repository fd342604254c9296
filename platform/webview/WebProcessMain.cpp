// hallmoor-web: the program's web process. It holds one browser view for
// each web pane of the program, each in a window of its own put inside the
// X window the program made for the pane, and speaks the lines of
// WebProtocol.h over the socket it is given as descriptor 3. It ends when
// that socket closes, and with the program.

#include <fcntl.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/webview/WebErrorPage.h"
#include "platform/webview/WebProtocol.h"

namespace {

// Must equal kChildSocketFd in the program's link, which places the socket there.
constexpr int kSocketFd = 3;

// Pages reach the program's external object as window.external: reading
// one of its names gives a promise of the program's answer.
constexpr const char* kExternalScript =
    "(function () {"
    "  const ask = window.webkit.messageHandlers.external;"
    "  const external = new Proxy({}, { get: function (target, name) {"
    "    return typeof name === 'string' ? ask.postMessage(name) : undefined; } });"
    "  Object.defineProperty(window, 'external', { value: external, configurable: false });"
    "})();";

// An important rule in a user-level sheet outranks the page's own rules, even its important ones.
constexpr const char* kNoScrollSheet = "html, body { overflow: hidden !important; }";

// One pane's browser view. GTK and WebKit signal handlers hold its raw address, so it stays on the
// heap, owned by g_views, until CloseView has destroyed the window.
struct PaneView {
  unsigned id = 0;
  // Becomes null when GTK destroys the window, which can happen before "close" arrives; Handle and
  // CloseView test for it.
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  bool menu = true;
  unsigned nextAsk = 1;
  // Promises waiting for the program's answer, by sequence number. Each entry owns a reference,
  // released by Answer or CloseView.
  std::map<unsigned, WebKitScriptMessageReply*> asks;
};

std::map<unsigned, std::unique_ptr<PaneView>> g_views;
WebLineReader g_reader;

// Writes the whole line, going on after a partial write. A message that FormatWebMessage refuses
// gives an empty line, so nothing is sent; a write error drops the rest, and OnSocket deals with
// the closed socket.
void Send(const WebMessage& message) {
  const std::string line = FormatWebMessage(message);
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(kSocketFd, line.data() + done, line.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The failed address becomes the URI of the replacement page. That page's own load events send
// "loading" and "loaded", and the latter ends the wait in WebPaneState.
void ShowErrorPage(PaneView& pane, const std::string& address) {
  webkit_web_view_stop_loading(pane.view);
  const std::string page = WebErrorPage(address);
  webkit_web_view_load_alternate_html(pane.view, page.c_str(), address.c_str(), nullptr);
}

// Loads that the page begins itself, such as a followed link, pass here too, so the program sees
// the pane loading again without having sent "go".
void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* pane = static_cast<PaneView*>(data);
  if (event == WEBKIT_LOAD_STARTED) Send({"loading", pane->id, {}});
  if (event == WEBKIT_LOAD_FINISHED) Send({"loaded", pane->id, {}});
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto* pane = static_cast<PaneView*>(data);
  // A load that a newer one replaced is no failure.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return FALSE;
  Send({"failed", pane->id, {}});
  ShowErrorPage(*pane, uri != nullptr ? uri : "");
  // TRUE tells WebKit the failure is handled, so its own error page does not replace this one.
  return TRUE;
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  // FALSE leaves other decisions, such as ordinary navigation, to WebKit's default.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
  auto* pane = static_cast<PaneView*>(data);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && IsWebField(uri, true)) Send({"open", pane->id, {uri}});
  // The new window is refused here whether or not the address could be sent; the program decides
  // what to do with an "open".
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Answers a request for a new view, such as a page's window.open: the address goes to the program,
// and null means no view is made.
GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  auto* pane = static_cast<PaneView*>(data);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && IsWebField(uri, true)) Send({"open", pane->id, {uri}});
  return nullptr;
}

void OnClose(WebKitWebView*, gpointer data) { Send({"shut", static_cast<PaneView*>(data)->id, {}}); }

gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer data) {
  // For this signal TRUE suppresses the menu, hence the inversion.
  return static_cast<PaneView*>(data)->menu ? FALSE : TRUE;
}

// Turns a read of window.external.NAME into an "ask" line. The first read of "version" in pane 4
// sends "ask 4 1 version", and its promise stays open until "answer 4 1 TEXT" or "unknown 4 1"
// comes back.
gboolean OnAsk(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* pane = static_cast<PaneView*>(data);
  gchar* name = jsc_value_to_string(value);
  const std::string text = name != nullptr ? name : "";
  g_free(name);
  // As a last field the name could travel with spaces or empty, but both are refused here. The
  // page gets undefined at once and the program is not asked.
  if (!jsc_value_is_string(value) || !IsWebField(text, true) || text.empty() || text.find(' ') != std::string::npos) {
    webkit_script_message_reply_return_value(reply, jsc_value_new_undefined(jsc_value_get_context(value)));
    return TRUE;
  }
  const unsigned seq = pane->nextAsk++;
  // The added reference keeps the reply alive after this handler returns; TRUE below tells WebKit
  // that the reply is taken care of.
  pane->asks[seq] = webkit_script_message_reply_ref(reply);
  Send({"ask", pane->id, {std::to_string(seq), text}});
  return TRUE;
}

// Settles one waiting promise: with the text, or with undefined when text is null. A sequence
// number that is not waiting is ignored, and the entry is erased before replying, so a repeated
// answer finds nothing.
void Answer(PaneView& pane, unsigned seq, const std::string* text) {
  const auto it = pane.asks.find(seq);
  if (it == pane.asks.end()) return;
  WebKitScriptMessageReply* reply = it->second;
  pane.asks.erase(it);
  JSCContext* context = jsc_context_new();
  JSCValue* value = text != nullptr ? jsc_value_new_string(context, text->c_str()) : jsc_value_new_undefined(context);
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  g_object_unref(context);
  webkit_script_message_reply_unref(reply);
}

void SetScrollBars(PaneView& pane, bool shown) {
  // Clearing first keeps repeated "scroll" messages from piling up sheets; the content manager has
  // no other sheets to lose.
  webkit_user_content_manager_remove_all_style_sheets(pane.content);
  if (shown) return;
  WebKitUserStyleSheet* sheet =
      webkit_user_style_sheet_new(kNoScrollSheet, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER,
                                  nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(pane.content, sheet);
  webkit_user_style_sheet_unref(sheet);
}

// Builds the view from the inside out: content manager with script and message handler, then the
// web view, then the window that goes into the program's X window. An id already in use leaves the
// existing view as it is.
void OpenView(unsigned id, unsigned long parent, bool menu) {
  if (g_views.count(id) != 0) return;
  auto pane = std::make_unique<PaneView>();
  pane->id = id;
  pane->menu = menu;
  pane->content = webkit_user_content_manager_new();
  WebKitUserScript* script = webkit_user_script_new(kExternalScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(pane->content, script);
  webkit_user_script_unref(script);
  // Connected before the handler is registered, so that no message can arrive without a listener.
  g_signal_connect(pane->content, "script-message-with-reply-received::external", G_CALLBACK(OnAsk), pane.get());
  webkit_user_content_manager_register_script_message_handler_with_reply(pane->content, "external", nullptr);
  pane->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", pane->content, nullptr));
  g_signal_connect(pane->view, "load-changed", G_CALLBACK(OnLoadChanged), pane.get());
  g_signal_connect(pane->view, "load-failed", G_CALLBACK(OnLoadFailed), pane.get());
  g_signal_connect(pane->view, "decide-policy", G_CALLBACK(OnDecidePolicy), pane.get());
  g_signal_connect(pane->view, "create", G_CALLBACK(OnCreate), pane.get());
  g_signal_connect(pane->view, "close", G_CALLBACK(OnClose), pane.get());
  g_signal_connect(pane->view, "context-menu", G_CALLBACK(OnContextMenu), pane.get());
  // A popup window bypasses the window manager, which would otherwise frame and place it.
  pane->window = gtk_window_new(GTK_WINDOW_POPUP);
  // The window can go with the program's X window before its close comes.
  g_signal_connect(pane->window, "destroy", G_CALLBACK(gtk_widget_destroyed), &pane->window);
  // A placeholder size; WebPaneState queues "size" right after "view" and "scroll".
  gtk_window_set_default_size(GTK_WINDOW(pane->window), 1, 1);
  gtk_container_add(GTK_CONTAINER(pane->window), GTK_WIDGET(pane->view));
  // Realizing creates the X window without showing it, so it can be reparented before it first
  // appears on screen.
  gtk_widget_realize(pane->window);
  Display* display = GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(pane->window));
  XReparentWindow(display, GDK_WINDOW_XID(gtk_widget_get_window(pane->window)), parent, 0, 0);
  // Waits until the X server has processed the reparenting, before the window is shown.
  XSync(display, False);
  gtk_widget_show_all(pane->window);
  g_views[id] = std::move(pane);
}

void CloseView(unsigned id) {
  const auto it = g_views.find(id);
  if (it == g_views.end()) return;
  PaneView& pane = *it->second;
  for (auto& [seq, reply] : pane.asks) webkit_script_message_reply_unref(reply);
  // Must come before the entry is erased, because the window's destroy handler writes into
  // pane.window.
  if (pane.window != nullptr) gtk_widget_destroy(pane.window);
  g_object_unref(pane.content);
  g_views.erase(it);
  Send({"closed", id, {}});
}

unsigned long Number(const std::string& text) { return std::strtoul(text.c_str(), nullptr, 10); }

// Carries out one line from the program. "view" and "close" come before the lookup: the first has
// no entry yet, and the second must release the references even when the window has already gone.
// The field indexes rely on ParseWebMessage having checked the count for the verb.
void Handle(const WebMessage& m) {
  if (m.verb == "view") {
    OpenView(m.id, Number(m.fields[0]), m.fields[1] == "1");
    return;
  }
  if (m.verb == "close") {
    CloseView(m.id);
    return;
  }
  const auto it = g_views.find(m.id);
  if (it == g_views.end() || it->second->window == nullptr) return;
  PaneView& pane = *it->second;
  if (m.verb == "size") {
    // GTK needs a size of at least 1, so a collapsed pane's "0" becomes 1, as does text that is no
    // number.
    const int width = std::max(1, static_cast<int>(Number(m.fields[0])));
    const int height = std::max(1, static_cast<int>(Number(m.fields[1])));
    gtk_window_resize(GTK_WINDOW(pane.window), width, height);
    gtk_widget_set_size_request(GTK_WIDGET(pane.view), width, height);
  } else if (m.verb == "scroll") {
    SetScrollBars(pane, m.fields[0] == "1");
  } else if (m.verb == "go") {
    webkit_web_view_load_uri(pane.view, m.fields[0].c_str());
  } else if (m.verb == "fail") {
    ShowErrorPage(pane, m.fields[0]);
  } else if (m.verb == "answer") {
    Answer(pane, static_cast<unsigned>(Number(m.fields[0])), &m.fields[1]);
  } else if (m.verb == "unknown") {
    Answer(pane, static_cast<unsigned>(Number(m.fields[0])), nullptr);
  }
}

// Reads once per call, up to 4096 bytes; if more is waiting, the main loop calls again. A line cut
// by the buffer stays in g_reader until its rest arrives. End of stream or an error ends the main
// loop and thereby the process.
gboolean OnSocket(GIOChannel*, GIOCondition, gpointer) {
  char buffer[4096];
  const ssize_t n = read(kSocketFd, buffer, sizeof buffer);
  if (n <= 0) {
    gtk_main_quit();
    return FALSE;
  }
  g_reader.Append(buffer, static_cast<std::size_t>(n));
  while (std::optional<std::string> line = g_reader.Next()) {
    if (std::optional<WebMessage> message = ParseWebMessage(*line)) Handle(*message);
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // If the program died before prctl took effect, no signal would come, but the parent is then
  // usually process 1. The second test catches a start without the socket.
  if (getppid() == 1 || fcntl(kSocketFd, F_GETFD) < 0) return 2;
  // A write to a closed socket then fails inside Send and does not kill the process.
  signal(SIGPIPE, SIG_IGN);
  // The last argument 0 keeps a value already set in the environment.
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  // Must precede GTK's initialization; OpenView needs real X window ids, which other backends do
  // not have.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) return 3;
  // A pane's window can go with the program's X window before its close
  // arrives: the errors that follow are expected, and a trap that is never
  // taken off keeps them from ending the process.
  gdk_x11_display_error_trap_push(gdk_display_get_default());
  GIOChannel* channel = g_io_channel_unix_new(kSocketFd);
  g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &OnSocket, nullptr);
  gtk_main();
  return 0;
}
