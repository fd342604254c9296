/*
 * Answers a rank list request with one page of accounts in the order of the requested ranking.
 * Handle checks the range and asks Rows for the page, then packs a head and the rows into a single
 * reply. Rows picks its filter and order from a fixed table by the type byte and holds the
 * database lock while it reads, so nothing is sent under the lock.
 */
#include "service/CRankService.h"

#include <cstring>
#include <string>

#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RatingGrade.h"
#include "service/RecordFields.h"

namespace {

// Rank types 0 to 7: the order and the players each ranking takes. Match
// points, charm and wealth are not kept yet: those rankings go by rating.
struct tagRanking {
  const char* where;
  const char* order;
};
// The index is the type byte of the request, so entries must keep their places. The texts are
// pasted into the SQL as they stand and must stay constants.
constexpr tagRanking kRankings[] = {
    {"", "a.rating DESC"},
    {"WHERE a.gender = 1", "a.rating DESC"},
    {"WHERE a.gender = 0", "a.rating DESC"},
    {"", "a.silver DESC"},
    {"", "a.rating DESC"},
    {"", "a.experience DESC"},
    {"", "a.rating DESC"},
    {"", "a.rating DESC"},
};

}  // namespace

CRankService::CRankService(CServiceDatabase& database) : m_Database(database) {}

bool CRankService::Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  // Another sub is ignored and counts as handled.
  if (sub != SUB_GP_RANK_LIST) return true;
  tagRankListRequest request{};
  if (!ReadExact(data, request)) return false;
  const DWORD first = request.dwFirstRank, last = request.dwLastRank;
  const BYTE type = request.cbRankType;
  std::vector<tagUserRankItem> rows;
  // last >= first comes before the subtraction, which is unsigned and would wrap. Ranks 1 to 100
  // differ by 99 and pass; 1 to 101 differ by 100 and give no rows, though a reply still goes out.
  if (first >= 1 && last >= first && last - first < MAX_ROWS) rows = Rows(type, first, last - first + 1);
  // The head names the ranks that follow, so that a shorter list still fits.
  const tagRankListRequest head{type, first, rows.empty() ? first - 1 : DWORD(first + rows.size() - 1)};
  std::vector<BYTE> reply(sizeof head + rows.size() * sizeof(tagUserRankItem));
  std::memcpy(reply.data(), &head, sizeof head);
  if (!rows.empty()) std::memcpy(reply.data() + sizeof head, rows.data(), rows.size() * sizeof(tagUserRankItem));
  return session.SendUnit(MDM_GP_RANK, SUB_GP_RANK_LIST, reply.data(), reply.size());
}

std::vector<tagUserRankItem> CRankService::Rows(BYTE type, DWORD first, DWORD count) const {
  std::vector<tagUserRankItem> rows;
  if (type >= std::size(kRankings) || first < 1 || count == 0) return rows;
  const tagRanking& ranking = kRankings[type];
  // The closing user_id breaks ties, so equal players keep one order from page to page. The LEFT
  // JOIN keeps players without a society, with an empty name.
  const std::string sql = std::string(
                              "SELECT a.user_id, a.nickname, COALESCE(s.name, ''), a.wins, a.losses, a.draws, a.rating,"
                              " a.silver, a.experience FROM accounts a LEFT JOIN societies s ON s.society_id = a.society_id ") +
                          ranking.where + " ORDER BY " + ranking.order + ", a.user_id LIMIT ?1 OFFSET ?2";
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(), sql.c_str());
  // Rank 1 is offset 0, so a page from rank 101 skips 100 players.
  query.Bind(1, std::int64_t(count < MAX_ROWS ? count : MAX_ROWS)).Bind(2, std::int64_t(first - 1));
  while (query.Step()) {
    tagUserRankItem row{};
    // The rank is the position in the list: players with equal values get successive ranks, not a
    // shared one.
    row.wRank = WORD(first + rows.size());
    row.dwUserID = DWORD(query.Integer(0));
    SET_RECORD_TEXT(row, szNickName, query.Text16(1));
    SET_RECORD_TEXT(row, szSocietyName, query.Text16(2));
    row.dwWinCount = DWORD(query.Integer(3));
    row.dwLostCount = DWORD(query.Integer(4));
    row.dwDrawCount = DWORD(query.Integer(5));
    row.lRatingScore = LONG(query.Integer(6));
    row.cbGrade = GradeOfRating(query.Integer(6));
    row.lSilver = query.Integer(7);
    row.dwExperience = DWORD(query.Integer(8));
    rows.push_back(row);
  }
  return rows;
}
