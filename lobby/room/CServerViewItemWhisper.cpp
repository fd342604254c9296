// The room's whisper windows: opening a conversation, finding the window
// of a member set, routing received whispers into it, and the companion
// marks that the windows and menus switch.

#include <cstring>
#include <new>
#include <vector>

#include "lobby/room/CServerViewItem.h"
#include "lobby/room/IRoomHost.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "protocol/WhisperRecords.h"

namespace {

// Gives 0 when the global user information does not exist.
DWORD OwnWhisperUserID() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
}

}  // namespace

// Opens or raises the conversation with these users. A null list is accepted with a count of 0,
// which leaves the own user alone in the window.
void CServerViewItem::WhisperToUsers(IClientUserItem** users, WORD count) {
  if (m_dwServiceStatus != ServiceStatus_ServiceIng || (users == nullptr && count != 0))
    return;
  // A master on either side lifts the room's whisper ban below, but not the ban on the own
  // account, which is tested first.
  bool master = m_pIMySelfUserItem != nullptr && m_pIMySelfUserItem->GetMasterOrder() != 0;
  for (WORD i = 0; i < count; ++i)
    master = master || (users[i] != nullptr && users[i]->GetMasterOrder() != 0);
  // The bit takes the right away: when it is set, whispering is refused.
  if ((m_dwUserRight & USER_RIGHT_WHISPER) != 0) {
    ShowRoomMessage(u"很抱歉，您没有发送私聊信息的权限！", MB_ICONQUESTION, 0);
    return;
  }
  if ((m_dwServerRule & SERVER_RULE_NO_WHISPER) != 0 && !master) {
    ShowRoomMessage(u"很抱歉，此游戏房间不允许玩家私聊！", MB_ICONQUESTION, 0);
    return;
  }
  // The own ID leads the set, and null entries, zero IDs and the own item are skipped. With own ID
  // 10, the users 10 and 25 give {10, 25}.
  std::vector<DWORD> ids{OwnWhisperUserID()};
  for (WORD i = 0; i < count; ++i)
    if (users[i] != nullptr && users[i]->GetUserID() != 0 && users[i] != m_pIMySelfUserItem)
      ids.push_back(users[i]->GetUserID());
  CDlgWhisper* window = ActiveWhisperWnd(ids.data(), WORD(ids.size()), true);
  if (window == nullptr)
    return;
  window->ShowWindow(SW_RESTORE);
  window->ShowWindow(SW_SHOW);
  window->SetForegroundWindow();
  window->BringWindowToTop();
  if (IRoomHost* main = IRoomHost::GetInstance())
    main->RemoveWhisperItem(window);
}

// A closed window stays in the array without a handle, so the handle is tested before its members
// are compared.
CDlgWhisper* CServerViewItem::FindWhisperWnd(const DWORD* userIDs, WORD count) const {
  for (int i = 0; i < m_DlgWhisperItems.m_nElementCount; ++i) {
    CDlgWhisper* window = m_DlgWhisperItems.m_pData[i];
    if (window != nullptr && window->GetSafeHwnd() != nullptr && window->MatchMembers(userIDs, count))
      return window;
  }
  return nullptr;
}

// Tries in turn a window with these members, an open window with at most one member, a closed
// window object, and a new one. The last two steps need create to be true.
CDlgWhisper* CServerViewItem::ActiveWhisperWnd(const DWORD* userIDs, WORD count, bool create) {
  if (CDlgWhisper* window = FindWhisperWnd(userIDs, count))
    return window;
  // The own user first, then every id the room still knows.
  std::vector<IClientUserItem*> users;
  if (m_pIMySelfUserItem != nullptr)
    users.push_back(m_pIMySelfUserItem);
  for (WORD i = 0; i < count; ++i) {
    IClientUserItem* user = SearchUserItem(userIDs[i]);
    if (user != nullptr && user != m_pIMySelfUserItem)
      users.push_back(user);
  }
  for (int i = 0; i < m_DlgWhisperItems.m_nElementCount; ++i) {
    CDlgWhisper* window = m_DlgWhisperItems.m_pData[i];
    // An open window that holds nobody but one member is taken over for this conversation, even
    // when create is false.
    if (window != nullptr && window->GetSafeHwnd() != nullptr && window->GetMemberCount() <= 1) {
      window->CreateWhisperWnd(users.data(), WORD(users.size()), nullptr);
      return window;
    }
  }
  if (!create)
    return nullptr;
  // The limit applies to open windows; closed objects kept for reuse do not count.
  int open = 0;
  for (int i = 0; i < m_DlgWhisperItems.m_nElementCount; ++i)
    if (m_DlgWhisperItems.m_pData[i] != nullptr && m_DlgWhisperItems.m_pData[i]->GetSafeHwnd() != nullptr)
      ++open;
  if (open >= MAX_WHISPER_WINDOWS) {
    CString line;
    // Names the last user found, which in a conversation of two is the peer.
    line.Format(u"已打开 %d 个私聊窗口，与 [ %s ] 的私聊窗口没有打开，请先关闭一些私聊窗口。", MAX_WHISPER_WINDOWS,
                users.empty() ? u"" : users.back()->GetNickName());
    InsertSystemString(line);
    return nullptr;
  }
  CDlgWhisper* window = nullptr;
  for (int i = 0; i < m_DlgWhisperItems.m_nElementCount && window == nullptr; ++i)
    if (m_DlgWhisperItems.m_pData[i] != nullptr && m_DlgWhisperItems.m_pData[i]->GetSafeHwnd() == nullptr)
      window = m_DlgWhisperItems.m_pData[i];
  // The array owns the new window from here on, and DeleteWhisperWindows frees it. If creating it
  // fails further down, the object stays and can be reused.
  if (window == nullptr) {
    window = new (std::nothrow) CDlgWhisper;
    if (window == nullptr)
      return nullptr;
    m_DlgWhisperItems.Add(window);
  }
  // The history's owner is set before the window receives the interface.
  if (m_ChatHistoryManager.GetOwnerUserItem() == nullptr)
    m_ChatHistoryManager.SetOwnerUserItem(m_pIMySelfUserItem);
  auto* history = static_cast<IChatHistoryManager*>(
      m_ChatHistoryManager.QueryInterface(IID_IChatHistoryManager, VER_IUnknownEx));
  // The application's components; without them the peer is drawn plainly and faceless.
  IRoomHost* main = IRoomHost::GetInstance();
  window->SetWhisperContext(this, m_pIMySelfUserItem, history, GetGameLevelParser(),
                            main != nullptr ? main->GetUserOrderParser() : nullptr,
                            main != nullptr ? main->GetFaceItemControl() : nullptr);
  window->SetUserRight(m_dwUserRight);
  if (!window->CreateWhisperWnd(users.data(), WORD(users.size()), nullptr))
    return nullptr;
  return window;
}

// Finds the window for a received whisper and hands back the sender's item. Null means that the
// whisper is dropped: someone is not in the roster, the sender is blocked or filtered, or there is
// no window to use.
CDlgWhisper* CServerViewItem::GetReceivingWhisperWnd(DWORD senderID, DWORD targetID, CClientUserItem*& sender) {
  IPlazaRosterly* rosterly = m_PlazaRosterlyHelper.GetInterface();
  sender = rosterly != nullptr ? rosterly->SearchUserByUserID(senderID) : nullptr;
  CClientUserItem* target = rosterly != nullptr ? rosterly->SearchUserByUserID(targetID) : nullptr;
  if (sender == nullptr || target == nullptr)
    return nullptr;
  const DWORD own = OwnWhisperUserID();
  const bool mine = sender->GetUserID() == own;
  if (!mine && (sender->GetCompanion() == COMPANION_BLOCKED || !PassesChatFilter(sender)))
    return nullptr;
  // Both directions lead to the same pair: with own ID 10, a whisper from 25 to 10 and one from 10
  // to 25 both give {10, 25}.
  const DWORD pair[2] = {own, mine ? target->GetUserID() : sender->GetUserID()};
  // Asked before ActiveWhisperWnd, which may create the window and so hide whether it was there
  // before.
  const bool opened = FindWhisperWnd(pair, 2) != nullptr;
  // An own message coming back from the server does not create a window; one from a peer may.
  CDlgWhisper* window = ActiveWhisperWnd(pair, 2, !mine);
  // A conversation the peer starts waits for the hot key unless whispers pop up.
  const CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  if (window != nullptr && !opened && !mine && parameter != nullptr && parameter->m_bWhisperPopup != 1)
    window->ShowWindow(SW_HIDE);
  return window;
}

bool CServerViewItem::OnSubUserWhisper(const BYTE* data, WORD size) {
  if (size < sizeof(tagWhisperChatHead))
    return false;
  tagWhisperChatHead head;
  std::memcpy(&head, data, sizeof head);
  // The size must match exactly: a length of 5 needs the head plus 10 bytes. This keeps the loop
  // below inside the packet.
  if (size != sizeof head + 2 * std::size_t(head.wChatLength))
    return false;
  std::u16string text;
  for (WORD i = 0; i < head.wChatLength; ++i) {
    WCHAR c;
    // The characters are copied byte by byte since the packet may not be aligned for them. A zero
    // ends the text early.
    std::memcpy(&c, data + sizeof head + 2 * i, sizeof c);
    if (c == 0)
      break;
    text.push_back(c);
  }
  CClientUserItem* sender = nullptr;
  // Without a window the text is dropped, yet the result is true, as false stands for a malformed
  // packet.
  if (CDlgWhisper* window = GetReceivingWhisperWnd(head.dwSendUserID, head.dwTargetUserID, sender))
    window->OnEventUserChat(sender, text.c_str(), head.crChatColor);
  return true;
}

bool CServerViewItem::OnSubWhisperExpression(const BYTE* data, WORD size) {
  if (size != sizeof(tagWhisperExpression))
    return false;
  tagWhisperExpression record;
  std::memcpy(&record, data, sizeof record);
  CClientUserItem* sender = nullptr;
  if (CDlgWhisper* window = GetReceivingWhisperWnd(record.dwSendUserID, record.dwTargetUserID, sender))
    window->OnEventExpression(sender, record.wItemIndex);
  return true;
}

// Closed windows are skipped here; they receive their members anew when they are reused.
void CServerViewItem::RemoveWhisperMember(IClientUserItem* user) {
  for (int i = 0; i < m_DlgWhisperItems.m_nElementCount; ++i)
    if (CDlgWhisper* window = m_DlgWhisperItems.m_pData[i]; window != nullptr && window->GetSafeHwnd() != nullptr)
      window->RemoveMember(user);
}

// Closed windows are included, unlike in RemoveWhisperMember.
void CServerViewItem::SetWhisperUserRight() {
  for (int i = 0; i < m_DlgWhisperItems.m_nElementCount; ++i)
    if (CDlgWhisper* window = m_DlgWhisperItems.m_pData[i]; window != nullptr)
      window->SetUserRight(m_dwUserRight);
}

void CServerViewItem::RefreshWhisperMember(IClientUserItem* user) {
  for (int i = 0; i < m_DlgWhisperItems.m_nElementCount; ++i)
    if (CDlgWhisper* window = m_DlgWhisperItems.m_pData[i]; window != nullptr)
      window->RefreshMember(user);
}

// The array is emptied after the deletes, so that later loops meet no dead pointers.
void CServerViewItem::DeleteWhisperWindows() {
  for (int i = 0; i < m_DlgWhisperItems.m_nElementCount; ++i)
    delete m_DlgWhisperItems.m_pData[i];
  m_DlgWhisperItems.RemoveAll();
}

// Companion marks.

void CServerViewItem::SetUserCompanionMark(CClientUserItem* user, BYTE companion) {
  // Changes the item, the record kept by user ID and the list row together, so that they agree.
  user->SetCompanion(companion);
  CUserInformation::GetInstance().SetCompanion(user->GetUserID(), companion);
  m_UserListControl.UpdateUserItem(user);
}

LRESULT CServerViewItem::OnRoomSetFriend(IClientUserItem* user) {
  CClientUserItem* item = user != nullptr ? m_PlazaRosterlyHelper->SearchUserByUserID(user->GetUserID()) : nullptr;
  if (item == nullptr)
    return 0;
  // Choosing friend again returns the user to COMPANION_NONE.
  SetUserCompanionMark(item, item->GetCompanion() == COMPANION_FRIEND ? COMPANION_NONE : COMPANION_FRIEND);
  return 1;
}

LRESULT CServerViewItem::OnRoomSetDetest(IClientUserItem* user) {
  CClientUserItem* item = user != nullptr ? m_PlazaRosterlyHelper->SearchUserByUserID(user->GetUserID()) : nullptr;
  if (item == nullptr)
    return 0;
  SetUserCompanionMark(item, item->GetCompanion() == COMPANION_DETEST ? COMPANION_NONE : COMPANION_DETEST);
  return 1;
}
