// The room's connection: socket events, the command dispatch with its size
// rules, the logon replies, system messages and the keep-alive.

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "lobby/base/DeploymentSettings.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/RoomRecordRead.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinShell.h"
#include "platform/win32/WinTime.h"
#include "protocol/HallChatRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/TrumpetRecords.h"

namespace {

// Seconds since the epoch of a calendar time, read as UTC.
LONGLONG SecondsOf(int year, int month, int day, int hour, int minute, int second) {
  std::tm calendar{};
  calendar.tm_year = year - 1900;
  calendar.tm_mon = month - 1;
  calendar.tm_mday = day;
  calendar.tm_hour = hour;
  calendar.tm_min = minute;
  calendar.tm_sec = second;
  return LONGLONG(timegm(&calendar));
}

} // namespace

// Socket events.

bool CServerViewItem::OnSocketConnected(WORD, INT errorCode) {
  if (m_DlgStatus.GetSafeHwnd() != nullptr)
    m_DlgStatus.DestroyWindow();
  if (errorCode != 0) {
    // NOTE: the box runs first: the close it is followed by deletes the
    // socket that is calling.
    ShowRoomMessage(u"很抱歉，游戏房间连接失败，请稍后再试或留意网站公告！", MB_ICONERROR, 0);
    PostCloseRoom();
    return true;
  }
  m_RoomLink.SendLogon(m_GameKind.szProcessName);
  m_dwServiceStatus = ServiceStatus_LogonSent;
  return true;
}

bool CServerViewItem::OnSocketClosed(WORD, BYTE shutReason) {
  if (m_DlgStatus.GetSafeHwnd() != nullptr)
    m_DlgStatus.DestroyWindow();
  if (shutReason != SHUT_REASON_INSIDE) {
    if (m_dwServiceStatus != ServiceStatus_ServiceIng) {
      m_dwServiceStatus = ServiceStatus_Closed;
      ShowRoomMessage(u"由于人满或其他原因，房间连接失败，请稍后重新尝试！", MB_ICONERROR, 0);
      PostCloseRoom();
      // The game list may be stale: ask for the whole list again.
      if (IRoomHost* host = IRoomHost::GetInstance())
        host->RequestServerList();
    } else {
      m_dwServiceStatus = ServiceStatus_Closed;
      InsertSystemString(u"与游戏服务器的连接中断了");
      ShowRoomMessage(u"与游戏服务器的连接已经中断，请检测您的网络连接", MB_ICONERROR, 30);
      PostCloseRoom();
    }
  }
  m_dwServiceStatus = ServiceStatus_Closed;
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

void CServerViewItem::CloseConnection() {
  if (m_DlgStatus.GetSafeHwnd() != nullptr)
    m_DlgStatus.DestroyWindow();
  m_RoomLink.Close();
  m_dwServiceStatus = ServiceStatus_Closed;
}

namespace {

// The publicity pane's frame once it shows the news page.
constexpr COLORREF PUBLICIZE_BORDER_COLOR = 0x8C7662;

}  // namespace

bool CServerViewItem::OnLogonSuccess(const BYTE* data, WORD) {
  const tagRoomLogonSuccess success = ReadRoomRecord<tagRoomLogonSuccess>(data);
  m_dwUserRight = success.dwUserRight;
  m_dwMasterRight = success.dwMasterRight;
  // NOTE: only the logon in flight is accepted; a room in service stays so.
  if (m_dwServiceStatus != ServiceStatus_LogonSent)
    return true;
  m_dwServiceStatus = ServiceStatus_Accepted;
  m_DlgStatus.SetStatusText(u"正在读取房间信息...");
  m_PlatformPublicize.Navigate(GetSiteLink(u"/news"));
  m_PlatformPublicize.SetBorderColor(PUBLICIZE_BORDER_COLOR);
  return true;
}

bool CServerViewItem::OnLogonFailure(const BYTE* data, WORD size) {
  CloseConnection();
  const std::u16string text = ReadRoomText(data + 4, std::size_t(size - 4) / 2);
  if (!text.empty())
    ShowRoomMessage(text.c_str(), MB_ICONERROR, 60);
  PostCloseRoom();
  return true;
}

void CServerViewItem::OnLogonFinish() {
  if (m_DlgStatus.GetSafeHwnd() != nullptr)
    m_DlgStatus.DestroyWindow();
  m_dwServiceStatus = ServiceStatus_ServiceIng;
  StartHallChatPause();
  ActivateRoom();
  ResetPanelsOnLogon();
  if (CClientUserItem* me = GetMySelfRosterItem())
    ShowUserFlagButtons(me->GetUserFlags());
  ShowPropertyStore(FALSE);
  if (m_pIMySelfUserItem != nullptr && m_pIMySelfUserItem->GetTableID() != INVALID_TABLE) {
    WORD table = m_pIMySelfUserItem->GetTableID();
    BYTE chair = 0;
    SendMessage(WM_ROOM_OPEN_GAME, reinterpret_cast<WPARAM>(&table), reinterpret_cast<LPARAM>(&chair));
  }
}

bool CServerViewItem::OnUpdateNotify(const BYTE* data, WORD) {
  if (data[0] == 0 && data[1] == 0 && data[2] == 1)
    return true;
  if (ShowRoomMessage(u"游戏版本已升级，现在开始自动更新！", MB_ICONINFORMATION, 0) != IDOK)
    return true;
  // NOTE: no updater is started on a server's word; the user downloads
  // the new client from the site, and the program ends as it would for the
  // update.
  if (ShowRoomMessage(u"启动自动更新程序错误，请重新下载客户端！", MB_ICONINFORMATION, 0) == IDOK)
    ShellExecuteW(nullptr, u"OPEN", GetSiteRoot(), nullptr, nullptr, SW_SHOWNORMAL);
  PostQuitMessage(0);
  return true;
}

// Main 2.

bool CServerViewItem::OnServerConfig(const BYTE* data, WORD) {
  const tagServerConfig config = ReadRoomRecord<tagServerConfig>(data);
  m_wServerType = config.wServerType;
  m_dwServerRule = config.dwServerRule;
  m_wTableCount = config.wTableCount;
  m_wChairCount = config.wChairCount;
  // The grid takes the kind's table pictures; without them the room ends.
  WCHAR folder[TABLE_FOLDER_PATH] = {};
  if (!CTableResource::GetKindFolder(m_GameKind.szProcessName, folder, TABLE_FOLDER_PATH) ||
      !m_TableViewFrame.ConfigTableFrame(m_wTableCount, m_wChairCount, m_dwServerRule, m_wServerType,
                                         m_GameServer.wServerID, folder)) {
    CloseConnection();
    ShowRoomMessage(u"游戏资源文件加载失败或者格式错误，是否现在进行修复？", MB_ICONERROR | MB_YESNO, 0);
    PostCloseRoom();
    return false;
  }
  return true;
}

bool CServerViewItem::OnServerTime(const BYTE* data, WORD) {
  const tagServerTime time = ReadRoomRecord<tagServerTime>(data);
  // The span is to the wall clock, not to the process's monotonic one.
  SYSTEMTIME local{};
  GetLocalTime(&local);
  const LONGLONG server = SecondsOf(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
  const LONGLONG mine = SecondsOf(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond);
  m_lServerTimeSpan = server - mine;
  return true;
}

CString CServerViewItem::GetServerTimeText() const {
  const std::time_t shown = std::time(nullptr) + std::time_t(m_lServerTimeSpan);
  std::tm local{};
  localtime_r(&shown, &local);
  CString text;
  text.Format(u"服务器时间 %d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
              local.tm_min);
  return text;
}

bool CServerViewItem::OnUserRight(const BYTE* data, WORD) {
  m_dwUserRight = ReadRoomRecord<DWORD>(data);
  m_Whispers.UpdateUserRight();
  m_FrameRelay.SendUserRight(m_dwUserRight);
  return true;
}

// Main 3: the records that keep the user manager; the others are read by
// the windows that show them.

bool CServerViewItem::OnSubRequestFailure(const BYTE* data, WORD size) {
  m_RoomSeating.UndoPendingSeat();
  const std::u16string text = ReadRoomText(data + 4, std::size_t(size - 4) / 2);
  if (!text.empty())
    ShowRoomMessage(text.c_str(), MB_ICONINFORMATION, 30);
  return true;
}

// Main 4.

bool CServerViewItem::OnRoomRule(const BYTE* data) {
  const tagRoomDefaultRule rule = ReadRoomRecord<tagRoomDefaultRule>(data);
  m_RoomDefaultRule = rule.Rule;
  m_cbMatchRoom = rule.cbMatchRoom;
  return true;
}

bool CServerViewItem::OnSubBetNotice(const BYTE* data) {
  // The user is looked up, nothing more.
  SearchUserItem(ReadRoomRecord<DWORD>(data));
  return true;
}

// Timers.

void CServerViewItem::OnTimer(UINT_PTR id) {
  switch (id) {
    case IDI_KEEP_ALIVE: {
      WORD tables[1 + MAX_LOOKON_TABLE];
      if (m_pIMySelfUserItem == nullptr || m_FrameRelay.GetFrameTables(tables) == 0 ||
          !m_RoomLink.IsKeepAliveAnswered() || !m_RoomLink.IsOpen())
        return;
      SetTimer(IDI_KEEP_ALIVE_ANSWER, TIME_KEEP_ALIVE_ANSWER, nullptr);
      m_RoomLink.SendKeepAlive();
      return;
    }
    case IDI_KEEP_ALIVE_ANSWER:
      KillTimer(IDI_KEEP_ALIVE_ANSWER);
      if (m_RoomLink.IsKeepAliveAnswered())
        return;
      m_RoomLink.OnKeepAliveAnswer();
      m_dwServiceStatus = ServiceStatus_Closed;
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
