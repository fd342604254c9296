/*
 * Keeps one peer's messages as an array of item pointers and moves the items between that array
 * and the manager's shared free pool. Inserted and loaded messages both enter through
 * NewChatMsgItem; clearing returns them to the pool, whereas the destructor deletes whatever is
 * still held. Closing and saving are passed to the owning manager, so neither has an effect until
 * SetPeer has named one.
 */
#include "lobby/room/CChatHistory.h"

#include <new>

#include "lobby/room/CChatHistoryManager.h"
#include "platform/mfc/CArchive.h"

CChatHistory::~CChatHistory() {
  for (int i = 0; i < m_ChatMsgItems.m_nElementCount; ++i) delete m_ChatMsgItems.m_pData[i];
}

// The manager resets this object and pools it during the call, so the caller must drop its pointer
// afterwards.
void CChatHistory::Release() {
  if (m_pOwner != nullptr) m_pOwner->CloseChatHistory(m_dwPeerUserID);
}

void* CChatHistory::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version)) return nullptr;
  if (guid == IID_IChatHistory) return static_cast<IChatHistory*>(this);
  if (guid == IID_IUnknownEx) return static_cast<IUnknownEx*>(static_cast<IChatHistory*>(this));
  return nullptr;
}

IChatMsgItem* CChatHistory::GetChatMsgItem(int index) {
  if (index < 0 || index >= m_ChatMsgItems.m_nElementCount) return nullptr;
  return m_ChatMsgItems.m_pData[index];
}

void CChatHistory::ResetHistory() {
  m_dwPeerUserID = 0;
  m_pOwner = nullptr;
  ClearChatMsgs();
}

bool CChatHistory::ClearChatMsgs() {
  for (int i = 0; i < m_ChatMsgItems.m_nElementCount; ++i) CChatHistoryManager::FreeChatMsg(m_ChatMsgItems.m_pData[i]);
  m_ChatMsgItems.RemoveAll();
  return true;
}

bool CChatHistory::InsertChatMsg(LPCTSTR sendUser, LPCTSTR chatText, COLORREF color, bool mine) {
  CChatMsgItem* item = NewChatMsgItem();
  if (item == nullptr) return false;
  item->SetChatMsg(sendUser, chatText, color, mine);
  return true;
}

bool CChatHistory::SaveHistory() { return m_pOwner != nullptr && m_pOwner->SaveChatHistory(m_dwPeerUserID); }

void CChatHistory::SetPeer(DWORD peerUserID, CChatHistoryManager* owner) {
  m_dwPeerUserID = peerUserID;
  m_pOwner = owner;
}

CChatMsgItem* CChatHistory::NewChatMsgItem() {
  CChatMsgItem* item = CChatHistoryManager::TakeFreeChatMsg();
  if (item == nullptr) item = new (std::nothrow) CChatMsgItem;
  if (item == nullptr) return nullptr;
  // The array owns the item before it is filled, so a load that fails midway leaves its last,
  // partly read item here.
  m_ChatMsgItems.Add(item);
  return item;
}

void CChatHistory::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive << DWORD(m_ChatMsgItems.m_nElementCount);
    for (int i = 0; i < m_ChatMsgItems.m_nElementCount; ++i) m_ChatMsgItems.m_pData[i]->Serialize(archive);
    return;
  }
  DWORD count = 0;
  archive >> count;
  // The failure test keeps a damaged count from adding items long after the data has run out.
  for (DWORD i = 0; i < count && !archive.IsFailed(); ++i) {
    CChatMsgItem* item = NewChatMsgItem();
    if (item == nullptr) break;
    item->Serialize(archive);
  }
}
