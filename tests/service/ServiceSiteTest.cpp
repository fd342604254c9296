// The service's web site over its HTTP server: every page in Chinese HTML,
// drawn from the running service (logon server, rooms, journal, rank list,
// match book, societies, system board), every text escaped, a Chinese page
// for a missing one, and the server-information file as before.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "platform/win32/Utf.h"
#include "protocol/GameRuleInfo.h"
#include "service/CGameJournal.h"
#include "service/CMatchBook.h"
#include "service/CServerInfoWeb.h"
#include "service/CSystemBoard.h"
#include "service/site/CServiceSite.h"
#include "service/site/CSiteData.h"
#include "service/site/CSitePage.h"
#include "tests/service/ServiceRunFixture.h"

namespace {

using servicerun::ServiceRunTest;

// What Fetch could read of a reply. Status 0 means that no complete HTTP head arrived; a header
// the server did not send leaves its field empty.
struct tagHttpAnswer {
  int status = 0;
  std::string contentType;
  std::string cacheControl;
  std::string body;
};

// One request over loopback, read to the end (HTTP/1.0: the server closes).
tagHttpAnswer Fetch(WORD port, const std::string& target, const char* method = "GET") {
  tagHttpAnswer answer;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const std::string request = std::string(method) + " " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  std::string reply;
  // When the connection or the send fails, the reply stays empty and falls through to the status
  // line check, so the caller sees status 0 instead of an exception.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
    pollfd pfd{fd, POLLIN, 0};
    char chunk[4096];
    // Starting at 1 lets the first poll run. The loop ends when the server closes (0), on an error
    // (-1), or when nothing arrives for WAIT_MS; that limit holds for each wait, not for the whole
    // reply.
    for (ssize_t got = 1; got > 0 && poll(&pfd, 1, WAIT_MS) > 0;) {
      got = recv(fd, chunk, sizeof chunk, 0);
      if (got > 0) reply.append(chunk, std::size_t(got));
    }
  }
  close(fd);
  const std::size_t headEnd = reply.find("\r\n\r\n");
  if (reply.compare(0, 9, "HTTP/1.0 ") != 0 && reply.compare(0, 9, "HTTP/1.1 ") != 0) return answer;
  if (headEnd == std::string::npos) return answer;
  // Both accepted prefixes are nine characters long, so the three digits start at index 9:
  // "HTTP/1.0 404 ..." gives 404.
  answer.status = std::stoi(reply.substr(9, 3));
  const std::string head = reply.substr(0, headEnd);
  for (const auto& [name, field] : {std::pair{"Content-Type: ", &answer.contentType},
                                     std::pair{"Cache-Control: ", &answer.cacheControl}}) {
    // The search is case-sensitive and includes the colon and the space, so the server must spell
    // the header just so. For the last header the head holds no further line end; the length then
    // becomes huge and substr stops at the end of the head.
    const std::size_t at = head.find(name);
    const std::size_t from = at + std::strlen(name);
    if (at != std::string::npos) *field = head.substr(from, head.find("\r\n", from) - from);
  }
  answer.body = reply.substr(headEnd + 4);
  return answer;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Puts the web site on top of the running service of ServiceRunTest. A page request goes from the
// web server to the site, which draws on CSiteData, and that asks the book, the board, the logon
// service and the rooms. The tests change the state through the service or its database and then
// read the pages over HTTP.
class ServiceSiteTest : public ServiceRunTest {
protected:
  void SetUp() override {
    // Must come first: it creates the service that all the lines below refer to.
    ServiceRunTest::SetUp();
    m_pData = std::make_unique<CSiteData>(service->book, m_Board);
    // The logon service takes its time from m_Now, so a test can pass the online window without
    // sleeping.
    service->logon.SetClock([this] { return m_Now.load(); });
    m_pData->SetOnlineUsers([this] { return service->logon.OnlineUserIds(); });
    // The names and the rosters are given as functions, so a page can ask the room for its present
    // state instead of a copy made during SetUp.
    m_pData->AddRoom(RoomKinds::ALL[0].serverId, [this] { return service->room.Name(); }, service->online,
                     [this] { return service->room.PresentAccounts(); });
    m_pData->AddRoom(service->matchRoomKind.serverId, [this] { return service->matchRoom.Name(); },
                     service->matchRoomOnline, [this] { return service->matchRoom.PresentAccounts(); });
    m_pSite = std::make_unique<CServiceSite>(*m_pData);
    // Port 0 lets the system pick a free port, which the tests get from GetPort. The numbers 8300
    // to 8302 only fill the server-information text, and no test connects to them.
    m_pWeb = std::make_unique<CServerInfoWeb>(0, CServerInfoWeb::ServerInfoText(8300, {8301, 8302}), m_pSite.get());
    ASSERT_TRUE(m_pWeb->IsListening());
  }
  void TearDown() override {
    // The web server goes first, so that no page request can still reach the site, its data or the
    // service while they are taken down.
    m_pWeb.reset();
    ServiceRunTest::TearDown();
  }

  tagHttpAnswer Get(const std::string& target) { return Fetch(m_pWeb->GetPort(), target); }
  // A status other than 200 marks the test as failed but still returns the body, so the checks
  // that follow report as well.
  std::string Body(const std::string& target) {
    const tagHttpAnswer answer = Get(target);
    EXPECT_EQ(answer.status, 200) << target;
    return answer.body;
  }
  // Asks for the page until it holds the text, or not, within the wait.
  bool WaitForPage(const std::string& target, const std::string& text, bool present) {
    // Every round is a full request through Body, so an answer other than 200 fails the test even
    // if a later round finds the text.
    return PollUntil([&] { return Contains(Body(target), text) == present; });
  }
  // Stores a match open for sign-up and returns its id, which is also the last part of its page's
  // address. Fields not set here are zero. The fee, the base time and the flag reappear as text in
  // the checks of the match's page.
  DWORD CreateMatch(const std::u16string& name, BYTE rule, BYTE type = MATCH_TYPE_CUSTOM,
                    const std::u16string& start = u"2026-12-26 20:00") {
    tagMatchInfo info{};
    info.cbMatchType = type;
    info.cbMatchStatus = MATCH_STATUS_SIGN_UP;
    info.cbMatchFormat = 1;
    info.cbMatchRule = rule;
    info.wMaxPlayers = 32;
    info.wMinPlayers = 2;
    info.lSignUpFee = 150;
    info.dwMatchFlags = MATCH_FLAG_NO_BETTING;
    info.wBaseTime = 20;
    SET_RECORD_TEXT(info, szMatchName, name);
    SET_RECORD_TEXT(info, szRoomName, std::u16string(servicerun::ROOM_NAME));
    SET_RECORD_TEXT(info, szStartTime, start);
    const DWORD id = CMatchBook(service->database).Create(info, 0);
    EXPECT_NE(id, 0u);
    return id;
  }

  // In Unix seconds; atomic, because the test moves it while the service's threads may read it.
  std::atomic<std::int64_t> m_Now{1'800'000'000};
  CSystemBoard m_Board;
  // Each of these three is built from the one before it, and members are destroyed in reverse
  // order, so none outlives what it refers to.
  std::unique_ptr<CSiteData> m_pData;
  std::unique_ptr<CServiceSite> m_pSite;
  std::unique_ptr<CServerInfoWeb> m_pWeb;
};

TEST_F(ServiceSiteTest, EveryPageTheClientOpensIsChineseHtml) {
  // The page of a single match exists only for a stored one, so the match comes before the list
  // that uses its id.
  const DWORD matchId = CreateMatch(u"新春杯", 5);
  struct tagCase {
    std::string target;
    std::string title;
  };
  const tagCase cases[] = {
      {"/", "Kestrimo 连珠对弈"},
      {"/plaza", "广场"},
      {"/notice", "平台公告"},
      {"/news", "房间新闻"},
      {"/introduction/rule", "规则介绍"},
      {"/introduction/additionalrule", "玩法说明"},
      {"/introduction/society", "社团介绍"},
      {"/introduction/match", "赛事介绍"},
      {"/introduction/match/" + std::to_string(matchId), "新春杯 比赛规程"},
      {"/forum/viewtopic.php?f=11&t=60", "用户条款"},
  };
  for (const tagCase& page : cases) {
    const tagHttpAnswer answer = Get(page.target);
    EXPECT_EQ(answer.status, 200) << page.target;
    EXPECT_EQ(answer.contentType, "text/html; charset=utf-8") << page.target;
    EXPECT_EQ(answer.cacheControl, "no-cache") << page.target;
    EXPECT_TRUE(Contains(answer.body, "<html lang=\"zh-CN\">")) << page.target;
    // The title must fill the whole heading; a page that merely mentions it elsewhere does not
    // pass.
    EXPECT_TRUE(Contains(answer.body, "<h1>" + page.title + "</h1>")) << page.target;
  }
  // A HEAD gets the same answer without its body.
  const tagHttpAnswer head = Fetch(m_pWeb->GetPort(), "/plaza", "HEAD");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.contentType, "text/html; charset=utf-8");
  EXPECT_TRUE(head.body.empty());
}

TEST_F(ServiceSiteTest, UnknownAddressesGetTheChinesePageOfAMissingPage) {
  // Most of these are near misses of real addresses: a slash too many, an id that is unknown,
  // empty or not a number, another topic number, a missing query. The sign in "+1" matters because
  // common number parsers accept it.
  for (const std::string target : {"/nothing", "/plaza/", "/introduction/match/999", "/introduction/match/abc",
                                   "/introduction/match/", "/introduction/match/+1", "/forum/viewtopic.php?f=11&t=61",
                                   "/forum/viewtopic.php", "/server/serverinfo.ini/x"}) {
    const tagHttpAnswer answer = Get(target);
    EXPECT_EQ(answer.status, 404) << target;
    EXPECT_EQ(answer.contentType, "text/html; charset=utf-8") << target;
    EXPECT_TRUE(Contains(answer.body, "<h1>页面不存在</h1>")) << target;
  }
}

TEST_F(ServiceSiteTest, TheServerInformationFileStaysAsItWas) {
  const tagHttpAnswer info = Get(CServerInfoWeb::SERVER_INFO_PATH);
  EXPECT_EQ(info.status, 200);
  EXPECT_EQ(info.contentType, "text/plain; charset=utf-8");
  // Unlike the site's pages, which answer with "no-cache", the file carries no such header.
  EXPECT_TRUE(info.cacheControl.empty());
  EXPECT_EQ(info.body, CServerInfoWeb::ServerInfoText(8300, {8301, 8302}));
  // The address exists, so the refusal concerns the method: 405 and not 404.
  EXPECT_EQ(Fetch(m_pWeb->GetPort(), "/plaza", "POST").status, 405);
  // Without the site's pages every other address is the missing page.
  CServerInfoWeb bare(0, "[ServerInfo]\r\n");
  ASSERT_TRUE(bare.IsListening());
  EXPECT_EQ(Fetch(bare.GetPort(), "/server/serverinfo.ini").body, "[ServerInfo]\r\n");
  const tagHttpAnswer missing = Fetch(bare.GetPort(), "/plaza");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, CSitePage::NotFound());
}

TEST_F(ServiceSiteTest, ThePlazaShowsWhoIsLoggedOnAndInTheRooms) {
  const DWORD userId = AddAccount(u"walker", u"行棋者");
  // The rank list names every player; the list of those online leads its
  // rows with the nickname.
  const std::string onlineRow = "<tr><td>行棋者</td>";
  // Checked before any logon, so that the row found later must come from the logon and not from
  // the account's mere existence.
  EXPECT_FALSE(Contains(Body("/plaza"), onlineRow));
  const std::string roomName = Utf8FromUtf16(service->room.Name());
  {
    auto lobby = LogonLink(userId);
    EXPECT_TRUE(Contains(Body("/plaza"), onlineRow));
    EXPECT_TRUE(Contains(Body("/plaza"), "现在登录大厅的用户 1 人"));
    const auto room = EnterRoom(userId, u"walker");
    // The room counts its users on its own thread; waiting here keeps the page from being read
    // before the count has reached 1.
    ASSERT_TRUE(WaitOnline(1));
    EXPECT_TRUE(Contains(Body("/plaza"), "<td>" + roomName + "</td><td>1</td>"));
    EXPECT_TRUE(Contains(Body("/news"), "<li>" + roomName + "：1 人</li>"));
    // The lobby closes its logon link after the logon; in a room, long after
    // it, he is still online.
    lobby.reset();
    // The logon is now older than the window and its link is closed, so only his presence in the
    // room can keep him on the list.
    m_Now += CLogonService::ONLINE_WINDOW_SECONDS + 1;
    EXPECT_TRUE(Contains(Body("/plaza"), onlineRow));
    EXPECT_TRUE(Contains(Body("/plaza"), "现在登录大厅的用户 1 人"));
  }
  ASSERT_TRUE(WaitOnline(0));
  // The clock already stands past the window, so he drops out once the service has noticed that
  // the room link ended. That takes a moment, hence the polling.
  EXPECT_TRUE(WaitForPage("/plaza", onlineRow, false));

  // Between his lobby's requests he holds no link: a logon keeps him online
  // for the window, and no longer.
  LogonLink(userId).reset();
  m_Now += CLogonService::ONLINE_WINDOW_SECONDS - 1;
  EXPECT_TRUE(Contains(Body("/plaza"), onlineRow));
  // The window is now exactly used up: he counts as online one second before its end but no longer
  // at the end itself.
  m_Now += 1;
  EXPECT_TRUE(WaitForPage("/plaza", onlineRow, false));
}

TEST_F(ServiceSiteTest, PagesShowTheJournalTheRankListTheMatchesAndTheBoard) {
  const DWORD black = AddAccount(u"black", u"执黑者");
  const DWORD white = AddAccount(u"white", u"执白者");
  // The rating puts him at the head of the rank list, which the row with place 1 and 1900 relies
  // on.
  Run("UPDATE accounts SET rating = ?2 WHERE user_id = ?1", white, 1900);
  CGameJournal journal(service->database, RoomKinds::ALL[0].serverId);
  const std::int64_t game = journal.Begin(3, 1, black, white);
  EXPECT_TRUE(journal.Finish(game, CGameJournal::Result::WhiteWins, 0, {}, black, white));
  // The running game uses rule 2 and the finished one rule 1, so the name of rule 2 on the plaza
  // would give the running game away.
  const std::int64_t running = journal.Begin(4, 2, black, white);
  ASSERT_NE(running, 0);
  // Kept from before the match below is created: that match also has rule 2, and a later copy of
  // the page could show the name for its sake.
  const std::string plaza = Body("/plaza");
  // The finished game, not the running one; the winner leads the ranking.
  EXPECT_TRUE(Contains(plaza, "<td>执黑者</td><td>执白者</td><td>索索夫规则</td><td>白胜</td>"));
  EXPECT_FALSE(Contains(plaza, "塔拉-山口规则"));
  EXPECT_TRUE(Contains(Body("/news"), " 执黑者（黑）对 执白者（白），白胜，索索夫规则</li>"));
  // The tally of one win comes from the finished game alone; the game still running adds nothing
  // to it.
  EXPECT_TRUE(Contains(plaza, "<td>1</td><td>执白者</td><td></td><td>1900</td><td>1胜0负0和</td>"));

  const DWORD matchId = CreateMatch(u"周末杯", 2);
  const std::string link = "<a href=\"/introduction/match/" + std::to_string(matchId) + "\">周末杯</a>";
  EXPECT_TRUE(Contains(Body("/plaza"), link));
  EXPECT_TRUE(Contains(Body("/introduction/match"), link));
  EXPECT_TRUE(Contains(Body("/news"), "<a href=\"/introduction/match/" + std::to_string(matchId) + "\">周末杯（"));
  const std::string rules = Body("/introduction/match/" + std::to_string(matchId));
  // Several facts trace back to CreateMatch: a base time of 20 gives "20分钟包干", the fee of 150
  // gives "150 银两", and the no-betting flag gives "关闭竞猜".
  for (const char* fact : {"<h2>塔拉-山口规则</h2>", "第五手9×9", "20分钟包干", "150 银两", "关闭竞猜", "淘汰赛", "报名中"})
    EXPECT_TRUE(Contains(rules, fact)) << fact;
  // No-betting is the only flag CreateMatch sets, so a notice about closed public chat must not
  // appear.
  EXPECT_FALSE(Contains(rules, "关闭公聊"));
  // A knock-out whose sign-up ended without enough players is cancelled
  // when a page looks at it, as any match request would find it.
  const DWORD past = CreateMatch(u"旧年杯", 0, MATCH_TYPE_RAPID, u"2020-01-01 20:00");
  // The plaza leaves the cancelled match out, while its own page still answers and names the
  // state.
  EXPECT_FALSE(Contains(Body("/plaza"), "旧年杯"));
  EXPECT_TRUE(Contains(Body("/introduction/match/" + std::to_string(past)), "<td>状态</td><td>已取消</td>"));

  // This text stands in only while the board is empty, so it is checked before the first post.
  EXPECT_TRUE(Contains(Body("/notice"), "管理员发布的系统消息会显示在这里。"));
  m_Board.Post(u"今晚八点服务器维护");
  EXPECT_TRUE(Contains(Body("/notice"), "<p>今晚八点服务器维护</p>"));
  EXPECT_TRUE(Contains(Body("/news"), "<li>今晚八点服务器维护</li>"));
}

TEST_F(ServiceSiteTest, TheOpeningRulesPageExplainsEveryRule) {
  const std::string page = Body("/introduction/additionalrule");
  // Runs over every rule code, so a rule added to GameRule also needs its section on this page.
  for (BYTE code = 0; code < RULE_TYPE_COUNT; ++code)
    EXPECT_TRUE(Contains(page, "<h2>" + Utf8FromUtf16(GameRule::RuleName(code)) + "</h2>")) << int(code);
  EXPECT_TRUE(Contains(page, "开局共 6 手"));
  EXPECT_TRUE(Contains(page, "双方都没有禁手"));
}

TEST_F(ServiceSiteTest, TheSocietyPageShowsSocietiesInstitutesAndExchanges) {
  // Run binds integers only, so the names stand in the SQL itself. With honour 40 against 10,
  // society 7 takes place 1.
  Run("INSERT INTO societies (society_id, name, chief_id, created, honour) VALUES (?1, '天元社', 0, 0, ?2)", 7, 40);
  Run("INSERT INTO societies (society_id, name, chief_id, created, honour) VALUES (?1, '星位社', 0, 0, ?2)", 8, 10);
  Run("UPDATE institutes SET resident_id = ?2 WHERE institute_id = ?1", 1, 7);
  // Society 8 invites society 7, so the row reads 星位社 first and 天元社 second. Day 6 shows as 周六, the
  // count as 5, rule 0 as its name, and flags 0 as an invitation still open.
  Run("INSERT INTO society_exchanges (invite_society, invited_society, match_day, player_count, game_rule, flags, created)"
      " VALUES (?1, ?2, 6, 5, 0, 0, 0)",
      8, 7);
  const std::string page = Body("/introduction/society");
  EXPECT_TRUE(Contains(page, "<td>1</td><td>天元社</td>"));
  EXPECT_TRUE(Contains(page, "<td>岳麓棋院</td><td>2</td><td>天元社</td>"));
  // Only institute 1 was given a resident above; this one shows the word for a vacant place.
  EXPECT_TRUE(Contains(page, "<td>白鹿洞棋院</td><td>2</td><td>空缺</td>"));
  EXPECT_TRUE(Contains(page, "<td>星位社</td><td>天元社</td><td>周六 20:30</td><td>5</td><td>三手交换五手多打规则</td><td>邀请中</td>"));
}

TEST_F(ServiceSiteTest, NoTextAUserChoseBecomesMarkup) {
  const std::string script = "<script>alert(1)</script>";
  const std::string escaped = "&lt;script&gt;alert(1)&lt;/script&gt;";
  const DWORD userId = AddAccount(u"mallory", Utf16FromUtf8(script));
  // The inner double quotes are part of the name and test the escaping of quotes; the single
  // quotes belong to the SQL.
  Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '<i a=\"x\">', ?2, 0)", 9, userId);
  JoinSociety(userId, 9, 0);
  // The name starts by closing a quoted attribute and its tag, so it would break out of a link if
  // written unescaped.
  const DWORD matchId = CreateMatch(u"\"><img src=x>", 0);
  m_Board.Post(Utf16FromUtf8(script));
  // Held to the end of the test, so that the user stays logged on while the pages are read.
  const auto lobby = LogonLink(userId);
  struct tagCase {
    std::string target;
    std::string shown;
  };
  const tagCase cases[] = {
      {"/plaza", "<td>" + escaped + "</td>"},
      {"/plaza", "<td>&lt;i a=&quot;x&quot;&gt;</td>"},
      {"/plaza", "&quot;&gt;&lt;img src=x&gt;</a>"},
      {"/news", "&quot;&gt;&lt;img src=x&gt;（"},
      {"/notice", "<p>" + escaped + "</p>"},
      {"/news", "<li>" + escaped + "</li>"},
      {"/introduction/society", "<td>&lt;i a=&quot;x&quot;&gt;</td>"},
      {"/introduction/match/" + std::to_string(matchId), "<h1>&quot;&gt;&lt;img src=x&gt; 比赛规程</h1>"},
  };
  for (const tagCase& page : cases) {
    const std::string body = Body(page.target);
    EXPECT_TRUE(Contains(body, page.shown)) << page.target << ": " << page.shown;
    // Checks the whole body, so the pages listed here cannot use these tags themselves. The space
    // in "<i " keeps it from matching longer tag names.
    for (const char* markup : {"<script", "<i ", "<img"}) EXPECT_FALSE(Contains(body, markup)) << page.target;
  }
  // All five special characters in one text; the ampersands that the escaping itself adds must not
  // be escaped again.
  EXPECT_EQ(CSitePage::Escape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
}

}  // namespace
