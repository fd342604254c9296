#include <cstring>

#include "lobby/room/CServerViewItem.h"
#include "lobby/room/UserRuleRecords.h"
#include "lobby/shell/CPacketItemWriter.h"

// The user rule (3,1): the seat conditions and, unless the server refuses
// it, the table password.

void CServerViewItem::SendUserRule() {
  BYTE buffer[sizeof(CMD_GR_UserRule) + USER_RULE_ITEMS_LIMIT] = {};
  const tagSeatRule rule = GetSeatRule();
  CMD_GR_UserRule head{};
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
  if ((m_dwServerRule & SERVER_RULE_NO_RULE_PASSWORD) == 0 && GetServerTablePassword(password) && password[0] != 0) {
    password[TABLE_PASSWORD_LENGTH - 1] = 0;
    items.AddPacket(password, USER_RULE_ITEM_PASSWORD);
  }
  SendSeatData(MDM_GR_USER, SUB_GR_USER_RULE, buffer, WORD(sizeof head + items.GetUsedSize()));
}
