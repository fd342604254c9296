/*
 * Takes a table from readiness through play to the end of its game. OnReady settles the rule and
 * calls StartGame; from then on commands, clock ticks, forfeits and abandonment go to the table's
 * referee, and FlushReferee must follow, since it sends what the referee queued and hands a
 * finished outcome to EndGame. EndGame reads the chairs' user ids for journal, match and bets, so
 * both players must still be seated while it runs.
 */
#include "service/CRoomGameDesk.h"

#include <cstring>

#include "protocol/GameServerRecords.h"
#include "service/RecordFields.h"

namespace {


// End reasons of the game end record that the room gives itself.
constexpr BYTE END_USER_LEFT = 1;

// The score pair counts half points.
constexpr WORD HALF_POINTS_WIN = 2;
constexpr WORD HALF_POINTS_DRAW = 1;

}  // namespace

// False is returned only for a record that cannot be read; a ready that has no effect, such as one
// without a seat, during a game or sent twice, is ignored with true.
bool CRoomGameDesk::OnReady(tagRoomMember& member, const std::vector<BYTE>& data) {
  CMD_C_UserReady ready{};
  if (!ReadExact(data, ready)) return false;
  if (member.table == tagRoomMember::NO_SEAT) return true;
  tagRoomTable& table = m_Room.Table(member.table);
  if (table.Playing() || table.ready[member.chair]) return true;
  table.ready[member.chair] = true;
  m_Out.SetStatus(member, tagRoomMember::STATUS_READY);
  // A rated table keeps the rule it was paired under, a published game its own.
  if (table.rule.cbGameMode != GAME_MODE_RATED && !table.published) ProposeRule(member, ready.GameRuleInfo);
  // A lecture has its lecturer alone at the table.
  const WORD other = WORD((member.chair + 1) % CRoomServerState::CHAIR_COUNT);
  const bool lecture = table.rule.cbGameMode == GAME_MODE_LECTURE && table.users[other] == 0;
  // Looked at after ProposeRule, which may just have withdrawn the opponent's readiness; then the
  // game waits until he readies again.
  if (lecture || (table.ready[other] && table.users[other] != 0)) StartGame(member.table);
  return true;
}

void CRoomGameDesk::ProposeRule(const tagRoomMember& member, const tagGameRuleInfo& agreed) {
  tagRoomTable& table = m_Room.Table(member.table);
  const WORD other = WORD((member.chair + 1) % CRoomServerState::CHAIR_COUNT);
  // No code takes the rule on offer: the opponent's, else the room's.
  const tagGameRuleInfo proposal = agreed.cbRuleType < RULE_TYPE_COUNT ? AgreedRule(agreed)
                                   : table.ready[other]                ? table.rule
                                                                       : m_Room.DefaultRule();
  // The same rule, byte for byte, leaves the opponent's readiness standing, so that OnReady can
  // start the game at once.
  if (table.ready[other] && std::memcmp(&proposal, &table.rule, sizeof proposal) == 0) return;
  // A rule of his own: the opponent sees it and has to agree to it.
  table.rule = proposal;
  tagRoomMember* opponent = m_Room.Find(table.users[other]);
  if (opponent == nullptr) return;
  if (table.ready[other]) {
    // His readiness was for the former rule. If A readied for one rule and B now readies with
    // another, A falls back to sitting and B stays ready.
    table.ready[other] = false;
    m_Out.SetStatus(*opponent, tagRoomMember::STATUS_SIT);
  }
  const CMD_S_RuleRequest request{member.table, proposal};
  if (opponent->session != nullptr)
    opponent->session->SendUnit(MDM_GR_GAME, SUB_S_RULE_REQUEST, &request, sizeof request);
}

// Outside a match room a proposal that is not rated passes unchanged, fees included. A rated one
// there loses only its fee fields, while in a match room the mode, flags and description are
// replaced too.
tagGameRuleInfo CRoomGameDesk::AgreedRule(const tagGameRuleInfo& proposed) const {
  if (!m_Room.IsMatchRoom() && proposed.cbGameMode != GAME_MODE_RATED) return proposed;
  // A match room plays in match mode without fees under its own flags and
  // description; the rule code, timing and chairs are the players'.
  const tagGameRuleInfo room = m_Room.DefaultRule();
  tagGameRuleInfo rule = proposed;
  if (m_Room.IsMatchRoom()) {
    // Its rule dialog offers lectures beside match games.
    if (rule.cbGameMode != GAME_MODE_LECTURE) rule.cbGameMode = GAME_MODE_MATCH;
    rule.dwRuleFlags = room.dwRuleFlags;
    std::memcpy(rule.szDescription, room.szDescription, sizeof rule.szDescription);
  }
  rule.cbFeeKind = FEE_KIND_NONE;
  rule.wPayChair = PAY_CHAIR_NONE;
  rule.lFeeAmount = 0;
  return rule;
}

// The colours are settled before the referee starts and before the rule is sent, since both take
// their chairs from table.rule.
void CRoomGameDesk::StartGame(WORD tableId) {
  tagRoomTable& table = m_Room.Table(tableId);
  if (table.rule.cbGameMode == GAME_MODE_LECTURE) {
    // The lecturer plays Black.
    table.rule.wBlackChair = table.users[0] != 0 ? 0 : 1;
    table.rule.wWhiteChair = WORD(1 - table.rule.wBlackChair);
  } else if (table.rule.wBlackChair >= CRoomServerState::CHAIR_COUNT || table.rule.wWhiteChair == table.rule.wBlackChair) {
    // Reached when Black's chair is out of range or both colours name one chair; chair 0 then
    // plays Black.
    table.rule.wBlackChair = 0;
    table.rule.wWhiteChair = 1;
  }
  m_Stakes.TakeStakes(tableId);
  table.referee.Start(table.rule, RoomClockMs());
  table.gameState = TABLE_STATE_PLAYING;
  // The end record of the previous game must not outlive the start of a new one.
  table.lastEnd.reset();
  const WORD black = table.rule.wBlackChair;
  // The journal takes Black's user first and the other chair's second, whichever chair Black has;
  // FinishJournal keeps the same order.
  table.gameId = m_Journal.Begin(tableId, table.rule.cbRuleType, table.users[black], table.users[(black + 1) % CRoomServerState::CHAIR_COUNT]);
  for (WORD c = 0; c < CRoomServerState::CHAIR_COUNT; ++c) {
    table.ready[c] = false;
    if (table.users[c] != 0) m_Out.SetStatus(*m_Room.Find(table.users[c]), tagRoomMember::STATUS_PLAYING);
  }
  m_Out.SendTableState(tableId);
  const CMD_S_GameStart start{tableId, {table.score[0], table.score[1]}, table.rule};
  m_Out.SendToTable(tableId, MDM_GR_GAME, SUB_S_GAME_START, &start, sizeof start);
  // Lectures take no bets.
  if (table.rule.cbGameMode != GAME_MODE_LECTURE) m_Bets.OpenBets(tableId);
}

bool CRoomGameDesk::OnGameCommand(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data) {
  if (member.table == tagRoomMember::NO_SEAT) return true;
  tagRoomTable& table = m_Room.Table(member.table);
  const int movesBefore = table.referee.MoveCount();
  // A command the referee rejects returns false to the caller before anything is flushed.
  if (!table.referee.OnCommand(member.chair, sub, data, RoomClockMs())) return false;
  // Stones laid or taken back in review leave the finished game behind.
  if (table.gameState != TABLE_STATE_PLAYING && table.referee.MoveCount() != movesBefore)
    table.lastEnd.reset();
  FlushReferee(member.table);
  return true;
}

// Queued messages go out before the outcome is looked at, so the table receives the last move
// ahead of the end of the game. Bets are followed only while no outcome is there, as EndGame
// settles them itself.
void CRoomGameDesk::FlushReferee(WORD tableId) {
  tagRoomTable& table = m_Room.Table(tableId);
  for (const CTableReferee::tagOutgoing& out : table.referee.TakeOutgoing()) {
    if (out.chair == CTableReferee::NO_CHAIR) {
      m_Out.SendToTable(tableId, MDM_GR_GAME, out.sub, out.data.data(), out.data.size());
      continue;
    }
    // A message for one chair is dropped when its player has no link at the moment; the table's
    // other messages are not affected.
    const tagRoomMember* player = out.chair < CRoomServerState::CHAIR_COUNT ? m_Room.FindLinked(table.users[out.chair]) : nullptr;
    if (player != nullptr) player->session->SendUnit(MDM_GR_GAME, out.sub, out.data.data(), out.data.size());
  }
  if (const auto outcome = table.referee.TakeOutcome()) {
    EndGame(tableId, *outcome);
    return;
  }
  m_Bets.FollowBets(tableId);
}

// A winner decides the result by his colour, and a draw counts only if it was not cancelled;
// everything else is journalled as unfinished. With Black on chair 1, winner 1 gives BlackWins and
// winner 0 gives WhiteWins.
void CRoomGameDesk::FinishJournal(tagRoomTable& table, const CTableReferee::tagOutcome& outcome) {
  std::vector<BYTE> moves;
  table.referee.AppendMoveList(moves);
  CGameJournal::Result result = CGameJournal::Result::Unfinished;
  if (outcome.winner < CRoomServerState::CHAIR_COUNT)
    result = outcome.winner == table.referee.BlackChair() ? CGameJournal::Result::BlackWins : CGameJournal::Result::WhiteWins;
  else if (outcome.reason == CTableReferee::END_DRAW && !outcome.cancelled)
    result = CGameJournal::Result::Draw;
  const WORD black = table.referee.BlackChair();
  m_Journal.Finish(table.gameId, result, outcome.reason, moves, table.users[black], table.users[(black + 1) % CRoomServerState::CHAIR_COUNT]);
  table.gameId = 0;
  // The players' records as they now stand.
  for (DWORD userId : table.users) {
    tagRoomMember* player = m_Room.Find(userId);
    if (player == nullptr) continue;
    // Read after the journal's Finish, so that the room's copy and the score sent below show what
    // the account book holds once the game is recorded. A player without an account there keeps
    // his old figures, and they are still sent.
    if (const auto account = m_Accounts.FindByUserId(userId)) {
      player->account.experience = account->experience;
      player->account.wins = account->wins;
      player->account.losses = account->losses;
      player->account.draws = account->draws;
      m_Titles.AwardTitles(*player);
    }
    m_Out.SendScoreToAll(*player);
  }
}

// The order matters: the state is freed and the score raised first, then the game is journalled,
// the stakes are settled and the end is sent. Bets, statuses and the table state follow, and the
// hook comes last, when the table is settled.
void CRoomGameDesk::EndGame(WORD tableId, const CTableReferee::tagOutcome& outcome) {
  tagRoomTable& table = m_Room.Table(tableId);
  table.gameState = TABLE_STATE_FREE;
  const WORD winner = outcome.winner;
  if (winner < CRoomServerState::CHAIR_COUNT) {
    // After one win and one draw the pair stands at 3 to 1, that is one and a half points against
    // a half.
    table.score[winner] = WORD(table.score[winner] + HALF_POINTS_WIN);
  } else if (outcome.reason == CTableReferee::END_DRAW && !outcome.cancelled) {
    for (WORD& score : table.score) score = WORD(score + HALF_POINTS_DRAW);
  }
  // Kept before anybody hears of the end.
  const std::int64_t gameId = table.gameId;
  FinishJournal(table, outcome);
  // A won game moves the bracket of the knock-out the room hosts; a
  // finished match no longer sets the room's rule.
  if (winner < CRoomServerState::CHAIR_COUNT)
    m_HostedMatch.RecordWin(table.users[winner], table.users[(winner + 1) % CRoomServerState::CHAIR_COUNT], gameId);
  if (outcome.cancelled) {
    m_Stakes.SettleStakes(tableId, outcome, nullptr);
    const CMD_S_GameCancel cancel{tableId, 0};
    m_Out.SendToTable(tableId, MDM_GR_GAME, SUB_S_GAME_CANCEL, &cancel, sizeof cancel);
  } else {
    CMD_S_GameEnd end{};
    // The stakes are settled while the record is otherwise empty; the fields assigned below are
    // written after that and so take precedence.
    m_Stakes.SettleStakes(tableId, outcome, &end);
    end.wTableID = tableId;
    end.wWinUser = winner;
    // One reading of the clock serves both chairs, so their times left refer to the same moment.
    const DWORD now = RoomClockMs();
    end.dwUserClock[0] = table.referee.TimeLeft(0, now);
    end.dwUserClock[1] = table.referee.TimeLeft(1, now);
    end.cbEndReason = outcome.reason;
    end.wGameScore[0] = table.score[0];
    end.wGameScore[1] = table.score[1];
    m_Out.SendToTable(tableId, MDM_GR_GAME, SUB_S_GAME_END, &end, sizeof end);
    table.lastEnd = end;
  }
  m_Bets.SettleBets(tableId, outcome);
  for (DWORD userId : table.users) {
    tagRoomMember* player = m_Room.FindLinked(userId);
    // Players without a link are passed over here and keep their status.
    if (player != nullptr && player->status >= tagRoomMember::STATUS_PLAYING) m_Out.SetStatus(*player, tagRoomMember::STATUS_SIT);
  }
  m_Out.SendTableState(tableId);
  m_AfterGameEnd(tableId);
}

// Abandon leaves its outcome with the referee, and FlushReferee then runs the usual end of game
// for that table.
void CRoomGameDesk::EndAllGames() {
  for (WORD t = 0; t < CRoomServerState::TABLE_COUNT; ++t) {
    if (m_Room.Table(t).gameState != TABLE_STATE_PLAYING) continue;
    m_Room.Table(t).referee.Abandon();
    FlushReferee(t);
  }
}

bool CRoomGameDesk::OnMoveListRequest(tagRoomMember& member, const std::vector<BYTE>& data) {
  // The request carries no data, so a record with content is rejected.
  if (!data.empty()) return false;
  if (member.table != tagRoomMember::NO_SEAT) m_Out.SendMoveList(member, member.table);
  for (WORD table : member.lookonTable)
    if (table != tagRoomMember::NO_SEAT) m_Out.SendMoveList(member, table);
  return true;
}

// The player must still hold his chair: the game ends inside this call, and EndGame looks him up
// through the table. Free the chair only after it returns.
void CRoomGameDesk::ForfeitLeaving(const tagRoomMember& player) {
  m_Room.Table(player.table).referee.Forfeit(player.chair, END_USER_LEFT);
  FlushReferee(player.table);
}

void CRoomGameDesk::TickTables(DWORD now) {
  for (WORD t = 0; t < CRoomServerState::TABLE_COUNT; ++t) {
    if (!m_Room.Table(t).Playing()) continue;
    m_Room.Table(t).referee.OnTick(now);
    // Flushed after the tick, so that an outcome the clock brings about ends the game in the same
    // round.
    FlushReferee(t);
  }
}
