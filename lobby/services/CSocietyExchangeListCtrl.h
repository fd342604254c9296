/*
 * Binds the generic record list to exchange match records: rows enter through InsertExchangeItem,
 * and the overrides answer for their texts, order and colours.
 */
#pragma once
// The exchange matches of the own society, coloured by their state.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/SocietyRecords.h"

class CSocietyExchangeListCtrl : public CRecordListOf<tagSocietyExchangeListItemEx> {
public:
  CSocietyExchangeListCtrl();

  const tagSocietyExchangeListItemEx* InsertExchangeItem(const tagSocietyExchangeListItemEx& item) {
    return InsertRecord(item);
  }

protected:
  // False means an unknown column kind; an unknown state or match day still gives true, with the
  // text untouched.
  bool ConstructRecordString(const tagSocietyExchangeListItemEx& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagSocietyExchangeListItemEx& item1, const tagSocietyExchangeListItemEx& item2,
                      BYTE cbKind, bool bAscendSort, int& result) override;
  void GetRecordColor(const tagSocietyExchangeListItemEx& item, bool bSelected, COLORREF& crColorText,
                      COLORREF& crColorBack) override;
};
