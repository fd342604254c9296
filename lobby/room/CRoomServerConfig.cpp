// The server's configuration, time and rights for the room.

#include "lobby/room/CRoomServerConfig.h"

#include <ctime>

#include "lobby/room/CRoomFrameRelay.h"
#include "lobby/room/CRoomWhispers.h"
#include "lobby/room/CTableResource.h"
#include "lobby/room/CTableViewFrame.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomRecordRead.h"
#include "lobby/room/RoomState.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinTime.h"
#include "protocol/GameServerRecords.h"

namespace {

// Seconds since the epoch of a calendar time, read as UTC.
LONGLONG SecondsOf(int year, int month, int day, int hour, int minute, int second) {
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2. timegm
  // applies no time zone, which keeps daylight saving out of the difference between two such
  // results.
  std::tm calendar{};
  calendar.tm_year = year - 1900;
  calendar.tm_mon = month - 1;
  calendar.tm_mday = day;
  calendar.tm_hour = hour;
  calendar.tm_min = minute;
  calendar.tm_sec = second;
  return LONGLONG(timegm(&calendar));
}

}  // namespace

// Stores the type, rule and counts before the grid is set up from them. They stay stored even if
// the grid fails.
bool CRoomServerConfig::OnServerConfig(const BYTE* data) {
  const tagServerConfig config = ReadRoomRecord<tagServerConfig>(data);
  m_State.wServerType = config.wServerType;
  m_State.dwServerRule = config.dwServerRule;
  m_wTableCount = config.wTableCount;
  m_wChairCount = config.wChairCount;
  // The grid takes the kind's table pictures; without them the room ends.
  WCHAR folder[TABLE_FOLDER_PATH] = {};
  // The grid is configured only if the picture folder was found, since the second call depends on
  // the path the first one fills in. If either fails, the connection is closed before the message
  // is shown, and the room's closing is posted last.
  if (!CTableResource::GetKindFolder(m_Room.GetKindProcessName(), folder, TABLE_FOLDER_PATH) ||
      !m_Grid.ConfigTableFrame(m_wTableCount, m_wChairCount, m_State.dwServerRule, m_State.wServerType, m_Room.GetServerID(),
                               folder)) {
    m_Room.CloseConnection();
    m_Room.Window().ShowRoomMessage(u"游戏资源文件加载失败或者格式错误，是否现在进行修复？", MB_ICONERROR | MB_YESNO, 0);
    m_Room.Window().PostCloseRoom();
    return false;
  }
  return true;
}

bool CRoomServerConfig::OnServerTime(const BYTE* data) {
  const tagServerTime time = ReadRoomRecord<tagServerTime>(data);
  // The span is to the wall clock, not to the process's monotonic one.
  SYSTEMTIME local{};
  GetLocalTime(&local);
  const LONGLONG server = SecondsOf(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
  const LONGLONG mine = SecondsOf(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond);
  // Both times went through the same UTC reading, so the result is the plain gap between the two
  // clocks. Server 12:00:30 against local 11:59:50 gives 40, and a server behind the local clock
  // gives a negative span.
  m_lServerTimeSpan = server - mine;
  return true;
}

CString CRoomServerConfig::GetServerTimeText() const {
  // The span was measured between calendar readings, so adding it and converting to local time
  // shows the server's own clock reading. With a span of 40, a local 12:09:50 is shown as 12:10.
  const std::time_t shown = std::time(nullptr) + std::time_t(m_lServerTimeSpan);
  std::tm local{};
  localtime_r(&shown, &local);
  CString text;
  text.Format(u"服务器时间 %d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
              local.tm_min);
  return text;
}

bool CRoomServerConfig::OnUserRight(const BYTE* data) {
  m_dwUserRight = ReadRoomRecord<DWORD>(data);
  // The new rights must be stored first: this call is passed no value, and anyone asking
  // GetUserRight during it should get the new one.
  m_Whispers.UpdateUserRight();
  m_Frames.SendUserRight(m_dwUserRight);
  return true;
}

bool CRoomServerConfig::OnRoomRule(const BYTE* data) {
  const tagRoomDefaultRule rule = ReadRoomRecord<tagRoomDefaultRule>(data);
  m_RoomDefaultRule = rule.Rule;
  // Any nonzero flag makes the seating treat this as a match room, and CanSeekSeat then refuses a
  // seat search.
  m_cbMatchRoom = rule.cbMatchRoom;
  return true;
}

// Sets both rights without telling the whisper or game windows. A later OnUserRight replaces the
// user right and leaves the master right alone.
void CRoomServerConfig::SetLogonRights(DWORD userRight, DWORD masterRight) {
  m_dwUserRight = userRight;
  m_dwMasterRight = masterRight;
}
