// The lines between the program and its web process, and the error page.

#include <gtest/gtest.h>

#include "platform/webview/WebErrorPage.h"
#include "platform/webview/WebProtocol.h"

namespace {

TEST(WebProtocol, LinesGoThereAndBack) {
  // The last field may hold spaces, as in the address ending in "1 b", or be empty, since it runs
  // to the end of the line. A verb without fields ends after its id.
  const WebMessage cases[] = {
      {"view", 7, {"4194312", "0"}},
      {"size", 1, {"350", "354"}},
      {"go", 2, {"http://127.0.0.1:8299/plaza?a=1 b"}},
      {"ask", 3, {"12", "xxyyzz"}},
      {"answer", 3, {"12", "Wibble with spaces"}},
      {"closed", 9, {}},
      {"go", 4, {""}},
  };
  for (const WebMessage& message : cases) {
    const std::string line = FormatWebMessage(message);
    ASSERT_FALSE(line.empty()) << message.verb;
    ASSERT_EQ(line.back(), '\n');
    // The parser takes a line without its line break, which is how WebLineReader hands lines out.
    const std::optional<WebMessage> back = ParseWebMessage(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(back.has_value()) << line;
    EXPECT_EQ(back->verb, message.verb);
    EXPECT_EQ(back->id, message.id);
    EXPECT_EQ(back->fields, message.fields);
  }
}

TEST(WebProtocol, WhatCannotTravelIsRefused) {
  // The last entry fills the limit with its field alone, so verb and id push the line over it.
  const WebMessage unsent[] = {
      {"go", 1, {"http://x/\nclose 1"}},      // a line break inside a field
      {"ask", 1, {"1 2", "name"}},            // a space in a field before the last
      {"view", 1, {"5"}},                     // a field short
      {"launch", 1, {"/bin/sh"}},             // no such verb
      {"go", 1, {std::string(MAX_WEB_LINE, 'a')}},
  };
  for (const WebMessage& message : unsent) EXPECT_TRUE(FormatWebMessage(message).empty()) << message.verb;
  // Covers missing ids, ids that are no plain number, and field counts that do not fit the verb:
  // "size 1 3" has one too few, "loaded 1 extra" one too many. The id 99999999999 does not fit a
  // 32-bit unsigned.
  const char* unread[] = {"",           "loaded",       "loaded x",       "loaded 1 extra", "size 1 3",
                          "go -1 http", "closed 1\t",   "nothing 1",      "size 99999999999 1 1"};
  for (const char* line : unread) EXPECT_FALSE(ParseWebMessage(line).has_value()) << line;
}

TEST(WebProtocol, TheReaderCutsLinesAndDropsOverlongOnes) {
  WebLineReader reader;
  // The 14 bytes end in the middle of a line. "load" is kept until "ed 1" and its line break
  // complete it.
  reader.Append("loading 1\nload", 14);
  EXPECT_EQ(reader.Next(), "loading 1");
  EXPECT_FALSE(reader.Next().has_value());
  reader.Append("ed 1\n", 5);
  EXPECT_EQ(reader.Next(), "loaded 1");
  // Ten bytes over the limit and still no line break. The reader drops this line, and "tail" below
  // goes too because it is the end of the same line; reading resumes after the break.
  const std::string flood(MAX_WEB_LINE + 10, 'x');
  reader.Append(flood.data(), flood.size());
  EXPECT_FALSE(reader.Next().has_value());
  reader.Append("tail\nclosed 2\n", 14);
  EXPECT_EQ(reader.Next(), "closed 2");
  EXPECT_FALSE(reader.Next().has_value());
}

TEST(WebErrorPage, SaysSoInChineseAndEscapesTheAddress) {
  const std::string page = WebErrorPage("http://h/\"><script>alert(1)</script>&'");
  EXPECT_NE(page.find("无法显示网页"), std::string::npos);
  EXPECT_NE(page.find("charset=\"utf-8\""), std::string::npos);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  // The ampersand of the address becomes &amp; once, while those written by the other replacements
  // stay as they are, so nothing is escaped twice.
  EXPECT_NE(page.find("&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&amp;&#39;"), std::string::npos);
  EXPECT_NE(page.find("target=\"_blank\""), std::string::npos);
}

}  // namespace
