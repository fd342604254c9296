#pragma once
// The site's introductions: the game's rules, its eleven opening rules,
// societies with their institutes and exchange matches, matches, and the
// rules of each match the match book holds.

#include <optional>
#include <string>

#include "platform/win32/WinTypes.h"

class CSiteData;

class CIntroductionPages {
public:
  static constexpr const char* MATCH_RULES_PATH = "/introduction/match/";

  explicit CIntroductionPages(const CSiteData& data) : m_Data(data) {}

  std::string Rule() const;
  std::string OpeningRules() const;
  std::string Society() const;
  std::string Match() const;
  // Nothing for a match the book does not hold.
  std::optional<std::string> MatchRules(DWORD matchId) const;

private:
  const CSiteData& m_Data;
};
