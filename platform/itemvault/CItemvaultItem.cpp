/*
 * Holds one prop's catalogue data and hands out its picture names with the module to find them in.
 */
#include "platform/itemvault/CItemvaultItem.h"

#include "platform/itemvault/ItemvaultResource.h"

// The picture names are kept as bare pointers, so their strings must outlive the item; price and
// price kind stay 0 until SetPropertyTerms.
CItemvaultItem::CItemvaultItem(WORD propertyID, BYTE category, LPCTSTR name, LPCTSTR describe,
                               LPCTSTR buttonImage, LPCTSTR smallImage)
    : m_wPropertyID(propertyID),
      m_cbPropertyKind(category),
      m_strName(name),
      m_strDescribe(describe),
      m_pszButtonImage(buttonImage),
      m_pszSmallImage(smallImage) {}

void CItemvaultItem::GetImageInfo(tagPropertyImage& image) const {
  image.hResInstance = ItemvaultResource::Module();
  image.pszButtonImage = m_pszButtonImage;
  image.pszSmallImage = m_pszSmallImage;
}

void CItemvaultItem::SetPropertyTerms(BYTE priceKind, DWORD price) {
  m_cbPriceKind = priceKind;
  m_dwPropertyPrice = price;
}
