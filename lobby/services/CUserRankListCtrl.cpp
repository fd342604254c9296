/*
 * Feeds a player ranking into a report list: the column table gives each column a kind byte, and
 * that byte selects the field to print, the field to compare and the direction that counts as
 * better. Text and comparison are separate switches over the same record, so a cell may show
 * something other than what it is sorted by. Both answer false for a kind they do not handle. Row
 * colours depend on the rank and the selection, not on the columns.
 */
#include "lobby/services/CUserRankListCtrl.h"

#include "lobby/base/FixedText.h"
#include "lobby/services/CSocietyRankListCtrl.h"
#include "lobby/services/GradeName.h"
#include "platform/cordwain/CUserItemElement.h"

namespace {

// The link between the column table and both switches. A new column needs a kind here, an entry in
// the table, a text case and, if it is to be sortable, a comparison case.
enum RankKind : BYTE {
  KindRank = 0,
  KindNickName = 1,
  KindSociety = 2,
  KindGrade = 3,
  KindMatchScore = 4,
  KindRating = 5,
  KindWins = 6,
  KindLosses = 7,
  KindDraws = 8,
  KindSilver = 9,
  KindLevel = 10,
  KindCharm = 11,
  KindWealth = 12,
};

// Heading, width and kind of each column, in that order.
constexpr tagRecordColumn kRankColumns[] = {
    {TEXT("排名"), 40, KindRank},        {TEXT("昵称"), 120, KindNickName},   {TEXT("社团"), 120, KindSociety},
    {TEXT("段位"), 60, KindGrade},       {TEXT("比赛积分"), 60, KindMatchScore}, {TEXT("等级分"), 60, KindRating},
    {TEXT("胜"), 40, KindWins},          {TEXT("负"), 40, KindLosses},        {TEXT("和"), 40, KindDraws},
    {TEXT("银两"), 80, KindSilver},      {TEXT("等级"), 60, KindLevel},       {TEXT("魅力"), 60, KindCharm},
    {TEXT("财力"), 60, KindWealth},
};

}  // namespace

CUserRankListCtrl::CUserRankListCtrl() : CRecordListOf(1, kRankColumns) {}

// An unknown kind returns false and leaves text as it was.
bool CUserRankListCtrl::ConstructRecordString(const tagUserRankItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
    case KindRank: text.Format(TEXT("%d"), int(item.wRank)); return true;
    case KindNickName: text = FixedText(item.szNickName, RANK_NAME_LENGTH); return true;
    case KindSociety: text = FixedText(item.szSocietyName, RANK_NAME_LENGTH); return true;
    case KindGrade: text = GetGradeName(item.cbGrade); return true;
    case KindMatchScore: text.Format(TEXT("%u"), unsigned(item.dwMatchScore)); return true;
    case KindRating: text.Format(TEXT("%d"), int(item.lRatingScore)); return true;
    case KindWins: text.Format(TEXT("%u"), unsigned(item.dwWinCount)); return true;
    case KindLosses: text.Format(TEXT("%u"), unsigned(item.dwLostCount)); return true;
    case KindDraws: text.Format(TEXT("%u"), unsigned(item.dwDrawCount)); return true;
    // The amount is printed as 64 bits, and the cast makes the argument match %I64d.
    case KindSilver: text.Format(TEXT("%I64d"), (long long)item.lSilver); return true;
    // The level is not in the record but worked out from the experience; without an element
    // instance the cell shows 0.
    case KindLevel: {
      const CUserItemElement* element = CUserItemElement::GetInstance();
      text.Format(TEXT("%d"), element != nullptr ? int(element->GetExperienceLevel(item.dwExperience)) : 0);
      return true;
    }
    case KindCharm: text.Format(TEXT("%d"), int(item.lCharm)); return true;
    case KindWealth: text.Format(TEXT("%u"), unsigned(item.dwWealth)); return true;
    default: return false;
  }
}

// Nickname and society have no case, so they return false with result untouched. For the other
// kinds, above means that item1 is the better one: rank 3 beats rank 8, but 8 wins beat 3.
bool CUserRankListCtrl::CompareRecords(const tagUserRankItem& item1, const tagUserRankItem& item2, BYTE cbKind,
                                       bool bAscendSort, int& result) {
  bool above = false;
  switch (cbKind) {
    // The best rank is the smallest number.
    case KindRank: above = item1.wRank < item2.wRank; break;
    case KindGrade: above = item1.cbGrade > item2.cbGrade; break;
    case KindMatchScore: above = item1.dwMatchScore > item2.dwMatchScore; break;
    case KindRating: above = item1.lRatingScore > item2.lRatingScore; break;
    case KindWins: above = item1.dwWinCount > item2.dwWinCount; break;
    case KindLosses: above = item1.dwLostCount > item2.dwLostCount; break;
    case KindDraws: above = item1.dwDrawCount > item2.dwDrawCount; break;
    case KindSilver: above = item1.lSilver > item2.lSilver; break;
    // Compares the experience itself, so players shown with the same level are still ordered by
    // it.
    case KindLevel: above = item1.dwExperience > item2.dwExperience; break;
    case KindCharm: above = item1.lCharm > item2.lCharm; break;
    case KindWealth: above = item1.dwWealth > item2.dwWealth; break;
    default: return false;
  }
  result = SortOrder(above, bAscendSort);
  return true;
}

// Selection changes the background only, so the rank colour, shared with the society ranking,
// stays readable in a selected row.
void CUserRankListCtrl::GetRecordColor(const tagUserRankItem& item, bool bSelected, COLORREF& crColorText,
                                       COLORREF& crColorBack) {
  crColorText = CSocietyRankListCtrl::GetRankColor(item.wRank);
  crColorBack = bSelected ? RGB(246, 225, 177) : RGB(223, 222, 203);
}
