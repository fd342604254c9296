/*
 * Feeds a record list with the ranking of societies: the cell texts, the order of two rows and the
 * colours of a row. The column table ties each column to a kind, and the text and compare methods
 * switch on it. Influence is not stored in the record but worked out from two levels, by one
 * function for both showing and sorting, so the two cannot disagree.
 */
#include "lobby/services/CSocietyRankListCtrl.h"

#include <iterator>

#include "lobby/base/FixedText.h"

namespace {

enum RankKind : BYTE {
  KindRank = 0,
  KindName = 1,
  KindInfluence = 2,
  KindInstitute = 3,
  KindLevel = 4,
  KindHonour = 5,
  KindMembers = 6,
};

constexpr tagRecordColumn kRankColumns[] = {
    {TEXT("排名"), 40, KindRank},          {TEXT("社团名称"), 180, KindName}, {TEXT("综合影响力"), 80, KindInfluence},
    {TEXT("入驻棋院"), 120, KindInstitute}, {TEXT("社团等级"), 80, KindLevel}, {TEXT("荣誉"), 80, KindHonour},
    {TEXT("成员数"), 80, KindMembers},
};

// Shown exactly so, blanks included.
constexpr const WCHAR* kInstituteNames[] = {
    TEXT("Lv.2  岳麓棋院 "), TEXT("Lv.2 白鹿洞棋院"), TEXT("Lv.2  应天棋院 "), TEXT("Lv.2  嵩阳棋院 "),
    TEXT("Lv.1  岭南棋院 "), TEXT("Lv.1  徂徕棋院 "), TEXT("Lv.1  华山棋院 "), TEXT("Lv.1  蜀山棋院 "),
    TEXT("Lv.1  长白棋院 "), TEXT("Lv.1  丽江棋院 "), TEXT("Lv.1  京城棋院 "), TEXT("Lv.1  东林棋院 "),
    TEXT("Lv.1  宝岛棋院 "),
};

// An institute level counts double: society level 3 with institute level 2 gives 3 + 2 * 2 = 7.
int InfluenceOf(const tagSocietyRankItem& item) { return item.cbSocietyLevel + 2 * item.cbInstituteLevel; }

}  // namespace

CSocietyRankListCtrl::CSocietyRankListCtrl() : CRecordListOf(2, kRankColumns) {}

// Walks the rows from the first and returns the first match. The pointer leads to the list's own
// record, so the caller must not free it.
const tagSocietyRankItem* CSocietyRankListCtrl::SearchSocietyItem(DWORD dwSocietyID) const {
  for (int i = 0; i < GetRecordCount(); ++i) {
    const tagSocietyRankItem* item = GetRecord(i);
    if (item->dwSocietyID == dwSocietyID) return item;
  }
  return nullptr;
}

bool CSocietyRankListCtrl::ConstructRecordString(const tagSocietyRankItem& item, BYTE cbKind, CString& text) {
  switch (cbKind) {
    case KindRank: text.Format(TEXT("%d"), int(item.wRank)); return true;
    case KindName: text = FixedText(item.szSocietyName, SOCIETY_NAME_LENGTH); return true;
    case KindInfluence: text.Format(TEXT("%d"), InfluenceOf(item)); return true;
    case KindInstitute:
      // Ids count from 1 and the table from 0. Id 0 or one above 13 leaves the text as it came in,
      // and the column still counts as handled.
      if (item.wInstituteID >= 1 && item.wInstituteID <= std::size(kInstituteNames)) {
        text = kInstituteNames[item.wInstituteID - 1];
      }
      return true;
    case KindLevel: text.Format(TEXT("%d"), int(item.cbSocietyLevel)); return true;
    case KindHonour: text.Format(TEXT("%ld"), long(item.dwHonour)); return true;
    case KindMembers: text.Format(TEXT("%ld"), long(item.wMemberCount)); return true;
    default: return false;
  }
}

bool CSocietyRankListCtrl::CompareRecords(const tagSocietyRankItem& item1, const tagSocietyRankItem& item2,
                                          BYTE cbKind, bool bAscendSort, int& result) {
  bool above = false;
  switch (cbKind) {
    case KindRank: above = item1.wRank > item2.wRank; break;
    case KindInfluence: above = InfluenceOf(item1) > InfluenceOf(item2); break;
    // Sorts by the level of the institute and not by its id or name, so two institutes of the same
    // level count as equal.
    case KindInstitute: above = item1.cbInstituteLevel > item2.cbInstituteLevel; break;
    case KindLevel: above = item1.cbSocietyLevel > item2.cbSocietyLevel; break;
    case KindHonour: above = item1.dwHonour > item2.dwHonour; break;
    case KindMembers: above = item1.wMemberCount > item2.wMemberCount; break;
    // The name column has no comparison here, and false reports that result was not set.
    default: return false;
  }
  result = SortOrder(above, bAscendSort);
  return true;
}

// The limits belong to the better group: rank 3 still has the first colour, rank 10 the second,
// rank 11 the last.
COLORREF CSocietyRankListCtrl::GetRankColor(WORD wRank) {
  if (wRank <= 3) return RGB(213, 94, 7);
  if (wRank <= 10) return RGB(144, 29, 197);
  return RGB(6, 125, 175);
}

void CSocietyRankListCtrl::GetRecordColor(const tagSocietyRankItem& item, bool bSelected, COLORREF& crColorText,
                                          COLORREF& crColorBack) {
  crColorText = GetRankColor(item.wRank);
  // Selection changes only the background, so a chosen row keeps the colour of its rank.
  crColorBack = bSelected ? RGB(246, 225, 177) : RGB(223, 222, 203);
}
