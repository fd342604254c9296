#pragma once
// The base of the engine's parts: the table's state, its framework and
// windows, and the board operations that every part shares.

#include "game/CGameTableState.h"
#include "game/IGameTableHost.h"
#include "platform/mfc/CString.h"

class CChessBoard;
class CGameFrame;
class IClientUserItem;

class CGameEngineHandler {
protected:
  CGameEngineHandler(IGameTableHost& host, CGameTableState& table) : m_Host(host), m_Table(table) {}
  ~CGameEngineHandler() = default;

  CGameClientView& View() const { return m_Host.View(); }
  CGameUserView& UserView() const { return m_Host.UserView(); }
  CChessBoard& Board() const;
  CGameFrameEngine& Framework() const { return m_Host.Framework(); }
  CGameFrame& Frame() const;
  IGameFrameService& FrameService() const { return m_Host.FrameService(); }

  WORD GetTableID() const;
  WORD GetMeChairID() const;
  bool IsLookonMode() const;
  bool IsPlayer() const { return !IsLookonMode(); }
  bool IsMyTurn() const { return m_Table.m_wCurrentUser == GetMeChairID(); }
  IClientUserItem* GetTableUserItem(WORD chair) const;
  BYTE MoveCount() const { return m_Table.StonesOnBoard(); }
  const tagGameRuleInfo& RoomDefaultRule() const;
  bool IsMatchRoom() const;

  bool SendSocketData(WORD sub) const;
  bool SendSocketData(WORD sub, const void* data, WORD size) const;
  void ActiveGameFrame() const;
  void SetGameClock(WORD chair, UINT clockID, UINT seconds) const;
  void KillGameClock(UINT clockID) const;
  void SetTimer(UINT_PTR id, UINT elapseMs) const;
  void KillTimer(UINT_PTR id) const;
  void SystemText(const CString& text) const { m_Host.SystemText(text); }
  void NoticeText(const CString& text) const { m_Host.NoticeText(text); }
  void ColorText(const CString& text) const { m_Host.ColorText(text); }
  bool Confirm(LPCTSTR text) const;
  // Number entry; a negative result is a cancel.
  int AskNumber(LPCTSTR prompt, UINT minimum, UINT maximum, UINT preset, bool mustAnswer) const;

  // A stone on the board and in the move list; 0 for a point off the board.
  BYTE PlaceOnBoard(BYTE x, BYTE y, BYTE kind) const;
  // The fifth-move alternatives that follow a record's head go to the move
  // list and the board.
  void TakeAlterations(const void* data, WORD size, WORD headSize) const;
  // The board shows move step.
  void Follow(BYTE step, bool repaint) const;
  void ClearBoardMarks() const;
  // A stone, a pass or a free placement to the server.
  void SendStone(BYTE x, BYTE y, BYTE kind, BYTE number) const;
  void ClearHoverPoint() const;
  // A player to move gets the window and the board's input.
  void HandOverTurn() const;
  // The lecturer's buttons: no game buttons, the step-back and the record
  // buttons; the idle count starts again.
  void ShowLectureButtons() const;
  // The rule dialog on a rule, in front.
  void OpenRuleDialog(const tagGameRuleInfo& rule) const;
  // The window shows the table's rule and the rule dialog opens on it.
  void ShowRuleDialog() const;

  IGameTableHost& m_Host;
  CGameTableState& m_Table;
};
