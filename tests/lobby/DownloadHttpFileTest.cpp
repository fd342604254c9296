// The start-up download: the server-information file fetched from the
// service's web side on loopback into a local file, and each failure's code.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lobby/shell/DownloadHttpFile.h"
#include "platform/mfc/AfxInet.h"
#include "service/CServerInfoWeb.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/peers/CHeldPort.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

CString Address(const CServerInfoWeb& web, const char* path) {
  CString url;
  url.Format(u"http://127.0.0.1:%u%s", unsigned(web.GetPort()), CString(path).GetString());
  return url;
}

class DownloadHttpFileTest : public ::testing::Test {
protected:
  // Only composes the path inside the fixture's folder; nothing is created, so a file found there
  // came from the download.
  std::string Target(const char* name) const { return m_Folders.Root() + "/" + name; }
  LobbyFolders m_Folders;
};

TEST_F(DownloadHttpFileTest, FetchesTheServerInformationIntoTheFile) {
  // The rooms are numbered from 1 in the order given, not by port: 41002 becomes Room1 although
  // 8301 is smaller.
  const std::string text = CServerInfoWeb::ServerInfoText(8300, {41002, 8301, 39555, 8304});
  CServerInfoWeb web(0, text);
  ASSERT_TRUE(web.IsListening());
  const std::string target = Target("serverinfo.ini");
  EXPECT_EQ(DownloadHttpFile(Address(web, CServerInfoWeb::SERVER_INFO_PATH), CString(target.c_str())), 0);
  EXPECT_EQ(ReadAll(target), text);
  EXPECT_NE(text.find("LogonPort=8300"), std::string::npos);
  EXPECT_NE(text.find("RoomCount=4\r\nRoom1=127.0.0.1:41002\r\nRoom2=127.0.0.1:8301\r\nRoom3=127.0.0.1:39555\r\n"),
            std::string::npos);
  // The last room is looked for without a line ending, so this check leaves open how the text
  // ends.
  EXPECT_NE(text.find("Room4=127.0.0.1:8304"), std::string::npos);
  // A second download replaces the file.
  CServerInfoWeb other(0, "[ServerInfo]\r\n");
  // The new text is shorter than the first, so a file overwritten without being truncated would
  // keep an old tail and fail the comparison.
  ASSERT_TRUE(other.IsListening());
  EXPECT_EQ(DownloadHttpFile(Address(other, CServerInfoWeb::SERVER_INFO_PATH), CString(target.c_str())), 0);
  EXPECT_EQ(ReadAll(target), "[ServerInfo]\r\n");
}

// An empty body counts as success: the code is 0 and a file of zero bytes must exist, which sets
// it apart from a failure, where no file is left.
TEST_F(DownloadHttpFileTest, AnEmptyAnswerGivesAnEmptyFile) {
  CServerInfoWeb web(0, "");
  ASSERT_TRUE(web.IsListening());
  const std::string target = Target("empty.ini");
  EXPECT_EQ(DownloadHttpFile(Address(web, CServerInfoWeb::SERVER_INFO_PATH), CString(target.c_str())), 0);
  ASSERT_TRUE(fs::exists(target));
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(DownloadHttpFileTest, FailuresGiveTheirCodesAndLeaveNoFile) {
  CServerInfoWeb web(0, "x");
  ASSERT_TRUE(web.IsListening());
  const WORD port = web.GetPort();
  // A port held without listening: nobody answers there.
  const CHeldPort closed;
  const WORD closedPort = closed.GetPort();
  ASSERT_NE(closedPort, 0);
  const std::string target = Target("nothing.ini");
  // The parent folder is not created, so the local file can't be opened even though the server has
  // an answer ready.
  const std::string unwritable = Target("missing-folder/serverinfo.ini");
  struct Case {
    CString url;
    std::string path;
    int code;
  };
  CString missing;
  missing.Format(u"http://127.0.0.1:%u/server/other.ini", unsigned(port));
  CString refused;
  refused.Format(u"http://127.0.0.1:%u/server/serverinfo.ini", unsigned(closedPort));
  // An empty address gives -5 and an empty path -6. An address that can't be used gives -1:
  // another scheme, no host, or port 99999, which is above 65535. An unknown page and a refused
  // connection share -4, and a local file that can't be written gives -7.
  const Case cases[] = {
      {CString(u""), target, -5},
      {Address(web, CServerInfoWeb::SERVER_INFO_PATH), "", -6},
      {CString(u"ftp://127.0.0.1/serverinfo.ini"), target, -1},
      {CString(u"http://:8299/serverinfo.ini"), target, -1},
      {CString(u"http://127.0.0.1:99999/serverinfo.ini"), target, -1},
      {missing, target, -4},
      {refused, target, -4},
      {Address(web, CServerInfoWeb::SERVER_INFO_PATH), unwritable, -7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DownloadHttpFile(c.url, CString(c.path.c_str())), c.code) << c.url.ToUtf8();
    // Checked after every row, also those with another path, because all rows share one target and
    // a file left by one would spoil the next.
    EXPECT_FALSE(fs::exists(target)) << c.url.ToUtf8();
  }
}

TEST(UrlParser, SplitsWebAddresses) {
  struct Case {
    const char16_t* url;
    bool good;
    DWORD service;
    const char16_t* server;
    const char16_t* object;
    INTERNET_PORT port;
  };
  // A missing port becomes 80 or 443 by scheme, a missing path becomes "/", and a query stays part
  // of the object. Port 0, an empty port, a user name, another scheme and no scheme are refused.
  const Case cases[] = {
      {u"http://127.0.0.1:8299/server/serverinfo.ini", true, AFX_INET_SERVICE_HTTP, u"127.0.0.1",
       u"/server/serverinfo.ini", 8299},
      {u"http://example.test", true, AFX_INET_SERVICE_HTTP, u"example.test", u"/", 80},
      {u"https://example.test/a?b=1", true, AFX_INET_SERVICE_HTTPS, u"example.test", u"/a?b=1", 443},
      {u"http://host:0/", false, 0, u"", u"", 0},
      {u"http://host:/", false, 0, u"", u"", 0},
      {u"http://user@host/", false, 0, u"", u"", 0},
      {u"file:///etc/passwd", false, 0, u"", u"", 0},
      {u"127.0.0.1/server", false, 0, u"", u"", 0},
  };
  for (const Case& c : cases) {
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    EXPECT_EQ(AfxParseURL(c.url, service, server, object, port) != FALSE, c.good) << CString(c.url).ToUtf8();
    // For a refused address only the return value is checked; the zeros and empty strings in those
    // rows are fillers.
    if (!c.good) continue;
    EXPECT_EQ(service, c.service);
    EXPECT_EQ(server, c.server);
    EXPECT_EQ(object, c.object);
    EXPECT_EQ(port, c.port);
  }
}

}  // namespace
