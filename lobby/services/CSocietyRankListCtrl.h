#pragma once
// The ranking of societies (the society list page's list), coloured by rank.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/SocietyRecords.h"

class CSocietyRankListCtrl : public CRecordListOf<tagSocietyRankItem> {
public:
  CSocietyRankListCtrl();

  const tagSocietyRankItem* InsertSocietyItem(const tagSocietyRankItem& item) { return InsertRecord(item); }
  // The row of a society, null when it is not listed.
  const tagSocietyRankItem* SearchSocietyItem(DWORD dwSocietyID) const;

  // The text colour of a rank: the top three, the top ten, the rest.
  static COLORREF GetRankColor(WORD wRank);

protected:
  bool ConstructRecordString(const tagSocietyRankItem& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagSocietyRankItem& item1, const tagSocietyRankItem& item2, BYTE cbKind,
                      bool bAscendSort, int& result) override;
  void GetRecordColor(const tagSocietyRankItem& item, bool bSelected, COLORREF& crColorText,
                      COLORREF& crColorBack) override;
};
