#pragma once
// The members of the own society: chiefs and managers above members, then
// by the sorted column.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/SocietyRecords.h"

class CSocietyMemberListCtrl : public CRecordListOf<tagSocietyMemberItem> {
public:
  // The match board column, sorted with ascending off once the list is in.
  static constexpr WORD MATCH_BOARD_COLUMN = 4;

  CSocietyMemberListCtrl();

  const tagSocietyMemberItem* InsertMemberItem(const tagSocietyMemberItem& item) { return InsertRecord(item); }

protected:
  bool ConstructRecordString(const tagSocietyMemberItem& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagSocietyMemberItem& item1, const tagSocietyMemberItem& item2, BYTE cbKind,
                      bool bAscendSort, int& result) override;
  void GetRecordColor(const tagSocietyMemberItem& item, bool bSelected, COLORREF& crColorText,
                      COLORREF& crColorBack) override;
};
