#pragma once
// One prop of the catalogue: its id, price and category from the server's
// list, its name, description and pictures from the catalogue.

#include "platform/itemvault/ItemvaultRecords.h"
#include "platform/mfc/CString.h"

class CItemvaultItem {
public:
  CItemvaultItem(WORD propertyID, BYTE category, LPCTSTR name, LPCTSTR describe, LPCTSTR buttonImage,
                 LPCTSTR smallImage);

  WORD GetPropertyID() const { return m_wPropertyID; }
  DWORD GetPropertyPrice() const { return m_dwPropertyPrice; }
  // As the server's list gives it: 0 ingots, 1 silver.
  BYTE GetPriceKind() const { return m_cbPriceKind; }
  // The store's tab: 0 to 5.
  BYTE GetPropertyKind() const { return m_cbPropertyKind; }
  const CString& GetPropertyName() const { return m_strName; }
  const CString& GetPropertyDescribe() const { return m_strDescribe; }
  void GetImageInfo(tagPropertyImage& image) const;

  // The server's terms of a new list.
  void SetPropertyTerms(BYTE priceKind, DWORD price);

private:
  WORD m_wPropertyID;
  BYTE m_cbPropertyKind;
  BYTE m_cbPriceKind = 0;
  DWORD m_dwPropertyPrice = 0;
  CString m_strName;
  CString m_strDescribe;
  LPCTSTR m_pszButtonImage;
  LPCTSTR m_pszSmallImage;
};
