/*
 * Keeps matches, sign-ups, bracket states, flowers and rewards in the service database, and moves
 * knock-outs along by the clock and by played games. A match's record is one blob in matches, its
 * players are rows of match_players, and Read joins the two. Read, Write, ReadBracket,
 * WriteBracket and CancelLocked expect the lock to be held by the public call that uses them.
 * Changes that span several rows run between BEGIN IMMEDIATE and COMMIT, so they take effect
 * together or not at all. Bracket rules live in CMatchBracket; this code loads a table into it,
 * lets it move, and stores the states it returns.
 */
#include "service/CMatchBook.h"

#include <ctime>
#include <cstring>
#include <iterator>

#include "service/CMatchBracket.h"
#include "service/RatingGrade.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

namespace {

// One step of the rewards: silver goes to the account's balance, points to its match_points.
struct tagRewardScale {
  LONGLONG silver;
  DWORD points;
};

// From the first reward place up to the champion.
constexpr tagRewardScale kRewards[] = {{1000, 15}, {2000, 30}, {5000, 60}, {10000, 100}};
// RewardOf indexes the table by place minus FIRST_REWARD_PLACE, so places 2 to 5 need exactly 5 -
// 2 + 1 = 4 rows.
static_assert(std::size(kRewards) == CMatchBook::CHAMPION - CMatchBook::FIRST_REWARD_PLACE + 1);

// In the same unit as StartOf's result, so that FollowSchedule can compare the two directly.
std::int64_t Now() { return std::int64_t(std::time(nullptr)); }

// Two statuses take sign-ups, but Quit lets a player leave in the first of them only.
bool SignUpOpen(BYTE status) { return status == MATCH_STATUS_SIGN_UP || status == MATCH_STATUS_RUNNING_SIGN_UP; }

constexpr BYTE kSingleElimination = 1;

// The matches whose bracket the service plays: the system's knock-outs.
bool IsKnockOut(const tagMatchInfo& info) {
  return info.cbMatchType == MATCH_TYPE_RAPID && info.cbMatchFormat == kSingleElimination;
}

// Sign-up closed, its bracket drawn or to be drawn, not yet decided.
bool IsUnderWay(BYTE status) { return status >= 4 && status <= CMatchBracket::STATUS_FINAL; }

// The start time as the bracket page reads it, "YYYY-MM-DD HH:MM" in local
// time; nothing for another text.
std::optional<std::int64_t> StartOf(const tagMatchInfo& info) {
  const std::u16string text = RECORD_TEXT(info, szStartTime);
  // The format is 16 characters long; anything after them is ignored.
  if (text.size() < 16) return std::nullopt;
  int fields[5] = {};
  // Offset and length of year, month, day, hour and minute. Digits are gathered from the left, so
  // "30" at offset 14 gives 3, then 3 * 10 + 0 = 30.
  const int starts[5] = {0, 5, 8, 11, 14}, lengths[5] = {4, 2, 2, 2, 2};
  for (int f = 0; f < 5; ++f) {
    for (int i = starts[f]; i < starts[f] + lengths[f]; ++i) {
      if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
      fields[f] = fields[f] * 10 + (text[i] - u'0');
    }
  }
  if (text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':') return std::nullopt;
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, while days, hours and minutes go in as
  // written.
  local.tm_year = fields[0] - 1900;
  local.tm_mon = fields[1] - 1;
  local.tm_mday = fields[2];
  local.tm_hour = fields[3];
  local.tm_min = fields[4];
  // A negative value lets mktime work out whether daylight saving time applies at that moment.
  local.tm_isdst = -1;
  // mktime carries fields beyond their range into the next one, so hour 24 becomes midnight of the
  // following day instead of an error.
  const std::time_t start = std::mktime(&local);
  if (start == std::time_t(-1)) return std::nullopt;
  return std::int64_t(start);
}

}  // namespace

// Clamps the place to 2..5 first, and the result carries the clamped place. Place 3 takes row 1,
// 2000 silver and 30 points. Places 0 and 1 would get the reward of place 2, so a caller must rule
// them out itself, as ClaimReward does.
tagMatchReward CMatchBook::RewardOf(BYTE place) {
  const BYTE kept = place > CHAMPION ? CHAMPION : place < FIRST_REWARD_PLACE ? FIRST_REWARD_PLACE : place;
  const tagRewardScale& scale = kRewards[kept - FIRST_REWARD_PLACE];
  return tagMatchReward{ULONGLONG(scale.silver), scale.points, kept};
}

std::optional<tagMatchInfo> CMatchBook::Read(DWORD matchId) const {
  CSqlStatement query(m_Database.Handle(),
                      "SELECT info, (SELECT COUNT(*) FROM match_players p WHERE p.match_id = m.match_id)"
                      " FROM matches m WHERE m.match_id = ?1");
  if (!query.Bind(1, std::int64_t(matchId)).Step()) return std::nullopt;
  const std::vector<unsigned char> bytes = query.Blob(0);
  // The blob is copied straight into the struct, so a different size counts as no match. This also
  // covers the empty blob that Create inserts at first.
  if (bytes.size() != sizeof(tagMatchInfo)) return std::nullopt;
  tagMatchInfo info;
  std::memcpy(&info, bytes.data(), sizeof info);
  // Id and player count replace whatever the blob holds in those fields, so a stale count in a
  // stored record does no harm.
  info.dwMatchID = matchId;
  info.wPlayerCount = WORD(query.Integer(1));
  return info;
}

// Stores the struct byte for byte, which makes its layout the storage format: if the size of
// tagMatchInfo changes, Read refuses the rows stored before. An id without a row changes nothing
// and gives false.
bool CMatchBook::Write(const tagMatchInfo& info) {
  const BYTE* at = reinterpret_cast<const BYTE*>(&info);
  CSqlStatement update(m_Database.Handle(), "UPDATE matches SET info = ?2 WHERE match_id = ?1");
  return update.Bind(1, std::int64_t(info.dwMatchID)).BindBlob(2, std::vector<unsigned char>(at, at + sizeof info)).Run() &&
         m_Database.Changes() == 1;
}

std::optional<tagMatchInfo> CMatchBook::Find(DWORD matchId) const {
  const auto lock = m_Database.Lock();
  return Read(matchId);
}

std::vector<tagMatchInfo> CMatchBook::All() const {
  const auto lock = m_Database.Lock();
  std::vector<tagMatchInfo> matches;
  CSqlStatement query(m_Database.Handle(), "SELECT match_id FROM matches ORDER BY match_id");
  // Each id is read by its own statement; a row whose blob Read refuses is left out of the list.
  while (query.Step())
    if (const auto info = Read(DWORD(query.Integer(0)))) matches.push_back(*info);
  return matches;
}

DWORD CMatchBook::Create(const tagMatchInfo& info, DWORD managerId) {
  const auto lock = m_Database.Lock();
  // The id is known only after the insert, so the row starts with an empty blob and Write then
  // fills in the record carrying its id. The lock is held across both steps, so that LastInsertId
  // still means this row.
  CSqlStatement insert(m_Database.Handle(), "INSERT INTO matches (info, created_by, created) VALUES (x'', ?1, ?2)");
  if (!insert.Bind(1, std::int64_t(managerId)).Bind(2, Now()).Run()) return 0;
  tagMatchInfo kept = info;
  kept.dwMatchID = DWORD(m_Database.LastInsertId());
  kept.wPlayerCount = 0;
  return Write(kept) ? kept.dwMatchID : 0;
}

bool CMatchBook::Replace(const tagMatchInfo& info) {
  const auto lock = m_Database.Lock();
  return Read(info.dwMatchID).has_value() && Write(info);
}

std::u16string CMatchBook::Cancel(DWORD matchId) {
  const auto lock = m_Database.Lock();
  return CancelLocked(matchId);
}

// Separate from Cancel because FollowSchedule cancels matches while it already holds the lock.
std::u16string CMatchBook::CancelLocked(DWORD matchId) {
  auto info = Read(matchId);
  if (!info) return u"没有找到这个比赛！";
  if (info->cbMatchStatus == MATCH_STATUS_CANCELLED) return u"这个比赛已经取消了！";
  info->cbMatchStatus = MATCH_STATUS_CANCELLED;
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return u"取消比赛失败，请稍后再试！";
  // Each account gets back the fee kept in its own player row. The outer WHERE is needed: for an
  // account outside the match the subquery yields NULL, and the sum would wipe out its silver.
  CSqlStatement refund(m_Database.Handle(),
                       "UPDATE accounts SET silver = silver + (SELECT p.fee FROM match_players p"
                       " WHERE p.match_id = ?1 AND p.user_id = accounts.user_id)"
                       " WHERE user_id IN (SELECT user_id FROM match_players WHERE match_id = ?1)");
  // With the fees at zero, a refund for this match run again would pay nothing.
  CSqlStatement settle(m_Database.Handle(), "UPDATE match_players SET fee = 0 WHERE match_id = ?1");
  // The order matters: the refund reads the fees that the settling statement clears.
  const bool done = Write(*info) && refund.Bind(1, std::int64_t(matchId)).Run() && settle.Bind(1, std::int64_t(matchId)).Run();
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  return done ? u"" : u"取消比赛失败，请稍后再试！";
}

std::vector<tagMatchPlayerListItem> CMatchBook::Players(DWORD matchId) const {
  const auto lock = m_Database.Lock();
  std::vector<tagMatchPlayerListItem> players;
  // Players who signed up in the same second are told apart by rowid, the same order in which
  // ReadBracket gives out places. The left join keeps players without a society, whose society
  // name is then empty.
  CSqlStatement query(m_Database.Handle(),
                      "SELECT a.user_id, a.nickname, COALESCE(s.name, ''), a.rating, a.match_points, p.flowers"
                      " FROM match_players p JOIN accounts a ON a.user_id = p.user_id"
                      " LEFT JOIN societies s ON s.society_id = a.society_id"
                      " WHERE p.match_id = ?1 ORDER BY p.signed_up, p.rowid");
  query.Bind(1, std::int64_t(matchId));
  while (query.Step()) {
    tagMatchPlayerListItem player{};
    player.dwUserID = DWORD(query.Integer(0));
    SET_RECORD_TEXT(player, szNickName, query.Text16(1));
    SET_RECORD_TEXT(player, szSocietyName, query.Text16(2));
    player.lRatingScore = LONG(query.Integer(3));
    player.dwMatchScore = DWORD(query.Integer(4));
    player.cbGrade = GradeOfRating(query.Integer(3));
    player.cbFlowers = BYTE(query.Integer(5));
    players.push_back(player);
  }
  return players;
}

tagMatchTableInfo CMatchBook::Bracket(DWORD matchId) const {
  const auto lock = m_Database.Lock();
  return ReadBracket(matchId);
}

tagMatchTableInfo CMatchBook::ReadBracket(DWORD matchId) const {
  // Places that get no player keep user id 0, which CMatchBracket takes as empty.
  tagMatchTableInfo bracket{};
  CSqlStatement query(m_Database.Handle(),
                      "SELECT user_id, place_state FROM match_players WHERE match_id = ?1"
                      " ORDER BY signed_up, rowid LIMIT ?2");
  // The limit keeps the entry number within 0..31; beyond that PlaceOfEntry returns -1, which must
  // not be used as an index.
  query.Bind(1, std::int64_t(matchId)).Bind(2, std::int64_t(MATCH_PLACE_COUNT));
  for (int entry = 0; query.Step(); ++entry) {
    // Only the state is stored, while the place is worked out again from the sign-up order on each
    // read: the second player, entry 1, lands on place 16. Removing or reordering rows after the
    // draw would therefore move players to other places.
    const int place = CMatchBracket::PlaceOfEntry(entry);
    bracket.dwUserID[place] = DWORD(query.Integer(0));
    bracket.cbPlaceState[place] = BYTE(query.Integer(1));
  }
  return bracket;
}

// Takes the match by value, so the new status goes into a copy and the caller's record stays as it
// was read. The first failed update ends the loop and rolls back the status too.
bool CMatchBook::WriteBracket(tagMatchInfo info, const tagMatchTableInfo& bracket, BYTE status) {
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return false;
  info.cbMatchStatus = status;
  bool done = Write(info);
  for (int i = 0; done && i < MATCH_PLACE_COUNT; ++i) {
    if (bracket.dwUserID[i] == 0) continue;
    CSqlStatement place(m_Database.Handle(),
                        "UPDATE match_players SET place_state = ?3 WHERE match_id = ?1 AND user_id = ?2");
    done = place.Bind(1, std::int64_t(info.dwMatchID)).Bind(2, std::int64_t(bracket.dwUserID[i]))
               .Bind(3, std::int64_t(bracket.cbPlaceState[i])).Run();
  }
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  return done;
}

void CMatchBook::FollowSchedule() {
  const auto lock = m_Database.Lock();
  // The ids are gathered first, so that no query is still stepping through matches while the loop
  // below updates them.
  std::vector<DWORD> ids;
  CSqlStatement query(m_Database.Handle(), "SELECT match_id FROM matches ORDER BY match_id");
  while (query.Step()) ids.push_back(DWORD(query.Integer(0)));
  const std::int64_t now = Now();
  for (const DWORD id : ids) {
    const auto info = Read(id);
    if (!info || !IsKnockOut(*info)) continue;
    const std::optional<std::int64_t> start = StartOf(*info);
    // A start time that cannot be read never ends the sign-up here.
    const bool signUpOver = SignUpOpen(info->cbMatchStatus) && start && *start <= now;
    if (!signUpOver && !IsUnderWay(info->cbMatchStatus)) continue;
    // A knock-out needs two players to have a game, so a minimum of 0 or 1 in the record counts as
    // 2.
    const WORD least = info->wMinPlayers < 2 ? 2 : info->wMinPlayers;
    if (info->wPlayerCount < least) {
      CancelLocked(id);
      continue;
    }
    const tagMatchTableInfo kept = ReadBracket(id);
    CMatchBracket bracket(kept);
    bracket.AdvanceByes();
    // Writes only when the status or a state has moved, so repeated calls settle without further
    // writes. A full field has no byes and unchanged states, but its status still has to leave the
    // sign-up.
    if (bracket.Status() != info->cbMatchStatus ||
        std::memcmp(bracket.Table().cbPlaceState, kept.cbPlaceState, sizeof kept.cbPlaceState) != 0)
      WriteBracket(*info, bracket.Table(), bracket.Status());
  }
}

bool CMatchBook::RecordGame(DWORD matchId, DWORD winnerId, DWORD loserId, std::int64_t gameId) {
  // Brings the bracket up to date, so that a match whose start has just passed can take the game.
  // It takes the lock itself and therefore runs before the lock below; the match is read afresh
  // afterwards.
  FollowSchedule();
  const auto lock = m_Database.Lock();
  const auto info = Read(matchId);
  if (!info || !IsKnockOut(*info)) return false;
  if (info->cbMatchStatus < CMatchBracket::STATUS_FIRST_ROUND || info->cbMatchStatus > CMatchBracket::STATUS_FINAL) return false;
  CMatchBracket bracket(ReadBracket(matchId));
  // Decide works on a copy in memory; nothing is stored unless it accepts the pairing.
  const std::optional<int> game = bracket.Decide(winnerId, loserId);
  if (!game || !WriteBracket(*info, bracket.Table(), bracket.Status())) return false;
  CSqlStatement keep(m_Database.Handle(),
                     "INSERT OR REPLACE INTO match_games (match_id, game_number, game_id) VALUES (?1, ?2, ?3)");
  keep.Bind(1, std::int64_t(matchId)).Bind(2, std::int64_t(*game)).Bind(3, gameId).Run();
  return true;
}

std::u16string CMatchBook::SignUp(DWORD matchId, DWORD userId, LONG& feeCharged) {
  const auto lock = m_Database.Lock();
  const auto info = Read(matchId);
  if (!info) return u"没有找到这个比赛！";
  if (!SignUpOpen(info->cbMatchStatus)) return u"这个比赛现在不接受报名！";
  CSqlStatement player(m_Database.Handle(),
                       "SELECT a.silver, COALESCE(s.name, '') FROM accounts a"
                       " LEFT JOIN societies s ON s.society_id = a.society_id WHERE a.user_id = ?1");
  if (!player.Bind(1, std::int64_t(userId)).Step()) return u"帐号不存在！";
  const std::int64_t silver = player.Integer(0);
  const std::u16string society = player.Text16(1);
  CSqlStatement signedUp(m_Database.Handle(), "SELECT 1 FROM match_players WHERE match_id = ?1 AND user_id = ?2");
  if (signedUp.Bind(1, std::int64_t(matchId)).Bind(2, std::int64_t(userId)).Step()) return u"您已经报名参加这个比赛了！";
  if (info->wPlayerCount >= info->wMaxPlayers) return u"这个比赛的报名人数已满！";
  if (info->cbCondition == MATCH_CONDITION_PLAYERS) return u"这个比赛只接受指定的参赛用户！";
  // An empty name would be found in any text, so players without a society are turned away before
  // the search.
  if (info->cbCondition == MATCH_CONDITION_SOCIETIES &&
      (society.empty() || RECORD_TEXT((*info), szSocieties).find(society) == std::u16string::npos))
    return u"这个比赛只接受指定社团的成员报名！";
  // A negative fee counts as none; subtracting it would add silver to the account.
  const LONG fee = info->lSignUpFee < 1 ? 0 : info->lSignUpFee;
  if (silver < fee) return u"您的银两不足，无法报名！";
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return u"报名失败，请稍后再试！";
  // The balance is tested again inside the update, so it cannot fall below zero here. No changed
  // row means that the fee was not paid.
  CSqlStatement pay(m_Database.Handle(), "UPDATE accounts SET silver = silver - ?2 WHERE user_id = ?1 AND silver >= ?2");
  CSqlStatement join(m_Database.Handle(),
                     "INSERT INTO match_players (match_id, user_id, signed_up, fee) VALUES (?1, ?2, ?3, ?4)");
  // Changes must be read before the insert runs, as it reports on the latest statement only. The
  // fee is stored with the player so that a cancelled match returns what was really paid, even if
  // the record's fee is replaced later.
  const bool done = pay.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(fee)).Run() && m_Database.Changes() == 1 &&
                    join.Bind(1, std::int64_t(matchId)).Bind(2, std::int64_t(userId)).Bind(3, Now())
                        .Bind(4, std::int64_t(fee)).Run();
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  if (!done) return u"报名失败，请稍后再试！";
  // Set on success only; after a failure the caller's value is untouched.
  feeCharged = fee;
  return u"";
}

std::u16string CMatchBook::Quit(DWORD matchId, DWORD userId) {
  const auto lock = m_Database.Lock();
  const auto info = Read(matchId);
  if (!info) return u"没有找到这个比赛！";
  // Only while the sign-up runs and nothing has been played; the fee is
  // not returned.
  if (info->cbMatchStatus != MATCH_STATUS_SIGN_UP) return u"比赛已经开始，不能退出了！";
  CSqlStatement leave(m_Database.Handle(), "DELETE FROM match_players WHERE match_id = ?1 AND user_id = ?2");
  if (!leave.Bind(1, std::int64_t(matchId)).Bind(2, std::int64_t(userId)).Run()) return u"退出比赛失败，请稍后再试！";
  // The delete succeeds even when it finds no row, so the count tells whether the player was
  // signed up.
  return m_Database.Changes() == 1 ? u"" : u"您没有报名参加这个比赛！";
}

std::u16string CMatchBook::ClaimReward(DWORD matchId, DWORD userId, tagMatchReward& reward) {
  const auto lock = m_Database.Lock();
  const auto info = Read(matchId);
  if (!info) return u"没有找到这个比赛！";
  if (info->cbMatchStatus != MATCH_STATUS_FINISHED) return u"比赛还没有结束，不能领取奖励！";
  CSqlStatement player(m_Database.Handle(),
                       "SELECT place_state, rewarded FROM match_players WHERE match_id = ?1 AND user_id = ?2");
  if (!player.Bind(1, std::int64_t(matchId)).Bind(2, std::int64_t(userId)).Step() || player.Integer(0) < FIRST_REWARD_PLACE)
    return u"您在这个比赛中没有获得奖励！";
  if (player.Integer(1) != 0) return u"您已经领取过这个比赛的奖励了！";
  // Limited before the cast, because a larger number would wrap in a BYTE: 256 would become 0.
  const tagMatchReward granted = RewardOf(BYTE(player.Integer(0) > CHAMPION ? CHAMPION : player.Integer(0)));
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return u"领取奖励失败，请稍后再试！";
  // The test for rewarded = 0 makes the mark work once per player, and the credit runs only if the
  // mark changed a row.
  CSqlStatement mark(m_Database.Handle(),
                     "UPDATE match_players SET rewarded = 1 WHERE match_id = ?1 AND user_id = ?2 AND rewarded = 0");
  CSqlStatement credit(m_Database.Handle(),
                       "UPDATE accounts SET silver = silver + ?2, match_points = match_points + ?3 WHERE user_id = ?1");
  const bool done = mark.Bind(1, std::int64_t(matchId)).Bind(2, std::int64_t(userId)).Run() && m_Database.Changes() == 1 &&
                    credit.Bind(1, std::int64_t(userId)).Bind(2, std::int64_t(granted.lSilver))
                        .Bind(3, std::int64_t(granted.dwMatchScore)).Run() && m_Database.Changes() == 1;
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  if (!done) return u"领取奖励失败，请稍后再试！";
  reward = granted;
  return u"";
}

// The receiver must be signed up for the match; the giver only needs an account with enough
// silver.
std::u16string CMatchBook::GiveFlowers(DWORD matchId, DWORD giverId, DWORD receiverId, BYTE count) {
  if (count != 1 && count != 5 && count != 10) return u"送花的数目不正确！";
  if (giverId == receiverId) return u"不能给自己送花！";
  const auto lock = m_Database.Lock();
  const auto info = Read(matchId);
  if (!info || info->cbMatchStatus >= MATCH_STATUS_FINISHED) return u"这个比赛现在不能送花！";
  CSqlStatement receiver(m_Database.Handle(), "SELECT flowers FROM match_players WHERE match_id = ?1 AND user_id = ?2");
  if (!receiver.Bind(1, std::int64_t(matchId)).Bind(2, std::int64_t(receiverId)).Step()) return u"这位选手没有参加这个比赛！";
  // The whole gift has to fit: with 45 flowers, 5 more reach the limit of 50 and are accepted,
  // while 10 more are refused.
  if (receiver.Integer(0) + count > FLOWERS_MOST) return u"这位选手的鲜花已经够多了！";
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return u"送花失败，请稍后再试！";
  CSqlStatement pay(m_Database.Handle(), "UPDATE accounts SET silver = silver - ?2 WHERE user_id = ?1 AND silver >= ?2");
  CSqlStatement give(m_Database.Handle(),
                     "UPDATE match_players SET flowers = flowers + ?3 WHERE match_id = ?1 AND user_id = ?2");
  // Five flowers cost 5 * 100 = 500 silver. The payment's result is kept apart from the whole, so
  // that the text can tell a lack of silver from a failed update.
  const bool paid = pay.Bind(1, std::int64_t(giverId)).Bind(2, std::int64_t(count) * FLOWER_SILVER).Run() &&
                    m_Database.Changes() == 1;
  const bool done = paid && give.Bind(1, std::int64_t(matchId)).Bind(2, std::int64_t(receiverId))
                                .Bind(3, std::int64_t(count)).Run();
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  if (!done) return paid ? u"送花失败，请稍后再试！" : u"您的银两不足!";
  return u"";
}
