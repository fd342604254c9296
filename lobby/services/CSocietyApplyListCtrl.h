/*
 * Binds the generic record list to applicant records, supplying the cell texts and the grade
 * order.
 */
#pragma once
// The applicants of the own society.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/SocietyRecords.h"

class CSocietyApplyListCtrl : public CRecordListOf<tagSocietyApplyItem> {
public:
  CSocietyApplyListCtrl();

  // The returned pointer is the list's own copy, valid until that record is deleted or the list
  // cleared.
  const tagSocietyApplyItem* InsertApplyItem(const tagSocietyApplyItem& item) { return InsertRecord(item); }

protected:
  bool ConstructRecordString(const tagSocietyApplyItem& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagSocietyApplyItem& item1, const tagSocietyApplyItem& item2, BYTE cbKind,
                      bool bAscendSort, int& result) override;
};
