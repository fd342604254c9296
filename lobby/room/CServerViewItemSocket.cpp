// The room's connection: socket events, the start of service after the
// logon and the keep-alive timers.

#include <string>

#include "lobby/room/CServerViewItem.h"
#include "lobby/room/IRoomHost.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/WinDialog.h"

// Socket events.

bool CServerViewItem::OnSocketConnected(WORD, INT errorCode) {
  // The status window goes first in either case, so that it does not stand behind the message box.
  if (m_DlgStatus.GetSafeHwnd() != nullptr)
    m_DlgStatus.DestroyWindow();
  if (errorCode != 0) {
    // NOTE: the box runs first: the close it is followed by deletes the
    // socket that is calling.
    ShowRoomMessage(u"很抱歉，游戏房间连接失败，请稍后再试或留意网站公告！", MB_ICONERROR, 0);
    PostCloseRoom();
    return true;
  }
  m_RoomLink.SendLogon(m_State.kind.szProcessName);
  m_State.dwServiceStatus = ServiceStatus_LogonSent;
  return true;
}

bool CServerViewItem::OnSocketClosed(WORD, BYTE shutReason) {
  if (m_DlgStatus.GetSafeHwnd() != nullptr)
    m_DlgStatus.DestroyWindow();
  // A close from our own side needs no message; it falls through to the status change at the end.
  if (shutReason != SHUT_REASON_INSIDE) {
    if (m_State.dwServiceStatus != ServiceStatus_ServiceIng) {
      // Set before the box opens, since the box runs a message loop and handlers called from it
      // must already see the room as closed.
      m_State.dwServiceStatus = ServiceStatus_Closed;
      ShowRoomMessage(u"由于人满或其他原因，房间连接失败，请稍后重新尝试！", MB_ICONERROR, 0);
      PostCloseRoom();
      // The game list may be stale: ask for the whole list again.
      if (IRoomHost* host = IRoomHost::GetInstance())
        host->RequestServerList();
    } else {
      m_State.dwServiceStatus = ServiceStatus_Closed;
      InsertSystemString(u"与游戏服务器的连接中断了");
      ShowRoomMessage(u"与游戏服务器的连接已经中断，请检测您的网络连接", MB_ICONERROR, 30);
      PostCloseRoom();
    }
  }
  m_State.dwServiceStatus = ServiceStatus_Closed;
  return true;
}

bool CServerViewItem::OnSocketData(WORD, tagUnitHead command, const void* data, WORD size) {
  if (m_hWnd == nullptr)
    return true;
  const WORD main = command.wMainCmdID, sub = command.wSubCmdID;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  if (size > 0 && bytes == nullptr)
    return true;
  // NOTE: a refused record is dropped; the socket stays open for it.
  DispatchRoomRecord(tagRoomRecord{main, sub, bytes, size});
  return true;
}

// Resets what an earlier logon may have left behind, then shows the own user's flags and closes
// the store. A user who already has a table is led back to the game.
void CServerViewItem::StartService() {
  m_ChatSender.StartHallChatPause();
  ActivateRoom();
  m_Presents.ResetOnLogon(m_State.pMe != nullptr && m_State.pMe->GetMemberOrder() != 0);
  m_DlgRatedGame.ClearSearching();
  if (IClientUserItem* me = m_Context.GetMySelfRosterItem())
    m_UserFlags.ShowUserFlagButtons(me->GetUserFlags());
  m_DlgStore.ShowStore(false);
  if (m_State.pMe != nullptr && m_State.pMe->GetTableID() != INVALID_TABLE) {
    WORD table = m_State.pMe->GetTableID();
    BYTE chair = 0;
    // Sent, not posted: the parameters point to local variables, which live only until this
    // function returns.
    SendMessage(WM_ROOM_OPEN_GAME, reinterpret_cast<WPARAM>(&table), reinterpret_cast<LPARAM>(&chair));
  }
}

// Timers.

void CServerViewItem::OnTimer(UINT_PTR id) {
  switch (id) {
    case IDI_KEEP_ALIVE: {
      WORD tables[1 + MAX_LOOKON_TABLE];
      // A keep-alive goes out only with a game frame open, an open link and the last one answered.
      // The last condition also protects the answer timer, which SetTimer with the same id would
      // start afresh.
      if (m_State.pMe == nullptr || m_FrameRelay.GetFrameTables(tables) == 0 ||
          !m_RoomLink.IsKeepAliveAnswered() || !m_RoomLink.IsOpen())
        return;
      SetTimer(IDI_KEEP_ALIVE_ANSWER, TIME_KEEP_ALIVE_ANSWER, nullptr);
      m_RoomLink.SendKeepAlive();
      return;
    }
    case IDI_KEEP_ALIVE_ANSWER:
      // Windows timers repeat, so this one is stopped at its first tick to act once.
      KillTimer(IDI_KEEP_ALIVE_ANSWER);
      if (m_RoomLink.IsKeepAliveAnswered())
        return;
      m_RoomLink.OnKeepAliveAnswer();
      // No answer in time counts as a lost connection, handled as in OnSocketClosed but without a
      // message box.
      m_State.dwServiceStatus = ServiceStatus_Closed;
      InsertSystemString(u"与游戏服务器的连接中断了");
      PostCloseRoom();
      return;
    case IDI_ONLINE_MINUTE:
      m_DlgPresent.OnMinuteTick();
      return;
    default:
      CWnd::OnTimer(id);
  }
}
