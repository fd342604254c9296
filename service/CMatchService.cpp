/*
 * Answers the match requests of a session by turning each record into a call on m_Book and its
 * result into reply units. Handle first lets the book follow its schedule, then passes the data to
 * the handler of its sub. Each handler checks the record's size before using it and returns false
 * for a wrong size or a failed send. A refusal by the book is no such failure: its text goes to
 * the player as a reply.
 */
#include "service/CMatchService.h"

#include "platform/netharbor/WireFormat.h"
#include "service/CPeerSession.h"
#include "service/RecordFields.h"

namespace {

// List rows a unit holds within its 16 376 data bytes.
constexpr std::size_t kRowsPerUnit = 100;
// The match id stands before the rows, so its size is taken off the unit's room first.
constexpr std::size_t kPlayersPerUnit = (wire::UNIT_MAX_DATA - sizeof(DWORD)) / sizeof(tagMatchPlayerListItem);

bool SendText(CPeerSession& session, WORD sub, const std::u16string& text) {
  const std::vector<BYTE> record = TextRecord(text);
  return session.SendUnit(MDM_GP_MATCH, sub, record.data(), record.size());
}

}  // namespace

bool CMatchService::Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  // Done before the request is looked at, so that replies show sign-ups closed and brackets drawn
  // as of now.
  m_Book.FollowSchedule();
  switch (sub) {
    case SUB_GP_MATCH_LIST: return OnList(session, data);
    case SUB_GP_MATCH_INFO: return OnInfo(session, data);
    case SUB_GP_MATCH_PLAYERS: return OnPlayers(session, data);
    case SUB_GP_MATCH_TABLE: return OnBracket(session, data);
    case SUB_GP_MATCH_SIGN_UP: return OnSignUp(session, data);
    case SUB_GP_MATCH_QUIT: return OnQuit(session, data);
    case SUB_GP_MATCH_REWARD: return OnReward(session, data);
    // An unknown sub gets no reply and still counts as handled.
    default: return true;
  }
}

bool CMatchService::OnList(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagMatchListRequest request{};
  // Only the size of the request matters here; its fields are not used.
  if (!ReadExact(data, request)) return false;
  const std::vector<tagMatchInfo> matches = m_Book.All();
  // 250 matches go out as units of 100, 100 and 50 rows. Without matches the loop sends nothing
  // and the client gets the finish alone.
  for (std::size_t at = 0; at < matches.size(); at += kRowsPerUnit) {
    std::vector<BYTE> rows;
    for (std::size_t i = at; i < matches.size() && i < at + kRowsPerUnit; ++i) AppendRecord(rows, MatchListItemOf(matches[i]));
    if (!session.SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_LIST, rows.data(), rows.size())) return false;
  }
  return session.SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_FINISH);
}

bool CMatchService::OnInfo(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagMatchRequest request{};
  if (!ReadExact(data, request)) return false;
  const auto info = m_Book.Find(request.dwMatchID);
  if (!info) return SendText(session, SUB_GP_MATCH_FAILURE, u"没有找到这个比赛！");
  return session.SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_INFO, &*info, sizeof *info);
}

bool CMatchService::OnPlayers(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagMatchRequest request{};
  if (!ReadExact(data, request)) return false;
  std::vector<BYTE> reply;
  // The id leads the reply, so a match without players, or an unknown one, still yields a unit
  // with its id and no rows.
  AppendRecord(reply, request.dwMatchID);
  // The list is one unit: the players who fit it, the earliest first.
  const std::vector<tagMatchPlayerListItem> players = m_Book.Players(request.dwMatchID);
  for (std::size_t i = 0; i < players.size() && i < kPlayersPerUnit; ++i) AppendRecord(reply, players[i]);
  if (!session.SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_PLAYERS, reply.data(), reply.size())) return false;
  return session.SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_PLAYERS_END, &request.dwMatchID, sizeof request.dwMatchID);
}

bool CMatchService::OnBracket(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagMatchRequest request{};
  if (!ReadExact(data, request)) return false;
  // An unknown match is not refused here: its table comes back with all places empty.
  const tagMatchTableInfo bracket = m_Book.Bracket(request.dwMatchID);
  return session.SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_TABLE, &bracket, sizeof bracket);
}

bool CMatchService::OnSignUp(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagMatchRequest request{};
  if (!ReadExact(data, request)) return false;
  LONG fee = 0;
  // The book sets the fee only when the sign-up succeeded, so the reply names what was really
  // charged.
  const std::u16string failure = m_Book.SignUp(request.dwMatchID, request.dwUserID, fee);
  if (!failure.empty()) return SendText(session, SUB_GP_MATCH_FAILURE, failure);
  const tagMatchSignUpResult result{request.dwMatchID, 0, fee};
  return session.SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_SIGN_UP, &result, sizeof result);
}

bool CMatchService::OnQuit(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagMatchRequest request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string failure = m_Book.Quit(request.dwMatchID, request.dwUserID);
  if (!failure.empty()) return SendText(session, SUB_GP_MATCH_FAILURE, failure);
  return session.SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_QUIT);
}

bool CMatchService::OnReward(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagMatchRequest request{};
  if (!ReadExact(data, request)) return false;
  tagMatchReward reward{};
  const std::u16string failure = m_Book.ClaimReward(request.dwMatchID, request.dwUserID, reward);
  // Refused rewards go out under their own sub, unlike the other requests' failures.
  if (!failure.empty()) return SendText(session, SUB_GP_MATCH_REWARD_FAILURE, failure);
  // The reward was already credited when ClaimReward returned; this unit only reports it, and a
  // failed send does not take it back.
  return session.SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_REWARD_GRANTED, &reward, sizeof reward);
}
