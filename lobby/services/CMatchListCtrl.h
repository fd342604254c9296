#pragma once
// The room's list of matches (control 1282), filled from the logon server's
// match list. Rows always read in rising status, whatever column is asked.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/MatchRecords.h"

constexpr UINT IDC_MATCH_LIST = 1282;

class CMatchListCtrl : public CRecordListOf<tagMatchListItem> {
public:
  // Set after each insertion; its tick sorts the rows once by status.
  static constexpr UINT_PTR IDI_RESORT = 122;
  static constexpr UINT RESORT_DELAY_MS = 100;

  CMatchListCtrl();

  void InsertMatchItem(const tagMatchListItem* item);
  // Overwrites every field but the hosting room of the first row with that
  // match id; nothing without one.
  void UpdateMatchItem(const tagMatchListItem* item);
  const tagMatchListItem* SearchMatchItem(DWORD matchID) const;

  // Texts of a row's cells, by field value.
  static CString GetStatusText(BYTE status);
  static CString GetFormatText(BYTE format);
  static CString GetRuleText(BYTE rule);
  static CString GetTimeLimitText(BYTE mode, WORD baseTime, WORD byoYomiMinutes, WORD byoYomiMoves, WORD addSeconds);

  // Sorted once by the re-sort timer.
  bool IsSorted() const { return m_bSorted; }

protected:
  bool ConstructRecordString(const tagMatchListItem& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagMatchListItem& item1, const tagMatchListItem& item2, BYTE cbKind, bool bAscendSort,
                      int& result) override;
  void GetRecordColor(const tagMatchListItem& item, bool selected, COLORREF& text, COLORREF& back) override;
  void OnTimer(UINT_PTR id) override;

private:
  bool m_bSorted = false;
};
