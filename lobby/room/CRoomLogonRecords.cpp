// The answers to the room logon.

#include "lobby/room/CRoomLogonRecords.h"

#include <string>

#include "lobby/base/CDlgStatus.h"
#include "lobby/base/CPlazaViewItem.h"
#include "lobby/base/DeploymentSettings.h"
#include "platform/cordwain/SiteAddress.h"
#include "lobby/room/CRoomServerConfig.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/room/RoomRecordRead.h"
#include "platform/patchwell/Patchwell.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinShell.h"
#include "protocol/GameServerRecords.h"

namespace {

// The publicity pane's frame once it shows the news page.
constexpr COLORREF PUBLICIZE_BORDER_COLOR = 0x8C7662;

}  // namespace

bool CRoomLogonRecords::OnLogonSuccess(const BYTE* data) {
  const tagRoomLogonSuccess success = ReadRoomRecord<tagRoomLogonSuccess>(data);
  // The rights are stored before the status is checked, so a success record that arrives while the
  // room is in service still updates them.
  m_Config.SetLogonRights(success.dwUserRight, success.dwMasterRight);
  // NOTE: only the logon in flight is accepted; a room in service stays so.
  if (m_Room.GetServiceStatus() != ServiceStatus_LogonSent)
    return true;
  m_Room.SetServiceStatus(ServiceStatus_Accepted);
  m_Status.SetStatusText(u"正在读取房间信息...");
  m_Publicize.Navigate(SiteLink(u"/news"));
  m_Publicize.SetBorderColor(PUBLICIZE_BORDER_COLOR);
  return true;
}

bool CRoomLogonRecords::OnLogonFailure(const BYTE* data, WORD size) {
  // The connection goes first, so the link is already closed while the message is on screen. The
  // room is asked to close even when the server sent no text.
  m_Room.CloseConnection();
  const std::u16string text = ReadRoomText(data + 4, std::size_t(size - 4) / 2);
  if (!text.empty())
    m_Room.Window().ShowRoomMessage(text.c_str(), MB_ICONERROR, 60);
  m_Room.Window().PostCloseRoom();
  return true;
}

void CRoomLogonRecords::OnLogonFinish() {
  if (m_Status.GetSafeHwnd() != nullptr)
    m_Status.DestroyWindow();
  // The status is set before StartService, so whatever that call runs already finds the room in
  // service.
  m_Room.SetServiceStatus(ServiceStatus_ServiceIng);
  m_Room.Window().StartService();
}

bool CRoomLogonRecords::OnUpdateNotify(const BYTE* data) {
  // Only the bytes 0, 0, 1 mean that nothing is to be done; every other combination leads to the
  // update question.
  if (data[0] == 0 && data[1] == 0 && data[2] == 1)
    return true;
  // An answer other than OK leaves the room running without the update.
  if (m_Room.Window().ShowRoomMessage(u"游戏版本已升级，现在开始自动更新！", MB_ICONINFORMATION, 0) != IDOK)
    return true;
  // The site is opened only when the updater fails to start and the user confirms the error. The
  // program is told to quit in either case.
  if (!StartPatchwell() && m_Room.Window().ShowRoomMessage(u"启动自动更新程序错误，请重新下载客户端！", MB_ICONINFORMATION, 0) == IDOK)
    ShellExecuteW(nullptr, u"OPEN", SiteRoot(), nullptr, nullptr, SW_SHOWNORMAL);
  PostQuitMessage(0);
  return true;
}
