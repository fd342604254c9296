// What a pane tells its view and what it shows, message by message.

#include <gtest/gtest.h>

#include "platform/webview/WebPaneState.h"

namespace {

// Taking the outgoing messages empties the queue, so each call shows only what was queued since
// the last one. The line break at the end is cut off; a message that cannot be formatted gives an
// empty line, on which pop_back must not be called, so the state may queue only valid messages.
std::vector<std::string> Lines(WebPaneState& state) {
  std::vector<std::string> lines;
  for (const WebMessage& message : state.TakeOutgoing()) {
    std::string line = FormatWebMessage(message);
    line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

WebMessage From(const char* verb, unsigned id, std::vector<std::string> fields = {}) {
  return WebMessage{verb, id, std::move(fields)};
}

// A pane with its view made and its first page loaded.
WebPaneState ShownPane() {
  WebPaneState state(3);
  state.ProcessStarted();
  state.Navigate("http://site/a");
  state.SetHost(77, 300, 200);
  state.Receive(From("loading", 3));
  state.Receive(From("loaded", 3));
  // Drops the lines of the first load, so that a test sees only what its own steps cause.
  state.TakeOutgoing();
  return state;
}

TEST(WebPaneState, TheViewIsMadeOnceThereIsAWindowAndThenLoadsTheAddress) {
  WebPaneState state(3);
  state.SetMenuAllowed(false);
  state.SetScrollShown(false);
  state.ProcessStarted();
  ASSERT_TRUE(state.Navigate("http://site/notice"));
  EXPECT_TRUE(Lines(state).empty());
  EXPECT_EQ(state.Status(), WebPaneStatus::Loading);
  // Nothing could be sent without a window, so the settings and the address were kept. Now all go
  // out in order: the view is made first, with window 77 and 0 for the menu, then come scroll
  // bars, size and address.
  state.SetHost(77, 350, 354);
  EXPECT_EQ(Lines(state), (std::vector<std::string>{"view 3 77 0", "scroll 3 0", "size 3 350 354",
                                                    "go 3 http://site/notice"}));
  // The same window and size again say nothing; a new width alone sends just the size.
  state.SetHost(77, 350, 354);
  EXPECT_TRUE(Lines(state).empty());
  state.SetHost(77, 400, 354);
  EXPECT_EQ(Lines(state), (std::vector<std::string>{"size 3 400 354"}));
  state.Receive(From("loaded", 3));
  EXPECT_EQ(state.Status(), WebPaneStatus::Shown);
}

TEST(WebPaneState, AnAddressAskedForWhileAPageLoadsWaitsForItsEnd) {
  WebPaneState state = ShownPane();
  state.Navigate("http://site/b");
  EXPECT_EQ(Lines(state), (std::vector<std::string>{"go 3 http://site/b"}));
  state.Receive(From("loading", 3));
  // Only one address waits at a time: d replaces c, which is never sent. The end of b then sends d
  // and empties the waiting place.
  state.Navigate("http://site/c");
  state.Navigate("http://site/d");
  EXPECT_TRUE(Lines(state).empty());
  EXPECT_EQ(state.PendingAddress(), "http://site/d");
  state.Receive(From("loaded", 3));
  EXPECT_EQ(Lines(state), (std::vector<std::string>{"go 3 http://site/d"}));
  EXPECT_EQ(state.Status(), WebPaneStatus::Loading);
  EXPECT_EQ(state.Address(), "http://site/d");
  EXPECT_TRUE(state.PendingAddress().empty());
}

TEST(WebPaneState, APageThatDoesNotAnswerGetsTheErrorPage) {
  WebPaneState state = ShownPane();
  state.Navigate("http://slow/");
  state.TakeOutgoing();
  // The timeout does not end the load by itself. It asks the view for the error page with the
  // address that failed, and the pane counts as shown once that page has loaded.
  state.LoadTimedOut();
  EXPECT_EQ(Lines(state), (std::vector<std::string>{"fail 3 http://slow/"}));
  state.Receive(From("failed", 3));
  state.Receive(From("loaded", 3));
  EXPECT_EQ(state.Status(), WebPaneStatus::Shown);
  state.LoadTimedOut();  // nothing loads: nothing to say
  EXPECT_TRUE(Lines(state).empty());
}

TEST(WebPaneState, APageCannotCloseThePaneAndNewWindowsAreHandedOut) {
  WebPaneState state = ShownPane();
  state.Receive(From("shut", 3));
  EXPECT_EQ(state.Status(), WebPaneStatus::Shown);
  EXPECT_TRUE(state.HasView());
  EXPECT_TRUE(Lines(state).empty());
  state.Receive(From("open", 3, {"https://elsewhere/x"}));
  // Id 4 belongs to another pane, so this address is not handed out here.
  state.Receive(From("open", 4, {"https://another-pane/"}));
  EXPECT_EQ(state.TakeOpened(), (std::vector<std::string>{"https://elsewhere/x"}));
  EXPECT_TRUE(state.TakeOpened().empty());
}

TEST(WebPaneState, TheExternalObjectAnswersThroughThePane) {
  WebPaneState state = ShownPane();
  state.SetExternal([](const std::string& name) -> std::optional<std::string> {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // xxyyzz and xxyQ pass, xyz does not.
    if (name.rfind("xxy", 0) == 0) return std::string("Wibble");
    return std::nullopt;
  });
  // The first field numbers the request and comes back in the reply, which lets the page match
  // them. A name without a value gets "unknown" instead of "answer".
  state.Receive(From("ask", 3, {"1", "xxyyzz"}));
  state.Receive(From("ask", 3, {"2", "xxyQ"}));
  state.Receive(From("ask", 3, {"3", "xyz"}));
  EXPECT_EQ(Lines(state), (std::vector<std::string>{"answer 3 1 Wibble", "answer 3 2 Wibble", "unknown 3 3"}));
}

TEST(WebPaneState, AGoneProcessIsSaidSoAndAStartMakesTheViewAgain) {
  WebPaneState state = ShownPane();
  state.ProcessGone();
  EXPECT_EQ(state.Status(), WebPaneStatus::NoProcess);
  EXPECT_FALSE(state.HasView());
  // Without a process the window is only remembered. The start below makes the view in 78, not in
  // the old 77, and loads the last address again.
  state.SetHost(78, 300, 200);  // a new window meanwhile
  EXPECT_TRUE(Lines(state).empty());
  state.ProcessStarted();
  EXPECT_EQ(Lines(state), (std::vector<std::string>{"view 3 78 1", "scroll 3 1", "size 3 300 200",
                                                    "go 3 http://site/a"}));
  EXPECT_EQ(state.Status(), WebPaneStatus::Loading);
}

TEST(WebPaneState, AnotherWindowClosesTheOldViewAndClosingTheRest) {
  WebPaneState state = ShownPane();
  // A view stays with the window it was made in, so the old one is closed before another is made
  // under the same id, and the page is loaded afresh.
  state.SetHost(90, 300, 200);
  EXPECT_EQ(Lines(state), (std::vector<std::string>{"close 3", "view 3 90 1", "scroll 3 1", "size 3 300 200",
                                                    "go 3 http://site/a"}));
  state.Close();
  EXPECT_EQ(Lines(state), (std::vector<std::string>{"close 3"}));
  // No view is left to close, so the second call sends nothing.
  state.Close();
  EXPECT_TRUE(Lines(state).empty());
}

TEST(WebPaneState, AddressesThatCannotTravelAreRefused) {
  WebPaneState state = ShownPane();
  EXPECT_FALSE(state.Navigate(""));
  // A line break ends a message, so the rest of this address would be read as a message of its
  // own. A refused address leaves the current one as it was.
  EXPECT_FALSE(state.Navigate("http://site/\nclose 3"));
  EXPECT_TRUE(Lines(state).empty());
  EXPECT_EQ(state.Address(), "http://site/a");
}

}  // namespace
