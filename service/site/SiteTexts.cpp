/*
 * Turns the service's codes, times and limits into UTF-8 texts for the pages. The functions keep
 * no state, and a code outside a function's cases gets a fallback text instead of an error.
 */
#include "service/site/SiteTexts.h"

#include "protocol/GameRuleInfo.h"
#include "service/ServiceTime.h"

namespace SiteTexts {

std::string Time(std::int64_t seconds) { return Text(ServiceTimeText(seconds, "%Y-%m-%d %H:%M")); }

std::string RuleName(BYTE ruleType) {
  const WCHAR* name = GameRule::RuleName(ruleType);
  return name != nullptr ? Text(name) : "其他规则";
}

std::string MatchRule(BYTE rule) {
  switch (rule) {
    case 20: return "由挑战方指定规则";
    case 21: return "由双方社团协商规则";
    default: return RuleName(rule);
  }
}

// Codes 3 and 4 share a text with the default, so a new status reads as in progress until it has a
// case of its own.
std::string MatchStatus(BYTE status) {
  switch (status) {
    case 0: return "申请中";
    case 1: return "报名中";
    case 2: return "准备中";
    case 3:
    case 4: return "进行中";
    case 5: return "预赛";
    case 6: return "32进16";
    case 7: return "16进8";
    case 8: return "四分之一决赛";
    case 9: return "半决赛";
    case 10: return "决赛";
    case 98: return "已结束";
    case 99: return "已取消";
    default: return "进行中";
  }
}

std::string MatchFormat(BYTE format) {
  switch (format) {
    case 1: return "淘汰赛";
    case 2: return "单循环制";
    case 3: return "瑞士积分制";
    case 4: return "番棋制";
    case 5: return "团体赛";
    case 7: return "自定义赛制";
    default: return "未知赛制";
  }
}

// Uses only the numbers its mode needs: byoyomi with 20, 1 and 3 gives "20分钟 读秒1分钟3步" and ignores
// addSeconds. An unlisted mode ignores them all.
std::string TimeLimit(BYTE mode, WORD baseMinutes, WORD periodMinutes, WORD periodMoves, WORD addSeconds) {
  const std::string base = std::to_string(baseMinutes) + "分钟";
  switch (mode) {
    case TIME_MODE_ABSOLUTE: return base + "包干";
    case TIME_MODE_BYOYOMI:
      return base + " 读秒" + std::to_string(periodMinutes) + "分钟" + std::to_string(periodMoves) + "步";
    case TIME_MODE_INCREMENT: return base + " 每步加" + std::to_string(addSeconds) + "秒";
    default: return "不计时";
  }
}

}  // namespace SiteTexts
