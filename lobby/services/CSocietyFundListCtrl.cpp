/*
 * Turns fund records into list rows: a fixed column table, one text per column kind, a sort by
 * amount and a text colour by the kind of change. The column kind (FundKind) and the record's own
 * cbKind are separate numberings; the first selects the cell, the second the words and the colour.
 */
#include "lobby/services/CSocietyFundListCtrl.h"

#include <iterator>

#include "lobby/base/FixedText.h"

namespace {

enum FundKind : BYTE {
  KindSort = 0,
  KindOperator = 1,
  KindReceiver = 2,
  KindChange = 3,
  KindExplain = 4,
  KindTime = 5,
};

constexpr tagRecordColumn kFundColumns[] = {
    {TEXT("类别"), 60, KindSort},         {TEXT("操作者"), 140, KindOperator}, {TEXT("接收者"), 140, KindReceiver},
    {TEXT("基金变动"), 100, KindChange}, {TEXT("操作说明"), 240, KindExplain}, {TEXT("时间"), 150, KindTime},
};

constexpr BYTE FUND_DONATION = 0;
constexpr BYTE FUND_GRANT = 1;
constexpr BYTE FUND_SYSTEM = 2;

// Indexed by cbKind, so the order has to follow the FUND_ constants above.
constexpr const WCHAR* kFundKindNames[] = {TEXT("捐献"), TEXT("发放"), TEXT("系统")};

}  // namespace

CSocietyFundListCtrl::CSocietyFundListCtrl() : CRecordListOf(0, kFundColumns) {}

bool CSocietyFundListCtrl::ConstructRecordString(const tagSocietyFundItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
    case KindSort:
      if (item.cbKind < std::size(kFundKindNames)) text = kFundKindNames[item.cbKind];
      return true;
    case KindOperator: text = FixedText(item.szOperator, SOCIETY_NAME_LENGTH); return true;
    case KindReceiver:
      // Only a grant shows the record's receiver; for a donation or a system entry the receiver is
      // the society itself.
      if (item.cbKind == FUND_GRANT) text = FixedText(item.szReceiver, SOCIETY_NAME_LENGTH);
      else if (item.cbKind == FUND_DONATION || item.cbKind == FUND_SYSTEM) text = TEXT("社团");
      return true;
    case KindChange: {
      const INT64 change = item.lFundChange;
      // The format writes a minus sign but no plus, so gains add their own: 300 shows as +300,
      // -300 as -300 and 0 without a sign.
      text.Format(change > 0 ? TEXT("+%I64d") : TEXT("%I64d"), change);
      return true;
    }
    case KindExplain: text = FixedText(item.szExplain, 32); return true;
    case KindTime: text = FixedText(item.szTime, 20); return true;
    default: return false;
  }
}

bool CSocietyFundListCtrl::CompareRecords(const tagSocietyFundItem& item1, const tagSocietyFundItem& item2,
                                          BYTE cbKind, bool bAscendSort, int& result) {
  if (cbKind != KindChange) return false;
  result = SortOrder(item1.lFundChange > item2.lFundChange, bAscendSort);
  return true;
}

void CSocietyFundListCtrl::GetRecordColor(const tagSocietyFundItem& item, bool, COLORREF& crColorText,
                                          COLORREF& crColorBack) {
  crColorBack = RGB(223, 222, 203);
  // Selection does not alter the colours here, and an unknown kind shares the system entries'
  // colour.
  if (item.cbKind == FUND_DONATION) crColorText = RGB(6, 125, 175);
  else if (item.cbKind == FUND_GRANT) crColorText = RGB(214, 0, 0);
  else crColorText = RGB(213, 94, 7);
}
