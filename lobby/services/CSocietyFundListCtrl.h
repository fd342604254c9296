/*
 * Binds the generic record list to fund records, which enter through InsertFundItem and are then
 * worded, ordered and coloured by the overrides.
 */
#pragma once
// The changes of the own society's fund.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/SocietyRecords.h"

class CSocietyFundListCtrl : public CRecordListOf<tagSocietyFundItem> {
public:
  CSocietyFundListCtrl();

  const tagSocietyFundItem* InsertFundItem(const tagSocietyFundItem& item) { return InsertRecord(item); }

protected:
  bool ConstructRecordString(const tagSocietyFundItem& item, BYTE cbKind, CString& text) override;
  // False leaves a column without an order from this class; only the amount column is compared.
  bool CompareRecords(const tagSocietyFundItem& item1, const tagSocietyFundItem& item2, BYTE cbKind,
                      bool bAscendSort, int& result) override;
  void GetRecordColor(const tagSocietyFundItem& item, bool bSelected, COLORREF& crColorText,
                      COLORREF& crColorBack) override;
};
