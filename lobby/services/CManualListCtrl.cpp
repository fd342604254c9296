/*
 * Presents found game records as rows of number, two players and time, with the base keeping the
 * records. The kind in each column entry selects the text in ConstructRecordString, while order
 * and colours ignore the column and the record's other fields.
 */
#include "lobby/services/CManualListCtrl.h"

#include "lobby/base/FixedText.h"

namespace {

enum ManualKind : BYTE { KindNumber = 0, KindPlayer1 = 1, KindPlayer2 = 2, KindTime = 3 };

constexpr tagRecordColumn kManualColumns[] = {
    {TEXT("编号"), 40, KindNumber},
    {TEXT("棋手1"), 120, KindPlayer1},
    {TEXT("棋手2"), 120, KindPlayer2},
    {TEXT("时间"), 120, KindTime},
};

}  // namespace

CManualListCtrl::CManualListCtrl() : CRecordListOf(1, kManualColumns) {}

bool CManualListCtrl::ConstructRecordString(const tagManualListItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
    // The number becomes text only for display; sorting compares wManualNumber itself, so 9 comes
    // before 10 when ascending.
    case KindNumber: text.Format(TEXT("%d"), int(item.wManualNumber)); return true;
    case KindPlayer1: text = FixedText(item.szPlayer1, LEN_MANUAL_NAME); return true;
    case KindPlayer2: text = FixedText(item.szPlayer2, LEN_MANUAL_NAME); return true;
    case KindTime: text = FixedText(item.szTime, LEN_MANUAL_TIME); return true;
    default: return false;
  }
}

bool CManualListCtrl::CompareRecords(const tagManualListItem& item1, const tagManualListItem& item2, BYTE, bool bAscendSort,
                                     int& result) {
  // By the record number whatever the column; of two equal numbers the
  // first compared stays first (reversed when descending).
  result = SortOrder(item1.wManualNumber > item2.wManualNumber, bAscendSort);
  return true;
}

// Both colours are set on every call, so nothing the caller passed in survives; selection changes
// only the background.
void CManualListCtrl::GetRecordColor(const tagManualListItem&, bool selected, COLORREF& text, COLORREF& back) {
  text = RGB(6, 125, 175);
  back = selected ? RGB(246, 225, 177) : RGB(223, 222, 203);
}
