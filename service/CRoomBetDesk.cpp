/*
 * Runs the betting on a table's game. The table's bets object keeps the status and the bets, the
 * ledger moves the silver, and the output tells the table and the bettors. A bet is staked in the
 * ledger before it joins the table's list, and results are announced only once the ledger has
 * settled them. Leftover bets either join a running game, to be settled with it, or are refunded,
 * both on the order of a member with enough master rank.
 */
#include "service/CRoomBetDesk.h"

#include <algorithm>
#include <utility>

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/RoomManageRecords.h"
#include "service/RecordFields.h"

namespace {

// The master order that handles leftover bets.
constexpr BYTE ORDER_ROOM = 4;

// The game window's sub that announces a betting status.
WORD StatusSub(BYTE status) {
  // Every status not named here is announced as a dismissal, even NO_BETTING, so a caller must
  // rule that one out first, as SendBets does.
  switch (status) {
    case CTableBets::STAGE_ONE_OPEN: return SUB_S_BET_START_1;
    case CTableBets::STAGE_TWO_OPEN: return SUB_S_BET_START_2;
    case CTableBets::STAGE_TWO_CLOSED: return SUB_S_BET_PAUSE;
    case CTableBets::SETTLED: return SUB_S_BET_END;
    default: return SUB_S_BET_DISMISS;
  }
}

}  // namespace

void CRoomBetDesk::OpenBets(WORD tableId) {
  // A rule that keeps the lookers-on from betting opens no stage.
  if ((m_Room.Table(tableId).rule.dwRuleFlags & RULE_FLAG_NO_SPECTATOR_BET) != 0) return;
  m_Room.Table(tableId).bets.Open();
  m_Out.SendToTable(tableId, MDM_GR_GAME, SUB_S_BET_START_1, &tableId, sizeof tableId);
}

void CRoomBetDesk::CloseBets(WORD tableId) {
  // Close gives a status only when there is one to announce; otherwise the table hears nothing.
  if (const auto status = m_Room.Table(tableId).bets.Close())
    m_Out.SendToTable(tableId, MDM_GR_GAME, StatusSub(*status), &tableId, sizeof tableId);
}

void CRoomBetDesk::FollowBets(WORD tableId) {
  tagRoomTable& table = m_Room.Table(tableId);
  // The stage follows the referee's count, so a stone must have reached the referee before this
  // call to be counted.
  if (const auto status = table.bets.Follow(table.referee.MoveCount()))
    m_Out.SendToTable(tableId, MDM_GR_GAME, StatusSub(*status), &tableId, sizeof tableId);
}

bool CRoomBetDesk::OnBet(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagBetSubmit request{};
  if (!ReadExact(data, request)) return false;
  // Only a looker-on of a running game bets, and only his own silver; the
  // bet names no table, so it goes to the first watched game that takes it.
  if (request.dwUserID != member.account.userId) return true;
  // The range test comes first because unused slots hold NO_SEAT, which must not be used as a
  // table number. A member's own table is passed over, so nobody bets on the game he sits at. If
  // he watches tables 3 and 7 and table 3 does not accept the bet, it goes to 7.
  const WORD* watched = std::find_if(member.lookonTable, member.lookonTable + MAX_LOOKON_TABLE, [&](WORD t) {
    return t < CRoomServerState::TABLE_COUNT && t != member.table && m_Room.Table(t).Playing() &&
           m_Room.Table(t).bets.Accepts(request.dwUserID, request.cbStage, request.cbSide, request.lAmount);
  });
  // A bet that no watched game accepts is dropped without a word, before any silver moves.
  if (watched == member.lookonTable + MAX_LOOKON_TABLE) return true;
  const WORD tableId = *watched;
  tagRoomTable& table = m_Room.Table(tableId);
  const CTableBets::tagBet bet{request.dwUserID, member.account.nickname, request.cbStage, request.cbSide, request.lAmount};
  // The stake is taken before the bet is placed: if the ledger refuses, the table's list is still
  // unchanged.
  if (!m_Ledger.Stake(tableId, bet)) {
    m_Out.Refuse(member, u"您的银两不足，不能参与竞猜。");
    return true;
  }
  const tagUserBetRecord record = table.bets.Place(tableId, bet);
  m_Out.SendToTable(tableId, MDM_GR_GAME, SUB_S_USER_BET, &record, sizeof record);
  m_Out.SendSilver(request.dwUserID);
  return true;
}

void CRoomBetDesk::SettleBets(WORD tableId, const CTableReferee::tagOutcome& outcome) {
  tagRoomTable& table = m_Room.Table(tableId);
  // Statuses are compared by their order: from SETTLED upwards the betting is over, and nothing is
  // paid again.
  if (table.bets.Status() >= CTableBets::SETTLED) return;
  // Stays empty when there is neither a winner nor a valid draw, such as a cancelled game. Winner
  // 0 means that the left side wins, and the other chair that it loses.
  std::optional<BYTE> side;
  if (outcome.winner < CRoomServerState::CHAIR_COUNT)
    side = outcome.winner == 0 ? CTableBets::SIDE_LEFT_WINS : CTableBets::SIDE_LEFT_LOSES;
  else if (outcome.reason == CTableReferee::END_DRAW && !outcome.cancelled)
    side = CTableBets::SIDE_DRAW;
  const std::vector<CTableBets::tagPayout> payouts = table.bets.Settle(side);
  // A settlement the database refuses stays open there, a leftover for
  // the next run.
  if (!m_Ledger.Settle(tableId, payouts)) return;
  // Holds one id for each payout, so a player with two bets stands in it twice.
  std::vector<DWORD> bettors;
  for (const CTableBets::tagPayout& payout : payouts) {
    bettors.push_back(payout.userId);
    const tagRoomMember* bettor = m_Room.FindLinked(payout.userId);
    // A bettor without a link misses only the result message; the ledger has already settled his
    // bet.
    if (bettor == nullptr) continue;
    const tagBetResult result{tableId, payout.stage, payout.shown, payout.result};
    bettor->session->SendUnit(MDM_GR_BET, SUB_GR_BET_RESULT, &result, sizeof result);
  }
  m_Out.SendToTable(tableId, MDM_GR_GAME, StatusSub(table.bets.Status()), &tableId, sizeof tableId);
  m_Out.SendSilvers(std::move(bettors));
}

void CRoomBetDesk::SendBets(const tagRoomMember& member, WORD tableId) {
  const tagRoomTable& table = m_Room.Table(tableId);
  if (table.bets.Status() == CTableBets::NO_BETTING) return;
  member.session->SendUnit(MDM_GR_GAME, StatusSub(table.bets.Status()), &tableId, sizeof tableId);
  const std::vector<BYTE> list = BetList(tableId);
  member.session->SendUnit(MDM_GR_GAME, SUB_S_BET_USER_LIST, list.data(), list.size());
}

std::vector<BYTE> CRoomBetDesk::BetList(WORD tableId) const {
  // The record is the table number followed by the entries, with no count. Without bets it is just
  // the number.
  std::vector<BYTE> list(reinterpret_cast<const BYTE*>(&tableId), reinterpret_cast<const BYTE*>(&tableId) + sizeof tableId);
  for (const CTableBets::tagBet& bet : m_Room.Table(tableId).bets.Bets()) {
    tagBetListEntry entry{{}, bet.stage, bet.side, bet.amount};
    SET_RECORD_TEXT(entry, szName, bet.name);
    AppendRecord(list, entry);
  }
  return list;
}

bool CRoomBetDesk::OnLoadLeftoverBets(tagRoomMember& member, const std::vector<BYTE>& data) {
  CMD_GR_LoadBetRecord request{};
  if (!ReadExact(data, request)) return false;
  if (member.standing.masterOrder < ORDER_ROOM) {
    m_Out.Refuse(member, u"抱歉，您没有这项管理权限！");
    return true;
  }
  const WORD tableId = request.wTableID;
  // The range is tested before the number is used to reach a table. The game must still be running
  // with its betting unsettled, or no result would come to settle the loaded bets.
  if (tableId >= CRoomServerState::TABLE_COUNT || !m_Room.Table(tableId).Playing() ||
      m_Room.Table(tableId).bets.Status() >= CTableBets::SETTLED) {
    m_Out.Refuse(member, u"该桌没有进行中的竞猜，不能加载竞猜记录。");
    return true;
  }
  // wRecordTable is the table the bets were left at, and tableId the one that takes them over. A
  // record table out of range gives an empty list and so the same refusal as a table with nothing
  // left. The checks on the target stand above this call, so a refused order takes no leftovers.
  const std::vector<CTableBets::tagBet> leftovers =
      request.wRecordTable < CRoomServerState::TABLE_COUNT ? m_Ledger.TakeLeftovers(request.wRecordTable, tableId)
                                         : std::vector<CTableBets::tagBet>();
  if (leftovers.empty()) {
    m_Out.Refuse(member, u"没有该桌遗留的竞猜记录。");
    return true;
  }
  // The game's result settles them with its own bets.
  m_Room.Table(tableId).bets.CarryOver(leftovers);
  // The list is built after the carry-over, so the table gets its own bets and the loaded ones
  // together.
  const std::vector<BYTE> list = BetList(tableId);
  m_Out.SendToTable(tableId, MDM_GR_GAME, SUB_S_BET_USER_LIST, list.data(), list.size());
  member.session->SendUnit(MDM_GR_MANAGE, SUB_GR_LOAD_BETS_DONE);
  return true;
}

bool CRoomBetDesk::OnSettleLeftoverBets(tagRoomMember& member, const std::vector<BYTE>& data) {
  // This order has no content, so any data makes it malformed.
  if (!data.empty()) return false;
  if (member.standing.masterOrder < ORDER_ROOM) {
    m_Out.Refuse(member, u"抱歉，您没有这项管理权限！");
    return true;
  }
  // No game will settle them: every stake goes back.
  std::vector<CTableBets::tagBet> refunded;
  // On failure the order ends here, and no silver is announced.
  if (!m_Ledger.RefundLeftovers(refunded)) {
    m_Out.Refuse(member, u"遗留竞猜记录处理失败，请稍后再试。");
    return true;
  }
  std::vector<DWORD> bettors;
  for (const CTableBets::tagBet& bet : refunded) bettors.push_back(bet.userId);
  m_Out.SendSilvers(std::move(bettors));
  member.session->SendUnit(MDM_GR_MANAGE, SUB_GR_SETTLE_LEFTOVER_BETS);
  return true;
}
