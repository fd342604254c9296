/*
 * Lets a user with a nonzero master order switch the board's edit mode and send the operations
 * picked in a dialog to the server. Both handlers check the order first and do nothing without it.
 * The edit flag lives in the shared table state, while a dialog result becomes at most one manager
 * message.
 */
#include "game/CGameOperatorCommands.h"

#include <cstring>

#include "game/CDlgOperateGame.h"
#include "game/CGameClientView.h"
#include "game/GameEngineSupport.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/IGameFrameService.h"

using namespace GameEngine;

bool CGameOperatorCommands::IsMaster() const {
  IClientUserItem* me = FrameService().GetSelfUserItem();
  return me != nullptr && me->GetMasterOrder() != 0;
}

LRESULT CGameOperatorCommands::OnViewManagerEditMode(WPARAM, LPARAM) {
  if (!IsMaster()) return 0;
  m_Table.m_bManagerEdit = m_Table.m_bManagerEdit ? 0 : 1;
  if (m_Table.m_bManagerEdit) {
    Board().SetSelectMode(1);
  } else {
    ClearHoverPoint();
  }
  if (IsOneOf(m_Table.m_GameRuleInfo.cbGameMode, {GAME_MODE_BROADCAST, GAME_MODE_PUZZLE, GAME_MODE_BETTING})) {
    // The loop needs consecutive button ids: each id from IDC_BLACK_MODE to IDC_OPEN_MANUAL is
    // switched.
    for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) View().GetButtons().Enable(id, m_Table.m_bManagerEdit != 0);
  }
  return 0;
}

LRESULT CGameOperatorCommands::OnViewManagerOperation(WPARAM, LPARAM) {
  IClientUserItem* me = FrameService().GetSelfUserItem();
  if (me == nullptr || me->GetMasterOrder() == 0) return 0;
  CDlgOperateGame dialog;
  const INT_PTR result = dialog.DoModal();
  const WORD table = GetTableID();
  switch (result) {
    case CDlgOperateGame::RESULT_DESCRIPTION: {
      CMD_GR_GameDescription description{table, {}};
      // Copies the full size of the message field, so the dialog's buffer has to be at least that
      // long.
      std::memcpy(description.szDescription, dialog.m_szDescription, sizeof(description.szDescription));
      FrameService().SendFrameData(MDM_GR_MANAGER, SUB_GR_GAME_DESCRIPTION, &description, sizeof(description));
      break;
    }
    case CDlgOperateGame::RESULT_CONCLUDE_BET:
      FrameService().SendFrameData(MDM_GR_MANAGER, SUB_GR_STOP_BETTING, &table, sizeof(table));
      break;
    case CDlgOperateGame::RESULT_CONCLUDE_GAME: {
      const CMD_GR_GameResult gameResult{table, dialog.m_cbGameResult};
      FrameService().SendFrameData(MDM_GR_MANAGER, SUB_GR_GAME_RESULT, &gameResult, sizeof(gameResult));
      break;
    }
    case CDlgOperateGame::RESULT_DISMISS_ALL:
      FrameService().SendFrameData(MDM_GR_MANAGER, SUB_GR_DISMISS_ALL_GAMES, nullptr, 0);
      break;
    case CDlgOperateGame::RESULT_LOAD_BET_RECORD: {
      // The box ran a nested loop: the order is read again.
      IClientUserItem* self = FrameService().GetSelfUserItem();
      // Loading a bet record needs order 4 or higher, while 1 is enough for the other operations.
      // The null test is repeated because the item is fetched anew.
      if (self == nullptr || self->GetMasterOrder() < 4) break;
      const CMD_GR_LoadBetRecord load{table, dialog.m_wRecordTable};
      FrameService().SendFrameData(MDM_GR_MANAGER, SUB_GR_LOAD_BET_RECORD, &load, sizeof(load));
      break;
    }
    default:
      break;
  }
  return 0;
}
