// The lookers-on's bets: taken while a stage is open, with the bettor's
// silver taken at once, and settled when the game ends. Bets left over
// from an earlier run of the service (CBetLedger) are an administrator's
// to load onto a running game or to refund.
#include <algorithm>
#include <utility>

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/RoomManageRecords.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"
#include "service/RecordFields.h"

namespace {

// Runs a table's betting from the opening of stage one to the payout. The table's bets object
// holds the stage and the bets, while m_BetLedger holds the stakes and m_Accounts the balances
// that SendSilver reads back. A bet is staked in the ledger before it is placed at the table, and
// at the end the table works out the payouts before the ledger books them. Changes of stage go to
// the whole table as a sub chosen by StatusSub. Nothing here takes the room's lock or checks a
// tableId handed in, so callers must hold the one and range-check the other.
constexpr WORD MDM_GF_GAME = 100;
// The master order that handles leftover bets.
constexpr BYTE ORDER_ROOM = 4;

// The game window's sub that announces a betting status.
WORD StatusSub(BYTE status) {
  switch (status) {
    case CTableBets::STAGE_ONE_OPEN: return SUB_S_BET_START_1;
    case CTableBets::STAGE_TWO_OPEN: return SUB_S_BET_START_2;
    case CTableBets::STAGE_TWO_CLOSED: return SUB_S_BET_PAUSE;
    case CTableBets::SETTLED: return SUB_S_BET_END;
    // Covers whatever status is not named above, NO_BETTING included, which is why SendBets
    // returns before it gets here for a table without betting.
    default: return SUB_S_BET_DISMISS;
  }
}

}  // namespace

void CGameRoom::OpenBets(WORD tableId) {
  // A rule that keeps the lookers-on from betting opens no stage.
  if ((m_Tables[tableId]->rule.dwRuleFlags & RULE_FLAG_NO_SPECTATOR_BET) != 0) return;
  m_Tables[tableId]->bets.Open();
  SendToTable(tableId, MDM_GF_GAME, SUB_S_BET_START_1, &tableId, sizeof tableId);
}

void CGameRoom::CloseBets(WORD tableId) {
  // Close gives a status only when there is a change to announce; an empty result sends nothing.
  if (const auto status = m_Tables[tableId]->bets.Close())
    SendToTable(tableId, MDM_GF_GAME, StatusSub(*status), &tableId, sizeof tableId);
}

void CGameRoom::FollowBets(WORD tableId) {
  tagTable& table = *m_Tables[tableId];
  // The bets object is told how many entries the game's m_ChessManualArray holds and decides from
  // that whether the stage changes, so this has to run again whenever the count has moved.
  if (const auto status = table.bets.Follow(table.referee.Logic().m_ChessManualArray.m_nElementCount))
    SendToTable(tableId, MDM_GF_GAME, StatusSub(*status), &tableId, sizeof tableId);
}

// Returns false only for a record that does not fit tagBetSubmit. A bet that cannot be taken
// returns true, so the link goes on.
bool CGameRoom::OnBet(tagMember& member, const std::vector<BYTE>& data) {
  tagBetSubmit request{};
  if (!ReadExact(data, request)) return false;
  // Only a looker-on of a running game bets, and only his own silver; the
  // bet names no table, so it goes to the first watched game that takes it.
  if (request.dwUserID != member.account.userId) return true;
  // The test against TABLE_COUNT comes first because it guards the index into m_Tables. The
  // member's own table is passed over, so a player cannot bet on his own game.
  const WORD* watched = std::find_if(member.lookonTable, member.lookonTable + MAX_LOOKON_TABLE, [&](WORD t) {
    return t < TABLE_COUNT && t != member.table && m_Tables[t]->gameState == TABLE_STATE_PLAYING &&
           m_Tables[t]->bets.Accepts(request.dwUserID, request.cbStage, request.cbSide, request.lAmount);
  });
  // No watched table accepts the bet, so it is dropped without a word and no silver moves.
  if (watched == member.lookonTable + MAX_LOOKON_TABLE) return true;
  const WORD tableId = *watched;
  tagTable& table = *m_Tables[tableId];
  const CTableBets::tagBet bet{request.dwUserID, member.account.nickname, request.cbStage, request.cbSide, request.lAmount};
  // The stake is taken before Place, so a bet without money behind it never shows at the table.
  // Accepts was asked earlier, so silver is not taken for a bet the table would turn down.
  if (!m_BetLedger.Stake(tableId, bet)) {
    Refuse(member, u"您的银两不足，不能参与竞猜。");
    return true;
  }
  const tagUserBetRecord record = table.bets.Place(tableId, bet);
  SendToTable(tableId, MDM_GF_GAME, SUB_S_USER_BET, &record, sizeof record);
  SendSilver(request.dwUserID);
  return true;
}

void CGameRoom::SettleBets(WORD tableId, const CTableReferee::tagOutcome& outcome) {
  tagTable& table = *m_Tables[tableId];
  // Relies on the order of the status values: SETTLED and those above it are final, so a second
  // call pays nobody twice.
  if (table.bets.Status() >= CTableBets::SETTLED) return;
  // Winner 0 gives SIDE_LEFT_WINS and winner 1 SIDE_LEFT_LOSES. A winner of CHAIR_COUNT or more
  // means nobody won: then a draw that was not cancelled gives SIDE_DRAW, and any other ending
  // leaves the side empty.
  std::optional<BYTE> side;
  if (outcome.winner < CHAIR_COUNT)
    side = outcome.winner == 0 ? CTableBets::SIDE_LEFT_WINS : CTableBets::SIDE_LEFT_LOSES;
  else if (outcome.reason == CTableReferee::END_DRAW && !outcome.cancelled)
    side = CTableBets::SIDE_DRAW;
  const std::vector<CTableBets::tagPayout> payouts = table.bets.Settle(side);
  // A settlement the database refuses stays open there, a leftover for
  // the next run.
  if (!m_BetLedger.Settle(tableId, payouts)) return;
  std::vector<DWORD> bettors;
  for (const CTableBets::tagPayout& payout : payouts) {
    // Noted before the session check, so that a bettor who is offline at his table still gets his
    // silver refreshed. A user with several payouts is listed several times; SendSilvers removes
    // the repeats.
    bettors.push_back(payout.userId);
    const auto found = m_Members.find(payout.userId);
    if (found == m_Members.end() || found->second->session == nullptr) continue;
    const tagBetResult result{tableId, payout.stage, payout.shown, payout.result};
    found->second->session->SendUnit(MDM_GR_BET, SUB_GR_BET_RESULT, &result, sizeof result);
  }
  SendToTable(tableId, MDM_GF_GAME, StatusSub(table.bets.Status()), &tableId, sizeof tableId);
  SendSilvers(std::move(bettors));
}

// Brings one member up to date with a table's betting: first the stage, then the list of bets. It
// uses the session unchecked, so the member must be connected.
void CGameRoom::SendBets(const tagMember& member, WORD tableId) {
  const tagTable& table = *m_Tables[tableId];
  if (table.bets.Status() == CTableBets::NO_BETTING) return;
  member.session->SendUnit(MDM_GF_GAME, StatusSub(table.bets.Status()), &tableId, sizeof tableId);
  const std::vector<BYTE> list = BetList(tableId);
  member.session->SendUnit(MDM_GF_GAME, SUB_S_BET_USER_LIST, list.data(), list.size());
}

// Builds the body of SUB_S_BET_USER_LIST: the table number, then one entry for each bet. Without
// bets it is the table number alone.
std::vector<BYTE> CGameRoom::BetList(WORD tableId) const {
  std::vector<BYTE> list(reinterpret_cast<const BYTE*>(&tableId), reinterpret_cast<const BYTE*>(&tableId) + sizeof tableId);
  for (const CTableBets::tagBet& bet : m_Tables[tableId]->bets.Bets()) {
    tagBetListEntry entry{{}, bet.stage, bet.side, bet.amount};
    SET_RECORD_TEXT(entry, szName, bet.name);
    AppendRecord(list, entry);
  }
  return list;
}

bool CGameRoom::OnLoadLeftoverBets(tagMember& member, const std::vector<BYTE>& data) {
  CMD_GR_LoadBetRecord request{};
  if (!ReadExact(data, request)) return false;
  if (member.standing.masterOrder < ORDER_ROOM) {
    Refuse(member, u"抱歉，您没有这项管理权限！");
    return true;
  }
  const WORD tableId = request.wTableID;
  // The target table is checked before the ledger is touched, so leftovers are not taken for a
  // table that has no game to settle them.
  if (tableId >= TABLE_COUNT || m_Tables[tableId]->gameState != TABLE_STATE_PLAYING ||
      m_Tables[tableId]->bets.Status() >= CTableBets::SETTLED) {
    Refuse(member, u"该桌没有进行中的竞猜，不能加载竞猜记录。");
    return true;
  }
  // Here wRecordTable is the table the old bets were made at and tableId the one that takes them
  // over. A record table out of range ends in the same refusal as one with no leftovers.
  const std::vector<CTableBets::tagBet> leftovers =
      request.wRecordTable < TABLE_COUNT ? m_BetLedger.TakeLeftovers(request.wRecordTable, tableId)
                                         : std::vector<CTableBets::tagBet>();
  if (leftovers.empty()) {
    Refuse(member, u"没有该桌遗留的竞猜记录。");
    return true;
  }
  // The game's result settles them with its own bets.
  m_Tables[tableId]->bets.CarryOver(leftovers);
  const std::vector<BYTE> list = BetList(tableId);
  SendToTable(tableId, MDM_GF_GAME, SUB_S_BET_USER_LIST, list.data(), list.size());
  member.session->SendUnit(MDM_GR_MANAGE, SUB_GR_LOAD_BETS_DONE);
  return true;
}

bool CGameRoom::OnSettleLeftoverBets(tagMember& member, const std::vector<BYTE>& data) {
  if (!data.empty()) return false;
  if (member.standing.masterOrder < ORDER_ROOM) {
    Refuse(member, u"抱歉，您没有这项管理权限！");
    return true;
  }
  // No game will settle them: every stake goes back.
  std::vector<CTableBets::tagBet> refunded;
  // If the refund fails, no balance is sent out and the administrator is told to try again.
  if (!m_BetLedger.RefundLeftovers(refunded)) {
    Refuse(member, u"遗留竞猜记录处理失败，请稍后再试。");
    return true;
  }
  std::vector<DWORD> bettors;
  for (const CTableBets::tagBet& bet : refunded) bettors.push_back(bet.userId);
  SendSilvers(std::move(bettors));
  member.session->SendUnit(MDM_GR_MANAGE, SUB_GR_SETTLE_LEFTOVER_BETS);
  return true;
}

void CGameRoom::SendSilvers(std::vector<DWORD> userIds) {
  // std::unique drops only neighbouring repeats, so the ids are sorted first: 7, 3, 7 becomes 3,
  // 7, 7 and then 3, 7. Each id left costs an account lookup and a message to the whole room.
  std::sort(userIds.begin(), userIds.end());
  userIds.erase(std::unique(userIds.begin(), userIds.end()), userIds.end());
  for (DWORD userId : userIds) SendSilver(userId);
}

// Reads the balance back from the account book instead of computing it, so it must run after the
// ledger has booked the change. A user who has left the room is passed over.
void CGameRoom::SendSilver(DWORD userId) {
  const auto found = m_Members.find(userId);
  const auto account = m_Accounts.FindByUserId(userId);
  if (found == m_Members.end() || !account) return;
  found->second->account.silver = account->silver;
  // Everyone connected gets the new score, the user himself included.
  for (const auto& [id, other] : m_Members)
    if (other->session != nullptr) SendUserScore(*other->session, *found->second);
}
