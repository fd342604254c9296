// The program's side of the web process: lines out and in over the socket,
// and a process that is missing or ends.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/webview/WebProcessLink.h"
#include "platform/win32/MessageLoop.h"
#include "tests/net/NetTestSupport.h"

namespace {

// Records what the link reports. Starts and ends are counted rather than flagged, so that a report
// made twice shows up.
struct RecordingSink : IWebProcessSink {
  std::vector<WebMessage> messages;
  int started = 0;
  int gone = 0;
  void OnWebMessage(const WebMessage& message) override { messages.push_back(message); }
  void OnWebProcessStarted() override { ++started; }
  void OnWebProcessGone() override { ++gone; }
};

// One read may return only part of what was written, so this goes on until size bytes are there,
// or stops early at the end of the stream or on an error. It blocks while the other end is open
// and sends too little.
std::string ReadAll(int fd, std::size_t size) {
  std::string text;
  while (text.size() < size) {
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

class WebProcessLinkTest : public ::testing::Test {
protected:
  // Two views are attached before a process exists, so the tests can see both the start and which
  // view each message reaches.
  void SetUp() override {
    id = link.NewViewId();
    other = link.NewViewId();
    link.Attach(id, &sink);
    link.Attach(other, &otherSink);
  }
  void TearDown() override {
    // The link outlives the test, while the sinks are members of it. Both must be detached here,
    // or the link would keep pointers to sinks that are gone.
    link.Stop();
    link.Detach(id);
    link.Detach(other);
    unsetenv("KESTRIMO_WEB_PROCESS");
    if (peer >= 0) close(peer);
  }
  // The test plays the web process at the other end of a socket pair.
  void Adopt() {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // The link is given one end; the test keeps the other and closes it in TearDown.
    link.Adopt(pair[0], 0);
    peer = pair[1];
  }

  WebProcessLink& link = WebProcessLink::Instance();
  RecordingSink sink;
  RecordingSink otherSink;
  unsigned id = 0;
  unsigned other = 0;
  int peer = -1;
};

TEST_F(WebProcessLinkTest, LinesGoOutAndComeBackToTheirView) {
  Adopt();
  EXPECT_EQ(sink.started, 1);
  link.Send({"go", id, {"http://site/plaza"}});
  link.Send({"go", id, {"bad\naddress"}});  // never sent
  link.Send({"close", id, {}});
  const std::string expected = "go " + std::to_string(id) + " http://site/plaza\nclose " + std::to_string(id) + "\n";
  EXPECT_EQ(ReadAll(peer, expected.size()), expected);

  // Four pieces in one write: a message for the first view, a line that is no message, one for the
  // second view, and a line without its end. Only the two messages may arrive, and the bad line
  // must not stop the one after it.
  const std::string answer = "loaded " + std::to_string(id) + "\nnonsense\nopen " + std::to_string(other) +
                             " https://x/\nload";
  ASSERT_EQ(write(peer, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  ASSERT_TRUE(PumpUntil([&] { return !otherSink.messages.empty(); }));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].verb, "loaded");
  EXPECT_EQ(otherSink.messages[0].fields, std::vector<std::string>{"https://x/"});

  // A view attached while the process runs hears at once that it runs.
  RecordingSink later;
  const unsigned laterId = link.NewViewId();
  link.Attach(laterId, &later);
  EXPECT_EQ(later.started, 1);
  link.Detach(laterId);
}

TEST_F(WebProcessLinkTest, AClosedSocketIsAGoneProcess) {
  Adopt();
  close(peer);
  // Marks the socket as closed, so that TearDown does not close the same number again.
  peer = -1;
  ASSERT_TRUE(PumpUntil([&] { return sink.gone == 1; }));
  EXPECT_EQ(otherSink.gone, 1);
  EXPECT_FALSE(link.Running());
  link.Send({"close", id, {}});  // nothing to send it to, and no harm
}

TEST_F(WebProcessLinkTest, AMissingProgramDoesNotStartAndAFailingOneEnds) {
  setenv("KESTRIMO_WEB_PROCESS", "/nonexistent/hallmoor-web", 1);
  EXPECT_FALSE(link.Start());
  EXPECT_FALSE(link.Running());
  EXPECT_EQ(sink.started, 0);

  // This program exists but exits at once. Start therefore succeeds and the sink hears of a start,
  // and the end is reported only once messages are pumped.
  setenv("KESTRIMO_WEB_PROCESS", "/bin/false", 1);
  ASSERT_TRUE(link.Start());
  EXPECT_EQ(sink.started, 1);
  ASSERT_TRUE(PumpUntil([&] { return sink.gone == 1; }));
  EXPECT_FALSE(link.Running());
}

TEST(WebProcessPath, TheProgramIsBesideTheRunningOne) {
  unsetenv("KESTRIMO_WEB_PROCESS");
  const std::string path = WebProcessLink::ProgramPath();
  // Makes sure the subtraction below cannot wrap around; 13 is the length of "/hallmoor-web".
  ASSERT_GT(path.size(), std::string("/hallmoor-web").size());
  EXPECT_EQ(path.substr(path.size() - 13), "/hallmoor-web");
  EXPECT_EQ(path[0], '/');
}

}  // namespace
