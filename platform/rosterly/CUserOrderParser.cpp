/*
 * Answers with a name colour by testing a user's orders from the top down: any non-zero master
 * order wins, so a master with member order 2 still gets MASTER_COLOR.
 */
#include "platform/rosterly/CUserOrderParser.h"

#include "platform/rosterly/IClientUserItem.h"

// No count is kept: one call ends the object, which must come from new.
void CUserOrderParser::Release() { delete this; }

void* CUserOrderParser::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_IUserOrderParser || guid == IID_IUnknownEx)
    return static_cast<IUserOrderParser*>(this);
  return nullptr;
}

COLORREF CUserOrderParser::GetNickNameColor(const IClientUserItem* user) {
  if (user == nullptr)
    return PLAIN_COLOR;
  if (user->GetMasterOrder() != 0)
    return MASTER_COLOR;
  if (user->GetMemberOrder() >= 2)
    return SENIOR_MEMBER_COLOR;
  return user->GetMemberOrder() == 1 ? MEMBER_COLOR : PLAIN_COLOR;
}
