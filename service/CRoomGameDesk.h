#pragma once
// The tables' games: a player's readiness (200,2) and the rule he proposes,
// the start once both are ready, the game's own commands (main 100) checked
// by the table's referee, the move lists (100,30), and the end of a game
// with its journal, stakes, bets and records.

#include <functional>
#include <vector>

#include "service/CAccountBook.h"
#include "service/CGameJournal.h"
#include "service/CRoomBetDesk.h"
#include "service/CRoomHostedMatch.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomStakeKeeper.h"
#include "service/CRoomServerState.h"
#include "service/CRoomTitleDesk.h"

class CRoomGameDesk {
public:
  // Called with a table whose game has ended and been told.
  using GameEndHook = std::function<void(WORD tableId)>;

  CRoomGameDesk(CRoomServerState& room, CRoomServerOutput& out, CAccountBook& accounts, CGameJournal& journal, CRoomStakeKeeper& stakes,
             CRoomBetDesk& bets, CRoomTitleDesk& titles, CRoomHostedMatch& hostedMatch, GameEndHook afterGameEnd)
      : m_Room(room), m_Out(out), m_Accounts(accounts), m_Journal(journal), m_Stakes(stakes), m_Bets(bets),
        m_Titles(titles), m_HostedMatch(hostedMatch), m_AfterGameEnd(std::move(afterGameEnd)) {}

  bool OnReady(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnGameCommand(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data);
  // The move list of every table the user is at: each list names its table.
  bool OnMoveListRequest(tagRoomMember& member, const std::vector<BYTE>& data);

  // Sends what the table's referee has to say, and ends its game when it
  // is over.
  void FlushReferee(WORD tableId);
  // The player leaves his running game, which he loses.
  void ForfeitLeaving(const tagRoomMember& player);
  // Ends every running game as unfinished.
  void EndAllGames();
  // Runs the running games' clocks.
  void TickTables(DWORD now);

private:
  void StartGame(WORD tableId);
  // The rule a table plays from a ready player's proposal.
  tagGameRuleInfo AgreedRule(const tagGameRuleInfo& proposed) const;
  // A ready player's rule goes on offer to his opponent, whose readiness
  // counts only for the same rule.
  void ProposeRule(const tagRoomMember& member, const tagGameRuleInfo& agreed);
  void EndGame(WORD tableId, const CTableReferee::tagOutcome& outcome);
  void FinishJournal(tagRoomTable& table, const CTableReferee::tagOutcome& outcome);

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CAccountBook& m_Accounts;
  CGameJournal& m_Journal;
  CRoomStakeKeeper& m_Stakes;
  CRoomBetDesk& m_Bets;
  CRoomTitleDesk& m_Titles;
  CRoomHostedMatch& m_HostedMatch;
  GameEndHook m_AfterGameEnd;
};
