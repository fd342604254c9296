/*
 * Runs a user search along two paths that share the input boxes and the list area. OnOK checks the
 * input, empties both lists, and then either walks the entered rooms in SearchNative or stores a
 * request and activates the mission. On the remote path OnMissionConnected sends the stored
 * request and OnMissionData turns the records into rows, while a timer started in OnOK limits the
 * wait. The handlers that end a remote search stop that timer before they show a box. Local rows
 * lead back to their room and user, which the click handlers use for menus, tables and whispers.
 */
#include "lobby/shell/CDlgSearchUser.h"

#include <cstring>

#include "lobby/base/CGameKindItem.h"
#include "lobby/base/CServerListData.h"
#include "lobby/base/DeploymentSettings.h"
#include "platform/cordwain/SiteAddress.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/IMissionSocketSink.h"
#include "platform/mfc/AfxResource.h"
#include "platform/rosterly/IPlazaRosterly.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/WinShell.h"
#include "lobby/base/FixedText.h"

// Set by the first window constructed and cleared by that same window, so the static room
// callbacks test it for null.
CDlgSearchUser* CDlgSearchUser::m_pDlgSearchUser = nullptr;

namespace {

// Pixel offsets inside the skin frame. The FRAME_ values below are added to get client
// coordinates: the lists start at 1 + 155 = 156.
constexpr int LIST_LEFT = 155;
constexpr int LIST_TOP = 150;
constexpr int LIST_RIGHT_GAP = 10;
constexpr int LIST_BOTTOM_GAP = 5;
constexpr int LOGO_LEFT = 6;
constexpr int LOGO_ABOVE = 5;
constexpr int GAME_ID_CHARS = 10;
constexpr int NICKNAME_CHARS = 15;
// Shorter than the 15 characters the edit box takes: a remote search sends the first 10, a local
// one compares the whole text.
constexpr int REMOTE_NICKNAME_CHARS = 10;
// Values of m_cbUserListDoubleClick; 0 also applies when there is no parameter object.
constexpr BYTE DOUBLE_CLICK_TABLE = 0;
constexpr BYTE DOUBLE_CLICK_WHISPER = 1;
constexpr BYTE DOUBLE_CLICK_MENU = 2;

// The decimal number a text starts with; 0 when it starts with no digit.
DWORD GameIDOf(const CString& text) {
  // Wider than the result, so that a value past 32 bits is noticed before it is cut: "4294967296"
  // gives 0xFFFFFFFF, while "12ab" stops at the letter and gives 12.
  unsigned long long value = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const WCHAR c = text[i];
    if (c < u'0' || c > u'9')
      break;
    value = value * 10 + (c - u'0');
    if (value > 0xFFFFFFFFull)
      return 0xFFFFFFFF;
  }
  return DWORD(value);
}

// Lowers a nickname for the comparison with the search text, which OnOK has already lowered. A
// null name becomes an empty text.
CString LowerText(LPCTSTR text) {
  CString lower(text != nullptr ? text : u"");
  lower.MakeLower();
  return lower;
}

// The skin frame around the client area: the caption band above, one
// pixel elsewhere.
constexpr int FRAME_L = 1;
constexpr int FRAME_T = CSkinDialog::kCaptionHeight;
constexpr int FRAME_R = 1;
constexpr int FRAME_B = 1;

}  // namespace

CDlgSearchUser::CDlgSearchUser(CWnd* parent) : CSkinDialog(IDD_SEARCH_USER, parent) {
  // The mission item stays registered for the life of this object; the destructor takes it out
  // again.
  m_MissionManager.InsertMissionItem(this);
  if (m_pDlgSearchUser == nullptr)
    m_pDlgSearchUser = this;
}

CDlgSearchUser::~CDlgSearchUser() {
  // A second window must not clear the pointer of the first one.
  if (m_pDlgSearchUser == this)
    m_pDlgSearchUser = nullptr;
  m_MissionManager.RemoveMissionItem(this);
  // The window has to go while this class's controls still exist; by the time the base destructor
  // runs, they are already destroyed.
  if (m_hWnd != nullptr)
    DestroyWindow();
}

void CDlgSearchUser::DoDataExchange(CDataExchange* pDX) {
  CSkinDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btSearch);
  DDX_Control(pDX, IDCANCEL, m_btCancel);
  DDX_Control(pDX, IDC_GAME_ID, m_edGameID);
  DDX_Control(pDX, IDC_NICKNAME, m_edNickName);
  DDX_Control(pDX, IDC_SERVER_COMBO, m_ServerCombo);
  DDX_Control(pDX, IDC_REMOTE_SEARCH, m_ckRemote);
  DDX_Control(pDX, IDC_SEARCH_BY_ID, m_ckByID);
  DDX_Control(pDX, IDC_LOGO_AREA, m_LogoArea);
  DDX_Control(pDX, IDC_REMOTE_LIST, m_UserListRemote);
  DDX_Control(pDX, IDC_NATIVE_LIST, m_UserListNative);
  DDX_Control(pDX, IDC_SEARCH_LABEL, m_SearchLabel);
}

BOOL CDlgSearchUser::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowText(TEXT("用户查找"));
  m_ImageLogo.LoadImageW(AfxGetResourceHandle(), TEXT("SEARCH_LOGO"));
  m_edGameID.LimitText(GAME_ID_CHARS);
  m_edNickName.LimitText(NICKNAME_CHARS);
  // Item data 0 stands for all rooms, and SearchNative reads 0 as no filter. The room entries
  // carry their server ID instead.
  m_ServerCombo.SetItemData(m_ServerCombo.AddString(TEXT("当前您所在的全部游戏房间")), 0);
  m_ServerCombo.SetCurSel(0);
  if (CPlatformFrame* frame = CPlatformFrame::GetInstance()) {
    for (int i = 0; i < frame->GetRooms().Count(); ++i) {
      CServerViewItem* room = frame->GetRooms().At(i);
      // The rows are drawn in the rooms' user-list colours.
      if (i == 0)
        m_UserListNative.SetColorUserList(room->GetViews().userList.GetColorUserList());
      CString name;
      name.Format(u"%s - %s", room->GetKindName(), room->GetServerName());
      m_ServerCombo.SetItemData(m_ServerCombo.AddString(name), room->GetServerID());
    }
  }
  if (tagGlobalUserData* own = ServiceMission::OwnUser())
    m_UserListNative.SetMySelfUserID(own->dwUserID);
  RectifyControl();
  return TRUE;
}

// Gives both lists the same rectangle, since a search shows one and hides the other. With a client
// width of 600 the width is 600 - 1 - 10 - 156 = 433, so the lists run from 156 to 589.
void CDlgSearchUser::RectifyControl() {
  CRect client;
  GetClientRect(&client);
  m_LogoArea.SetWindowPos(nullptr, FRAME_L, FRAME_T, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  const int left = FRAME_L + LIST_LEFT, top = FRAME_T + LIST_TOP;
  const int width = client.Width() - FRAME_R - LIST_RIGHT_GAP - left;
  const int height = client.Height() - FRAME_B - LIST_BOTTOM_GAP - top;
  m_UserListRemote.SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER);
  m_UserListNative.SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER);
}

void CDlgSearchUser::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  // One pixel outside the lists on each side, so that they do not cover the border: at a width of
  // 600 it runs from 155 to 590. The sums must stay in step with RectifyControl.
  const CRect frame(FRAME_L + LIST_LEFT - 1, FRAME_T + LIST_TOP - 1, nWidth - FRAME_R - LIST_RIGHT_GAP + 1,
                    nHeight - FRAME_B - LIST_BOTTOM_GAP + 1);
  pDC->Draw3dRect(&frame, FRAME_COLOR, FRAME_COLOR);
  // Placed by its lower edge, which stays 5 pixels above the border whatever the height of the
  // picture.
  if (!m_ImageLogo.IsNull())
    m_ImageLogo.DrawImage(pDC, frame.left + LOGO_LEFT, frame.top - LOGO_ABOVE - m_ImageLogo.GetHeight());
}

void CDlgSearchUser::OnRoomUserChanged(IClientUserItem* user, CServerViewItem* room) {
  if (m_pDlgSearchUser != nullptr && m_pDlgSearchUser->m_UserListNative.GetUsedCount() > 0)
    m_pDlgSearchUser->m_UserListNative.UpdateUserItem(user, room);
}

// The rows keep pointers to the user and the room, and the click handlers follow them. A room
// therefore has to report a leaving user before the object goes.
void CDlgSearchUser::OnRoomUserLeft(IClientUserItem* user, CServerViewItem* room) {
  if (m_pDlgSearchUser != nullptr && m_pDlgSearchUser->m_UserListNative.GetUsedCount() > 0)
    m_pDlgSearchUser->m_UserListNative.DeleteUserItem(user, room);
}

BOOL CDlgSearchUser::PreTranslateMessage(MSG* msg) {
  // Escape would otherwise reach the dialog as a cancel command. Taking it here keeps the window
  // open and selects the search text for retyping.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    FocusVisibleEdit(true);
    return TRUE;
  }
  return CSkinDialog::PreTranslateMessage(msg);
}

// OnOK and the focus handling both ask here, so they use the same edit box that
// OnBnClickedSearchByID has made visible.
CEdit& CDlgSearchUser::GetVisibleEdit() {
  return m_ckByID.GetCheck() == BST_CHECKED ? static_cast<CEdit&>(m_edGameID) : static_cast<CEdit&>(m_edNickName);
}

void CDlgSearchUser::FocusVisibleEdit(bool selectAll) {
  CEdit& edit = GetVisibleEdit();
  if (selectAll)
    edit.SetSel(0, -1);
  edit.SetFocus();
}

BOOL CDlgSearchUser::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
    case IDC_REMOTE_SEARCH: OnBnClickedRemoteSearch(); return TRUE;
    case IDC_SEARCH_BY_ID: OnBnClickedSearchByID(); return TRUE;
    default: break;
    }
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

BOOL CDlgSearchUser::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == UINT_PTR(IDC_NATIVE_LIST)) {
    if (header->code == NM_RCLICK) {
      // The list view reports iItem as -1 when the click hits no row; the handlers test the row
      // data for null before using it.
      OnNMRclickNativeList(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
      return TRUE;
    }
    if (header->code == NM_DBLCLK) {
      OnNMDblclkNativeList(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
      return TRUE;
    }
  }
  return CSkinDialog::OnNotify(wParam, lParam, result);
}

void CDlgSearchUser::OnBnClickedSearchByID() {
  // Here the check is read as the new state, after the click has changed it, unlike in
  // OnBnClickedRemoteSearch.
  const bool byID = m_ckByID.GetCheck() == BST_CHECKED;
  m_edGameID.ShowWindow(byID ? SW_SHOW : SW_HIDE);
  m_edNickName.ShowWindow(byID ? SW_HIDE : SW_SHOW);
  m_SearchLabel.SetWindowText(byID ? TEXT("请输入所要查找的用户 ID：") : TEXT("请输入所要查找的用户昵称："));
  FocusVisibleEdit(false);
}

void CDlgSearchUser::OnBnClickedRemoteSearch() {
  // The check read here is the state before the click. The handler works out the new state and
  // sets it itself below, so a box that also flipped on its own would end up back where it was.
  const bool checking = m_ckRemote.GetCheck() != BST_CHECKED;
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  // Only switching on needs a member order. Returning from here leaves the check box and the room
  // choice as they were, whatever the user answers.
  if (checking && (own == nullptr || own->cbMemberOrder == 0)) {
    const int answer = ShowSearchMessage(TEXT("您不是会员，无法使用远程查找功能，需要立即成功会员吗？"),
                                         MB_YESNO | MB_ICONQUESTION, BOX_SECONDS);
    if (answer == IDYES)
      OpenSitePage(TEXT("/plaza"));
    return;
  }
  FocusVisibleEdit(false);
  m_ckRemote.SetCheck(checking ? BST_CHECKED : BST_UNCHECKED);
  // The room choice applies to local searches only.
  m_ServerCombo.EnableWindow(checking ? FALSE : TRUE);
}

// Does not call the base handler, so the window stays open for the results and for further
// searches.
void CDlgSearchUser::OnOK() {
  const bool remote = m_ckRemote.GetCheck() == BST_CHECKED;
  const bool byID = m_ckByID.GetCheck() == BST_CHECKED;
  CString text;
  GetVisibleEdit().GetWindowText(text);
  text.Trim();
  text.MakeLower();
  // Comes before the lists and m_SearchRequest are touched, because the running search still needs
  // both: the request for a reconnect, the remote list for its reply.
  if (IsMissionActive()) {
    ShowSearchMessage(TEXT("远程查找操作正在进行中，请稍后再进行新的查找提交！"), MB_ICONQUESTION, BOX_SECONDS);
    return;
  }
  // GameIDOf gives 0 for a text without a leading digit as well as for "0", so both are refused.
  if (byID && GameIDOf(text) == 0) {
    ShowSearchMessage(TEXT("请输入您要查找的“游戏 I D”号码！"), MB_ICONERROR, 0);
    m_edGameID.SetFocus();
    return;
  }
  if (!byID && text.IsEmpty()) {
    ShowSearchMessage(TEXT("请输入完整的“用户昵称”或者其中的部分字符！"), MB_ICONERROR, 0);
    m_edNickName.SetFocus();
    return;
  }
  // The not-found tests look at GetUsedCount, so rows of an earlier search have to be gone before
  // a new one begins.
  m_UserListRemote.DeleteAllRemoteItems();
  m_UserListNative.DeleteUserItem(nullptr, nullptr);
  if (!remote) {
    SearchNative(text, byID);
    return;
  }
  m_UserListRemote.ShowWindow(SW_SHOW);
  m_UserListNative.ShowWindow(SW_HIDE);
  // Kept in a member because OnMissionConnected sends it later, possibly again after a reconnect.
  // Starting from an empty record removes what a search in the other mode left behind.
  m_SearchRequest = CMD_GP_C_SearchUser{};
  if (byID) {
    m_SearchRequest.dwGameID = GameIDOf(text);
  } else {
    CopyFixedText(m_SearchRequest.szNickName, 11, text.Left(REMOTE_NICKNAME_CHARS));
  }
  // The 15 seconds cover connecting, retries and the reply together, since this is the only place
  // that starts the timer.
  if (ServiceMission::Activate(m_MissionManager, this))
    SetTimer(IDI_REMOTE_SEARCH, TIME_REMOTE_SEARCH, nullptr);
}

void CDlgSearchUser::SearchNative(const CString& text, bool byID) {
  m_UserListNative.ShowWindow(SW_SHOW);
  m_UserListRemote.ShowWindow(SW_HIDE);
  const int selected = m_ServerCombo.GetCurSel();
  // No selection counts as 0 and so searches all rooms.
  const DWORD serverID = selected >= 0 ? DWORD(m_ServerCombo.GetItemData(selected)) : 0;
  CPlatformFrame* frame = CPlatformFrame::GetInstance();
  for (int i = 0; !byID && frame != nullptr && i < frame->GetRooms().Count(); ++i) {
    CServerViewItem* room = frame->GetRooms().At(i);
    if (serverID != 0 && room->GetServerID() != serverID)
      continue;
    IPlazaRosterly* users = room->GetParts().context.GetPlazaRosterly();
    // A room without a roster is passed over; otherwise the index rises until EnumUserItem answers
    // null.
    for (WORD index = 0; users != nullptr; ++index) {
      IClientUserItem* user = users->EnumUserItem(index);
      if (user == nullptr)
        break;
      // Matches any part of the nickname without regard to case: "an" finds "Daniel".
      if (LowerText(user->GetNickName()).Find(text) >= 0)
        m_UserListNative.InsertUserItem(room, user);
    }
  }
  if (m_UserListNative.GetUsedCount() == 0)
    ShowSearchMessage(TEXT("您所查询的用户不存在或者没有在线，请更改查询条件再试！"), MB_ICONQUESTION, BOX_SECONDS);
  // Follows the box, so that the focus ends up on the edit with its text selected for the next
  // try.
  FocusVisibleEdit(true);
}

void CDlgSearchUser::ReportRemoteFailure(LPCTSTR text) {
  // The box runs its own message loop, in which a timer left running could report the same search
  // a second time.
  KillTimer(IDI_REMOTE_SEARCH);
  ShowSearchMessage(text, MB_ICONERROR, BOX_SECONDS);
}

bool CDlgSearchUser::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode == 0) {
    m_MissionManager.SendData(MDM_GP_REMOTE_SEARCH, SUB_GP_C_SEARCH_USER, &m_SearchRequest, sizeof m_SearchRequest);
    return true;
  }
  // A true answer is taken to mean that another attempt is under way, so the user hears of a
  // failure only when it is false. The timer keeps running through the retries.
  if (!m_MissionManager.AvtiveMissionItem(this, true))
    ReportRemoteFailure(TEXT("连接服务器超时，远程查找操作失败！"));
  return true;
}

bool CDlgSearchUser::OnMissionClosed(BYTE cbShutReason) {
  // The normal end, after a reply or a timeout has been dealt with elsewhere; there is nothing to
  // report.
  if (cbShutReason == MISSION_CLOSED_CONCLUDE) {
    KillTimer(IDI_REMOTE_SEARCH);
    return true;
  }
  if (m_MissionManager.AvtiveMissionItem(this, true)) return true;
  KillTimer(IDI_REMOTE_SEARCH);
  ServiceMission::ShowLinkBroken(*this, &CDlgSearchUser::ShowSearchMessage, TEXT("与服务器的连接异常断开了，远程查找操作失败！"));
  return true;
}

bool CDlgSearchUser::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  if (LOWORD(dwCommand) != MDM_GP_REMOTE_SEARCH || HIWORD(dwCommand) != SUB_GP_S_SEARCH_USER)
    return true;
  const auto* data = static_cast<const BYTE*>(pData);
  WORD count = 0;
  if (data != nullptr && wDataSize >= sizeof(WORD))
    std::memcpy(&count, data, sizeof count);
  // The size must fit exactly: a count of 3 needs 2 + 3 * sizeof(tagRemoteSearchRecord) bytes.
  // Anything else is refused before the timer or the lists are touched. A count of 0 is valid and
  // leads to the not-found box.
  if (data == nullptr || wDataSize < sizeof(WORD) || count > MAX_REMOTE_RECORDS ||
      wDataSize != sizeof(WORD) + count * sizeof(tagRemoteSearchRecord))
    return false;
  KillTimer(IDI_REMOTE_SEARCH);
  m_MissionManager.ConcludeMissionItem(this, false);
  CServerListData* list = CServerListData::GetInstance();
  for (WORD i = 0; i < count; ++i) {
    tagRemoteSearchRecord record{};
    // Copied out, because records behind a 2-byte count need not be aligned for direct access.
    std::memcpy(&record, data + sizeof(WORD) + i * sizeof record, sizeof record);
    CGameKindItem* kind = list != nullptr ? list->SearchGameKind(record.wKindID) : nullptr;
    const CString kindName = kind != nullptr ? FixedText(kind->m_GameKind.szKindName, LEN_KIND) : CString();
    // The record carries only the kind's ID, so the name comes from the local server list. Records
    // without a name there are dropped; if that leaves no row, the not-found box appears although
    // the reply held records.
    if (kindName.IsEmpty())
      continue;
    tagRemoteListData row{};
    row.dwGameID = record.dwGameID;
    std::memcpy(row.szNickName, record.szNickName, sizeof row.szNickName);
    row.cbFlag = record.cbFlag;
    row.cbMasterOrder = record.cbMasterOrder;
    row.cbMemberOrder = record.cbMemberOrder;
    row.wKindID = record.wKindID;
    row.wServerID = record.wServerID;
    CopyFixedText(row.szKindName, 32, kindName);
    std::memcpy(row.szServerName, record.szServerName, sizeof row.szServerName);
    m_UserListRemote.InsertRemoteItem(row);
  }
  if (m_UserListRemote.GetUsedCount() == 0)
    ShowSearchMessage(TEXT("您所查询的用户不存在或者没有在线，请更改查询条件再试！"), MB_ICONQUESTION, BOX_SECONDS);
  return true;
}

void CDlgSearchUser::OnTimer(UINT_PTR id) {
  if (id != IDI_REMOTE_SEARCH) {
    CSkinDialog::OnTimer(id);
    return;
  }
  // A window timer fires again every 15 seconds until it is killed, so it has to stop before the
  // box opens.
  KillTimer(IDI_REMOTE_SEARCH);
  m_MissionManager.ConcludeMissionItem(this, false);
  ShowSearchMessage(TEXT("服务器超时没有响应，远程查找操作失败，请稍后重试！"), MB_ICONERROR, BOX_SECONDS);
}

void CDlgSearchUser::OnNMRclickNativeList(int row) {
  const tagNativeListData* data = m_UserListNative.GetRowData(row);
  if (data != nullptr && data->pServerViewItem != nullptr && data->pIClientUserItem != nullptr)
    data->pServerViewItem->GetParts().userMenus.ShowUserMenu(data->pIClientUserItem);
}

void CDlgSearchUser::OnNMDblclkNativeList(int row) {
  const tagNativeListData* data = m_UserListNative.GetRowData(row);
  if (data == nullptr || data->pServerViewItem == nullptr || data->pIClientUserItem == nullptr)
    return;
  CServerViewItem* room = data->pServerViewItem;
  IClientUserItem* user = data->pIClientUserItem;
  const CParameterGlobal* parameters = CParameterGlobal::GetInstance();
  const BYTE action = parameters != nullptr ? parameters->m_cbUserListDoubleClick : DOUBLE_CLICK_TABLE;
  switch (action) {
  case DOUBLE_CLICK_TABLE:
    // A user who is not seated has no table to show. The room is activated first, then its table
    // view scrolls to the table and marks the chair.
    if (user->GetTableID() != INVALID_TABLE) {
      if (CPlatformFrame* frame = CPlatformFrame::GetInstance())
        frame->GetRooms().ActiveServerViewItem(room);
      room->GetViews().tableView.EnsureVisibleTable(user->GetTableID());
      room->GetViews().tableView.PointOutChair(user->GetTableID(), user->GetChairID());
    }
    break;
  case DOUBLE_CLICK_WHISPER:
    // A whisper to oneself, or through a room that is not in service, is silently ignored. The
    // address of the local pointer serves as an array of one user.
    if (user != room->GetMeUserItem() && room->GetServiceStatus() == ServiceStatus_ServiceIng)
      room->GetParts().whispers.WhisperToUsers(&user, 1);
    break;
  case DOUBLE_CLICK_MENU: room->GetParts().userMenus.ShowUserMenu(user); break;
  default: break;
  }
}

// Virtual, so a derived class can answer in place of the real box. The member pointer handed to
// ShowLinkBroken reaches such an override too.
int CDlgSearchUser::ShowSearchMessage(LPCTSTR text, UINT type, UINT seconds) {
  return ServiceMission::ShowBox(this, text, type, seconds);
}

void CDlgSearchUser::OpenSitePage(LPCTSTR path) {
  const CString address = SiteLink(path);
  // The "open" verb hands the address to the program registered for it in Windows.
  ShellExecuteW(nullptr, u"open", address.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
}
