/*
 * Composes the pages that show the service as it is at the moment of the request. Every list is
 * asked of m_Data afresh, turned into table cells or list items, and handed to a local CSitePage
 * that is rendered at the end. Home, Plaza and Notice share OnlineSummary for their head count,
 * and Plaza and News share IsOpen so that both announce the same kinds of matches. The sources are
 * read one after another, so figures on one page may differ slightly if users come and go
 * meanwhile.
 */
#include "service/site/CPlazaPages.h"

#include "protocol/MatchRecords.h"
#include "service/RecordFields.h"
#include "service/site/CIntroductionPages.h"
#include "service/site/CSiteData.h"
#include "service/site/CSitePage.h"
#include "service/site/SiteTexts.h"

using namespace SiteTexts;

namespace {

// Anything other than a win for black or white is worded as a draw, so a further result value
// would need its own case.
std::string ResultText(const CGameJournal::tagFinishedGame& game) {
  switch (game.result) {
    case CGameJournal::Result::BlackWins: return "黑胜";
    case CGameJournal::Result::WhiteWins: return "白胜";
    default: return "和棋";
  }
}

std::string Record(DWORD wins, DWORD losses, DWORD draws) {
  return std::to_string(wins) + "胜" + std::to_string(losses) + "负" + std::to_string(draws) + "和";
}

// Open means neither finished nor cancelled. Testing for the two closed states means that any
// other status, including one added later, is listed.
bool IsOpen(const tagMatchInfo& match) {
  return match.cbMatchStatus != MATCH_STATUS_FINISHED && match.cbMatchStatus != MATCH_STATUS_CANCELLED;
}

}  // namespace

// Joins two separate counts. The first is the number of distinct accounts from OnlineUsers, the
// second the sum of the rooms' own counters, so they need not agree: rooms with 3 and 4 people
// give 2 rooms and 7 people, whatever the first number is.
std::string CPlazaPages::OnlineSummary() const {
  DWORD inRooms = 0;
  // The list is taken once and kept, so that the number of rooms and the sum of their counts
  // describe the same reading.
  const auto rooms = m_Data.Rooms();
  for (const CSiteData::tagRoom& room : rooms) inRooms += room.online;
  return "现在登录大厅的用户 " + std::to_string(m_Data.OnlineUsers().size()) + " 人，" + std::to_string(rooms.size()) +
         " 个房间里共有 " + std::to_string(inRooms) + " 人。";
}

std::string CPlazaPages::Home() const {
  CSitePage page("Kestrimo 连珠对弈");
  page.Paragraph("欢迎来到 Kestrimo 连珠对弈平台。在这里您可以与棋友对弈、观战、参加比赛和社团活动。");
  page.Paragraph(OnlineSummary());
  page.Heading("网站导航");
  page.List({{"广场：在线用户、房间、最新对局、排行榜和赛事", "/plaza"},
             {"公告：平台的最新公告", "/notice"},
             {"新闻：各房间的最新动态", "/news"},
             {"规则介绍：连珠的基本规则", "/introduction/rule"},
             {"玩法说明：十一种开局规则", "/introduction/additionalrule"},
             {"社团：社团、棋院和交流赛", "/introduction/society"},
             {"赛事：比赛的玩法和每场比赛的规程", "/introduction/match"},
             {"用户条款", "/forum/viewtopic.php?f=11&t=60"}});
  return page.Render();
}

// Each section builds its rows first and then passes them with the column titles; the cells of a
// row must keep the order of those titles. Sections with nothing to show still get a table, with a
// sentence for the empty case.
std::string CPlazaPages::Plaza() const {
  CSitePage page("广场");
  page.Paragraph(OnlineSummary());
  page.Heading("在线用户");
  std::vector<std::vector<CSitePage::tagItem>> users;
  for (const tagServiceAccount& user : m_Data.OnlineUsers())
    users.push_back({Text(user.nickname), std::to_string(user.rating), Text(user.societyName),
                     Record(user.wins, user.losses, user.draws)});
  page.Table({"昵称", "等级分", "社团", "战绩"}, users, "现在没有用户在线。");
  page.Heading("房间");
  std::vector<std::vector<CSitePage::tagItem>> rooms;
  for (const CSiteData::tagRoom& room : m_Data.Rooms()) rooms.push_back({Text(room.name), std::to_string(room.online)});
  page.Table({"房间", "在线人数"}, rooms, "暂时没有开放的房间。");
  page.Heading("最新对局");
  std::vector<std::vector<CSitePage::tagItem>> games;
  // The journal's games carry only a server id, so the room's name is looked up for each. A game
  // whose room is not among the registered ones stays in the list with an empty name.
  for (const CGameJournal::tagFinishedGame& game : m_Data.LatestGames(LATEST_GAMES))
    games.push_back({Time(game.ended), Text(m_Data.RoomName(game.serverId)), Text(game.black), Text(game.white),
                     RuleName(game.ruleType), ResultText(game)});
  page.Table({"结束时间", "房间", "黑方", "白方", "规则", "结果"}, games, "还没有下完的对局。");
  page.Heading("等级分排行");
  std::vector<std::vector<CSitePage::tagItem>> ranks;
  for (const tagUserRankItem& row : m_Data.TopPlayers(TOP_PLAYERS))
    ranks.push_back({std::to_string(row.wRank), Text(RECORD_TEXT(row, szNickName)), Text(RECORD_TEXT(row, szSocietyName)),
                     std::to_string(row.lRatingScore), Record(row.dwWinCount, row.dwLostCount, row.dwDrawCount)});
  page.Table({"名次", "昵称", "社团", "等级分", "战绩"}, ranks, "排行榜上还没有棋手。");
  page.Heading("赛事");
  std::vector<std::vector<CSitePage::tagItem>> matches;
  for (const tagMatchInfo& match : m_Data.Matches()) {
    // Closed matches are passed over before any text is made for them. A table with no rows
    // therefore means that no match is open, not that the book is empty.
    if (!IsOpen(match)) continue;
    const std::string rules = CIntroductionPages::MATCH_RULES_PATH + std::to_string(match.dwMatchID);
    // The first cell pairs the name with the link to the match's rules. The last shows sign-ups
    // against the maximum: 12 players of at most 32 read "12/32".
    matches.push_back({{Text(RECORD_TEXT(match, szMatchName)), rules},
                       Text(RECORD_TEXT(match, szRoomName)),
                       Text(RECORD_TEXT(match, szStartTime)),
                       MatchStatus(match.cbMatchStatus),
                       std::to_string(match.wPlayerCount) + "/" + std::to_string(match.wMaxPlayers)});
  }
  page.Table({"赛事名称", "举办房间", "时间", "状态", "人数"}, matches, "现在没有正在报名或进行的比赛。");
  return page.Render();
}

std::string CPlazaPages::Notice() const {
  CSitePage page("平台公告");
  // At most NOTICES messages are fetched, once, for both the test and the loop. Without any, a
  // welcome and a note take their place, and the loop below then has nothing to add.
  const auto notices = m_Data.Notices(NOTICES);
  if (notices.empty()) {
    page.Paragraph("欢迎使用 Kestrimo 连珠对弈平台！请文明下棋，尊重对手，遵守用户条款。");
    page.Note("管理员发布的系统消息会显示在这里。");
  }
  for (const std::u16string& notice : notices) page.Paragraph(Text(notice));
  page.Heading("现在");
  page.Paragraph(OnlineSummary());
  return page.Render();
}

// The room's news pane is narrow: its news are lines, not tables.
std::string CPlazaPages::News() const {
  // Each entry is joined into a single line of text, where Plaza would use several cells. For
  // games, matches and notices an empty list is replaced by a note.
  CSitePage page("房间新闻");
  page.Heading("各房间人数");
  std::vector<CSitePage::tagItem> rooms;
  for (const CSiteData::tagRoom& room : m_Data.Rooms())
    rooms.emplace_back(Text(room.name) + "：" + std::to_string(room.online) + " 人");
  page.List(rooms);
  page.Heading("刚刚结束的对局");
  std::vector<CSitePage::tagItem> games;
  for (const CGameJournal::tagFinishedGame& game : m_Data.LatestGames(LATEST_GAMES))
    games.emplace_back(Time(game.ended) + " " + Text(game.black) + "（黑）对 " + Text(game.white) + "（白），" +
                       ResultText(game) + "，" + RuleName(game.ruleType));
  if (games.empty()) page.Note("还没有下完的对局。");
  else page.List(games);
  page.Heading("赛事预告");
  std::vector<CSitePage::tagItem> matches;
  // Uses the same test as Plaza, so both pages offer the same matches for the same data. The
  // second argument is the link to the match's rules.
  for (const tagMatchInfo& match : m_Data.Matches())
    if (IsOpen(match))
      matches.emplace_back(Text(RECORD_TEXT(match, szMatchName)) + "（" + Text(RECORD_TEXT(match, szStartTime)) + "，" +
                               MatchStatus(match.cbMatchStatus) + "）",
                           CIntroductionPages::MATCH_RULES_PATH + std::to_string(match.dwMatchID));
  if (matches.empty()) page.Note("现在没有正在报名或进行的比赛。");
  else page.List(matches);
  page.Heading("系统消息");
  std::vector<CSitePage::tagItem> notices;
  for (const std::u16string& notice : m_Data.Notices(NOTICES)) notices.emplace_back(Text(notice));
  if (notices.empty()) page.Note("暂时没有系统消息。");
  else page.List(notices);
  return page.Render();
}
