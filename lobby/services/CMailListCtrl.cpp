/*
 * Shows mail heads as rows and lets a caller find, delete or mark one by its mail id. Deleting and
 * marking both go through GetMailItem first, then pass the record found to the base, which holds
 * the rows. The overrides give the base each cell's text, the order by id and the colours by read
 * flag.
 */
#include "lobby/services/CMailListCtrl.h"

#include "lobby/base/FixedText.h"

namespace {

enum MailKind : BYTE {
  KindType = 0,
  KindRead = 1,
  KindSender = 2,
  KindReceiver = 3,
  KindSubject = 4,
  KindTime = 5,
};

constexpr tagRecordColumn kMailColumns[] = {
    {TEXT("类型"), 60, KindType},       {TEXT("标记"), 40, KindRead},    {TEXT("发送者"), 120, KindSender},
    {TEXT("接收者"), 120, KindReceiver}, {TEXT("主题"), 200, KindSubject}, {TEXT("时间"), 120, KindTime},
};

}  // namespace

CMailListCtrl::CMailListCtrl() : CRecordListOf(2, kMailColumns) {}

// Walks the rows from the top and returns the first match, so the cost grows with the length of
// the list.
const tagMailListItem* CMailListCtrl::GetMailItem(DWORD dwMailID) const {
  for (int i = 0; i < GetRecordCount(); ++i) {
    const tagMailListItem* item = GetRecord(i);
    if (item->dwMailID == dwMailID) return item;
  }
  return nullptr;
}

bool CMailListCtrl::DeleteMailItem(DWORD dwMailID) {
  const tagMailListItem* item = GetMailItem(dwMailID);
  return item != nullptr && DeleteRecord(item);
}

bool CMailListCtrl::SetMailRead(DWORD dwMailID) {
  const tagMailListItem* item = GetMailItem(dwMailID);
  if (item == nullptr) return false;
  // The kept record is const, so the flag is set on a copy and UpdateRecord puts the copy in its
  // place.
  tagMailListItem read = *item;
  read.cbReadFlag = 1;
  return UpdateRecord(item, read);
}

bool CMailListCtrl::ConstructRecordString(const tagMailListItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
    case KindType: text = item.cbMailKind != MAIL_KIND_PLAYER ? TEXT("系统消息") : TEXT("玩家邮件"); return true;
    case KindRead: text = item.cbReadFlag != 0 ? TEXT("已读") : TEXT("未读"); return true;
    case KindSender:
      // Only MAIL_KIND_SYSTEM gets the fixed sender name. A kind that is neither system nor player
      // still reads as a system message in the type column, but shows its own sender.
      text = item.cbMailKind == MAIL_KIND_SYSTEM ? CString(TEXT("Kestrimo系统")) : FixedText(item.szSender, MAIL_NAME_LENGTH);
      return true;
    case KindReceiver: text = FixedText(item.szReceiver, MAIL_NAME_LENGTH); return true;
    case KindSubject: text = FixedText(item.szSubject, MAIL_SUBJECT_LENGTH); return true;
    case KindTime: text = FixedText(item.szTime, MAIL_TIME_LENGTH); return true;
    default: return false;
  }
}

bool CMailListCtrl::CompareRecords(const tagMailListItem& item1, const tagMailListItem& item2, BYTE, bool bAscendSort,
                                   int& result) {
  // Every column orders by mail id: ascending puts the newest first.
  if (item1.dwMailID == item2.dwMailID) {
    // Equal ids answer -1 in both directions, without going through SortOrder.
    result = -1;
    return true;
  }
  result = SortOrder(item1.dwMailID < item2.dwMailID, bAscendSort);
  return true;
}

void CMailListCtrl::GetRecordColor(const tagMailListItem& item, bool bSelected, COLORREF& crColorText,
                                   COLORREF& crColorBack) {
  crColorText = item.cbReadFlag != 0 ? RGB(6, 125, 175) : RGB(213, 94, 7);
  crColorBack = bSelected ? RGB(246, 225, 177) : RGB(223, 222, 203);
}
