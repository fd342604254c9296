/*
 * Joins a fixed table of props with the terms a server's list brings. SearchPropertyItem looks an
 * id up in the table and makes its item on first request; CreatePropertyItem goes through it and
 * then sets the terms. Both hand out pointers to items owned by m_Items, which callers must not
 * delete.
 */
#include "platform/itemvault/CItemvaultManager.h"

namespace {

struct tagCatalogueEntry {
  WORD wPropertyID;
  BYTE cbCategory;
  const char16_t* pszName;
  const char16_t* pszDescribe;
  const char16_t* pszButtonImage;
  const char16_t* pszSmallImage;
};

// Joins the id's spelling into two resource names: 11 gives PROPERTY_11 and PROPERTY_11_SMALL. The
// argument must be a plain number, the same as the row's wPropertyID.
#define KESTRIMO_PROP_IMAGES(id) u"PROPERTY_" #id, u"PROPERTY_" #id "_SMALL"

// Categories: 0 personal, 1 society, 2 games, 3 betting, 4 gifts, 5 ingots.
const tagCatalogueEntry kCatalogue[] = {
    {1, 0, u"银牌会员周卡", u"使用后成为银牌会员七天，房间内名字醒目显示。", KESTRIMO_PROP_IMAGES(1)},
    {2, 0, u"银牌会员月卡", u"使用后成为银牌会员三十天，房间内名字醒目显示。", KESTRIMO_PROP_IMAGES(2)},
    {3, 0, u"金牌会员周卡", u"使用后成为金牌会员七天，可上传自定义头像。", KESTRIMO_PROP_IMAGES(3)},
    {4, 0, u"金牌会员月卡", u"使用后成为金牌会员三十天，可上传自定义头像。", KESTRIMO_PROP_IMAGES(4)},
    {5, 0, u"金牌会员年卡", u"使用后成为金牌会员一年，享有全部会员服务。", KESTRIMO_PROP_IMAGES(5)},
    {11, 4, u"青铜礼包", u"打开后获得青铜徽章和一笔银两。", KESTRIMO_PROP_IMAGES(11)},
    {12, 4, u"白银礼包", u"打开后获得白银徽章和一笔银两。", KESTRIMO_PROP_IMAGES(12)},
    {13, 4, u"黄金礼包", u"打开后获得黄金徽章和一笔银两。", KESTRIMO_PROP_IMAGES(13)},
    {14, 4, u"钻石礼包", u"打开后获得钻石徽章和一大笔银两。", KESTRIMO_PROP_IMAGES(14)},
    {17, 4, u"魅力鲜花", u"使用后增加自己的魅力值。", KESTRIMO_PROP_IMAGES(17)},
    {18, 0, u"小喇叭", u"在房间大厅里喊话一次，消息醒目显示。", KESTRIMO_PROP_IMAGES(18)},
    {19, 0, u"大喇叭", u"在房间大厅和所有对局室里喊话一次，消息醒目显示。", KESTRIMO_PROP_IMAGES(19)},
    {30, 2, u"对弈护身符", u"对局中使用，减少一次输棋扣除的等级分。", KESTRIMO_PROP_IMAGES(30)},
    {40, 2, u"战绩清零卡", u"使用后胜、负、和局数全部清零。", KESTRIMO_PROP_IMAGES(40)},
    {50, 1, u"社团扩员卡", u"社团团长使用，社团可多招收十名成员。", KESTRIMO_PROP_IMAGES(50)},
    {60, 2, u"积分清零卡", u"使用后其它四项积分全部清零。", KESTRIMO_PROP_IMAGES(60)},
    {70, 3, u"竞猜加倍卡", u"竞猜时使用，猜中后所得银两加倍。", KESTRIMO_PROP_IMAGES(70)},
    {80, 5, u"元宝兑换券", u"兑换一定数量的元宝。", KESTRIMO_PROP_IMAGES(80)},
};

#undef KESTRIMO_PROP_IMAGES

// Scans in table order, so a repeated id would hide the later row.
const tagCatalogueEntry* FindEntry(WORD propertyID) {
  for (const tagCatalogueEntry& entry : kCatalogue)
    if (entry.wPropertyID == propertyID)
      return &entry;
  return nullptr;
}

}  // namespace

CItemvaultManager& CItemvaultManager::GetInstance() {
  static CItemvaultManager manager;
  return manager;
}

// A second list reuses the item: with prices 500 and then 900 for prop 11, both calls return the
// same pointer, and the item then reads 900.
CItemvaultItem* CItemvaultManager::CreatePropertyItem(WORD propertyID, BYTE priceKind, DWORD price) {
  CItemvaultItem* item = SearchPropertyItem(propertyID);
  if (item != nullptr)
    item->SetPropertyTerms(priceKind, price);
  return item;
}

CItemvaultItem* CItemvaultManager::SearchPropertyItem(WORD propertyID) {
  // Checked before m_Items is indexed, because operator[] adds an empty slot for a new id.
  const tagCatalogueEntry* entry = FindEntry(propertyID);
  if (entry == nullptr)
    return nullptr;
  std::unique_ptr<CItemvaultItem>& item = m_Items[propertyID];
  if (item == nullptr)
    item = std::make_unique<CItemvaultItem>(entry->wPropertyID, entry->cbCategory, entry->pszName,
                                            entry->pszDescribe, entry->pszButtonImage, entry->pszSmallImage);
  return item.get();
}
