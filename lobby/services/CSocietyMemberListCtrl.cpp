/*
 * Feeds a record list with the rows of a society's members: the cell texts, the order of two rows
 * and the colours of a row. The column table gives each column a kind, and the text and compare
 * methods switch on that kind, so they never depend on where a column stands. Role outranks the
 * sorted column in every comparison.
 */
#include "lobby/services/CSocietyMemberListCtrl.h"

#include "lobby/base/FixedText.h"

namespace {

enum MemberKind : BYTE {
  KindName = 0,
  KindRole = 1,
  KindFund = 2,
  KindHonour = 3,
  KindBoard = 4,
  KindJoinTime = 5,
  KindLastLogon = 6,
};

// The board column stands at index 4, counted from zero, which is the value of MATCH_BOARD_COLUMN;
// moving columns here means changing that constant too.
constexpr tagRecordColumn kMemberColumns[] = {
    {TEXT("成员"), 150, KindName},       {TEXT("职务"), 80, KindRole},          {TEXT("贡献基金"), 80, KindFund},
    {TEXT("获得荣誉"), 80, KindHonour},  {TEXT("社团赛出场"), 80, KindBoard},   {TEXT("入社时间"), 120, KindJoinTime},
    {TEXT("最近登录"), 120, KindLastLogon},
};

// Keeps the first ten characters at most, so a text in the form yyyy-mm-dd hh:mm:ss loses its time
// of day.
CString DateOf(const WCHAR* time) {
  CString text;
  text.Format(TEXT("%.10s"), FixedText(time, 20).GetString());
  return text;
}

}  // namespace

CSocietyMemberListCtrl::CSocietyMemberListCtrl() : CRecordListOf(0, kMemberColumns) {}

bool CSocietyMemberListCtrl::ConstructRecordString(const tagSocietyMemberItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
    case KindName: text = FixedText(item.szNickName, SOCIETY_NAME_LENGTH); return true;
    case KindRole:
      if (item.cbRole == SOCIETY_ROLE_MEMBER) text = TEXT("成员");
      else if (item.cbRole == SOCIETY_ROLE_MANAGER) text = TEXT("管理员");
      else if (item.cbRole == SOCIETY_ROLE_CHIEF) text = TEXT("社长");
      return true;
    case KindFund: text.Format(TEXT("%I64d"), INT64(item.lFund)); return true;
    case KindHonour: text.Format(TEXT("%d"), int(item.dwHonour)); return true;
    case KindBoard:
      // Board 0 means no board: the text stays as it came in, though the column still counts as
      // handled. Board 3 gives 第3台.
      if (item.cbMatchBoard != 0) text.Format(TEXT("第%d台"), int(item.cbMatchBoard));
      return true;
    case KindJoinTime: text = DateOf(item.szJoinTime); return true;
    case KindLastLogon: text = DateOf(item.szLastLogon); return true;
    default: return false;
  }
}

bool CSocietyMemberListCtrl::CompareRecords(const tagSocietyMemberItem& item1, const tagSocietyMemberItem& item2,
                                            BYTE cbKind, bool bAscendSort, int& result) {
  // The column decides only between equal roles: a manager with fund 10 and a member with fund
  // 9000 are ordered by role, and the funds are not read.
  if (item1.cbRole != item2.cbRole) {
    result = SortOrder(item1.cbRole > item2.cbRole, bAscendSort);
    return true;
  }
  switch (cbKind) {
    case KindFund: result = SortOrder(item1.lFund > item2.lFund, bAscendSort); return true;
    case KindHonour: result = SortOrder(LONG(item1.dwHonour) > LONG(item2.dwHonour), bAscendSort); return true;
    case KindBoard: {
      const bool bothPlay = item1.cbMatchBoard != 0 && item2.cbMatchBoard != 0;
      result = SortOrder(!bothPlay || item1.cbMatchBoard < item2.cbMatchBoard, bAscendSort);
      return true;
    }
    default: return false;
  }
}

void CSocietyMemberListCtrl::GetRecordColor(const tagSocietyMemberItem& item, bool bSelected,
                                            COLORREF& crColorText, COLORREF& crColorBack) {
  crColorBack = RGB(223, 222, 203);
  switch (item.cbRole) {
    case SOCIETY_ROLE_CHIEF: crColorText = RGB(213, 94, 7); break;
    case SOCIETY_ROLE_SPECIAL: crColorText = RGB(144, 29, 197); break;
    case SOCIETY_ROLE_MANAGER: crColorText = RGB(6, 125, 175); break;
    case SOCIETY_ROLE_MEMBER: crColorText = RGB(4, 167, 0); break;
    default:
      if (item.cbMatchBoard != 0) crColorBack = RGB(223, 212, 180);
      break;
  }
  // Set last, so that selection wins over whichever background was chosen above.
  if (bSelected) crColorBack = RGB(246, 225, 177);
}
