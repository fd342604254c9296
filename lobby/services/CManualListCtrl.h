#pragma once
// The game-record browser's list of the records found (control 1227), in
// the order of the record number.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/ManualRecords.h"

class CManualListCtrl : public CRecordListOf<tagManualListItem> {
public:
  CManualListCtrl();

  void InsertManualItem(const tagManualListItem& item) { InsertRecord(item); }

protected:
  bool ConstructRecordString(const tagManualListItem& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagManualListItem& item1, const tagManualListItem& item2, BYTE cbKind, bool bAscendSort,
                      int& result) override;
  void GetRecordColor(const tagManualListItem& item, bool selected, COLORREF& text, COLORREF& back) override;
};
