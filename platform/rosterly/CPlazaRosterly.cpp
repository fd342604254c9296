/*
 * Owns the users of a room and reports arrivals, changes and departures to one sink. The vector
 * holds the items in order, one map leads from an item to its slot and another from a user id to
 * the item, and the three must change together. ActiveUserItem adds or refreshes a user, the
 * update methods change a held item before they call the sink, and DeleteUserItem leaves a gap
 * that the next enumeration closes.
 */
#include "platform/rosterly/CPlazaRosterly.h"

#include <string_view>

#include "platform/rosterly/CClientUserItem.h"
#include "platform/rosterly/CUserInformation.h"

CPlazaRosterly::CPlazaRosterly() = default;

CPlazaRosterly::~CPlazaRosterly() = default;

void CPlazaRosterly::Release() { delete this; }

// The body stands here because the header only declares CClientUserItem, and Release needs the
// full type.
void CPlazaRosterly::ReleaseItem::operator()(CClientUserItem* user) const { user->Release(); }

void* CPlazaRosterly::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_IPlazaRosterly || guid == IID_IUnknownEx)
    return static_cast<IPlazaRosterly*>(this);
  return nullptr;
}

bool CPlazaRosterly::SetUserInformation(CUserInformation* information) {
  m_pUserInformation = information;
  return information != nullptr;
}

bool CPlazaRosterly::SetRosterlySink(IUnknownEx* pSink) {
  // Null or an object without the interface leaves no sink set, so detaching with null also
  // returns false.
  m_pIRosterlySink = pSink != nullptr
                         ? static_cast<IRosterlySink*>(pSink->QueryInterface(IID_IRosterlySink, VER_IUnknownEx))
                         : nullptr;
  return m_pIRosterlySink != nullptr;
}

CClientUserItem* CPlazaRosterly::HeldItem(const IClientUserItem* user) const {
  // The pointer serves just as a map key, so nothing is read through it before it is known to be
  // held.
  const auto found = m_SlotByItem.find(user);
  return found != m_SlotByItem.end() ? m_UserItems[found->second].get() : nullptr;
}

void CPlazaRosterly::CloseGaps() {
  if (m_nGapCount == 0)
    return;
  std::erase(m_UserItems, nullptr);
  // Items behind a gap have moved down, so their slots are written again: in A, gap, C the item C
  // goes from slot 2 to slot 1. With the old number a later DeleteUserItem would take the wrong
  // slot.
  for (std::size_t slot = 0; slot < m_UserItems.size(); ++slot)
    m_SlotByItem[m_UserItems[slot].get()] = slot;
  m_nGapCount = 0;
}

bool CPlazaRosterly::DeleteUserItem(IClientUserItem* user) {
  const auto found = m_SlotByItem.find(user);
  if (found == m_SlotByItem.end())
    return false;
  // The item stays valid until the sink returns.
  ItemHolder leaving = std::move(m_UserItems[found->second]);
  // The move left a null in the vector, whose length is unchanged, so the other slot numbers stay
  // valid.
  ++m_nGapCount;
  // Both maps forget the user before the sink is called, so a sink that searches no longer finds
  // the one who leaves.
  m_SlotByItem.erase(found);
  m_ItemByUserID.erase(leaving->GetUserID());
  if (m_pIRosterlySink != nullptr)
    m_pIRosterlySink->OnUserLeave(leaving.get());
  return true;
}

IClientUserItem* CPlazaRosterly::ActiveUserItem(const tagUserInfo& info, const BYTE* customFace) {
  // A known id keeps its item, so pointers held elsewhere stay valid. The customFace argument is
  // not used then, and the sink is not called.
  if (const auto known = m_ItemByUserID.find(info.dwUserID); known != m_ItemByUserID.end()) {
    known->second->RefreshUserInfo(info);
    return known->second;
  }
  m_UserItems.push_back(ItemHolder(new CClientUserItem));
  CClientUserItem* user = m_UserItems.back().get();
  user->SetUserInfo(info, customFace);
  // Slots count gaps too: with three slots, one of them a gap, the newcomer gets slot 3.
  m_SlotByItem.emplace(user, m_UserItems.size() - 1);
  m_ItemByUserID.emplace(user->GetUserID(), user);
  // Set before OnUserEnter, so the sink sees the companion mark already in place.
  if (m_pUserInformation != nullptr)
    user->SetCompanion(m_pUserInformation->GetCompanion(info.dwUserID));
  if (m_pIRosterlySink != nullptr)
    m_pIRosterlySink->OnUserEnter(user);
  return user;
}

bool CPlazaRosterly::UpdateUserItemScore(IClientUserItem* item, const tagUserScore& score) {
  CClientUserItem* user = HeldItem(item);
  if (user == nullptr)
    return false;
  // This must be a copy: the getter returns a reference to the very block that the next line
  // overwrites.
  const tagUserScore previous = user->GetUserScoreBlock();
  user->SetUserScoreBlock(score);
  if (m_pIRosterlySink != nullptr)
    m_pIRosterlySink->OnUserScoreChanged(user, previous);
  return true;
}

bool CPlazaRosterly::UpdateUserItemStatus(IClientUserItem* item, const tagUserStatus& status) {
  CClientUserItem* user = HeldItem(item);
  if (user == nullptr)
    return false;
  const tagUserStatus previous = user->GetUserStatusBlock();
  user->SetUserStatusBlock(status);
  if (m_pIRosterlySink != nullptr)
    m_pIRosterlySink->OnUserStatusChanged(user, previous);
  return true;
}

bool CPlazaRosterly::UpdateUserItemAttrib(IClientUserItem* item, const BYTE* companion) {
  CClientUserItem* user = HeldItem(item);
  if (user == nullptr || companion == nullptr)
    return false;
  user->SetCompanion(*companion);
  if (m_pIRosterlySink != nullptr)
    m_pIRosterlySink->OnUserAttribChanged(user);
  return true;
}

bool CPlazaRosterly::UpdateUserCustomFace(IClientUserItem* item, DWORD customFaceID, const BYTE* face) {
  CClientUserItem* user = HeldItem(item);
  if (user == nullptr)
    return false;
  user->SetCustomFace(customFaceID, face);
  if (m_pIRosterlySink != nullptr)
    m_pIRosterlySink->OnUserFaceChanged(user);
  return true;
}

IClientUserItem* CPlazaRosterly::EnumUserItem(WORD index) {
  // An index counts present users, so the gaps go first. After a departure the later users move
  // down by one, which a loop that deletes while enumerating has to allow for.
  CloseGaps();
  return index < m_UserItems.size() ? m_UserItems[index].get() : nullptr;
}

IClientUserItem* CPlazaRosterly::SearchUserByUserID(DWORD userID) {
  const auto found = m_ItemByUserID.find(userID);
  return found != m_ItemByUserID.end() ? found->second : nullptr;
}

IClientUserItem* CPlazaRosterly::SearchUserByNickName(LPCTSTR nickName) {
  if (nickName == nullptr)
    return nullptr;
  const std::u16string_view wanted(nickName);
  // Gaps are skipped, the comparison is exact, and of several users with the same name the
  // earliest arrival is returned.
  for (const auto& item : m_UserItems)
    if (item != nullptr && wanted == item->GetNickName())
      return item.get();
  return nullptr;
}

DWORD CPlazaRosterly::GetActiveUserCount() { return DWORD(m_UserItems.size() - m_nGapCount); }
