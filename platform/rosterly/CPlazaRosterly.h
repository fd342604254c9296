#pragma once
// The room's user manager: the users a game server announced, in the order
// they came, each owned here until it leaves.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rosterly/IPlazaRosterly.h"

class CClientUserItem;

class CPlazaRosterly final : public IPlazaRosterly {
public:
  CPlazaRosterly();
  ~CPlazaRosterly();
  CPlazaRosterly(const CPlazaRosterly&) = delete;
  CPlazaRosterly& operator=(const CPlazaRosterly&) = delete;

  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  bool SetUserInformation(CUserInformation* information) override;
  bool SetRosterlySink(IUnknownEx* pSink) override;
  bool DeleteUserItem(IClientUserItem* user) override;
  IClientUserItem* ActiveUserItem(const tagUserInfo& info, const BYTE* customFace) override;
  bool UpdateUserItemScore(IClientUserItem* user, const tagUserScore& score) override;
  bool UpdateUserItemStatus(IClientUserItem* user, const tagUserStatus& status) override;
  bool UpdateUserItemAttrib(IClientUserItem* user, const BYTE* companion) override;
  bool UpdateUserCustomFace(IClientUserItem* user, DWORD customFaceID, const BYTE* face) override;
  IClientUserItem* EnumUserItem(WORD index) override;
  IClientUserItem* SearchUserByUserID(DWORD userID) override;
  IClientUserItem* SearchUserByNickName(LPCTSTR nickName) override;
  DWORD GetActiveUserCount() override;

private:
  struct ReleaseItem {
    void operator()(CClientUserItem* user) const;
  };
  using ItemHolder = std::unique_ptr<CClientUserItem, ReleaseItem>;

  // The held item behind a user item; null for one this manager did not make.
  CClientUserItem* HeldItem(const IClientUserItem* user) const;
  // Closes the gaps that departures left, keeping the order.
  void CloseGaps();

  CUserInformation* m_pUserInformation = nullptr;
  IRosterlySink* m_pIRosterlySink = nullptr;
  // In the order of arrival; a departure leaves a null gap until the next
  // enumeration, so that many departures cost no shifting each.
  std::vector<ItemHolder> m_UserItems;
  std::size_t m_nGapCount = 0;
  std::unordered_map<const IClientUserItem*, std::size_t> m_SlotByItem;
  std::unordered_map<DWORD, CClientUserItem*> m_ItemByUserID;
};
