/*
 * Shows the players of a match with their society, grade and scores, and colours each row by
 * grade. The base holds the records and asks these overrides for text, order and colour;
 * GetGradeColor is static, so the grade colours can be used elsewhere too.
 */
#include "lobby/services/CMatchPlayerListCtrl.h"

#include "lobby/base/FixedText.h"
#include "lobby/services/GradeName.h"

namespace {

enum PlayerKind : BYTE { KindName = 0, KindSociety = 1, KindGrade = 2, KindMatchScore = 3, KindRating = 4 };

constexpr tagRecordColumn kPlayerColumns[] = {
    {TEXT("参赛者"), 120, KindName},       {TEXT("社团"), 120, KindSociety}, {TEXT("段位"), 80, KindGrade},
    {TEXT("比赛积分"), 80, KindMatchScore}, {TEXT("等级分"), 80, KindRating},
};

}  // namespace

CMatchPlayerListCtrl::CMatchPlayerListCtrl() : CRecordListOf(0, kPlayerColumns) {}

bool CMatchPlayerListCtrl::ConstructRecordString(const tagMatchPlayerListItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
    case KindName: text = FixedText(item.szNickName, 11); return true;
    case KindSociety: text = FixedText(item.szSocietyName, 11); return true;
    case KindGrade: text = GetGradeName(item.cbGrade); return true;
    case KindMatchScore: text.Format(TEXT("%d"), int(item.dwMatchScore)); return true;
    case KindRating: text.Format(TEXT("%d"), int(item.lRatingScore)); return true;
    default: return false;
  }
}

bool CMatchPlayerListCtrl::CompareRecords(const tagMatchPlayerListItem& item1, const tagMatchPlayerListItem& item2,
                                          BYTE cbKind, bool bAscendSort, int& result) {
  // Only the three numeric columns are ordered here, by value and not by the text shown. For name
  // and society the answer is false and result is left unset, so a caller must check the return
  // value first.
  switch (cbKind) {
    case KindGrade: result = SortOrder(item1.cbGrade > item2.cbGrade, bAscendSort); return true;
    case KindMatchScore: result = SortOrder(item1.dwMatchScore > item2.dwMatchScore, bAscendSort); return true;
    case KindRating: result = SortOrder(item1.lRatingScore > item2.lRatingScore, bAscendSort); return true;
    default: return false;
  }
}

bool CMatchPlayerListCtrl::GetGradeColor(BYTE grade, COLORREF& text) {
  // Tested from the top down, so each branch needs only its lower bound: grade 17 fails 19, passes
  // 16 and falls in the 16 to 18 band. Grade 0 returns false and leaves text untouched.
  if (grade >= 19)
    text = RGB(214, 0, 0);
  else if (grade >= 16)
    text = RGB(213, 94, 7);
  else if (grade >= 13)
    text = RGB(144, 29, 197);
  else if (grade >= 10)
    text = RGB(6, 125, 175);
  else if (grade >= 7)
    text = RGB(4, 167, 0);
  else if (grade >= 1)
    text = RGB(102, 102, 102);
  else
    return false;
  return true;
}

void CMatchPlayerListCtrl::GetRecordColor(const tagMatchPlayerListItem& item, bool selected, COLORREF& text,
                                          COLORREF& back) {
  // Grade 0 keeps both of the caller's colours. Selection is tested last so that its background
  // wins over the grade's.
  if (GetGradeColor(item.cbGrade, text))
    back = RGB(223, 222, 203);
  if (selected)
    back = RGB(246, 225, 177);
}
