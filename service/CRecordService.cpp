/*
 * Serves lists of finished games and single games with their moves. Handle picks a method by the
 * sub; the list methods run a player or a match query, and RowsFrom turns either into packed rows.
 * A list is answered with its rows, if there are any, and then a charge, which is zero except for
 * a paid lookup. Each row carries the game's id and a key made from its start time, and OnRecord
 * wants both back before it gives the moves. Queries run under the database lock, and replies are
 * sent once it is released.
 */
#include "service/CRecordService.h"

#include <ctime>

#include "protocol/ManualRecords.h"
#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/LastingProps.h"
#include "service/RecordFields.h"
#include "service/ServiceTime.h"

namespace {

// Kinds found in the third byte of a move. MoveText writes any other kind as a stone with its
// place.
constexpr BYTE kBlackPass = 3;
constexpr BYTE kWhitePass = 4;

// The record key that must come back with its id: the game's start time.
DWORD KeyOf(std::int64_t started) { return DWORD(started); }

bool SendCharge(CPeerSession& session, INT64 amount) {
  return session.SendUnit(MDM_GP_MANUAL, SUB_GP_MANUAL_CHARGE, &amount, sizeof amount);
}

bool SendFailure(CPeerSession& session, const std::u16string& text) {
  const std::vector<BYTE> failure = CodeAndText(0, text);
  return session.SendUnit(MDM_GP_MANUAL, SUB_GP_MANUAL_FAILURE, failure.data(), failure.size());
}

// Running games are filtered out by the query in OnRecord, so the last text is for any other
// result that is not one of the three.
const char16_t* ResultText(const std::string& result) {
  if (result == "black") return u"黑胜";
  if (result == "white") return u"白胜";
  if (result == "draw") return u"和棋";
  return u"未完成";
}

// The journal's moves (x, y, kind per stone) as the browser's pairs: a
// column letter and a row letter, or "P" and a letter for a pass.
std::u16string MoveText(const std::vector<unsigned char>& moves) {
  std::u16string text;
  // An incomplete move at the end is dropped. Each move adds two characters, and the strict
  // comparison leaves room for a closing NUL, so a very long game is cut at a whole move. The
  // bytes 3, 15 and a stone's kind become "Dp"; with kind 3 or 4 they become "Pa", whatever the
  // place.
  for (std::size_t at = 0; at + 3 <= moves.size() && text.size() + 2 < LEN_MANUAL_MOVES; at += 3) {
    if (moves[at + 2] == kBlackPass || moves[at + 2] == kWhitePass) {
      text += u"Pa";
    } else {
      text.push_back(char16_t(u'A' + moves[at]));
      text.push_back(char16_t(u'a' + moves[at + 1]));
    }
  }
  return text;
}

}  // namespace

bool CRecordService::Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  switch (sub) {
    case SUB_GP_QUERY_OWN_MANUALS: return OnOwnRecords(session, data);
    case SUB_GP_QUERY_USER_MANUALS: return OnUserRecords(session, data);
    case SUB_GP_QUERY_MATCH_MANUALS: return OnMatchRecords(session, data);
    case SUB_GP_QUERY_MATCH_GAME_MANUAL: return OnMatchGameRecord(session, data);
    case SUB_GP_QUERY_MANUAL: return OnRecord(session, data);
    // An unknown sub is passed over and the link stays up.
    default: return true;
  }
}

std::vector<BYTE> CRecordService::RowsOf(std::int64_t userId, int limit) const {
  // A player may have had either colour, so both ids are compared. The LEFT JOINs keep a game
  // whose account row is missing, with an empty name. Descending ids put the newest games first,
  // so the limit cuts off the oldest.
  CSqlStatement query(m_Database.Handle(),
                      "SELECT g.game_id, COALESCE(b.nickname, ''), COALESCE(w.nickname, ''), g.started FROM games g"
                      " LEFT JOIN accounts b ON b.user_id = g.black_id LEFT JOIN accounts w ON w.user_id = g.white_id"
                      " WHERE (g.black_id = ?1 OR g.white_id = ?1) AND g.result <> 'running'"
                      " ORDER BY g.game_id DESC LIMIT ?2");
  query.Bind(1, userId).Bind(2, std::int64_t(limit));
  return RowsFrom(query);
}

std::vector<BYTE> CRecordService::MatchRows(DWORD matchId, std::optional<DWORD> gameNumber) const {
  const auto lock = m_Database.Lock();
  // One statement serves both uses: a negative ?2 switches the number test off and gives all
  // finished games of the match.
  CSqlStatement query(m_Database.Handle(),
                      "SELECT g.game_id, COALESCE(b.nickname, ''), COALESCE(w.nickname, ''), g.started FROM match_games m"
                      " JOIN games g ON g.game_id = m.game_id"
                      " LEFT JOIN accounts b ON b.user_id = g.black_id LEFT JOIN accounts w ON w.user_id = g.white_id"
                      " WHERE m.match_id = ?1 AND (?2 < 0 OR m.game_number = ?2) AND g.result <> 'running'"
                      " ORDER BY m.game_number");
  // Widening to 64 bits keeps every DWORD non-negative, so no requested number can be taken for
  // the -1 that means all games.
  query.Bind(1, std::int64_t(matchId)).Bind(2, gameNumber ? std::int64_t(*gameNumber) : std::int64_t(-1));
  return RowsFrom(query);
}

// The query must give id, black, white and start in this order, and the caller must hold the lock
// until the last Step. The number in a row is only its place in this list.
std::vector<BYTE> CRecordService::RowsFrom(CSqlStatement& query) {
  std::vector<BYTE> rows;
  WORD number = 0;
  while (query.Step()) {
    tagManualListItem row{};
    row.wManualNumber = ++number;
    row.dwManualID = DWORD(query.Integer(0));
    SET_RECORD_TEXT(row, szPlayer1, query.Text16(1));
    SET_RECORD_TEXT(row, szPlayer2, query.Text16(2));
    SET_RECORD_TEXT(row, szTime, ServiceTimeText(query.Integer(3)));
    // Made from the same column and by the same function that OnRecord compares with; changing one
    // side alone would make every listed game unopenable.
    row.dwManualKey = KeyOf(query.Integer(3));
    AppendRecord(rows, row);
  }
  return rows;
}

bool CRecordService::OnOwnRecords(CPeerSession& session, const std::vector<BYTE>& data) const {
  DWORD userId = 0;
  if (!ReadExact(data, userId)) return false;
  std::vector<BYTE> rows;
  {
    // The inner block ends the lock before the rows are sent.
    const auto lock = m_Database.Lock();
    rows = RowsOf(userId, OWN_RECORDS);
  }
  return SendRows(session, rows);
}

bool CRecordService::OnUserRecords(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagQueryUserManuals request{};
  if (!ReadExact(data, request)) return false;
  std::vector<BYTE> rows;
  INT64 charged = 0;
  std::u16string failure;
  {
    const auto lock = m_Database.Lock();
    // Should several accounts share the nickname, the lowest id is taken. An unknown name leaves
    // the rows empty, which ends in a charge of 0 and no list.
    CSqlStatement player(m_Database.Handle(), "SELECT user_id FROM accounts WHERE nickname = ?1 ORDER BY user_id LIMIT 1");
    if (player.Bind(1, RECORD_TEXT(request, szNickName)).Step()) rows = RowsOf(player.Integer(0), OTHERS_RECORDS);
    // Nothing found costs nothing, nor costs anything a member; a lookup is
    // paid before it is shown.
    const bool member = ReadLastingProps(m_Database, request.dwUserID, std::time(nullptr)).memberOrder != 0;
    // The test and the deduction are one statement, so silver cannot go below zero here: 200
    // becomes 0, while 199 matches no row and stays.
    CSqlStatement pay(m_Database.Handle(), "UPDATE accounts SET silver = silver - ?2 WHERE user_id = ?1 AND silver >= ?2");
    if (!rows.empty() && !member) {
      // An UPDATE that matches no row still succeeds, so the count of changed rows tells whether
      // the fee was really taken.
      if (pay.Bind(1, std::int64_t(request.dwUserID)).Bind(2, LOOKUP_SILVER).Run() && m_Database.Changes() == 1)
        charged = LOOKUP_SILVER;
      else
        failure = u"您的银两不足，无法查询别人的棋谱！";
    }
  }
  // The rows already read are dropped here: who could not pay gets the failure text and neither
  // list nor charge.
  if (!failure.empty()) return SendFailure(session, failure);
  if (!rows.empty() && !session.SendUnit(MDM_GP_MANUAL, SUB_GP_MANUAL_LIST, rows.data(), rows.size())) return false;
  return SendCharge(session, charged);
}

bool CRecordService::OnMatchRecords(CPeerSession& session, const std::vector<BYTE>& data) const {
  DWORD matchId = 0;
  if (!ReadExact(data, matchId)) return false;
  return SendRows(session, MatchRows(matchId, std::nullopt));
}

bool CRecordService::OnMatchGameRecord(CPeerSession& session, const std::vector<BYTE>& data) const {
  // The same record type as in OnRecord, but here the two values are the match and the bracket
  // number, not a game's id and key.
  tagQueryManual request{};
  if (!ReadExact(data, request)) return false;
  return SendRows(session, MatchRows(request.dwFirst, request.dwSecond));
}

bool CRecordService::SendRows(CPeerSession& session, const std::vector<BYTE>& rows) {
  // Without rows the list is left out, and the charge of zero is the whole answer.
  if (!rows.empty() && !session.SendUnit(MDM_GP_MANUAL, SUB_GP_MANUAL_LIST, rows.data(), rows.size())) return false;
  return SendCharge(session, 0);
}

bool CRecordService::OnRecord(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagQueryManual request{};
  if (!ReadExact(data, request)) return false;
  tagManualRecord record{};
  bool found = false;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement query(m_Database.Handle(),
                        "SELECT COALESCE(b.nickname, ''), COALESCE(w.nickname, ''), g.started, g.result, g.moves"
                        " FROM games g LEFT JOIN accounts b ON b.user_id = g.black_id"
                        " LEFT JOIN accounts w ON w.user_id = g.white_id WHERE g.game_id = ?1 AND g.result <> 'running'");
    // Step must succeed before a column is read. A missing game, a running one and a wrong key all
    // end in the same failure text, so the reply does not tell them apart.
    found = query.Bind(1, std::int64_t(request.dwFirst)).Step() && KeyOf(query.Integer(2)) == request.dwSecond;
    if (found) {
      const std::u16string black = query.Text16(0), white = query.Text16(1);
      SET_RECORD_TEXT(record, szPlayer1, black);
      SET_RECORD_TEXT(record, szPlayer2, white);
      SET_RECORD_TEXT(record, szInformation, u"黑方：" + black + u"  白方：" + white + u"  结果：" +
                                                 ResultText(query.Text(3)) + u"  时间：" +
                                                 ServiceTimeText(query.Integer(2)));
      SET_RECORD_TEXT(record, szMoves, MoveText(query.Blob(4)));
    }
  }
  if (!found) return SendFailure(session, u"这份棋谱已经不存在了！");
  return session.SendUnit(MDM_GP_MANUAL, SUB_GP_MANUAL_RECORD, &record, sizeof record);
}
