/*
 * Keeps the room's private chat windows and routes whispers to them. Outgoing requests and
 * incoming records both reach ActiveWhisperWnd, which finds the window for a set of users, takes
 * over one that has lost its partners, or opens another up to a limit. Window objects stay in the
 * array after their window is closed and are used again, so a null handle marks a free object. The
 * class owns these objects until its destructor, and a departing user must be removed from them
 * before his item is deleted.
 */
#include "lobby/room/CRoomWhispers.h"

#include <cstring>
#include <new>
#include <vector>

#include "lobby/room/CDlgWhisper.h"
#include "lobby/room/CRoomChatSender.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/room/ITableView.h"
#include "lobby/room/IFaceItemSource.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/IWhisperHost.h"
#include "lobby/room/RoomOwnUser.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "protocol/WhisperRecords.h"

// Opens or raises the conversation with the given users. A room out of service, or a null array
// with a count above 0, ends it silently, while missing permission shows a message.
void CRoomWhispers::WhisperToUsers(IClientUserItem** users, WORD count) {
  IClientUserItem* me = m_Context.GetMeUserItem();
  if (m_Context.GetServiceStatus() != ServiceStatus_ServiceIng || (users == nullptr && count != 0))
    return;
  // One master among the participants, the own user included, is enough to lift the room's ban on
  // whispers.
  bool master = me != nullptr && me->GetMasterOrder() != 0;
  for (WORD i = 0; i < count; ++i)
    master = master || (users[i] != nullptr && users[i]->GetMasterOrder() != 0);
  // A set bit here means the right has been withdrawn. It is tested before the room rule, and
  // being a master does not lift it.
  if ((m_Context.GetUserRight() & USER_RIGHT_WHISPER) != 0) {
    m_Context.Window().ShowRoomMessage(u"很抱歉，您没有发送私聊信息的权限！", MB_ICONQUESTION, 0);
    return;
  }
  if ((m_Context.GetServerRule() & SERVER_RULE_NO_WHISPER) != 0 && !master) {
    m_Context.Window().ShowRoomMessage(u"很抱歉，此游戏房间不允许玩家私聊！", MB_ICONQUESTION, 0);
    return;
  }
  // The own id leads the list. Null entries, id 0 and the own item are skipped, so the own user is
  // not listed twice.
  std::vector<DWORD> ids{OwnUserID()};
  for (WORD i = 0; i < count; ++i)
    if (users[i] != nullptr && users[i]->GetUserID() != 0 && users[i] != me)
      ids.push_back(users[i]->GetUserID());
  CDlgWhisper* window = ActiveWhisperWnd(ids.data(), WORD(ids.size()), true);
  if (window == nullptr)
    return;
  // The window may be minimised, hidden by GetReceivingWhisperWnd or behind others, so it is
  // restored, shown and brought to the front. Being on screen, it is then taken off the whisper
  // host's items.
  window->ShowWindow(SW_RESTORE);
  window->ShowWindow(SW_SHOW);
  window->SetForegroundWindow();
  window->BringWindowToTop();
  if (IRoomHost* main = IRoomHost::GetInstance())
    main->GetWhisperHost().RemoveWhisperItem(window);
}

// Closed windows keep their place in the array, so the handle is checked before the members are
// compared.
CDlgWhisper* CRoomWhispers::FindWhisperWnd(const DWORD* userIDs, WORD count) const {
  for (int i = 0; i < m_Windows.m_nElementCount; ++i) {
    CDlgWhisper* window = m_Windows.m_pData[i];
    if (window != nullptr && window->GetSafeHwnd() != nullptr && window->MatchMembers(userIDs, count))
      return window;
  }
  return nullptr;
}

CDlgWhisper* CRoomWhispers::ActiveWhisperWnd(const DWORD* userIDs, WORD count, bool create) {
  if (CDlgWhisper* window = FindWhisperWnd(userIDs, count))
    return window;
  IClientUserItem* me = m_Context.GetMeUserItem();
  // The own user first, then every id the room still knows.
  std::vector<IClientUserItem*> users;
  if (me != nullptr)
    users.push_back(me);
  for (WORD i = 0; i < count; ++i) {
    IClientUserItem* user = m_Context.SearchRosterUser(userIDs[i]);
    if (user != nullptr && user != me)
      users.push_back(user);
  }
  // A window with at most one member has no partner left and is given to the new conversation.
  // This happens before the create test, so it applies even when the caller asked for no new
  // window.
  for (int i = 0; i < m_Windows.m_nElementCount; ++i) {
    CDlgWhisper* window = m_Windows.m_pData[i];
    if (window != nullptr && window->GetSafeHwnd() != nullptr && window->GetMemberCount() <= 1) {
      window->CreateWhisperWnd(users.data(), WORD(users.size()), nullptr);
      return window;
    }
  }
  if (!create)
    return nullptr;
  // Counts windows that exist on screen or hidden; closed objects do not use up the limit.
  int open = 0;
  for (int i = 0; i < m_Windows.m_nElementCount; ++i)
    if (m_Windows.m_pData[i] != nullptr && m_Windows.m_pData[i]->GetSafeHwnd() != nullptr)
      ++open;
  if (open >= MAX_WINDOWS) {
    CString line;
    line.Format(u"已打开 %d 个私聊窗口，与 [ %s ] 的私聊窗口没有打开，请先关闭一些私聊窗口。", MAX_WINDOWS,
                users.empty() ? u"" : users.back()->GetNickName());
    m_Context.Window().InsertSystemString(line);
    return nullptr;
  }
  CDlgWhisper* window = nullptr;
  for (int i = 0; i < m_Windows.m_nElementCount && window == nullptr; ++i)
    if (m_Windows.m_pData[i] != nullptr && m_Windows.m_pData[i]->GetSafeHwnd() == nullptr)
      window = m_Windows.m_pData[i];
  if (window == nullptr) {
    window = new (std::nothrow) CDlgWhisper;
    if (window == nullptr)
      return nullptr;
    // Added before its window is created, so that if creation fails the object still has an owner
    // and can be tried again later.
    m_Windows.Add(window);
  }
  // The owner is set once, at the first window opened with an own item present.
  if (m_ChatHistoryManager.GetOwnerUserItem() == nullptr)
    m_ChatHistoryManager.SetOwnerUserItem(me);
  auto* history = static_cast<IChatHistoryManager*>(
      m_ChatHistoryManager.QueryInterface(IID_IChatHistoryManager, VER_IUnknownEx));
  // The application's components; without them the peer is drawn plainly and faceless.
  IRoomHost* main = IRoomHost::GetInstance();
  window->SetWhisperContext(this, me, history, m_Context.GetGameLevelParser(),
                            main != nullptr ? main->GetUserOrderParser() : nullptr,
                            main != nullptr ? main->GetWndUserInfoCtrl().GetFaceItemControl() : nullptr);
  window->SetUserRight(m_Context.GetUserRight());
  if (!window->CreateWhisperWnd(users.data(), WORD(users.size()), nullptr))
    return nullptr;
  return window;
}

// Finds the window for an incoming whisper, or null if it is not to be shown. The sender is
// returned through the reference in either case and may be null.
CDlgWhisper* CRoomWhispers::GetReceivingWhisperWnd(DWORD senderID, DWORD targetID, IClientUserItem*& sender) {
  sender = m_Context.SearchRosterUser(senderID);
  IClientUserItem* target = m_Context.SearchRosterUser(targetID);
  if (sender == nullptr || target == nullptr)
    return nullptr;
  const DWORD own = OwnUserID();
  const bool mine = sender->GetUserID() == own;
  if (!mine && (sender->GetCompanion() == COMPANION_BLOCKED || !m_Chat.PassesChatFilter(sender)))
    return nullptr;
  // Both directions lead to the same window: with own id 10, a whisper from 10 to 25 and one from
  // 25 to 10 both give {10, 25}.
  const DWORD pair[2] = {own, mine ? target->GetUserID() : sender->GetUserID()};
  // Must be asked before the next call, after which a newly opened window would be found too. The
  // own user's echoed whisper does not create a window.
  const bool opened = FindWhisperWnd(pair, 2) != nullptr;
  CDlgWhisper* window = ActiveWhisperWnd(pair, 2, !mine);
  // A conversation the peer starts waits for the hot key unless whispers pop up.
  const CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  if (window != nullptr && !opened && !mine && parameter != nullptr && parameter->m_bWhisperPopup != 1)
    window->ShowWindow(SW_HIDE);
  return window;
}

bool CRoomWhispers::OnSubUserWhisper(const BYTE* data, WORD size) {
  if (size < sizeof(tagWhisperChatHead))
    return false;
  tagWhisperChatHead head;
  std::memcpy(&head, data, sizeof head);
  // The length counts 16-bit characters, so a length of 5 requires exactly 10 bytes after the
  // head. Any other size is rejected.
  if (size != sizeof head + 2 * std::size_t(head.wChatLength))
    return false;
  std::u16string text;
  for (WORD i = 0; i < head.wChatLength; ++i) {
    WCHAR c;
    std::memcpy(&c, data + sizeof head + 2 * i, sizeof c);
    // Text ends at the first zero, even if the stated length goes on.
    if (c == 0)
      break;
    text.push_back(c);
  }
  IClientUserItem* sender = nullptr;
  if (CDlgWhisper* window = GetReceivingWhisperWnd(head.dwSendUserID, head.dwTargetUserID, sender))
    window->OnEventUserChat(sender, text.c_str(), head.crChatColor);
  // A well-formed record counts as handled even when the sender was filtered out or no window took
  // it.
  return true;
}

bool CRoomWhispers::OnSubWhisperExpression(const BYTE* data, WORD size) {
  if (size != sizeof(tagWhisperExpression))
    return false;
  tagWhisperExpression record;
  std::memcpy(&record, data, sizeof record);
  IClientUserItem* sender = nullptr;
  if (CDlgWhisper* window = GetReceivingWhisperWnd(record.dwSendUserID, record.dwTargetUserID, sender))
    window->OnEventExpression(sender, record.wItemIndex);
  return true;
}

void CRoomWhispers::RemoveMember(IClientUserItem* user) {
  for (int i = 0; i < m_Windows.m_nElementCount; ++i)
    if (CDlgWhisper* window = m_Windows.m_pData[i]; window != nullptr && window->GetSafeHwnd() != nullptr)
      window->RemoveMember(user);
}

void CRoomWhispers::UpdateUserRight() {
  for (int i = 0; i < m_Windows.m_nElementCount; ++i)
    if (CDlgWhisper* window = m_Windows.m_pData[i]; window != nullptr)
      window->SetUserRight(m_Context.GetUserRight());
}

// Reaches closed windows as well, unlike RemoveMember, which skips those without a handle.
void CRoomWhispers::RefreshMember(IClientUserItem* user) {
  for (int i = 0; i < m_Windows.m_nElementCount; ++i)
    if (CDlgWhisper* window = m_Windows.m_pData[i]; window != nullptr)
      window->RefreshMember(user);
}

CRoomWhispers::~CRoomWhispers() {
  for (int i = 0; i < m_Windows.m_nElementCount; ++i)
    delete m_Windows.m_pData[i];
}
