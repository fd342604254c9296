// The room's quick seat, the checks before any seat search, the grid's
// right click, refused requests and the own seat conditions (3,1).

#include <cstring>
#include <string>

#include "lobby/room/CRoomSeating.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/room/ITableViewFrame.h"
#include "lobby/room/RoomRecordRead.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/WinDialog.h"
#include "protocol/CPacketItemWriter.h"
#include "protocol/UserRuleRecords.h"

// The checks run from silent to spoken: a room out of service or a request still pending refuses
// without a word, while a running game and a match room each show a message.
bool CRoomSeating::CanSeekSeat() {
  if (m_Host.GetSeatServiceStatus() != ServiceStatus_ServiceIng)
    return false;
  // A pending request counts only when both its table and its chair are set.
  if (m_wReqTableID != INVALID_TABLE && m_wReqChairID != INVALID_CHAIR)
    return false;
  IClientUserItem* me = m_Host.GetSeatSelfUser();
  // Relies on the order of the status values: US_PLAYING and every status numbered above it block
  // the search.
  if (me != nullptr && me->GetUserStatus() >= US_PLAYING) {
    m_Host.ShowSeatMessage(u"您正在游戏中，暂时不能离开，请先结束当前游戏！", MB_ICONINFORMATION, 30);
    return false;
  }
  if (m_Host.IsSeatMatchRoom()) {
    m_Host.ShowSeatMessage(u"比赛房间不能申请段位竞技！", MB_ICONINFORMATION, 30);
    return false;
  }
  return true;
}

void CRoomSeating::QuickSeat() {
  // In an anonymous room no table is searched or shown. The request goes out naming neither table
  // nor chair.
  if ((m_Host.GetSeatServerRule() & SERVER_RULE_ANONYMOUS) != 0) {
    TrySitDown(INVALID_TABLE, INVALID_CHAIR, 0);
    return;
  }
  tagSearchTable search{};
  search.bAllNull = 1;
  search.bFilterPass = 1;
  // The search begins one past the table found last time, so repeated presses move through the
  // room. After table 4 the next search starts at 5.
  search.wStartTableID = WORD(m_wLastSeatTable + 1);
  FindFreeSeat(search);
  m_wLastSeatTable = search.wResultTableID;
  if (search.wResultTableID == INVALID_TABLE) {
    m_Host.ShowSeatMessage(u"抱歉，现在暂时没有可以新建的游戏桌，请稍后再次尝试！", MB_ICONINFORMATION, 30);
    return;
  }
  m_TableFrame.EnsureVisibleTable(search.wResultTableID);
  m_TableFrame.FlashChair(search.wResultTableID, search.wResultChairID);
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  // The found chair is scrolled into view and flashed in any case, but the seat is requested only
  // when the direct-join setting is exactly 1. Otherwise the user still has to choose it.
  if (parameter != nullptr && parameter->m_bAutoJoinDirect == 1)
    TrySitDown(search.wResultTableID, search.wResultChairID, 1);
}

// Returns 0xFFFF when no real chair was hit and 0 when one was. An empty chair also returns 0,
// though no menu opens.
WORD CRoomSeating::OnRButtonHitTable(WORD table, WORD chair) {
  if (table == INVALID_TABLE || chair == INVALID_CHAIR || chair == TABLE_ENTER_CHAIR)
    return 0xFFFF;
  if (IClientUserItem* user = m_TableFrame.GetClientUserItem(table, chair))
    m_Host.ShowSeatUserMenu(user);
  return 0;
}

bool CRoomSeating::OnRequestFailure(const BYTE* data, WORD size) {
  // The pending seat is taken back before any text is shown, so a refusal without text still frees
  // the room for a new request.
  UndoPendingSeat();
  const std::u16string text = ReadRoomText(data + 4, std::size_t(size - 4) / 2);
  if (!text.empty())
    m_Host.ShowSeatMessage(text.c_str(), MB_ICONINFORMATION, 30);
  return true;
}

// Builds a fixed head followed by optional items. Each limit is filled in together with its flag,
// so an unset flag leaves its values zero.
void CRoomSeating::SendUserRule() {
  BYTE buffer[sizeof(CMD_GR_UserRule) + USER_RULE_ITEMS_LIMIT] = {};
  const tagSeatRule rule = m_Host.GetSeatRule();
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
  // The head is copied only now, after all flags are set. A later change to head would not reach
  // the packet.
  std::memcpy(buffer, &head, sizeof head);
  CPacketItemWriter items(buffer + sizeof head, USER_RULE_ITEMS_LIMIT);
  WCHAR password[TABLE_PASSWORD_LENGTH] = {};
  // The password is added only if the server rule does not forbid it and a non-empty one is
  // configured.
  if ((m_Host.GetSeatServerRule() & SERVER_RULE_NO_RULE_PASSWORD) == 0 && m_Host.GetServerTablePassword(password) &&
      password[0] != 0) {
    password[TABLE_PASSWORD_LENGTH - 1] = 0;
    items.AddPacket(password, USER_RULE_ITEM_PASSWORD);
  }
  // Only the head and the bytes the items used are sent, not the whole buffer.
  m_Host.SendSeatData(MDM_GR_USER, SUB_GR_USER_RULE, buffer, WORD(sizeof head + items.GetUsedSize()));
}
