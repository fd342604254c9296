/*
 * Builds the site's explanatory pages as strings: each method fills a local CSitePage from top to
 * bottom and returns what Render gives. The basic rules are fixed text, while societies, matches
 * and a single match's rules are read through m_Data on every call, so the class itself keeps
 * nothing between requests. OpeningRules and MatchRules share kOpeningSteps, which is indexed by
 * rule code, so its entries must stay in code order. Match links each row to the path whose id
 * leads back to MatchRules.
 */
#include "service/site/CIntroductionPages.h"

#include "protocol/GameRuleInfo.h"
#include "protocol/MatchRecords.h"
#include "protocol/SocietyRecords.h"
#include "service/RecordFields.h"
#include "service/site/CSiteData.h"
#include "service/site/CSitePage.h"
#include "service/site/SiteTexts.h"

using namespace SiteTexts;

namespace {

// How each opening rule's first moves go, by rule code.
constexpr const char* kOpeningSteps[RULE_TYPE_COUNT] = {
    // 0
    "先行的一方一次摆出前三手（黑、白、黑）：第一手在天元，第二手在天元周围的3×3范围内，第三手在5×5范围内，"
    "同时声明第五手要打几个点（1到99个）。对方看过局面后可以选择交换执子颜色。接着白方下第四手，位置不限。"
    "黑方再按声明的数目摆出第五手的各个打点，白方从中选定一个作为第五手，并下出第六手，此后双方正常对弈。",
    // 1
    "先行的一方一次摆出前三手（黑、白、黑），位置限制与三手交换相同，对方可以选择交换。"
    "随后执白的一方下第四手并声明第五手的打点数目（最多8个），对方还可以再交换一次。"
    "黑方摆出这些打点，白方选定其中一个作为第五手并下出第六手，此后正常对弈。",
    // 2
    "前五手依次下在以天元为中心、逐步扩大的范围内：第一手天元，第二手3×3，第三手5×5，第四手7×7，第五手9×9。"
    "前五手中每下一手，对方都可以选择交换执子颜色。轮到第五手时，黑方也可以不直接落子，"
    "而是摆出七个第五手打点，由白方选定一个并下出第六手。",
    // 3
    "前六手内，轮到的一方可以正常下一子，也可以一次连下两子（先下本方颜色，再下对方颜色）。"
    "连下两子之后双方的执子颜色互换，对方接着还可以选择再交换回来。棋盘上落子不受范围限制。",
    // 4
    "与索索夫规则的步骤相同：先摆三手、可以交换，执白方下第四手并声明第五手打点数目、可以再交换，"
    "然后摆打点、选定第五手并下第六手。不同之处在于第四手也必须下在天元周围的5×5范围内。",
    // 5
    "步骤与三手交换五手多打规则相同，但第五手的打点数目固定为两个：先摆三手，对方可以交换，"
    "白方下第四手后黑方摆出两个第五手打点，白方选定一个并下第六手。",
    // 6
    "没有开局步骤：黑方先下，双方轮流落子，位置不限，也不能交换。黑方受禁手限制。",
    // 7
    "没有开局步骤：黑方先下，双方轮流落子，位置不限，也不能交换。双方都没有禁手。",
    // 8
    "黑方下出第一手之后，对方可以选择交换执子颜色，此后双方正常对弈。落子位置不受限制，双方都没有禁手。",
    // 9
    "先行的一方一次摆出前三手（黑、白、黑），对方可以选择交换。第四手时，轮到的一方可以只下一子，"
    "也可以连下两子（白、黑），连下两子后对方可以再选择一次交换。双方都没有禁手。",
    // 10
    "与连换规则相同：前六手内，轮到的一方可以正常下一子，也可以一次连下两子，连下两子后执子颜色互换，"
    "对方还可以选择再交换回来。与连换规则不同的是，双方都没有禁手。",
};

// Codes 0 to 3 have their own wording; 4 and everything above it read as ended, so a new state
// needs its own case here or it will show as a finished exchange.
std::string ExchangeState(BYTE state) {
  switch (state) {
    case 0: return "邀请中";
    case 1: return "已接受";
    case 2: return "已拒绝";
    case 3: return "比赛日";
    default: return "已结束";
  }
}

// Only days 6 and 7 have a fixed time, Saturday and Sunday at 20:30. Every other value, 0
// included, reads as not yet settled.
std::string MatchDay(BYTE day) {
  switch (day) {
    case 6: return "周六 20:30";
    case 7: return "周日 20:30";
    default: return "待定";
  }
}

// The society names are read from the record only when the condition is the one for societies. An
// unknown condition code falls to the default and reads as open to everyone.
std::string Condition(const tagMatchInfo& match) {
  switch (match.cbCondition) {
    case MATCH_CONDITION_SOCIETIES: return "指定社团的成员：" + Text(RECORD_TEXT(match, szSocieties));
    case MATCH_CONDITION_PLAYERS: return "指定参赛用户";
    default: return "无限制";
  }
}

}  // namespace

// The number of opening rules is written out in the link's wording here and again in OpeningRules,
// so a change to RULE_TYPE_COUNT means changing these texts too.
std::string CIntroductionPages::Rule() const {
  CSitePage page("规则介绍");
  page.Heading("棋盘与胜负");
  page.Paragraph("连珠在15×15的棋盘上进行，黑方先下，双方轮流把棋子下在交叉点上。"
                 "先在横、竖或斜线上连成五个同色棋子的一方获胜；棋盘下满仍未分出胜负时为和棋。");
  page.Heading("禁手");
  page.Paragraph("在有禁手的规则下，黑方不能下出长连（六子或更多连在一起）、四四（一手同时形成两个四）"
                 "和三三（一手同时形成两个活三）。黑方下出禁手即判负；白方没有禁手，长连也算获胜。");
  page.Heading("开局");
  page.Paragraph("对局的前几手按所选的开局规则进行，其中包括交换执子颜色和第五手打点等步骤。");
  page.List({{"十一种开局规则的详细说明", "/introduction/additionalrule"}});
  page.Heading("计时");
  page.List({"包干制：每方有固定的用时，用完即判负。",
             "读秒制：基本用时用完后进入读秒，每个读秒时段内须下满规定的步数。",
             "加秒制：每下一手，本方的剩余时间增加规定的秒数。"});
  page.Heading("对局中的请求");
  page.Paragraph("对局中可以向对方请求悔棋、和棋或取消对局，对方同意后生效。认输或超时即判负。");
  return page.Render();
}

std::string CIntroductionPages::OpeningRules() const {
  CSitePage page("玩法说明");
  page.Paragraph("本平台的对局共有十一种开局规则。在比赛、练习等对局模式中，前几手须按所选规则的开局步骤进行；"
                 "开局步骤结束后双方轮流落子。");
  // Walks the codes from 0 up to but not including RULE_TYPE_COUNT, the same bound that sizes
  // kOpeningSteps, so the index stays inside the array. If the count grows without a new text, the
  // added entry is a null pointer, so both must change together.
  for (BYTE code = 0; code < RULE_TYPE_COUNT; ++code) {
    page.Heading(RuleName(code));
    page.Paragraph(kOpeningSteps[code]);
    // The forbidden-point wording and the number of opening moves come from GameRule rather than
    // from the prose above, so the note follows the rule code itself. The std::string around the
    // choice is needed because two plain character pointers cannot be joined with +.
    page.Note(std::string(GameRule::HasForbiddenPoints(code) ? "黑方有禁手（长连、四四、三三）" : "双方都没有禁手") +
              "；开局共 " + std::to_string(GameRule::OpeningMoves(code)) + " 手。");
  }
  return page.Render();
}

// Three lists follow one another, each fetched just before its table is filled: at most 20 ranked
// societies are asked for, then the institutes without a limit, then 20 exchange matches. Each
// table also gets a sentence for the case that there are no rows.
std::string CIntroductionPages::Society() const {
  CSitePage page("社团介绍");
  page.Paragraph("棋友可以创建或加入社团。社团有自己的公告、基金和荣誉；社长和管理员负责审批申请、管理成员。"
                 "社团可以入驻棋院，获得每日的基金和荣誉，也可以与其他社团约定交流赛。");
  page.Heading("社团排行");
  std::vector<std::vector<CSitePage::tagItem>> societies;
  for (const tagSocietyRankItem& row : m_Data.Societies(20))
    societies.push_back({std::to_string(row.wRank), Text(RECORD_TEXT(row, szSocietyName)), std::to_string(row.cbSocietyLevel),
                         std::to_string(row.wMemberCount), std::to_string(row.dwHonour)});
  page.Table({"名次", "社团", "等级", "成员", "荣誉"}, societies, "还没有社团。");
  page.Heading("棋院");
  page.Paragraph("每座棋院由一个社团入驻。其他社团可以出资申请挑战，出价最高的社团与入驻社团进行比赛。");
  std::vector<std::vector<CSitePage::tagItem>> institutes;
  // An institute without a resident society has an empty resident name; it is shown as vacant
  // instead of leaving the cell without a word.
  for (const CSocietyService::tagInstituteRow& row : m_Data.Institutes())
    institutes.push_back({Text(row.name), std::to_string(row.level), row.resident.empty() ? "空缺" : Text(row.resident),
                          std::to_string(row.dailyFund), std::to_string(row.dailyHonour), row.challenged ? "有" : "无"});
  page.Table({"棋院", "等级", "入驻社团", "每日基金", "每日荣誉", "挑战"}, institutes, "还没有棋院。");
  page.Heading("交流赛");
  page.Paragraph("社团的社长或管理员可以从社团基金中出资邀请另一个社团进行交流赛，双方商定比赛时间、每方人数和开局规则。");
  std::vector<std::vector<CSitePage::tagItem>> exchanges;
  for (const CSocietyService::tagExchangeRow& row : m_Data.Exchanges(20))
    exchanges.push_back({Text(row.inviting), Text(row.invited), MatchDay(row.matchDay), std::to_string(row.playerCount),
                         RuleName(row.gameRule), ExchangeState(row.state)});
  page.Table({"发起社团", "受邀社团", "比赛时间", "每方人数", "规则", "状态"}, exchanges, "还没有交流赛。");
  return page.Render();
}

std::string CIntroductionPages::Match() const {
  CSitePage page("赛事介绍");
  page.Paragraph("比赛由管理员在比赛房间中举办。报名开始后，符合条件的棋手可以在赛事面板中报名，"
                 "报名截止时人数达到最少人数即开赛，否则比赛取消并退还报名费。");
  page.Paragraph("淘汰赛每轮两两对阵，胜者进入下一轮，直到决出冠军。进入八强、四强、亚军和冠军的棋手可以领取奖励；"
                 "观众可以给喜欢的棋手送花。");
  page.Heading("奖励");
  // The amounts are taken from CMatchBook::RewardOf, so the page follows the match book when a
  // reward changes. The places run upwards from the lowest rewarded one to the champion.
  page.Table({"名次", "银两", "比赛积分"},
             {{"八强", std::to_string(CMatchBook::RewardOf(CMatchBook::FIRST_REWARD_PLACE).lSilver),
               std::to_string(CMatchBook::RewardOf(CMatchBook::FIRST_REWARD_PLACE).dwMatchScore)},
              {"四强", std::to_string(CMatchBook::RewardOf(CMatchBook::TOP_FOUR).lSilver),
               std::to_string(CMatchBook::RewardOf(CMatchBook::TOP_FOUR).dwMatchScore)},
              {"亚军", std::to_string(CMatchBook::RewardOf(CMatchBook::RUNNER_UP).lSilver),
               std::to_string(CMatchBook::RewardOf(CMatchBook::RUNNER_UP).dwMatchScore)},
              {"冠军", std::to_string(CMatchBook::RewardOf(CMatchBook::CHAMPION).lSilver),
               std::to_string(CMatchBook::RewardOf(CMatchBook::CHAMPION).dwMatchScore)}},
             "");
  page.Heading("全部赛事");
  std::vector<std::vector<CSitePage::tagItem>> rows;
  // Every match the book returns is listed, finished and cancelled ones too, unlike the plaza's
  // list. The first cell carries a link made of the path and the id: match 12 gets
  // "/introduction/match/12", which CServiceSite turns back into 12 for MatchRules.
  for (const tagMatchInfo& match : m_Data.Matches())
    rows.push_back({{Text(RECORD_TEXT(match, szMatchName)), MATCH_RULES_PATH + std::to_string(match.dwMatchID)},
                    Text(RECORD_TEXT(match, szStartTime)), MatchStatus(match.cbMatchStatus), MatchFormat(match.cbMatchFormat),
                    MatchRule(match.cbMatchRule)});
  page.Table({"赛事名称", "时间", "状态", "赛制", "规则"}, rows, "还没有举办过比赛。");
  return page.Render();
}

std::optional<std::string> CIntroductionPages::MatchRules(DWORD matchId) const {
  // The id comes from the request's path and may name no match; the empty result is passed on
  // before any page is begun.
  const auto found = m_Data.Match(matchId);
  if (!found) return std::nullopt;
  // Points into the optional held by this method, so it stays valid until the return and must not
  // be kept beyond it.
  const tagMatchInfo* match = &*found;
  CSitePage page(Text(RECORD_TEXT(found.value(), szMatchName)) + " 比赛规程");
  page.Table({"项目", "内容"},
             {{"举办房间", Text(RECORD_TEXT(found.value(), szRoomName))},
              {"比赛时间", Text(RECORD_TEXT(found.value(), szStartTime))},
              {"状态", MatchStatus(match->cbMatchStatus)},
              {"赛制", MatchFormat(match->cbMatchFormat)},
              {"开局规则", MatchRule(match->cbMatchRule)},
              {"时限", TimeLimit(match->cbTimeMode, match->wBaseTime, match->wByoYomiMinutes, match->wByoYomiMoves,
                                 match->wAddSeconds)},
              {"人数", std::to_string(match->wPlayerCount) + "人报名，最少" + std::to_string(match->wMinPlayers) +
                           "人，最多" + std::to_string(match->wMaxPlayers) + "人"},
              {"报名费", std::to_string(match->lSignUpFee) + " 银两"},
              {"报名条件", Condition(*match)}},
             "");
  // Each flag is tested on its own bit, so the restrictions combine freely: with the software
  // check and no betting both set, the list has two entries in the order tested here. With none of
  // the five set the list stays empty and the whole section, heading included, is left out.
  std::vector<CSitePage::tagItem> limits;
  if (match->dwMatchFlags & MATCH_FLAG_SOFTWARE_CHECK) limits.emplace_back("检测辅助软件");
  if (match->dwMatchFlags & MATCH_FLAG_NO_HALL_CHAT) limits.emplace_back("关闭公聊");
  if (match->dwMatchFlags & MATCH_FLAG_NO_BETTING) limits.emplace_back("关闭竞猜");
  if (match->dwMatchFlags & MATCH_FLAG_NO_GUESS) limits.emplace_back("不猜先");
  if (match->dwMatchFlags & MATCH_FLAG_HIDE_MANUALS) limits.emplace_back("不公布棋谱");
  if (!limits.empty()) {
    page.Heading("比赛纪律");
    page.List(limits);
  }
  // The description is optional; its heading appears only when the converted text has something in
  // it.
  const std::string description = Text(RECORD_TEXT(found.value(), szDescription));
  if (!description.empty()) {
    page.Heading("说明");
    page.Paragraph(description);
  }
  // The bound must be checked before the rule code indexes kOpeningSteps. A match whose code is
  // RULE_TYPE_COUNT or higher has no single opening text, so this section is skipped while the
  // table above still shows what MatchRule says of it.
  if (match->cbMatchRule < RULE_TYPE_COUNT) {
    page.Heading(RuleName(match->cbMatchRule));
    page.Paragraph(kOpeningSteps[match->cbMatchRule]);
  }
  page.Heading("相关页面");
  page.List({{"十一种开局规则的说明", "/introduction/additionalrule"}, {"全部赛事", "/introduction/match"}});
  return page.Render();
}
