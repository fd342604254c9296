/*
 * Stores game list records by id and passes each change to the sink. The Insert methods find or
 * create an item, copy the record in and work out its parent, then StoreItem links, stores or
 * parks it and reports it. Deletion goes through DeleteItem, which reports the item, unlinks it
 * from its children and frees it. The maps and the pending list own their items, and an item is in
 * only one of them, while parent and kind pointers are plain links. Searches and counts see the
 * maps only.
 */
#include "lobby/base/CServerListData.h"

#include <new>

#include "lobby/base/FixedText.h"
#include "platform/quilstone/CCommonService.h"

CServerListData* CServerListData::m_pServerListData = nullptr;

CServerListData::CServerListData() {
  // Reserving room up front avoids rehashing while the list first fills; the maps can still grow
  // past these sizes.
  m_GameTypeItemMap.reserve(11);
  m_GameKindItemMap.reserve(53);
  m_GameNodeItemMap.reserve(101);
  m_GamePageItemMap.reserve(53);
  m_GameServerItemMap.reserve(1009);
  if (m_pServerListData == nullptr) m_pServerListData = this;
}

CServerListData::~CServerListData() {
  for (auto& [id, item] : m_GameServerItemMap) delete item;
  for (auto& [id, item] : m_GamePageItemMap) delete item;
  for (auto& [id, item] : m_GameNodeItemMap) delete item;
  for (auto& [id, item] : m_GameKindItemMap) delete item;
  for (auto& [id, item] : m_GameTypeItemMap) delete item;
  // Parked items never entered a map, so nothing is deleted twice. The destructor reports none of
  // its deletions to the sink.
  for (int i = 0; i < m_ItemPending.m_nElementCount; ++i) delete m_ItemPending.m_pData[i];
  if (m_pServerListData == this) m_pServerListData = nullptr;
}

// Common end of the Insert methods. parentNamed tells a record that names no parent, which is
// stored at once, from one whose named parent was not found. A new item of the second sort is
// parked, an existing one stays in its map with a null parent; neither is reported, yet the result
// is true.
template <class ITEM, class MAP>
bool CServerListData::StoreItem(MAP& map, WORD key, ITEM* item, bool isNew, bool parentNamed, CGameListItem* parent) {
  if (parentNamed) item->m_pParentListItem = parent;
  if (parentNamed && parent == nullptr) {
    // NOTE: only a new item goes to the pending list, which owns it; an
    // existing one stays owned by its map.
    if (isNew) m_ItemPending.Add(item);
    return true;
  }
  // The item enters the map before the sink hears of it, so the sink can already look it up by id.
  if (isNew) map[key] = item;
  if (m_pIServerListDataSink != nullptr) {
    if (isNew) m_pIServerListDataSink->OnGameItemInsert(item);
    else m_pIServerListDataSink->OnGameItemUpdate(item);
  }
  return true;
}

bool CServerListData::InsertGameType(const tagGameType* pGameType) {
  if (pGameType == nullptr) return false;
  CGameTypeItem* item = SearchGameType(pGameType->wTypeID);
  const bool isNew = item == nullptr;
  if (isNew && (item = new (std::nothrow) CGameTypeItem) == nullptr) return false;
  // The whole record is replaced, so a repeated id updates the item in place and pointers to it
  // stay valid.
  item->m_GameType = *pGameType;
  const bool named = pGameType->wJoinID != 0;
  return StoreItem(m_GameTypeItemMap, pGameType->wTypeID, item, isNew, named,
                   named ? SearchGameType(pGameType->wJoinID) : nullptr);
}

bool CServerListData::InsertGameKind(const tagGameKind* pGameKind) {
  if (pGameKind == nullptr) return false;
  CGameKindItem* item = SearchGameKind(pGameKind->wKindID);
  const bool isNew = item == nullptr;
  if (isNew && (item = new (std::nothrow) CGameKindItem) == nullptr) return false;
  item->m_GameKind = *pGameKind;
  // The version is looked up only for a new item; UpdateKindVersion renews it later.
  if (isNew) item->m_dwProcessVersion = CCommonService::GetModuleVersion(FixedText(item->m_GameKind.szProcessName, LEN_PROCESS));
  // A join id takes precedence over the type. A kind always counts as naming a parent, so one with
  // join id 0 and an unknown type is parked.
  CGameListItem* parent = pGameKind->wJoinID != 0 ? static_cast<CGameListItem*>(SearchGameKind(pGameKind->wJoinID))
                                                  : SearchGameType(pGameKind->wTypeID);
  return StoreItem(m_GameKindItemMap, pGameKind->wKindID, item, isNew, true, parent);
}

bool CServerListData::InsertGamePage(const tagGamePage* pGamePage) {
  if (pGamePage == nullptr) return false;
  CGamePageItem* item = SearchGamePage(pGamePage->wPageID);
  const bool isNew = item == nullptr;
  if (isNew && (item = new (std::nothrow) CGamePageItem) == nullptr) return false;
  item->m_GamePage = *pGamePage;
  bool named = true;
  CGameListItem* parent = nullptr;
  // The node id wins over the kind id; with both 0 the page has no parent and is stored directly.
  // For example, node 0 and kind 7 puts it under kind 7.
  if (pGamePage->wNodeID != 0) {
    const auto node = m_GameNodeItemMap.find(pGamePage->wNodeID);
    parent = node != m_GameNodeItemMap.end() ? node->second : nullptr;
  } else if (pGamePage->wKindID != 0) {
    parent = SearchGameKind(pGamePage->wKindID);
  } else {
    named = false;
  }
  return StoreItem(m_GamePageItemMap, pGamePage->wPageID, item, isNew, named, parent);
}

bool CServerListData::InsertGameServer(const tagGameServer* pGameServer) {
  if (pGameServer == nullptr) return false;
  CGameServerItem* item = SearchGameServer(pGameServer->wServerID);
  const bool isNew = item == nullptr;
  if (isNew && (item = new (std::nothrow) CGameServerItem) == nullptr) return false;
  item->m_GameServer = *pGameServer;
  CGameKindItem* kind = SearchGameKind(pGameServer->wKindID);
  item->m_pGameKindItem = kind;
  // The kind's update reaches the sink before the server's own insert or update. A null kind parks
  // a new server in StoreItem.
  if (kind != nullptr) ReportUpdate(kind);
  return StoreItem(m_GameServerItemMap, pGameServer->wServerID, item, isNew, true, kind);
}

// Children outlive their parent with a null link. Servers hold the kind in two pointers, and both
// have to be cleared or one would point to freed memory.
void CServerListData::ForgetParent(const CGameListItem* gone) {
  const auto forget = [gone](auto& map) {
    for (auto& [id, item] : map)
      if (item->m_pParentListItem == gone) item->m_pParentListItem = nullptr;
  };
  forget(m_GameTypeItemMap);
  forget(m_GameKindItemMap);
  forget(m_GamePageItemMap);
  forget(m_GameServerItemMap);
  for (auto& [id, server] : m_GameServerItemMap)
    if (server->m_pGameKindItem == gone) server->m_pGameKindItem = nullptr;
}

template <class MAP>
void CServerListData::DeleteItem(MAP& map, WORD key) {
  const auto found = map.find(key);
  if (found == map.end()) return;
  CGameListItem* item = found->second;
  // The sink is told first, while the item is still stored and its links are whole. It must not
  // add or remove items of this map during the call, because the iterator is used right after it.
  if (m_pIServerListDataSink != nullptr) m_pIServerListDataSink->OnGameItemDelete(item);
  map.erase(found);
  // Links are cleared before the item is freed, so no stored child is left with a dangling parent.
  ForgetParent(item);
  delete item;
}

void CServerListData::DeleteGameType(WORD wTypeID) { DeleteItem(m_GameTypeItemMap, wTypeID); }
void CServerListData::DeleteGameKind(WORD wKindID) { DeleteItem(m_GameKindItemMap, wKindID); }
void CServerListData::DeleteGameNode(WORD wNodeID) { DeleteItem(m_GameNodeItemMap, wNodeID); }
void CServerListData::DeleteGamePage(WORD wPageID) { DeleteItem(m_GamePageItemMap, wPageID); }
void CServerListData::DeleteGameServer(WORD wServerID) { DeleteItem(m_GameServerItemMap, wServerID); }

bool CServerListData::ResetServerListData() {
  // Without a sink nothing is deleted at all.
  if (m_pIServerListDataSink == nullptr) return false;
  const auto deleteAll = [this](auto& map, void (CServerListData::*remove)(WORD)) {
    while (!map.empty()) (this->*remove)(map.begin()->first);
  };
  // Servers and pages go before the nodes, kinds and types they hang from, so the sink sees their
  // parents still alive. Parked items are outside the maps and stay until the destructor.
  deleteAll(m_GameServerItemMap, &CServerListData::DeleteGameServer);
  deleteAll(m_GamePageItemMap, &CServerListData::DeleteGamePage);
  deleteAll(m_GameNodeItemMap, &CServerListData::DeleteGameNode);
  deleteAll(m_GameKindItemMap, &CServerListData::DeleteGameKind);
  deleteAll(m_GameTypeItemMap, &CServerListData::DeleteGameType);
  return true;
}

void CServerListData::ReportUpdate(CGameListItem* item) {
  if (m_pIServerListDataSink != nullptr) m_pIServerListDataSink->OnGameItemUpdate(item);
}

void CServerListData::SetKindOnLineCount(WORD wKindID, DWORD dwOnLineCount) {
  CGameKindItem* kind = SearchGameKind(wKindID);
  if (kind == nullptr) return;
  // This value lasts until SetServerOnLineCount next recomputes the sum for a server of this kind.
  kind->m_GameKind.dwOnLineCount = dwOnLineCount;
  ReportUpdate(kind);
}

void CServerListData::SetServerOnLineCount(WORD wServerID, DWORD dwOnLineCount) {
  CGameServerItem* server = SearchGameServer(wServerID);
  if (server == nullptr) return;
  server->m_GameServer.dwOnLineCount = dwOnLineCount;
  ReportUpdate(server);
  const WORD kindId = server->m_GameServer.wKindID;
  CGameKindItem* kind = SearchGameKind(kindId);
  if (kind == nullptr) return;
  // The kind's count is summed anew instead of adjusted by the difference, so it cannot drift.
  // With servers at 10 and 20, setting the second to 25 gives 35. Parked servers are not included.
  DWORD sum = 0;
  for (const auto& [id, item] : m_GameServerItemMap)
    if (item->m_GameServer.wKindID == kindId) sum += item->m_GameServer.dwOnLineCount;
  kind->m_GameKind.dwOnLineCount = sum;
  ReportUpdate(kind);
}

void CServerListData::UpdateKindVersion(WORD wKindID) {
  CGameKindItem* kind = SearchGameKind(wKindID);
  if (kind == nullptr) return;
  kind->m_dwProcessVersion = CCommonService::GetModuleVersion(FixedText(kind->m_GameKind.szProcessName, LEN_PROCESS));
  ReportUpdate(kind);
}

namespace {

template <class MAP>
typename MAP::mapped_type Lookup(const MAP& map, WORD key) {
  // find is used because operator[] would add a null entry for an unknown id, which the loops over
  // the maps would then dereference.
  const auto found = map.find(key);
  return found != map.end() ? found->second : nullptr;
}

}  // namespace

CGameTypeItem* CServerListData::SearchGameType(WORD wTypeID) const { return Lookup(m_GameTypeItemMap, wTypeID); }
CGameKindItem* CServerListData::SearchGameKind(WORD wKindID) const { return Lookup(m_GameKindItemMap, wKindID); }
CGamePageItem* CServerListData::SearchGamePage(WORD wPageID) const { return Lookup(m_GamePageItemMap, wPageID); }
CGameServerItem* CServerListData::SearchGameServer(WORD wServerID) const {
  return Lookup(m_GameServerItemMap, wServerID);
}

DWORD CServerListData::GetOnLineCount() const {
  DWORD sum = 0;
  // Only the kinds' own counts are added; adding the servers' too would count the same players
  // twice.
  for (const auto& [id, kind] : m_GameKindItemMap) sum += kind->m_GameKind.dwOnLineCount;
  return sum;
}
