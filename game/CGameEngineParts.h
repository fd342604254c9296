/*
 * Builds one table's engine parts as plain members and wires them by reference, all on the same
 * host and table state. Parts that work together receive each other in the constructor, so one
 * clock object, for instance, serves the requests and several message handlers.
 */
#pragma once
// The parts of one table's engine, each holding one area of the game, made
// together so that each can reach the few others it works with.

#include "game/CFairPlayCheck.h"
#include "game/CGameBetDesk.h"
#include "game/CGameBoardInput.h"
#include "game/CGameClocks.h"
#include "game/CGameCommands.h"
#include "game/CGameDisplayOptions.h"
#include "game/CGameEndMessages.h"
#include "game/CGameMoveViewer.h"
#include "game/CGameOpeningMessages.h"
#include "game/CGameOpeningRules.h"
#include "game/CGameOpeningSteps.h"
#include "game/CGameOperatorCommands.h"
#include "game/CGameRecordFiles.h"
#include "game/CGameRequests.h"
#include "game/CGameSceneMessages.h"
#include "game/CGameStoneMessages.h"
#include "game/CGameTableMessages.h"

// The parts hold references to their siblings, so a copy of this object would still point into the
// first one; the host and the table state have to outlive it.
class CGameEngineParts {
public:
  CGameEngineParts(IGameTableHost& host, CGameTableState& table)
      : m_OpeningRules(host, table),
        m_Clocks(host, table, m_Options),
        m_Bets(host, table),
        m_FairPlay(host, table),
        m_OpeningSteps(host, table, m_OpeningRules),
        m_Viewer(host, table),
        m_Requests(host, table, m_Clocks, m_OpeningSteps),
        m_TableMessages(host, table, m_OpeningRules, m_Clocks, m_Bets, m_FairPlay),
        m_StoneMessages(host, table, m_OpeningRules, m_Clocks),
        m_OpeningMessages(host, table, m_OpeningRules, m_Clocks),
        m_EndMessages(host, table, m_Clocks, m_FairPlay),
        m_Scene(host, table, m_OpeningRules, m_Clocks, m_Bets, m_FairPlay),
        m_BoardInput(host, table, m_OpeningRules, m_OpeningSteps, m_Viewer, m_Requests),
        m_Commands(host, table, m_Options, m_Viewer),
        m_OperatorCommands(host, table),
        m_RecordFiles(host, table) {}

  // Members are built in the order of declaration, whatever the initialiser list says, and
  // destroyed in reverse. Each part stands below those it is given, as m_Options stands above
  // m_Clocks; keep that order when adding one.
  CGameDisplayOptions m_Options;
  CGameOpeningRules m_OpeningRules;
  CGameClocks m_Clocks;
  CGameBetDesk m_Bets;
  CFairPlayCheck m_FairPlay;
  CGameOpeningSteps m_OpeningSteps;
  CGameMoveViewer m_Viewer;
  CGameRequests m_Requests;
  CGameTableMessages m_TableMessages;
  CGameStoneMessages m_StoneMessages;
  CGameOpeningMessages m_OpeningMessages;
  CGameEndMessages m_EndMessages;
  CGameSceneMessages m_Scene;
  CGameBoardInput m_BoardInput;
  CGameCommands m_Commands;
  CGameOperatorCommands m_OperatorCommands;
  CGameRecordFiles m_RecordFiles;
};
