/*
 * Declares the player list on top of the generic record list, supplying only what depends on the
 * record type: cell text, order and colours.
 */
#pragma once
// The ranking of players in the rank list window, coloured by rank.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/RankRecords.h"

class CUserRankListCtrl : public CRecordListOf<tagUserRankItem> {
public:
  CUserRankListCtrl();

  // Returns whatever InsertRecord gives, so its result rules are those of the base list.
  const tagUserRankItem* InsertUserItem(const tagUserRankItem& item) { return InsertRecord(item); }

protected:
  bool ConstructRecordString(const tagUserRankItem& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagUserRankItem& item1, const tagUserRankItem& item2, BYTE cbKind, bool bAscendSort,
                      int& result) override;
  void GetRecordColor(const tagUserRankItem& item, bool bSelected, COLORREF& crColorText,
                      COLORREF& crColorBack) override;
};
