#pragma once
// What the web site shows, read live from the service: who is logged on,
// the rooms and their counts, the game journal, the rank list, the match
// book, the societies and the system board. The web server asks from its
// own thread: every read goes through the database's lock or a room's own,
// one at a time, never both at once.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "service/CAccountBook.h"
#include "service/CGameJournal.h"
#include "service/CMatchBook.h"
#include "service/CRankService.h"
#include "service/CSocietyService.h"
#include "service/CSystemBoard.h"

class CSiteData {
public:
  struct tagRoom {
    WORD serverId = 0;
    std::u16string name;
    DWORD online = 0;
  };

  CSiteData(CAccountBook& accounts, const CSystemBoard& board);

  // The sources the service wires in before its web server serves.
  using UserIdSource = std::function<std::vector<DWORD>()>;
  void SetOnlineUsers(UserIdSource source) { m_OnlineUsers = std::move(source); }
  using NameSource = std::function<std::u16string()>;
  using AccountSource = std::function<std::vector<tagServiceAccount>()>;
  void AddRoom(WORD serverId, NameSource name, const std::atomic<DWORD>& online, AccountSource present);

  // Those logged on to the lobby and those present in a room, each once.
  std::vector<tagServiceAccount> OnlineUsers() const;
  std::vector<tagRoom> Rooms() const;
  // The room's name, empty for a server id the service does not run.
  std::u16string RoomName(WORD serverId) const;
  std::vector<CGameJournal::tagFinishedGame> LatestGames(int count) const;
  std::vector<tagUserRankItem> TopPlayers(DWORD count) const;
  // The matches as their schedule has them now (sign-ups that ended are
  // closed first, as any match request does).
  std::vector<tagMatchInfo> Matches() const;
  std::optional<tagMatchInfo> Match(DWORD matchId) const;
  std::vector<std::u16string> Notices(std::size_t count) const;
  std::vector<tagSocietyRankItem> Societies(int count) const;
  std::vector<CSocietyService::tagInstituteRow> Institutes() const;
  std::vector<CSocietyService::tagExchangeRow> Exchanges(int count) const;

private:
  struct tagRoomSource {
    WORD serverId;
    NameSource name;
    const std::atomic<DWORD>* online;
    AccountSource present;
  };

  CAccountBook& m_Accounts;
  const CSystemBoard& m_Board;
  CRankService m_Ranks;
  mutable CMatchBook m_MatchBook;
  CSocietyService m_Societies;
  UserIdSource m_OnlineUsers;
  std::vector<tagRoomSource> m_Rooms;
};
