/*
 * Gathers what the pages show from the account book, the system board, the services built on the
 * same database and the sources wired in for rooms and lobby. Nothing is cached: each call reads
 * its source again and returns its own copy.
 */
#include "service/site/CSiteData.h"

#include <algorithm>
#include <set>

// The account book and the board are held by reference and must outlive this object.
CSiteData::CSiteData(CAccountBook& accounts, const CSystemBoard& board)
    : m_Accounts(accounts),
      m_Board(board),
      m_Ranks(accounts.Database()),
      m_MatchBook(accounts.Database()),
      m_Societies(accounts.Database()) {}

// Only the counter's address is kept, so the room's atomic must stay alive and in place as long as
// this object is asked for rooms.
void CSiteData::AddRoom(WORD serverId, NameSource name, const std::atomic<DWORD>& online, AccountSource present) {
  m_Rooms.push_back({serverId, std::move(name), &online, std::move(present)});
}

std::vector<tagServiceAccount> CSiteData::OnlineUsers() const {
  // The set merges lobby and rooms by user id, so someone present in both, or in two rooms, is
  // counted once.
  std::set<DWORD> online;
  for (const tagRoomSource& room : m_Rooms)
    for (const tagServiceAccount& account : room.present()) online.insert(account.userId);
  // The lobby source may not have been set; calling an empty std::function would throw.
  if (m_OnlineUsers)
    for (const DWORD userId : m_OnlineUsers()) online.insert(userId);
  std::vector<tagServiceAccount> users;
  // An id for which the book finds no account is dropped.
  for (const DWORD userId : online)
    if (auto account = m_Accounts.FindByUserId(userId)) users.push_back(std::move(*account));
  std::sort(users.begin(), users.end(), [](const tagServiceAccount& a, const tagServiceAccount& b) {
    // Highest rating first; equal ratings fall back to the lower user id, which keeps the order
    // the same between requests.
    return a.rating != b.rating ? a.rating > b.rating : a.userId < b.userId;
  });
  return users;
}

std::vector<CSiteData::tagRoom> CSiteData::Rooms() const {
  std::vector<tagRoom> rooms;
  for (const tagRoomSource& source : m_Rooms) rooms.push_back({source.serverId, source.name(), source.online->load()});
  return rooms;
}

std::u16string CSiteData::RoomName(WORD serverId) const {
  for (const tagRoomSource& source : m_Rooms)
    if (source.serverId == serverId) return source.name();
  return std::u16string();
}

std::vector<CGameJournal::tagFinishedGame> CSiteData::LatestGames(int count) const {
  return CGameJournal::LatestFinished(m_Accounts.Database(), count);
}

std::vector<tagUserRankItem> CSiteData::TopPlayers(DWORD count) const { return m_Ranks.Rows(0, 1, count); }

std::vector<tagMatchInfo> CSiteData::Matches() const {
  // Must come before the read, or the list could show a status the schedule has already passed. It
  // is why m_MatchBook is mutable in these const methods.
  m_MatchBook.FollowSchedule();
  return m_MatchBook.All();
}

std::optional<tagMatchInfo> CSiteData::Match(DWORD matchId) const {
  m_MatchBook.FollowSchedule();
  return m_MatchBook.Find(matchId);
}

std::vector<std::u16string> CSiteData::Notices(std::size_t count) const { return m_Board.Latest(count); }

std::vector<tagSocietyRankItem> CSiteData::Societies(int count) const { return m_Societies.Ranking(count); }

std::vector<CSocietyService::tagInstituteRow> CSiteData::Institutes() const { return m_Societies.Institutes(); }

std::vector<CSocietyService::tagExchangeRow> CSiteData::Exchanges(int count) const {
  return m_Societies.Exchanges(count);
}
