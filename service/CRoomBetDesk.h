#pragma once
// The lookers-on's bets: taken while a stage is open, with the bettor's
// silver taken at once, and settled when the game ends. Bets left over
// from an earlier run of the service (CBetLedger) are an administrator's
// to load onto a running game or to refund.

#include <vector>

#include "service/CBetLedger.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"

class CRoomBetDesk {
public:
  CRoomBetDesk(CRoomServerState& room, CRoomServerOutput& out, CBetLedger& ledger) : m_Room(room), m_Out(out), m_Ledger(ledger) {}

  void OpenBets(WORD tableId);
  // Moves the betting on as the stones go down.
  void FollowBets(WORD tableId);
  // Closes a running game's betting before its stones would.
  void CloseBets(WORD tableId);
  void SettleBets(WORD tableId, const CTableReferee::tagOutcome& outcome);
  // The betting status and every bet, for a newcomer among the lookers-on.
  void SendBets(const tagRoomMember& member, WORD tableId);
  // A looker-on's bet (100,40).
  bool OnBet(tagRoomMember& member, const std::vector<BYTE>& data);
  // Bets no game settled in an earlier run of the service: loaded onto a
  // running game, or refunded (main 6).
  bool OnLoadLeftoverBets(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnSettleLeftoverBets(tagRoomMember& member, const std::vector<BYTE>& data);

private:
  // Every bet of the table's game, as the bet list record.
  std::vector<BYTE> BetList(WORD tableId) const;

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CBetLedger& m_Ledger;
};
