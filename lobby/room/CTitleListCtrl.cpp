/*
 * Supplies the title list's three columns and turns each record into cell text, a sort result and
 * row colours. The kind stored with a column in the table is the value that ConstructRecordString
 * switches on.
 */
#include "lobby/room/CTitleListCtrl.h"

#include "lobby/base/FixedText.h"

namespace {

enum TitleKind : BYTE { KindName = 0, KindLasting = 1, KindCondition = 2 };

constexpr tagRecordColumn kTitleColumns[] = {
    {TEXT("已获称号"), 150, KindName},
    {TEXT("时效"), 60, KindLasting},
    {TEXT("获得条件"), 300, KindCondition},
};

} // namespace

CTitleListCtrl::CTitleListCtrl() : CRecordListOf(1, kTitleColumns) {}

bool CTitleListCtrl::ConstructRecordString(const tagTitleListItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
  case KindName: text = FixedText(item.szTitleName, 16); return true;
  case KindLasting: text = item.cbPermanent == 1 ? u"永久" : u"实时"; return true;
  case KindCondition: text = FixedText(item.szCondition, 32); return true;
  default: return false;
  }
}

// The column kind is ignored, so whichever column is sorted, the rows are ordered by title id.
bool CTitleListCtrl::CompareRecords(const tagTitleListItem& item1, const tagTitleListItem& item2, BYTE,
                                    bool bAscendSort, int& result) {
  result = SortOrder(item1.cbTitleID > item2.cbTitleID, bAscendSort);
  return true;
}

// Permanence picks the text colour and selection only the background, so a selected row still
// shows which sort it is.
void CTitleListCtrl::GetRecordColor(const tagTitleListItem& item, bool selected, COLORREF& text, COLORREF& back) {
  text = item.cbPermanent == 1 ? TITLE_PERMANENT_COLOR : TITLE_CURRENT_COLOR;
  back = selected ? RGB(246, 225, 177) : RGB(223, 222, 203);
}
