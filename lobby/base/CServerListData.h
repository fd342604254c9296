#pragma once
// The process-wide store of the game list: one hashed map per record kind,
// items linked to their parents, online counts, and every change reported
// to one sink (the server tree). Items whose parent is named but not stored
// are parked and never shown.

#include <unordered_map>

#include "containers/CDArray.h"
#include "lobby/base/CGameKindItem.h"
#include "lobby/base/CGamePageItem.h"
#include "lobby/base/CGameServerItem.h"
#include "lobby/base/CGameTypeItem.h"
#include "lobby/base/IServerListDataSink.h"

class CServerListData {
public:
  using CGameTypeItemMap = std::unordered_map<WORD, CGameTypeItem*>;
  using CGameKindItemMap = std::unordered_map<WORD, CGameKindItem*>;
  using CGameNodeItemMap = std::unordered_map<WORD, CGameListItem*>;
  using CGamePageItemMap = std::unordered_map<WORD, CGamePageItem*>;
  using CGameServerItemMap = std::unordered_map<WORD, CGameServerItem*>;

  CServerListData();
  ~CServerListData();
  CServerListData(const CServerListData&) = delete;
  CServerListData& operator=(const CServerListData&) = delete;

  static CServerListData* GetInstance() { return m_pServerListData; }

  void SetServerListDataSink(IServerListDataSink* pSink) { m_pIServerListDataSink = pSink; }
  IServerListDataSink* GetSink() const { return m_pIServerListDataSink; }

  bool InsertGameType(const tagGameType* pGameType);
  bool InsertGameKind(const tagGameKind* pGameKind);
  bool InsertGamePage(const tagGamePage* pGamePage);
  bool InsertGameServer(const tagGameServer* pGameServer);

  void DeleteGameType(WORD wTypeID);
  void DeleteGameKind(WORD wKindID);
  void DeleteGameNode(WORD wNodeID);
  void DeleteGamePage(WORD wPageID);
  void DeleteGameServer(WORD wServerID);
  // Deletes everything, each item reported; false without a sink.
  bool ResetServerListData();

  void SetKindOnLineCount(WORD wKindID, DWORD dwOnLineCount);
  void SetServerOnLineCount(WORD wServerID, DWORD dwOnLineCount);
  void UpdateKindVersion(WORD wKindID);

  CGameTypeItem* SearchGameType(WORD wTypeID) const;
  CGameKindItem* SearchGameKind(WORD wKindID) const;
  CGamePageItem* SearchGamePage(WORD wPageID) const;
  CGameServerItem* SearchGameServer(WORD wServerID) const;

  // The sum of the online counts of all stored kinds.
  DWORD GetOnLineCount() const;

  const CGameTypeItemMap& GetTypeItems() const { return m_GameTypeItemMap; }
  const CGameKindItemMap& GetKindItems() const { return m_GameKindItemMap; }
  const CGameServerItemMap& GetServerItems() const { return m_GameServerItemMap; }
  int GetPendingCount() const { return m_ItemPending.m_nElementCount; }

private:
  template <class ITEM, class MAP>
  bool StoreItem(MAP& map, WORD key, ITEM* item, bool isNew, bool parentNamed, CGameListItem* parent);
  template <class MAP>
  void DeleteItem(MAP& map, WORD key);
  // Clears every link to an item about to go.
  void ForgetParent(const CGameListItem* item);
  void ReportUpdate(CGameListItem* item);

  CGameTypeItemMap m_GameTypeItemMap;
  CGameKindItemMap m_GameKindItemMap;
  CGameNodeItemMap m_GameNodeItemMap;
  CGamePageItemMap m_GamePageItemMap;
  CGameServerItemMap m_GameServerItemMap;
  CDArray<CGameListItem*> m_ItemPending;  // owned
  IServerListDataSink* m_pIServerListDataSink = nullptr;

  static CServerListData* m_pServerListData;
};
