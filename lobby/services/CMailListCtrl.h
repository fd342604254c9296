#pragma once
// The mailbox's list of mail heads, newest (largest id) first when sorted
// ascending; unread mails stand out.

#include "lobby/services/CRecordListCtrl.h"
#include "protocol/MailRecords.h"

class CMailListCtrl : public CRecordListOf<tagMailListItem> {
public:
  CMailListCtrl();

  const tagMailListItem* InsertMailItem(const tagMailListItem& item) { return InsertRecord(item); }
  // The kept head of a mail, null when it is not listed.
  const tagMailListItem* GetMailItem(DWORD dwMailID) const;
  bool DeleteMailItem(DWORD dwMailID);
  // Marks a listed mail read and redraws its row; false when not listed.
  bool SetMailRead(DWORD dwMailID);

protected:
  bool ConstructRecordString(const tagMailListItem& item, BYTE cbKind, CString& text) override;
  bool CompareRecords(const tagMailListItem& item1, const tagMailListItem& item2, BYTE cbKind, bool bAscendSort,
                      int& result) override;
  void GetRecordColor(const tagMailListItem& item, bool bSelected, COLORREF& crColorText,
                      COLORREF& crColorBack) override;
};
