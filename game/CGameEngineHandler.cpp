/*
 * Gives the engine's parts one common way to the framework, the windows and the shared table
 * state. Most calls pass straight through to the framework, which is fetched from the host on each
 * use, so no window pointer is kept here. The board operations keep two holders of the position in
 * step: the move list in the table state and the board that draws it. Parts call PlaceOnBoard
 * first and hand the number it returns to Follow, which moves the view to that stone.
 */
#include "game/CGameEngineHandler.h"

#include "game/CGameClientView.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/CGameFrameEngine.h"
#include "platform/tablecraft/MessageBoxResponder.h"
#include "platform/win32/WinResource.h"

using namespace GameEngine;

CChessBoard& CGameEngineHandler::Board() const { return View().m_ChessBoard; }

CGameFrame& CGameEngineHandler::Frame() const { return *Framework().GetGameFrame(); }

WORD CGameEngineHandler::GetTableID() const { return Framework().GetTableID(); }

WORD CGameEngineHandler::GetMeChairID() const { return Framework().GetMeChairID(); }

bool CGameEngineHandler::IsLookonMode() const { return Framework().IsLookonMode(); }

IClientUserItem* CGameEngineHandler::GetTableUserItem(WORD chair) const { return Framework().GetTableUserItem(chair); }

const tagGameRuleInfo& CGameEngineHandler::RoomDefaultRule() const {
  // The frame hands out the room's rule as raw bytes and the cast reads them in place, so the
  // sizes must agree or the build stops. The result refers to the frame's own storage.
  static_assert(ROOM_RULE_SIZE == sizeof(tagGameRuleInfo));
  return *reinterpret_cast<const tagGameRuleInfo*>(Frame().GetRoomDefaultGameRule());
}

bool CGameEngineHandler::IsMatchRoom() const { return Frame().GetMatchRoomFlag() == 1; }

bool CGameEngineHandler::SendSocketData(WORD sub) const { return Framework().SendSocketData(sub); }

bool CGameEngineHandler::SendSocketData(WORD sub, const void* data, WORD size) const {
  return Framework().SendSocketData(sub, data, size);
}

void CGameEngineHandler::ActiveGameFrame() const { Framework().ActiveGameFrame(); }

void CGameEngineHandler::SetGameClock(WORD chair, UINT clockID, UINT seconds) const {
  Framework().SetGameClock(chair, clockID, seconds);
}

void CGameEngineHandler::KillGameClock(UINT clockID) const { Framework().KillGameClock(clockID); }

void CGameEngineHandler::SetTimer(UINT_PTR id, UINT elapseMs) const { Framework().SetTimer(id, elapseMs); }

void CGameEngineHandler::KillTimer(UINT_PTR id) const { Framework().KillTimer(id); }

// Any answer other than yes, such as closing the box, counts as a refusal.
bool CGameEngineHandler::Confirm(LPCTSTR text) const {
  return Framework().ShowMessageBox(text, MESSAGE_BOX_YES_NO_QUESTION, 0) == MESSAGE_BOX_ANSWER_YES;
}

int CGameEngineHandler::AskNumber(LPCTSTR prompt, UINT minimum, UINT maximum, UINT preset, bool mustAnswer) const {
  // Owned by the game window, which is in front again when it ends.
  CDlgNumberEdit dialog(&View());
  dialog.InitInfo(prompt, minimum, maximum, preset, mustAnswer);
  const INT_PTR result = dialog.DoModal();
  UseStonewickResources();
  return static_cast<int>(result);
}

BYTE CGameEngineHandler::PlaceOnBoard(BYTE x, BYTE y, BYTE kind) const {
  // NOTE: a point off the board is ignored, so that nothing is written
  // past the board's arrays.
  if (!OnBoard(x, y)) return 0;
  // The move list comes first because its number for the stone is what the board draws.
  const BYTE number = m_Table.m_GameLogic.PlaceStone(x, y, kind);
  CChessBoard& board = Board();
  board.SetChess(x, y, kind, number);
  board.SetChessFocus(x, y);
  return number;
}

// Replaces the earlier alternatives in both holders; a record with nothing after its head leaves
// both lists empty.
void CGameEngineHandler::TakeAlterations(const void* data, WORD size, WORD headSize) const {
  CDArray<tagAlterationInfo> alterations;
  const BYTE* points = static_cast<const BYTE*>(data) + headSize;
  // Reads x and y pairs. With 6 bytes after the head, at takes 0, 2 and 4, which gives three
  // points; with 7 bytes the odd last one is not read.
  for (WORD at = 0; at + sizeof(tagAlterationInfo) <= static_cast<WORD>(size - headSize); at += 2) {
    alterations.Add(tagAlterationInfo{points[at], points[at + 1]});
  }
  m_Table.m_GameLogic.SetAlterations(alterations);
  Board().SetAlterations(alterations);
}

// The step is stored in the table state as well, because the move viewer counts on from there.
// Callers that repaint later themselves pass false.
void CGameEngineHandler::Follow(BYTE step, bool repaint) const {
  m_Table.m_cbViewStep = step;
  Board().SetViewStep(step);
  if (repaint) Board().UpdateBoard();
}

void CGameEngineHandler::ClearBoardMarks() const {
  CChessBoard& board = Board();
  board.ShowFiveLine(false, 0, 0, 0, 0);
  board.ShowForbidden(false, 0, 0);
  board.UpdateBoard();
}

void CGameEngineHandler::SendStone(BYTE x, BYTE y, BYTE kind, BYTE number) const {
  const CMD_C_PlaceStone stone{x, y, kind, number};
  SendSocketData(SUB_C_PLACE_STONE, &stone, sizeof(stone));
}

void CGameEngineHandler::ClearHoverPoint() const { Board().SetSelectMode(0); }

// Does nothing for a spectator or out of turn, so message handlers can call it without a test once
// the current user is stored.
void CGameEngineHandler::HandOverTurn() const {
  if (IsPlayer() && IsMyTurn()) {
    ActiveGameFrame();
    Board().SetSelectMode(1);
  }
}

void CGameEngineHandler::ShowLectureButtons() const {
  CGameClientView& view = View();
  for (UINT id : {IDC_SWAP, IDC_PASS, IDC_DRAW, IDC_RESIGN, IDC_UNDO, IDC_ADD_TIME, IDC_ANALYSE}) view.GetButtons().Enable(id, false);
  view.GetButtons().Show(IDC_UNDO, false);
  view.GetButtons().Show(IDC_BACK, true);
  // Walks the ids from the first to the last record button, so these ids have to stay consecutive
  // in the resources.
  for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) {
    view.GetButtons().Enable(id, true);
    view.GetButtons().Show(id, true);
  }
  m_Table.m_nLectureIdle = 0;
}

void CGameEngineHandler::OpenRuleDialog(const tagGameRuleInfo& rule) const {
  CDlgRuleOption& dialog = View().m_DlgRuleOption;
  dialog.m_cbRoomRuleType = RoomDefaultRule().cbRuleType;
  // The dialog window is created on first use and kept; later calls refresh its controls. The rule
  // is filled in afterwards in both cases, when the controls exist.
  if (dialog.IsCreated()) {
    dialog.UpdateRuleControls();
  } else {
    dialog.Create(&View());
  }
  dialog.SetRuleInfo(rule, Frame().GetMatchRoomFlag());
  dialog.ShowDialog();
}

void CGameEngineHandler::ShowRuleDialog() const {
  View().SetGameRuleInfo(m_Table.m_GameRuleInfo);
  OpenRuleDialog(m_Table.m_GameRuleInfo);
  CSoundPlayer::Play(SOUND_RULE);
}
