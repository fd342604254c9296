/*
 * Maps a request's path to the page object that builds it, and returns nothing for a path it does
 * not know. Fixed paths are compared whole, so a trailing slash makes a different path; only a
 * match's rules path has a variable end. The query matters to the forum topic alone.
 */
#include "service/site/CServiceSite.h"

#include <charconv>
#include <string_view>

namespace {

// A missing key gives an empty string, which matches no forum topic.
std::string QueryValue(const CWebPages::Query& query, const char* name) {
  const auto found = query.find(name);
  return found != query.end() ? found->second : std::string();
}

// The match id that ends a match's rules path: digits only.
std::optional<DWORD> MatchIdOf(std::string_view path) {
  const std::string_view prefix = CIntroductionPages::MATCH_RULES_PATH;
  if (!path.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = path.substr(prefix.size());
  DWORD id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // All of the rest must be one number that fits: "12" is accepted, while an empty end, "12a" and
  // a value too large for DWORD are refused.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return id;
}

}  // namespace

std::optional<std::string> CServiceSite::Page(const std::string& path, const Query& query) const {
  if (path == "/") return m_Plaza.Home();
  if (path == "/plaza") return m_Plaza.Plaza();
  if (path == "/notice") return m_Plaza.Notice();
  if (path == "/news") return m_Plaza.News();
  if (path == "/introduction/rule") return m_Introduction.Rule();
  if (path == "/introduction/additionalrule") return m_Introduction.OpeningRules();
  if (path == "/introduction/society") return m_Introduction.Society();
  if (path == "/introduction/match") return m_Introduction.Match();
  if (const auto matchId = MatchIdOf(path)) return m_Introduction.MatchRules(*matchId);
  if (path == CForumPages::TOPIC_PATH) return CForumPages::Topic(QueryValue(query, "f"), QueryValue(query, "t"));
  return std::nullopt;
}
