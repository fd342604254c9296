/*
 * Gives the record list its columns, cell texts, sort order and colours for exchange matches. The
 * kind stored with each column is the value that the text and compare overrides switch on, so a
 * new column needs a matching case. A record's state byte picks both its name and its text colour,
 * and it is also the sort key.
 */
#include "lobby/services/CSocietyExchangeListCtrl.h"

#include <iterator>

#include "lobby/base/FixedText.h"

namespace {

enum ExchangeKind : BYTE { KindState = 0, KindInviting = 1, KindInvited = 2, KindMatchDay = 3 };

constexpr tagRecordColumn kExchangeColumns[] = {
    {TEXT("状态"), 100, KindState},
    {TEXT("发起社团"), 200, KindInviting},
    {TEXT("受邀社团"), 200, KindInvited},
    {TEXT("比赛时间"), 100, KindMatchDay},
};

constexpr const WCHAR* kStateNames[] = {TEXT("邀请中"), TEXT("已接受"), TEXT("已拒绝"), TEXT("比赛日"), TEXT("已结束")};

}  // namespace

CSocietyExchangeListCtrl::CSocietyExchangeListCtrl() : CRecordListOf(1, kExchangeColumns) {}

bool CSocietyExchangeListCtrl::ConstructRecordString(const tagSocietyExchangeListItemEx& item, BYTE cbKind,
                                                     CString& text) {
  switch (cbKind) {
    case KindState:
      // A state past the table leaves the text as the caller passed it, yet the cell still counts
      // as handled: 4 gives the fifth name, 5 gives none.
      if (item.cbState < std::size(kStateNames)) text = kStateNames[item.cbState];
      return true;
    case KindInviting: text = FixedText(item.szInviteSociety, SOCIETY_NAME_LENGTH); return true;
    case KindInvited: text = FixedText(item.szInvitedSociety, SOCIETY_NAME_LENGTH); return true;
    case KindMatchDay:
      if (item.cbMatchDay == 6) text = TEXT("周六 20:30");
      else if (item.cbMatchDay == 7) text = TEXT("周日 20:30");
      return true;
    default: return false;
  }
}

bool CSocietyExchangeListCtrl::CompareRecords(const tagSocietyExchangeListItemEx& item1,
                                              const tagSocietyExchangeListItemEx& item2, BYTE cbKind,
                                              bool bAscendSort, int& result) {
  // False reports that this class has no order of its own for the other columns.
  if (cbKind != KindState) return false;
  result = SortOrder(item1.cbState > item2.cbState, bAscendSort);
  return true;
}

void CSocietyExchangeListCtrl::GetRecordColor(const tagSocietyExchangeListItemEx& item, bool bSelected,
                                              COLORREF& crColorText, COLORREF& crColorBack) {
  crColorBack = RGB(223, 222, 203);
  switch (item.cbState) {
    case 0: crColorText = RGB(4, 167, 0); break;
    case 1: crColorText = RGB(213, 94, 7); break;
    case 2:
    case 4: crColorText = RGB(6, 125, 175); break;
    case 3: crColorText = RGB(214, 0, 0); break;
    default: break;
  }
  // Comes last so that selection replaces the background but keeps the state's text colour.
  if (bSelected) crColorBack = RGB(246, 225, 177);
}
