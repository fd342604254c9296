#pragma once
// The players of the match on show (control 1374 of the information page).

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/MatchRecords.h"

class CMatchPlayerListCtrl : public CRecordListOf<tagMatchPlayerListItem> {
public:
  CMatchPlayerListCtrl();

  void InsertPlayerItem(const tagMatchPlayerListItem* item) {
    if (item != nullptr) InsertRecord(*item);
  }

  // The text colour of a grade, with whether the grade sets colours at all.
  static bool GetGradeColor(BYTE grade, COLORREF& text);

protected:
  bool ConstructRecordString(const tagMatchPlayerListItem& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagMatchPlayerListItem& item1, const tagMatchPlayerListItem& item2, BYTE cbKind,
                      bool bAscendSort, int& result) override;
  void GetRecordColor(const tagMatchPlayerListItem& item, bool selected, COLORREF& text, COLORREF& back) override;
};
