#pragma once
// The players' stakes of a game with stakes: taken as it starts, where a
// stake that cannot be taken leaves the game without; paid out as it ends,
// filling the end record's silver changes and its stake outcome.

#include "service/CAccountBook.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"
#include "service/CStakeLedger.h"

class CRoomStakeKeeper {
public:
  CRoomStakeKeeper(CRoomServerState& room, CRoomServerOutput& out, CAccountBook& accounts, CStakeLedger& ledger)
      : m_Room(room), m_Out(out), m_Accounts(accounts), m_Ledger(ledger) {}

  void TakeStakes(WORD tableId);
  void SettleStakes(WORD tableId, const CTableReferee::tagOutcome& outcome, CMD_S_GameEnd* end);

private:
  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CAccountBook& m_Accounts;
  CStakeLedger& m_Ledger;
};
