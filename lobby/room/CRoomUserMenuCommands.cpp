/*
 * Turns a chosen menu id into its action. OnMenuUserCommand takes the menu users stored when the
 * menu opened, looks the first one up in the roster again and branches on the id; the helpers
 * below it send a request, try a seat or move the views for that item. An enabled menu item is no
 * guarantee, because status, table and service can change while the menu is open, so such
 * conditions are tested again here. The only state of its own is the time of the last invitation.
 */
#include "lobby/room/CRoomUserMenuCommands.h"

#include <cstring>

#include "lobby/base/CWndViewItemCtrl.h"
#include "lobby/base/FixedText.h"
#include "lobby/room/CRoomSeating.h"
#include "lobby/room/CRoomWhispers.h"
#include "lobby/room/CTableViewFrame.h"
#include "lobby/room/CUserListControl.h"
#include "lobby/room/CWndChatControl.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/room/ITableView.h"
#include "lobby/room/RoomSeconds.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/room/UserSociety.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/mfc/CWnd.h"
#include "platform/rosterly/UserRecords.h"
#include "platform/win32/WinClipboard.h"
#include "platform/win32/WinDialog.h"
#include "protocol/GameServerRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/RoomManageRecords.h"

namespace {

constexpr DWORD kInvitePause = 10;
constexpr BYTE INVITE_KIND_GAME = 0;

// What the main window is handed stays valid after the call.
WCHAR* NickNameBuffer(LPCTSTR nickName) {
  // One buffer serves all calls, so a text holds only until the next nickname is written over it.
  static WCHAR buffer[LEN_USER_NICKNAME];
  CopyFixedText(buffer, LEN_USER_NICKNAME, CString(nickName));
  return buffer;
}

} // namespace

// True means that the id was recognised, even if nothing was done because the user was gone or a
// condition failed. The result stays as the caller set it, except for certain refusals that make
// it FALSE.
bool CRoomUserMenuCommands::OnMenuUserCommand(UINT id, BOOL& result) {
  IClientUserItem* user = m_MenuUsers.m_nElementCount > 0 ? m_MenuUsers.GetAt(0) : nullptr;
  // The stored pointer only gives the id here; the item comes from the roster and is null when the
  // user is no longer in it or the list is empty.
  IClientUserItem* item = user != nullptr ? m_Room.SearchRosterUser(user->GetUserID()) : nullptr;
  IClientUserItem* me = m_Room.GetMySelfRosterItem();
  const bool inService = m_Room.GetServiceStatus() == ServiceStatus_ServiceIng;
  // An own user who is not known yet counts as a plain player here. Master order 2 and above is
  // not restricted by this flag.
  const bool anonymousPlayer =
      (m_Room.GetServerRule() & SERVER_RULE_ANONYMOUS) != 0 && (me == nullptr || me->GetMasterOrder() <= 1);
  CWnd* main = IRoomHost::GetOpenHostWindow();
  switch (id) {
    case IDM_USER_MANUALS:
    case IDM_GIVE_SILVER:
      if (item != nullptr && main != nullptr)
        main->SendMessage(id == IDM_USER_MANUALS ? WM_SHOW_USER_MANUALS : WM_SHOW_TREASURE_DIALOG,
                          reinterpret_cast<WPARAM>(NickNameBuffer(item->GetNickName())));
      return true;
    case IDM_COPY_NICKNAME:
      if (item != nullptr)
        PasteNickName(item->GetNickName());
      return true;
    case IDM_SHOW_POSITION:
      if (anonymousPlayer) {
        result = FALSE;
        return true;
      }
      if (item != nullptr)
        ShowUserPosition(item);
      return true;
    case IDM_WHISPER:
      // Takes the whole stored list instead of the one item, so that a group can be whispered to
      // as well.
      if (inService && m_MenuUsers.m_nElementCount > 0)
        m_Whispers.WhisperToUsers(m_MenuUsers.m_pData, WORD(m_MenuUsers.m_nElementCount));
      return true;
    case IDM_USER_INFO:
      if (item != nullptr)
        m_Menus.RequestUserRecord(item->GetUserID());
      return true;
    case IDM_SHOW_SOCIETY:
      if (item != nullptr && SocietyOf(item) != 0 && main != nullptr) {
        // Static because the message carries its address, and the value has to outlast the call
        // like the nickname buffer.
        static DWORD society = 0;
        society = SocietyOf(item);
        main->SendMessage(WM_SHOW_SOCIETY_INFO, reinterpret_cast<WPARAM>(&society));
      }
      return true;
    case IDM_SOCIETY_INVITE:
      if (item == nullptr)
        return true;
      if (!PassInvitePause()) {
        result = FALSE;
        return true;
      }
      SendSocietyInvite(item);
      return true;
    case IDM_SET_FRIEND:
      m_Window.SendMessage(WM_ROOM_SET_FRIEND, reinterpret_cast<WPARAM>(item));
      return true;
    case IDM_SET_DETEST:
      m_Window.SendMessage(WM_ROOM_SET_DETEST, reinterpret_cast<WPARAM>(item));
      return true;
    case IDM_CANCEL_CHAT_TARGET:
      m_ChatControl.ClearChatTarget();
      return true;
    case IDM_CHAT_TO_USER:
      if (item != nullptr) {
        // Sent and not posted, so the switch to the hall channel is complete before the target is
        // set.
        m_Window.SendMessage(WM_COMMAND, IDC_HALL_CHANNEL, 0);
        m_ChatControl.SetChatTargetUser(item);
      }
      return true;
    case IDM_INVITE_GAME:
      if (item == nullptr)
        return true;
      if (!PassInvitePause()) {
        result = FALSE;
        return true;
      }
      InviteToTable(item, INVITE_KIND_GAME);
      return true;
    case IDM_INVITE_TEACHING:
      if (item != nullptr)
        InviteToTable(item, INVITE_KIND_COACHING);
      return true;
    case IDM_LOOKON_USER:
      if (item == nullptr || !inService)
        return true;
      // Statuses up to US_FREE have no game to watch. Table and chair are read now and not when
      // the menu opened, so a user who changed tables meanwhile is still found.
      if (item->GetUserStatus() <= US_FREE)
        m_Room.Window().ShowRoomMessage(u"该玩家已不在游戏中！", MB_ICONINFORMATION, 0);
      else
        m_Seating.TryLookon(item->GetTableID(), item->GetChairID());
      return true;
    case IDM_SIT_BY_USER:
      if (item != nullptr && inService && (me == nullptr || me->GetUserStatus() != US_PLAYING))
        SitByUser(item);
      return true;
    case IDM_KICK_USER:
      if (item == nullptr)
        return true;
      if (anonymousPlayer && (me == nullptr || me->GetMemberOrder() <= item->GetMemberOrder())) {
        result = FALSE;
        return true;
      }
      if (item->GetUserStatus() == US_PLAYING) {
        m_Room.Window().ShowRoomMessage(u"该玩家已开始游戏，不能踢！", MB_ICONINFORMATION, 0);
        return true;
      }
      if (me != nullptr && me->GetMasterOrder() >= 3) {
        const tagKickUser kick{item->GetUserID(), 0xFFFF};
        m_Room.SendSocketData(MDM_GR_MANAGE, SUB_GR_KICK_USER, &kick, sizeof kick);
      }
      return true;
    default:
      return false;
  }
}

// Game and society invitations share this clock, so one of either kind holds back the next of
// both. A refused attempt leaves the time alone and does not lengthen the wait.
bool CRoomUserMenuCommands::PassInvitePause() {
  const DWORD now = NowSeconds();
  // The limit itself is still refused: after an invitation at second 100, second 110 gives 10 and
  // fails, 111 gives 11 and passes.
  if (now - m_tLastInvite <= kInvitePause) {
    m_HallChat.ShowSystemLine(u"操作过快，请歇一歇吧！");
    return false;
  }
  m_tLastInvite = now;
  return true;
}

// Needs a user that is not null. The line shown at the end says that the request was sent; no
// answer is awaited.
void CRoomUserMenuCommands::SendSocietyInvite(IClientUserItem* user) {
  IClientUserItem* me = m_Room.GetMySelfRosterItem();
  // Zeroed first, because the record is sent whole, byte for byte.
  tagSocietyInviteRequest invite{};
  invite.dwUserID = user->GetUserID();
  CopyFixedText(invite.szSocietyName, 11, CString(me != nullptr ? me->GetGroupName() : u""));
  invite.dwSocietyID = SocietyOf(me);
  m_Room.SendSocketData(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, &invite, sizeof invite);
  m_HallChat.ShowSystemLine(u"成功发送入社邀请");
}

// Invites to the table where the own user sits, so without a table, or during a game, it ends
// without a request or a line. The two kinds of invitation differ only in the kind byte.
void CRoomUserMenuCommands::InviteToTable(IClientUserItem* user, BYTE kind) {
  IClientUserItem* me = m_Room.GetMySelfRosterItem();
  if (m_Room.GetServiceStatus() != ServiceStatus_ServiceIng || me == nullptr || me->GetUserStatus() == US_PLAYING ||
      me->GetTableID() == INVALID_TABLE)
    return;
  // The values have to stand in the order of the record's fields, which are not named here.
  const tagTableInviteRequest invite{m_Room.GetServerID(), me->GetTableID(), user->GetUserID(), kind};
  m_Room.SendSocketData(MDM_GR_USER, SUB_GR_INVITE_USER, &invite, sizeof invite);
  m_HallChat.ShowSystemLine(u"成功发送用户邀请命令");
}

// Takes a free chair at the user's table, which need not be the one next to him.
void CRoomUserMenuCommands::SitByUser(IClientUserItem* user) {
  const WORD table = user->GetTableID();
  if (table == INVALID_TABLE) {
    m_Room.Window().ShowRoomMessage(u"该玩家已不在桌子上！", MB_ICONINFORMATION, 0);
    return;
  }
  WORD chair = INVALID_CHAIR;
  // Gives the number of free chairs and fills in a chair; with 0 there is none to try.
  if (m_Tables.GetNullChairCount(table, &chair) == 0) {
    m_Room.Window().ShowRoomMessage(u"此游戏桌已经没有空位置了！", MB_ICONINFORMATION, 0);
    return;
  }
  // Set before the attempt, so that a kind requested earlier does not carry over to it.
  m_Seating.SetRequestedGameKind(GAME_KIND_ANY);
  m_Seating.TrySitDown(table, chair, 1);
}

// The name goes through the system clipboard: it replaces what was there and remains for later
// pasting.
void CRoomUserMenuCommands::PasteNickName(LPCTSTR nickName) {
  const CString text(nickName);
  if (::OpenClipboard(m_Window.GetSafeHwnd())) {
    ::EmptyClipboard();
    // CF_UNICODETEXT needs the terminating zero, so it counts: a name of 3 characters takes 8
    // bytes.
    const SIZE_T bytes = sizeof(WCHAR) * (SIZE_T(text.GetLength()) + 1);
    // SetClipboardData requires movable memory. Once it succeeds the system owns the block, which
    // is why it is not freed here.
    if (HANDLE memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      std::memcpy(::GlobalLock(memory), text.GetString(), bytes);
      ::GlobalUnlock(memory);
      ::SetClipboardData(CF_UNICODETEXT, memory);
    }
    ::CloseClipboard();
  }
  // Has to follow CloseClipboard: the edit control opens the clipboard itself to paste, which can
  // fail while it is held open here.
  m_ChatInput.SendMessage(WM_PASTE);
  m_ChatInput.SetFocus();
}

// Needs the roster's own item, because the row in the user list is found by comparing pointers.
void CRoomUserMenuCommands::ShowUserPosition(IClientUserItem* user) {
  CWndViewItemCtrl* tabs = CWndViewItemCtrl::GetInstance();
  if (user->GetTableID() != INVALID_TABLE) {
    if (tabs != nullptr)
      tabs->ActiveViewItem(&m_Window);
    // Scrolls first, so that the flashing chair is in view.
    m_Tables.EnsureVisibleTable(user->GetTableID());
    m_Tables.FlashChair(user->GetTableID(), user->GetChairID());
  }
  for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot) {
    const WORD table = user->GetLookonTable(slot);
    if (table == INVALID_TABLE)
      continue;
    if (tabs != nullptr)
      tabs->ActiveViewItem(&m_Window);
    m_Tables.FlashTable(table);
  }
  for (int row = 0; row < m_UserList.GetItemCount(); ++row) {
    if (m_UserList.GetUserItem(row) != user)
      continue;
    m_UserList.EnsureVisible(row, FALSE);
    // State and mask are the same two bits, so both are set and the row's other states stay
    // untouched.
    m_UserList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    break;
  }
}
