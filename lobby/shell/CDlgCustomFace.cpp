/*
 * Lets the user choose a face, previews it and sends the choice to the server. The picker and the
 * editor report through event callbacks that set m_cbMode, and the preview, OnOK and the upload
 * all go by that mode. OnOK renders an edited picture into m_pCustomFace, locks the controls and
 * starts the mission; OnMissionConnected then sends the request that fits the mode. The reply
 * stores the picture or face number, informs the listener and closes the dialog, while a failure
 * unlocks the controls for another try.
 */
#include "lobby/shell/CDlgCustomFace.h"

#include <cstring>

#include "lobby/base/ServiceMission.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/win32/DibSection32.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinGdi.h"

// The face library's picture goes on the wire as it is.
static_assert(sizeof(tagCustomFaceInfo::dwCustomFace) == sizeof(tagCustomFaceRequest::dwCustomFace));

// The dialog is its own mission item: it joins the manager here and must leave it in the
// destructor, since the manager is given a raw pointer.
CDlgCustomFace::CDlgCustomFace(CWnd* parent)
    : CSkinDialog(IDD_CUSTOM_FACE, parent), m_pCustomFace(std::make_unique<tagCustomFaceInfo>()) {
  m_MissionManager.InsertMissionItem(this);
}

CDlgCustomFace::~CDlgCustomFace() { m_MissionManager.RemoveMissionItem(this); }

void CDlgCustomFace::DoDataExchange(CDataExchange* pDX) {
  CSkinDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btOK);
  DDX_Control(pDX, IDCANCEL, m_btCancel);
  DDX_Control(pDX, IDC_FACE_TAB, m_TabControl);
}

BOOL CDlgCustomFace::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, FACE_CX, FACE_CY, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"更换头像");
  BYTE memberOrder = 0;
  // Without a logged-on user the face number stays 0 and the member order 0, so only the system
  // tab appears.
  if (const tagGlobalUserData* own = ServiceMission::OwnUser()) {
    m_wFaceID = own->wFaceID;
    m_dwCustomID = own->dwCustomID;
    std::memcpy(m_pCustomFace.get(), &own->CustomFaceInfo, sizeof(tagCustomFaceInfo));
    memberOrder = own->cbMemberOrder;
  }
  m_FaceItemSelectWnd.SetAllowItemFull(true);
  m_TabControl.SetItemSize(CSize(150, 25));
  m_TabControl.InsertItem(0, u" 系统头像 ");
  if (memberOrder >= 2)
    m_TabControl.InsertItem(1, u" 自定头像 ");

  CRect client;
  GetClientRect(&client);
  // The 120 pixels leave room at the right for the preview, the 85 for the caption and the button
  // row. A client area of 593 by 482 gives a tab control of 473 by 397, which ends at y 437, above
  // the buttons at 449.
  const int width = client.Width() - 120;
  const int height = client.Height() - 85;
  m_TabControl.SetWindowPos(nullptr, 10, 40, width, height, SWP_NOZORDER);
  // The buttons stand below the tab control, at its right end.
  m_btOK.SetWindowPos(nullptr, 411, 449, 74, 21, SWP_NOZORDER);
  m_btCancel.SetWindowPos(nullptr, 495, 449, 74, 21, SWP_NOZORDER);
  // In the tab control's own coordinates: the page starts below the tabs and stays one pixel
  // inside the other edges. For 473 by 397 it runs from (1, 27) to (472, 396).
  const CRect page(1, 27, 1 + width - 2, 27 + height - 28);
  m_FaceItemSelectWnd.Create(WS_VISIBLE, page, &m_TabControl, IDC_FACE_SELECT);
  m_FaceItemSelectWnd.SetFaceItemSelectEvent(this);
  // Created without WS_VISIBLE, so the picker is the first page seen. The editor window is made
  // even when its tab is missing, as other methods call it regardless.
  m_FaceItemCustomWnd.Create(0, page, &m_TabControl, IDC_FACE_CUSTOM);
  m_FaceItemCustomWnd.SetImageEditorEvent(this);
  return TRUE;
}

// Any page number other than 1 shows the picker. The page shown also takes the focus.
void CDlgCustomFace::ShowFacePage(int page) {
  const bool custom = page == 1;
  m_FaceItemSelectWnd.ShowWindow(custom ? SW_HIDE : SW_SHOW);
  m_FaceItemCustomWnd.ShowWindow(custom ? SW_SHOW : SW_HIDE);
  (custom ? static_cast<CWnd&>(m_FaceItemCustomWnd) : m_FaceItemSelectWnd).SetFocus();
}

BOOL CDlgCustomFace::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // This notification comes after the selection has moved, so GetCurSel already gives the new
  // page.
  if (header != nullptr && header->idFrom == UINT_PTR(IDC_FACE_TAB) && header->code == TCN_SELCHANGE) {
    ShowFacePage(m_TabControl.GetCurSel());
    return TRUE;
  }
  return CSkinDialog::OnNotify(wParam, lParam, result);
}

// The last choice wins: picking a system face discards the picture in the editor. The immediate
// redraw brings the preview up to date.
void CDlgCustomFace::OnEventFaceSelect(WORD faceID) {
  m_cbMode = MODE_SYSTEM;
  m_wFaceID = faceID;
  m_FaceItemCustomWnd.DestoryImage();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgCustomFace::OnEventImageChanged() {
  m_cbMode = MODE_CUSTOM;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDlgCustomFace::OnDrawClientArea(CDC* pDC, int nWidth, int) {
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    ::SelectObject(pDC->GetSafeHdc(), skin->GetDefaultFont());
  pDC->TextOut(nWidth - 95, 88, CString(u"预览："));
  const int x = nWidth - 80;
  const int y = 112;
  m_FaceItemControl.DrawFaceItemFrame(pDC, x, y, FACE_FRAME_NORMAL);
  // The preview follows the mode. Before any choice it shows the account's stored picture if there
  // is one, otherwise its system face.
  switch (m_cbMode) {
  case MODE_CUSTOM:
    m_FaceItemCustomWnd.DrawEditImage(pDC, x, y, CFaceItemControl::FACE_CX, CFaceItemControl::FACE_CY);
    break;
  case MODE_SYSTEM:
    m_FaceItemControl.DrawFaceNormal(pDC, x, y, m_wFaceID);
    break;
  default:
    if (m_pCustomFace->dwDataSize != 0)
      m_FaceItemControl.DrawFaceNormal(pDC, x, y, m_pCustomFace->dwCustomFace);
    else
      m_FaceItemControl.DrawFaceNormal(pDC, x, y, m_wFaceID);
    break;
  }
}

// Draws the edited picture at its upload size into a memory bitmap and copies the pixels to
// m_pCustomFace. If nothing could be drawn it returns false and leaves m_pCustomFace as it was.
bool CDlgCustomFace::RenderEditImage() {
  void* bits = nullptr;
  // The negative height asks for top-down rows; the copy below relies on that order.
  HBITMAP bitmap = CreateDibSection32(CUSTOM_FACE_WIDTH, -CUSTOM_FACE_HEIGHT, &bits);
  if (bitmap == nullptr || bits == nullptr)
    return false;
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const bool drawn = m_FaceItemCustomWnd.DrawEditImage(CDC::FromHandle(memory), 0, 0, CUSTOM_FACE_WIDTH,
                                                       CUSTOM_FACE_HEIGHT);
  if (drawn) {
    // Rows top to bottom, as the section holds them.
    std::memcpy(m_pCustomFace->dwCustomFace, bits, sizeof m_pCustomFace->dwCustomFace);
    // A nonzero size marks the picture as present, which is what the preview tests.
    m_pCustomFace->dwDataSize = sizeof(tagCustomFaceInfo);
  }
  // The bitmap must be out of the device context before it can be deleted, so the old one goes
  // back first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return drawn;
}

void CDlgCustomFace::EnableFaceControls(bool enable) {
  const BOOL state = enable ? TRUE : FALSE;
  m_btOK.EnableWindow(state);
  m_TabControl.EnableWindow(state);
  m_FaceItemCustomWnd.EnableWindow(state);
  m_FaceItemSelectWnd.EnableWindow(state);
}

void CDlgCustomFace::OnOK() {
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  // A system face whose number the account already has closes the dialog without a request, just
  // like an untouched window.
  const bool sameFace = m_cbMode == MODE_SYSTEM && own != nullptr && own->wFaceID == m_wFaceID;
  if (m_cbMode == MODE_UNCHANGED || sameFace) {
    EndDialog(IDOK);
    return;
  }
  if (m_cbMode == MODE_CUSTOM && !RenderEditImage())
    return;
  // The choice must not change while the mission runs, because OnMissionConnected reads the mode
  // and face number only later. Cancel stays usable.
  EnableFaceControls(false);
  if (!ServiceMission::Activate(m_MissionManager, this))
    EnableFaceControls(true);
}

bool CDlgCustomFace::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    EnableFaceControls(true);
    ServiceMission::ShowBox(this, u"无法连接服务器，头像修改失败，请检查网络是否畅通！", MB_ICONERROR, 0);
    return true;
  }
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  const DWORD userID = own != nullptr ? own->dwUserID : 0;
  if (m_cbMode == MODE_CUSTOM) {
    // The request contains a whole picture, so it is kept on the heap instead of the stack.
    auto request = std::make_unique<tagCustomFaceRequest>();
    request->dwUserID = userID;
    request->cbMemberOrder = own != nullptr ? own->cbMemberOrder : 0;
    std::memcpy(request->dwCustomFace, m_pCustomFace->dwCustomFace, sizeof request->dwCustomFace);
    m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_CUSTOM_FACE_INFO, request.get(), sizeof(*request));
  } else if (m_cbMode == MODE_SYSTEM) {
    const tagSystemFaceRequest request{m_wFaceID, userID};
    m_MissionManager.SendData(MDM_GP_USER_SERVICE, SUB_GP_SYSTEM_FACE_INFO, &request, sizeof request);
  }
  return true;
}

bool CDlgCustomFace::OnMissionClosed(BYTE cbShutReason) {
  // A concluded mission is the normal end. Otherwise the mission is activated once more, and only
  // if that is refused does the user get the controls back and see the message.
  if (cbShutReason == MISSION_CLOSED_CONCLUDE || m_MissionManager.AvtiveMissionItem(this, true))
    return true;
  EnableFaceControls(true);
  ServiceMission::ShowBox(this, u"由于当前服务器处理繁忙，上传自定义头像失败，请稍后再重试！", MB_ICONERROR, 0);
  return true;
}

bool CDlgCustomFace::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  if (LOWORD(dwCommand) != MDM_GP_USER_SERVICE || HIWORD(dwCommand) != SUB_GP_USER_FACE_INFO)
    return true;
  // The size must match exactly before the bytes are copied into a local record, which also avoids
  // reading pData at a wrong alignment.
  if (wDataSize != sizeof(tagUserFaceInfo) || pData == nullptr)
    return false;
  tagUserFaceInfo reply{};
  std::memcpy(&reply, pData, sizeof reply);
  const tagGlobalUserData* own = ServiceMission::OwnUser();
  const DWORD userID = own != nullptr ? own->dwUserID : 0;
  // A nonzero custom id means that the server took a picture. The reply holds no pixels, so the
  // copy rendered in OnOK is saved under the new id and passed on to the listener. With id 0 only
  // the system face number is reported.
  if (reply.dwCustomID != 0) {
    if (CCustomFaceManager* faces = CCustomFaceManager::GetInstance())
      faces->SaveUserCustomFace(userID, reply.dwCustomID, m_pCustomFace->dwCustomFace);
    if (m_pICustomFaceEvent != nullptr)
      m_pICustomFaceEvent->OnEventCustomFace(userID, reply.dwCustomID, *m_pCustomFace);
  } else if (m_pICustomFaceEvent != nullptr) {
    m_pICustomFaceEvent->OnEventSystemFace(userID, reply.wFaceID);
  }
  m_MissionManager.ConcludeMissionItem(this, false);
  EndDialog(IDOK);
  return true;
}
