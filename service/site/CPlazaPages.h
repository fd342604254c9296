#pragma once
// The site's pages of the moment: the home page, the plaza (who is online,
// the rooms, the latest games, the rank list's top, the open matches), the
// service's notices for the logon window and the rooms' news.

#include <cstddef>
#include <string>

#include "platform/win32/WinTypes.h"

class CSiteData;

class CPlazaPages {
public:
  // Rows the plaza and the news show of each list.
  static constexpr int LATEST_GAMES = 10;
  static constexpr DWORD TOP_PLAYERS = 10;
  static constexpr std::size_t NOTICES = 10;

  explicit CPlazaPages(const CSiteData& data) : m_Data(data) {}

  std::string Home() const;
  std::string Plaza() const;
  std::string Notice() const;
  std::string News() const;

private:
  std::string OnlineSummary() const;

  const CSiteData& m_Data;
};
