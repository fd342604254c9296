// The lookers-on's bets: taken while a stage is open, with the bettor's
// silver taken at once, and settled when the game ends.
#include <algorithm>

#include "game/GameMessages.h"
#include "lobby/room/GameServerRecords.h"
#include "lobby/room/NoticeRecords.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"
#include "service/RecordFields.h"

namespace {

constexpr WORD MDM_GF_GAME = 100;

// The game window's sub that announces a betting status.
WORD StatusSub(BYTE status) {
  switch (status) {
    case CTableBets::STAGE_ONE_OPEN: return SUB_S_BET_START_1;
    case CTableBets::STAGE_TWO_OPEN: return SUB_S_BET_START_2;
    case CTableBets::STAGE_TWO_CLOSED: return SUB_S_BET_PAUSE;
    case CTableBets::SETTLED: return SUB_S_BET_END;
    default: return SUB_S_BET_DISMISS;
  }
}

}  // namespace

void CGameRoom::OpenBets(WORD tableId) {
  m_Tables[tableId]->bets.Open();
  SendToTable(tableId, MDM_GF_GAME, SUB_S_BET_START_1, &tableId, sizeof tableId);
}

void CGameRoom::CloseBets(WORD tableId) {
  if (const auto status = m_Tables[tableId]->bets.Close())
    SendToTable(tableId, MDM_GF_GAME, StatusSub(*status), &tableId, sizeof tableId);
}

void CGameRoom::FollowBets(WORD tableId) {
  tagTable& table = *m_Tables[tableId];
  if (const auto status = table.bets.Follow(table.referee.Logic().m_ChessManualArray.m_nElementCount))
    SendToTable(tableId, MDM_GF_GAME, StatusSub(*status), &tableId, sizeof tableId);
}

bool CGameRoom::OnBet(tagMember& member, const std::vector<BYTE>& data) {
  tagBetSubmit request{};
  if (!ReadExact(data, request)) return false;
  // Only a looker-on of a running game bets, and only his own silver; the
  // bet names no table, so it goes to the first watched game that takes it.
  if (request.dwUserID != member.account.userId) return true;
  const WORD* watched = std::find_if(member.lookonTable, member.lookonTable + MAX_LOOKON_TABLE, [&](WORD t) {
    return t < TABLE_COUNT && t != member.table && m_Tables[t]->gameState == TABLE_STATE_PLAYING &&
           m_Tables[t]->bets.Accepts(request.dwUserID, request.cbStage, request.cbSide, request.lAmount);
  });
  if (watched == member.lookonTable + MAX_LOOKON_TABLE) return true;
  const WORD tableId = *watched;
  tagTable& table = *m_Tables[tableId];
  if (!m_Accounts.ChangeSilver(request.dwUserID, -request.lAmount)) {
    Refuse(member, u"您的银两不足，不能参与竞猜。");
    return true;
  }
  const tagUserBetRecord record = table.bets.Place(
      tableId, {request.dwUserID, member.account.nickname, request.cbStage, request.cbSide, request.lAmount});
  SendToTable(tableId, MDM_GF_GAME, SUB_S_USER_BET, &record, sizeof record);
  SendSilver(request.dwUserID);
  return true;
}

void CGameRoom::SettleBets(WORD tableId, const CTableReferee::tagOutcome& outcome) {
  tagTable& table = *m_Tables[tableId];
  if (table.bets.Status() >= CTableBets::SETTLED) return;
  std::optional<BYTE> side;
  if (outcome.winner < CHAIR_COUNT)
    side = outcome.winner == table.referee.BlackChair() ? CTableBets::SIDE_BLACK : CTableBets::SIDE_WHITE;
  else if (outcome.reason == CTableReferee::END_DRAW && !outcome.cancelled)
    side = CTableBets::SIDE_DRAW;
  std::vector<DWORD> bettors;
  for (const CTableBets::tagPayout& payout : table.bets.Settle(side)) {
    if (payout.paid > 0) m_Accounts.ChangeSilver(payout.userId, payout.paid);
    bettors.push_back(payout.userId);
    const auto found = m_Members.find(payout.userId);
    if (found == m_Members.end() || found->second->session == nullptr) continue;
    const tagBetResult result{tableId, payout.stage, payout.shown, payout.result};
    found->second->session->SendUnit(MDM_GR_BET, SUB_GR_BET_RESULT, &result, sizeof result);
  }
  SendToTable(tableId, MDM_GF_GAME, StatusSub(table.bets.Status()), &tableId, sizeof tableId);
  std::sort(bettors.begin(), bettors.end());
  bettors.erase(std::unique(bettors.begin(), bettors.end()), bettors.end());
  for (DWORD userId : bettors) SendSilver(userId);
}

void CGameRoom::SendBets(const tagMember& member, WORD tableId) {
  const tagTable& table = *m_Tables[tableId];
  if (table.bets.Status() == CTableBets::NO_BETTING) return;
  member.session->SendUnit(MDM_GF_GAME, StatusSub(table.bets.Status()), &tableId, sizeof tableId);
  std::vector<BYTE> list(reinterpret_cast<const BYTE*>(&tableId), reinterpret_cast<const BYTE*>(&tableId) + sizeof tableId);
  for (const CTableBets::tagBet& bet : table.bets.Bets()) {
    tagBetListEntry entry{{}, bet.stage, bet.side, bet.amount};
    SET_RECORD_TEXT(entry, szName, bet.name);
    const BYTE* at = reinterpret_cast<const BYTE*>(&entry);
    list.insert(list.end(), at, at + sizeof entry);
  }
  member.session->SendUnit(MDM_GF_GAME, SUB_S_BET_USER_LIST, list.data(), list.size());
}

void CGameRoom::SendSilver(DWORD userId) {
  const auto found = m_Members.find(userId);
  const auto account = m_Accounts.FindByUserId(userId);
  if (found == m_Members.end() || !account) return;
  found->second->account.silver = account->silver;
  for (const auto& [id, other] : m_Members)
    if (other->session != nullptr) SendUserScore(*other->session, *found->second);
}
