#include "game/CDlgRuleOption.h"

CDlgRuleOption::CDlgRuleOption() : m_GameRuleInfo(GameRule::DialogDefault()) {}

void CDlgRuleOption::Create(CGameClientView* view) {
  m_pGameClientView = view;
  m_bCreated = true;
}

void CDlgRuleOption::SetRuleInfo(const tagGameRuleInfo& rule, BYTE matchRoom) {
  m_GameRuleInfo = rule;
  m_cbMatchRoom = matchRoom;
}

void CDlgRuleOption::DestroyDialog() {
  m_bCreated = false;
  m_bVisible = false;
}
