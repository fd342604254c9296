#pragma once
// The props catalogue: knows each prop it sells by id (name, description,
// category, pictures) and keeps one item object per prop of the server's
// list or owned by the user. Items live as long as the process-wide catalogue; a later list
// updates the terms of the same object.

#include <map>
#include <memory>

#include "platform/itemvault/CItemvaultItem.h"

class CItemvaultManager {
public:
  static CItemvaultManager& GetInstance();

  // The item of a listed prop with the list's terms; null for a prop the
  // catalogue does not know.
  CItemvaultItem* CreatePropertyItem(WORD propertyID, BYTE priceKind, DWORD price);
  // The item of a prop the catalogue knows (without terms until a list
  // gave them); null for any other prop.
  CItemvaultItem* SearchPropertyItem(WORD propertyID);

private:
  CItemvaultManager() = default;

  std::map<WORD, std::unique_ptr<CItemvaultItem>> m_Items;
};
