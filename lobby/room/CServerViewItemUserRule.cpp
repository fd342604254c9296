/*
 * Gathers the seat conditions from the lobby and game parameters and the table password from the
 * server parameters, then packs them into one packet for the server. SendUserRule drives the rest:
 * it fills a fixed head whose flag bits tell which conditions apply, appends the password as an
 * optional item, and sends the bytes in use.
 */
#include <algorithm>
#include <cstring>

#include "lobby/room/CServerViewItem.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "protocol/CPacketItemWriter.h"
#include "protocol/UserRuleRecords.h"

// The user rule (3,1): the seat conditions and, unless the server refuses
// it, the table password; and where they come from: the lobby's settings,
// the kind's and the server's.

tagSeatRule CServerViewItem::GetSeatRule() const {
  tagSeatRule rule;
  if (CParameterGlobal* parameter = CParameterGlobal::GetInstance())
    rule.bRefuseDetested = parameter->m_bRefuseDetested == 1;
  // Without game parameters the limits keep the defaults of tagSeatRule.
  if (m_pParameterGame != nullptr) {
    rule.bLimitWinRate = m_pParameterGame->m_bLimitWinRate != 0;
    rule.wMinWinRate = m_pParameterGame->m_wMinWinRate;
    rule.bLimitScore = m_pParameterGame->m_bLimitGameScore != 0;
    rule.lMaxScore = m_pParameterGame->m_lMaxGameScore;
    rule.lMinScore = m_pParameterGame->m_lMinGameScore;
  }
  return rule;
}

bool CServerViewItem::GetServerTablePassword(WCHAR (&password)[TABLE_PASSWORD_LENGTH]) const {
  // A password that is switched off or empty gives false and leaves the caller's buffer untouched.
  if (m_pParameterServer == nullptr || m_pParameterServer->m_bTakePassword == 0 ||
      m_pParameterServer->m_szPassword[0] == 0)
    return false;
  // The copy takes the whole array, so equal lengths keep it inside the caller's buffer.
  static_assert(TABLE_PASSWORD_LENGTH == SERVER_TABLE_PASSWORD_LENGTH);
  std::copy(std::begin(m_pParameterServer->m_szPassword), std::end(m_pParameterServer->m_szPassword), password);
  return true;
}

void CServerViewItem::SendUserRule() {
  BYTE buffer[sizeof(CMD_GR_UserRule) + USER_RULE_ITEMS_LIMIT] = {};
  const tagSeatRule rule = GetSeatRule();
  CMD_GR_UserRule head{};
  if (CParameterGlobal* parameter = CParameterGlobal::GetInstance(); parameter != nullptr && parameter->m_bRoomRuleOption == 1)
    head.cbRuleFlags |= USER_RULE_OPTION;
  if (rule.bLimitWinRate) {
    head.cbRuleFlags |= USER_RULE_WIN_RATE;
    head.wMinWinRate = rule.wMinWinRate;
  }
  if (rule.bLimitScore) {
    head.cbRuleFlags |= USER_RULE_SCORE;
    head.lMaxScore = rule.lMaxScore;
    head.lMinScore = rule.lMinScore;
  }
  std::memcpy(buffer, &head, sizeof head);
  CPacketItemWriter items(buffer + sizeof head, USER_RULE_ITEMS_LIMIT);
  WCHAR password[TABLE_PASSWORD_LENGTH] = {};
  if ((GetServerRule() & SERVER_RULE_NO_RULE_PASSWORD) == 0 && GetServerTablePassword(password) && password[0] != 0) {
    // The array was copied whole and may lack a terminator, so the last character is forced to
    // zero.
    password[TABLE_PASSWORD_LENGTH - 1] = 0;
    items.AddPacket(password, USER_RULE_ITEM_PASSWORD);
  }
  // The length covers the head and the items written, not the whole buffer.
  SendSeatData(MDM_GR_USER, SUB_GR_USER_RULE, buffer, WORD(sizeof head + items.GetUsedSize()));
}
