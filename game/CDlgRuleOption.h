#pragma once
// The rule dialog of a table: its working copy of the rule, the family of
// rules it offers and whether it is open. Its controls arrive with the
// dialog's own window.

#include "game/GameRuleInfo.h"

class CGameClientView;

class CDlgRuleOption {
public:
  CDlgRuleOption();

  // Creates the dialog's window over the game view (template 153).
  void Create(CGameClientView* view);
  bool IsCreated() const { return m_bCreated; }
  void SetRuleInfo(const tagGameRuleInfo& rule, BYTE matchRoom);
  void UpdateRuleControls() { ++m_nControlUpdates; }
  // Shown and brought to the front.
  void ShowDialog() { m_bVisible = true; }
  void DestroyDialog();

  const tagGameRuleInfo& GetRuleInfo() const { return m_GameRuleInfo; }
  BYTE GetMatchRoom() const { return m_cbMatchRoom; }
  bool IsVisible() const { return m_bVisible; }
  unsigned GetControlUpdates() const { return m_nControlUpdates; }

  // Set when the room default's rule code is 0: the forbidden-point family.
  bool m_bForbiddenFamily = false;
  CGameClientView* m_pGameClientView = nullptr;

private:
  tagGameRuleInfo m_GameRuleInfo;
  BYTE m_cbMatchRoom = 0;
  bool m_bCreated = false;
  bool m_bVisible = false;
  unsigned m_nControlUpdates = 0;
};
