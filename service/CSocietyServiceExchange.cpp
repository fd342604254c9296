// Exchange matches between two societies: an officer (the chief or a
// manager) invites another society, paying from his society's fund; an
// officer of the invited society accepts, rejects, or changes the settings
// and sends them back, which makes his society the inviting side of the
// proposal so that the other side answers it. Two societies have at most
// one open exchange match at a time, which is how an answer that names
// only the two societies and the day finds its match. The service plays no
// exchange games: an accepted match keeps its settings and its state.
#include <algorithm>
#include <array>
#include <cstddef>
#include <ctime>
#include <iterator>

#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSocietyService.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

namespace {

// The numbers are stored in society_exchanges.state, and kOpenBetween spells them out as bare
// digits, so renumbering here means changing that query and the stored rows too.
enum : BYTE { kPending = 0, kAccepted = 1, kRejected = 2 };
constexpr BYTE kFewestPlayers = 3;
// OnExchangeInfo sends this for a board that the stored results do not reach.
constexpr BYTE kNoResult = 4;
constexpr BYTE kMatchDays[] = {6, 7};
constexpr BYTE kExchangeRules[] = {0, 5, 1, 2, 3, 8, 9};
// The fee is booked as the society's own, as no member's contribution.
constexpr std::int64_t kBySociety = 0;
// Open matches are those not rejected and not ended.
constexpr const char* kOpenBetween =
    "SELECT 1 FROM society_exchanges WHERE state IN (0, 1, 3)"
    " AND ((invite_society = ?1 AND invited_society = ?2) OR (invite_society = ?2 AND invited_society = ?1))";

// The range is half open: find returns last when nothing matches, so last itself is never
// compared.
bool Contains(const BYTE* first, const BYTE* last, BYTE value) { return std::find(first, last, value) != last; }

// Both bounds on the players are inclusive. Day 6 with 3 players and rule 8 passes, while day 5, 2
// players or rule 4 fails. Both handlers that write settings call this before they touch the
// database; the flags are not checked here and are stored as sent.
bool AreSettingsGood(BYTE day, BYTE players, BYTE rule) {
  return Contains(std::begin(kMatchDays), std::end(kMatchDays), day) && players >= kFewestPlayers &&
         players <= EXCHANGE_BOARD_COUNT && Contains(std::begin(kExchangeRules), std::end(kExchangeRules), rule);
}

// Each board's match player of a society (named with (4,564)), as he stands now.
std::array<std::u16string, EXCHANGE_BOARD_COUNT> MatchPlayersOf(sqlite3* db, std::int64_t societyId) {
  // A board that nobody is named for keeps its empty string, so the array has one entry for each
  // board.
  std::array<std::u16string, EXCHANGE_BOARD_COUNT> players;
  // Boards are numbered from 1 in the table and from 0 in the array. The BETWEEN is what keeps the
  // index below in bounds, as the loop does not test it. Society 0 stands for no society, and the
  // loop then ends before the first step.
  CSqlStatement query(db, "SELECT society_board, nickname FROM accounts WHERE society_id = ?1 AND society_board BETWEEN 1 AND ?2");
  query.Bind(1, societyId).Bind(2, std::int64_t(EXCHANGE_BOARD_COUNT));
  while (societyId != 0 && query.Step()) players[std::size_t(query.Integer(0) - 1)] = query.Text16(1);
  return players;
}

// Fills the eight names of one side, from the offset of its first one.
void SetBoardPlayers(tagSocietyExchangeInfo& info, std::size_t side,
                     const std::array<std::u16string, EXCHANGE_BOARD_COUNT>& players) {
  // A side is a run of fixed-width names, so board 2 starts two name widths after the side's
  // offset. The offset has to be that of the side's first name, or the names land in other fields.
  for (std::size_t board = 0; board < players.size(); ++board)
    SetTextField(info, side + board * SOCIETY_NAME_LENGTH * sizeof(WCHAR), SOCIETY_NAME_LENGTH, players[board]);
}

}  // namespace

// Rows are gathered inside the block that holds the lock and sent after it, so a slow link does
// not keep the database waiting.
bool CSocietyService::OnExchanges(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (!data.empty()) return false;
  std::vector<BYTE> rows;
  {
    const auto lock = m_Database.Lock();
    // The request names nobody: the list is that of the link's user's society.
    CSqlStatement query(m_Database.Handle(),
                        "SELECT e.exchange_id, e.invite_society, e.invited_society, e.match_day, e.player_count, e.state"
                        " FROM society_exchanges e JOIN accounts a ON a.society_id IN (e.invite_society, e.invited_society)"
                        " WHERE a.user_id = ?1 AND a.society_id != 0 ORDER BY e.exchange_id DESC LIMIT ?2");
    // The join accepts the user's society on either side, so invitations sent and received come in
    // one list. A user without a society has society_id 0 and gets no rows.
    query.Bind(1, std::int64_t(session.User())).Bind(2, std::int64_t(LIST_LIMIT));
    while (query.Step()) {
      // The braces fill the record by position: the order of the selected columns must stay that
      // of the record's fields.
      const tagSocietyExchangeListItem row{DWORD(query.Integer(0)), DWORD(query.Integer(1)), DWORD(query.Integer(2)),
                                           BYTE(query.Integer(3)),  BYTE(query.Integer(4)),  BYTE(query.Integer(5))};
      AppendRecord(rows, row);
    }
  }
  // The reply holds at least one row: with none, nothing is sent.
  if (rows.empty()) return true;
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_EXCHANGES, rows.data(), rows.size());
}

// The left joins keep a match whose society no longer exists; its name is then empty instead of
// the row being dropped.
std::vector<CSocietyService::tagExchangeRow> CSocietyService::Exchanges(int limit) const {
  std::vector<tagExchangeRow> rows;
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(),
                      "SELECT COALESCE(a.name, ''), COALESCE(b.name, ''), e.match_day, e.player_count, e.game_rule, e.state"
                      " FROM society_exchanges e LEFT JOIN societies a ON a.society_id = e.invite_society"
                      " LEFT JOIN societies b ON b.society_id = e.invited_society ORDER BY e.exchange_id DESC LIMIT ?1");
  // SQLite takes a negative LIMIT as no limit, so a caller that wants a bound must pass zero or
  // more.
  query.Bind(1, std::int64_t(limit));
  while (query.Step())
    rows.push_back({query.Text16(0), query.Text16(1), BYTE(query.Integer(2)), BYTE(query.Integer(3)),
                    BYTE(query.Integer(4)), BYTE(query.Integer(5))});
  return rows;
}

bool CSocietyService::OnExchangeInfo(CPeerSession& session, const std::vector<BYTE>& data) const {
  DWORD exchangeId = 0;
  // An unreadable request returns false and ends the link, while an unknown id further down is
  // only answered with a failure text.
  if (!ReadExact(data, exchangeId)) return false;
  tagSocietyExchangeInfo info{};
  {
    const auto lock = m_Database.Lock();
    CSqlStatement query(m_Database.Handle(),
                        "SELECT invite_society, invited_society, match_day, player_count, game_rule, flags, state, results"
                        " FROM society_exchanges WHERE exchange_id = ?1");
    if (!query.Bind(1, std::int64_t(exchangeId)).Step()) return SendFailure(session, u"没有找到这场交流赛！");
    info.dwExchangeID = exchangeId;
    info.dwInviteSocietyID = DWORD(query.Integer(0));
    info.dwInvitedSocietyID = DWORD(query.Integer(1));
    info.cbMatchDay = BYTE(query.Integer(2));
    info.cbPlayerCount = BYTE(query.Integer(3));
    info.cbGameRule = BYTE(query.Integer(4));
    info.dwFlags = DWORD(query.Integer(5));
    info.cbState = BYTE(query.Integer(6));
    const std::vector<unsigned char> results = query.Blob(7);
    // The stored results may be shorter than the board count: with 2 bytes stored, boards 0 and 1
    // show them and the others show kNoResult.
    for (std::size_t board = 0; board < EXCHANGE_BOARD_COUNT; ++board)
      info.cbResult[board] = board < results.size() ? results[board] : kNoResult;
    // The names are not kept with the match. They are looked up at each request, so naming another
    // match player changes what an already accepted match shows.
    SetBoardPlayers(info, offsetof(tagSocietyExchangeInfo, szInvitePlayer),
                    MatchPlayersOf(m_Database.Handle(), info.dwInviteSocietyID));
    SetBoardPlayers(info, offsetof(tagSocietyExchangeInfo, szInvitedPlayer),
                    MatchPlayersOf(m_Database.Handle(), info.dwInvitedSocietyID));
  }
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_EXCHANGE_INFO, &info, sizeof info);
}

// An empty failure text means success throughout. The first rule that is broken sets the text, and
// the fee is taken only when none is.
bool CSocietyService::OnInviteExchange(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyExchangeInvite request{};
  if (!ReadExact(data, request)) return false;
  const std::int64_t own = request.dwSocietyID, invited = request.dwInvitedSocietyID;
  if (!AreSettingsGood(request.cbMatchDay, request.cbPlayerCount, request.cbGameRule))
    return SendFailure(session, u"交流赛的设置不正确，请重新选择！");
  std::u16string failure;
  {
    // One lock covers the checks and the writes, so no other holder of it can spend the fund or
    // open a second match between them.
    const auto lock = m_Database.Lock();
    CSqlStatement open(m_Database.Handle(), kOpenBetween);
    if (!IsManaging(RoleOf(request.dwUserID, own))) {
      failure = u"只有社长和管理员才能邀请交流赛！";
    } else if (invited == own || InfoOf(invited).dwSocietyID == 0) {
      // InfoOf returns id 0 for a society that does not exist, so an unknown id ends here as well.
      failure = u"请选择另一个社团！";
    } else if (open.Bind(1, own).Bind(2, invited).Step()) {
      // The query looks in both directions: once society 5 has invited society 8, an invitation
      // from 8 to 5 is refused too.
      failure = u"两个社团之间已经有一场未结束的交流赛了！";
    } else if (InfoOf(own).lFund < EXCHANGE_INVITE_FUND) {
      // A fund of exactly 300 is enough and ends at 0; 299 is refused.
      failure = u"社团基金不足，不能邀请交流赛！";
    } else {
      // No state is given, so the column's default has to be kPending, or the answers below would
      // not find the row.
      CSqlStatement insert(m_Database.Handle(),
                           "INSERT INTO society_exchanges (invite_society, invited_society, match_day, player_count,"
                           " game_rule, flags, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
      // The fee and the match stand or fall together. The chain stops at its first failure, so no
      // match is stored unless its fee was booked.
      const bool done = m_Database.Execute("BEGIN IMMEDIATE") &&
                        BookFund(own, kBySociety, -EXCHANGE_INVITE_FUND, u"邀请社团交流赛") &&
                        insert.Bind(1, own).Bind(2, invited).Bind(3, std::int64_t(request.cbMatchDay))
                            .Bind(4, std::int64_t(request.cbPlayerCount)).Bind(5, std::int64_t(request.cbGameRule))
                            .Bind(6, std::int64_t(request.dwFlags)).Bind(7, std::int64_t(std::time(nullptr))).Run();
      m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
      if (!done) failure = u"邀请失败，请稍后再试！";
    }
  }
  if (!failure.empty()) return SendFailure(session, failure);
  return SendSuccess(session);
}

// If society 5 invited society 8 and an officer of 8 sends new settings, the row then reads 8
// inviting 5, and only an officer of 5 can answer next. The state stays pending, so this can go
// back and forth. No fee is booked for it.
bool CSocietyService::OnAnswerExchangeSettings(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyExchangeSettings request{};
  if (!ReadExact(data, request)) return false;
  if (!AreSettingsGood(request.cbMatchDay, request.cbPlayerCount, request.cbGameRule))
    return SendFailure(session, u"交流赛的设置不正确，请重新选择！");
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement pending(m_Database.Handle(),
                          "SELECT invited_society FROM society_exchanges WHERE exchange_id = ?1 AND state = ?2");
    if (!pending.Bind(1, std::int64_t(request.dwExchangeID)).Bind(2, std::int64_t(kPending)).Step())
      return SendFailure(session, u"这份交流赛邀请已经不能修改了！");
    // The request names only the match and the user, so the society whose role counts is taken
    // from the row.
    if (!IsManaging(RoleOf(request.dwUserID, pending.Integer(0))))
      return SendFailure(session, u"只有受邀社团的社长和管理员才能回复邀请！");
    // The proposal goes back: the two sides change places.
    CSqlStatement answer(m_Database.Handle(),
                         "UPDATE society_exchanges SET invite_society = invited_society, invited_society = invite_society,"
                         " match_day = ?2, player_count = ?3, game_rule = ?4, flags = ?5 WHERE exchange_id = ?1 AND state = ?6");
    // SQL reads the old values on the right of every assignment, so the two columns swap without a
    // temporary. An UPDATE that matches no row still runs without error, hence the count of
    // changed rows.
    done = answer.Bind(1, std::int64_t(request.dwExchangeID)).Bind(2, std::int64_t(request.cbMatchDay))
               .Bind(3, std::int64_t(request.cbPlayerCount)).Bind(4, std::int64_t(request.cbGameRule))
               .Bind(5, std::int64_t(request.dwFlags)).Bind(6, std::int64_t(kPending)).Run() &&
           m_Database.Changes() == 1;
  }
  if (!done) return SendFailure(session, u"回复失败，请稍后再试！");
  return SendSuccess(session);
}

bool CSocietyService::OnAnswerExchange(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  tagSocietyExchangeAnswer request{};
  if (!ReadExact(data, request)) return false;
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    // The role is checked in the society the request names, and the UPDATE demands that same
    // society as the invited one. An officer of the inviting side therefore finds no row to
    // answer.
    if (!IsManaging(RoleOf(request.dwUserID, request.dwSocietyID)))
      return SendFailure(session, u"只有受邀社团的社长和管理员才能回复邀请！");
    CSqlStatement answer(m_Database.Handle(),
                         "UPDATE society_exchanges SET state = ?4 WHERE state = ?5 AND invite_society = ?1"
                         " AND invited_society = ?2 AND match_day = ?3");
    // Whatever is not an acceptance counts as a rejection, so the caller must pass only these two
    // requests on.
    const BYTE state = sub == SUB_GP_SOCIETY_ACCEPT_EXCHANGE ? kAccepted : kRejected;
    // No row changes when the match was already answered, when the day differs, or when the
    // settings were sent back meanwhile and the sides have swapped. The user is then told to
    // refresh the list.
    done = answer.Bind(1, std::int64_t(request.dwInviteSocietyID)).Bind(2, std::int64_t(request.dwSocietyID))
               .Bind(3, std::int64_t(request.cbMatchDay)).Bind(4, std::int64_t(state)).Bind(5, std::int64_t(kPending))
               .Run() &&
           m_Database.Changes() == 1;
  }
  if (!done) return SendFailure(session, u"没有这份交流赛邀请，请刷新列表！");
  return SendSuccess(session);
}
