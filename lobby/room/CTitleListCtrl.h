/*
 * Adapts the generic record list to title records: InsertTitle hands a record to the base, and the
 * three overrides give the text, order and colours that depend on its fields. The two colours tell
 * permanent titles from the others.
 */
#pragma once
// The titles a user has earned: name, how long it lasts, how it is earned.

#include "lobby/services/CRecordListCtrl.h"
#include "platform/rosterly/UserRecords.h"

constexpr COLORREF TITLE_PERMANENT_COLOR = RGB(213, 94, 7);
constexpr COLORREF TITLE_CURRENT_COLOR = RGB(214, 0, 0);

class CTitleListCtrl : public CRecordListOf<tagTitleListItem> {
public:
  CTitleListCtrl();

  const tagTitleListItem* InsertTitle(const tagTitleListItem& item) { return InsertRecord(item); }

protected:
  bool ConstructRecordString(const tagTitleListItem& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagTitleListItem& item1, const tagTitleListItem& item2, BYTE cbKind, bool bAscendSort,
                      int& result) override;
  void GetRecordColor(const tagTitleListItem& item, bool selected, COLORREF& text, COLORREF& back) override;
};
