#pragma once
// How the site words the service's values: texts of records, times, rule
// names, match states and formats, in the words the client uses.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32/Utf.h"
#include "platform/win32/WinTypes.h"

namespace SiteTexts {

inline std::string Text(std::u16string_view text) { return Utf8FromUtf16(text); }
// Seconds since 1970 as a local date and time.
std::string Time(std::int64_t seconds);
// An opening rule code's name; codes without one read "其他规则".
std::string RuleName(BYTE ruleType);
// A match's rule: an opening rule or one the two sides choose.
std::string MatchRule(BYTE rule);
std::string MatchStatus(BYTE status);
std::string MatchFormat(BYTE format);
std::string TimeLimit(BYTE mode, WORD baseMinutes, WORD periodMinutes, WORD periodMoves, WORD addSeconds);

}  // namespace SiteTexts
