#pragma once
// The room's user manager: the users a game server announced, in the order
// they came, each owned here until it leaves.

#include <memory>
#include <vector>

#include "platform/rosterly/IPlazaRosterly.h"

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
  bool DeleteUserItem(CClientUserItem* user) override;
  CClientUserItem* ActiveUserItem(const tagUserInfo& info, const BYTE* customFace) override;
  bool UpdateUserItemScore(CClientUserItem* user, const tagUserScore& score) override;
  bool UpdateUserItemStatus(CClientUserItem* user, const tagUserStatus& status) override;
  bool UpdateUserItemAttrib(CClientUserItem* user, const BYTE* companion) override;
  bool UpdateUserCustomFace(CClientUserItem* user, DWORD customFaceID, const BYTE* face) override;
  CClientUserItem* EnumUserItem(WORD index) override;
  CClientUserItem* SearchUserByUserID(DWORD userID) override;
  CClientUserItem* SearchUserByNickName(LPCTSTR nickName) override;
  DWORD GetActiveUserCount() override;

private:
  bool IsKnown(const CClientUserItem* user) const;

  CUserInformation* m_pUserInformation = nullptr;
  IRosterlySink* m_pIRosterlySink = nullptr;
  std::vector<std::unique_ptr<CClientUserItem>> m_UserItems;
};
