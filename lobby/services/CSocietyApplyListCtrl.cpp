/*
 * Shows society applicants as text by column kind. Only the grade has its own sort order; the
 * other columns fall back to the base list's comparison.
 */
#include "lobby/services/CSocietyApplyListCtrl.h"

#include "lobby/base/FixedText.h"
#include "lobby/services/GradeName.h"

namespace {

// The values tie a column to its case in the switch and are independent of the display order: the
// words column stands third but has kind 3, the time column fourth with kind 2.
enum ApplyKind : BYTE { KindName = 0, KindGrade = 1, KindTime = 2, KindWords = 3 };

constexpr tagRecordColumn kApplyColumns[] = {
    {TEXT("申请者"), 200, KindName},
    {TEXT("段位"), 80, KindGrade},
    {TEXT("申请描述"), 300, KindWords},
    {TEXT("申请时间"), 180, KindTime},
};

}  // namespace

CSocietyApplyListCtrl::CSocietyApplyListCtrl() : CRecordListOf(0, kApplyColumns) {}

bool CSocietyApplyListCtrl::ConstructRecordString(const tagSocietyApplyItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
    case KindName: text = FixedText(item.szNickName, SOCIETY_NAME_LENGTH); return true;
    case KindGrade: text = GetGradeName(item.cbGrade); return true;
    case KindTime: text = FixedText(item.szApplyTime, 16); return true;
    case KindWords: text = FixedText(item.szApplyWords, 16); return true;
    default: return false;
  }
}

bool CSocietyApplyListCtrl::CompareRecords(const tagSocietyApplyItem& item1, const tagSocietyApplyItem& item2,
                                           BYTE cbKind, bool bAscendSort, int& result) {
  if (cbKind != KindGrade) return false;
  // Ascending, grade 5 against 3 gives 1; descending, it gives -1.
  result = SortOrder(item1.cbGrade > item2.cbGrade, bAscendSort);
  return true;
}
