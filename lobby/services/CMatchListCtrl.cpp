/*
 * Lists matches, turning their status, format, rule and time codes into words and keeping the rows
 * in order of status. Each successful insertion starts a short timer, and its tick sorts the list,
 * so a batch of arrivals need not be sorted row by row. Updates find their row by match id and
 * keep the room name already stored there. The text functions are static and depend only on their
 * arguments.
 */
#include "lobby/services/CMatchListCtrl.h"

#include <cstring>

#include "lobby/base/FixedText.h"

namespace {

enum MatchKind : BYTE {
  KindName = 0,
  KindRoom = 1,
  KindTime = 2,
  KindStatus = 3,
  KindPlayers = 4,
  KindFormat = 5,
  KindRule = 6,
  KindTimeLimit = 7,
};

constexpr tagRecordColumn kMatchColumns[] = {
    {TEXT("赛事名称"), 200, KindName},  {TEXT("举办房间"), 150, KindRoom}, {TEXT("时间"), 180, KindTime},
    {TEXT("状态"), 80, KindStatus},     {TEXT("人数"), 60, KindPlayers},   {TEXT("赛制"), 100, KindFormat},
    {TEXT("规则"), 140, KindRule},      {TEXT("时限"), 120, KindTimeLimit},
};
// The status entry's place in kMatchColumns, counted from 0; it must follow if the columns are
// reordered.
constexpr WORD STATUS_COLUMN = 3;

}  // namespace

CMatchListCtrl::CMatchListCtrl() : CRecordListOf(1, kMatchColumns) {}

void CMatchListCtrl::InsertMatchItem(const tagMatchListItem* item) {
  if (item == nullptr || InsertRecord(*item) == nullptr)
    return;
  // Setting a timer that is already running restarts it, so a burst of insertions ends in one
  // sort, about 100 ms after the last. A null item or a failed insertion starts none.
  SetTimer(IDI_RESORT, RESORT_DELAY_MS, nullptr);
}

void CMatchListCtrl::UpdateMatchItem(const tagMatchListItem* item) {
  if (item == nullptr)
    return;
  const tagMatchListItem* kept = SearchMatchItem(item->dwMatchID);
  if (kept == nullptr)
    return;
  tagMatchListItem updated = *item;
  // The room name comes from the kept row, not from the incoming item, so whatever the update
  // carries in that field is dropped. It is copied before UpdateRecord replaces the record that
  // kept points to.
  std::memcpy(updated.szRoomName, kept->szRoomName, sizeof updated.szRoomName);
  UpdateRecord(kept, updated);
}

const tagMatchListItem* CMatchListCtrl::SearchMatchItem(DWORD matchID) const {
  for (int i = 0; i < GetRecordCount(); ++i) {
    const tagMatchListItem* item = GetRecord(i);
    if (item->dwMatchID == matchID)
      return item;
  }
  return nullptr;
}

// Codes 3 and 4 read the same. A code without a case, such as 11, gives an empty cell.
CString CMatchListCtrl::GetStatusText(BYTE status) {
  switch (status) {
    case 0: return TEXT("申请中");
    case 1: return TEXT("报名中");
    case 2: return TEXT("准备中");
    case 3:
    case 4: return TEXT("进行中");
    case 5: return TEXT("预赛");
    case 6: return TEXT("32进16");
    case 7: return TEXT("16进8");
    case 8: return TEXT("四分之一决赛");
    case 9: return TEXT("半决赛");
    case 10: return TEXT("决赛");
    case 98: return TEXT("已结束");
    case 99: return TEXT("已取消");
    default: return CString();
  }
}

CString CMatchListCtrl::GetFormatText(BYTE format) {
  switch (format) {
    case 1: return TEXT("淘汰赛");
    case 2: return TEXT("单循环制");
    case 3: return TEXT("瑞士积分制");
    case 4: return TEXT("番棋制");
    case 5: return TEXT("团体赛");
    case 7: return TEXT("自定义赛制");
    // Unlike the status and rule texts, an unlisted format such as 0 or 6 shows a visible
    // "unknown" text.
    default: return TEXT("未知赛制");
  }
}

CString CMatchListCtrl::GetRuleText(BYTE rule) {
  switch (rule) {
    case 0: return TEXT("三手交换五手多打规则");
    case 1: return TEXT("索索夫规则");
    case 2: return TEXT("塔拉-山口规则");
    case 3: return TEXT("连换规则");
    case 4: return TEXT("上海规则");
    case 5: return TEXT("三手交换五手两打规则");
    case 6: return TEXT("有禁手规则");
    case 7: return TEXT("无禁手规则");
    case 8: return TEXT("无禁手一手交换规则");
    case 9: return TEXT("无禁手两次交换规则");
    case 10: return TEXT("无禁手连换规则");
    case 20: return TEXT("由挑战方指定规则");
    case 21: return TEXT("由双方社团协商规则");
    default: return CString();
  }
}

// The mode decides which numbers are used; the others are ignored. Mode 1 with 60, 5 and 25 gives
// 60 minutes, then 5 minutes for 25 moves; mode 2 with 10 and 5 gives 10 minutes plus 5 seconds a
// move. An unknown mode gives an empty string.
CString CMatchListCtrl::GetTimeLimitText(BYTE mode, WORD baseTime, WORD byoYomiMinutes, WORD byoYomiMoves,
                                         WORD addSeconds) {
  CString text;
  switch (mode) {
    case 0: text.Format(TEXT("%d分钟包干"), int(baseTime)); break;
    case 1: text.Format(TEXT("%d分钟 读秒%d分钟%d步"), int(baseTime), int(byoYomiMinutes), int(byoYomiMoves)); break;
    case 2: text.Format(TEXT("%d分钟 每步加%d秒"), int(baseTime), int(addSeconds)); break;
    default: break;
  }
  return text;
}

bool CMatchListCtrl::ConstructRecordString(const tagMatchListItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
    case KindName: text = FixedText(item.szMatchName, 24); return true;
    case KindRoom: text = FixedText(item.szRoomName, 16); return true;
    case KindTime: text = FixedText(item.szStartTime, 32); return true;
    case KindStatus: text = GetStatusText(item.cbMatchStatus); return true;
    case KindPlayers: text.Format(TEXT("%d"), int(item.wPlayerCount)); return true;
    case KindFormat: text = GetFormatText(item.cbMatchFormat); return true;
    case KindRule: text = GetRuleText(item.cbMatchRule); return true;
    case KindTimeLimit:
      text = GetTimeLimitText(item.cbTimeMode, item.wBaseTime, item.wByoYomiMinutes, item.wByoYomiMoves,
                              item.wAddSeconds);
      return true;
    default: return false;
  }
}

bool CMatchListCtrl::CompareRecords(const tagMatchListItem& item1, const tagMatchListItem& item2, BYTE, bool,
                                    int& result) {
  // Rising status whatever column or direction was asked for.
  result = item1.cbMatchStatus > item2.cbMatchStatus ? 1 : -1;
  return true;
}

void CMatchListCtrl::GetRecordColor(const tagMatchListItem& item, bool selected, COLORREF& text, COLORREF& back) {
  // The red range 3 to 39 is wider than the statuses that have a text. Codes 40 to 97 and those
  // above 99 match no branch and keep the caller's text colour.
  const BYTE status = item.cbMatchStatus;
  if (status == 98 || status == 99)
    text = RGB(0, 0, 0);
  else if (status == 0)
    text = RGB(43, 0, 233);
  else if (status == 2)
    text = RGB(213, 94, 7);
  else if (status == 1)
    text = RGB(144, 29, 197);
  else if (status >= 3 && status <= 39)
    text = RGB(214, 0, 0);
  // An unselected row keeps the background the caller passed in.
  if (selected)
    back = RGB(246, 225, 177);
}

void CMatchListCtrl::OnTimer(UINT_PTR id) {
  if (id != IDI_RESORT) {
    CRecordListOf::OnTimer(id);
    return;
  }
  // A window timer repeats until it is killed, so without this the list would be sorted again at
  // each tick.
  KillTimer(IDI_RESORT);
  m_bSorted = true;
  // The direction passed here has no effect on the order, since CompareRecords ignores it.
  SortByColumn(STATUS_COLUMN, true);
}
