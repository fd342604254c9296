/*
 * Draws the logged-on user's panel and runs its buttons, face click and in-place signature edit.
 * Nearly everything is painted in the background erase, from the global user data read afresh each
 * time, so a change shows only after a redraw that asks for erasing. Platform events drive the
 * rest: logon and logoff enable and disable the buttons, and a skin change reloads the frame.
 * Mouse handlers keep the hover and press flags that the drawing and the click logic depend on.
 * Dialogs and other windows are reached through the platform frame, which may be null.
 */
#include "lobby/shell/CWndUserInfoCtrl.h"

#include "lobby/base/CPlatformEvent.h"
#include "lobby/base/FixedText.h"
#include "lobby/shell/CDlgService.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CUserItemElement.h"
#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/tablecraft/UserFace.h"
#include "protocol/UserServiceRecords.h"

namespace {

constexpr UINT IDB_FRAME_L = 170;
constexpr UINT IDB_FRAME_M = 171;
constexpr UINT IDB_FRAME_R = 172;
constexpr UINT IDB_BT_USER_INFO = 280;
constexpr UINT IDB_BT_USER_INFO_SET = 349;
// Used as the panel's height only when the middle frame picture is missing.
constexpr int PANEL_HEIGHT = 252;
constexpr COLORREF PENDING_TEXT = RGB(0x64, 0x64, 0x64);
constexpr COLORREF EMPTY_TEXT = RGB(0x96, 0x96, 0x96);
constexpr UINT TEXT_LINE = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int EXPERIENCE_X = 70;
constexpr int EXPERIENCE_Y = 120;
constexpr int EXPERIENCE_HEIGHT = 10;

struct tagButtonLook {
  const TCHAR* image;
  UINT bitmap;
  const TCHAR* tip;
};

// The index here is also the index in m_btUserInfo and the offset from IDC_USER_INFO_1, so the
// three orders must stay in step. Entry 4 is the personal information button, with id 104.
constexpr tagButtonLook BUTTON_LOOKS[CWndUserInfoCtrl::BUTTON_COUNT] = {
    {u"BT_USER_INFO_1", IDB_BT_USER_INFO, u"百宝箱"},
    {u"BT_USER_INFO_2", IDB_BT_USER_INFO, u"好友"},
    {u"BT_USER_INFO_3", IDB_BT_USER_INFO, u"邮件"},
    {u"BT_USER_INFO_4", IDB_BT_USER_INFO, u"设置"},
    {u"BT_USER_INFO_SET", IDB_BT_USER_INFO_SET, u"个人信息设置"},
};

void DrawLine(CDC* dc, const CString& text, int left, int top, int right, int bottom) {
  CRect box(left, top, right, bottom);
  dc->DrawText(text, &box, TEXT_LINE);
}

}  // namespace

// The frame pictures are loaded before any window exists, because OnCreate takes the panel's
// height from the middle one.
CWndUserInfoCtrl::CWndUserInfoCtrl() {
  m_EditUnderWrite.SetOwner(this);
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageExperience.LoadImageW(module, TEXT("PNG_EXPERIENCE"));
  m_ImageUnderWriteL.LoadImageW(module, TEXT("UNDER_WRITE_L"));
  m_ImageUnderWriteM.LoadImageW(module, TEXT("UNDER_WRITE_M"));
  m_ImageUnderWriteR.LoadImageW(module, TEXT("UNDER_WRITE_R"));
  LoadFramePictures();
}

CWndUserInfoCtrl::~CWndUserInfoCtrl() {
  // The window goes while the members and this class's overrides still exist, since messages sent
  // during destruction can reach them.
  if (m_hWnd != nullptr) DestroyWindow();
}

void CWndUserInfoCtrl::LoadFramePictures() {
  // Tinted once per load: tinting is applied on top of what is there.
  const HINSTANCE module = AfxGetResourceHandle();
  CSkinRenderManager* render = CSkinRenderManager::GetInstance();
  CBitImage* pieces[] = {&m_ImageFrameL, &m_ImageFrameM, &m_ImageFrameR};
  const UINT ids[] = {IDB_FRAME_L, IDB_FRAME_M, IDB_FRAME_R};
  for (int i = 0; i < 3; ++i) {
    // This also runs on a skin change, so the tinted picture is dropped and the plain resource
    // loaded again before tinting.
    pieces[i]->Destroy();
    pieces[i]->LoadFromResource(module, ids[i]);
    if (!pieces[i]->IsNull()) render->RenderImage(*pieces[i]);
  }
}

BOOL CWndUserInfoCtrl::Create(CWnd* parent, UINT id) {
  // Starts with an empty rectangle: OnCreate sets the height, and the parent has to give the width
  // and position.
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, id);
}

int CWndUserInfoCtrl::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // From here on platform events arrive as WM_PLATFORM_EVENT, which WindowProc picks out.
  if (CPlatformEvent* events = CPlatformEvent::GetInstance()) events->RegisterEventWnd(m_hWnd);
  const HINSTANCE module = AfxGetResourceHandle();
  for (int i = 0; i < BUTTON_COUNT; ++i) {
    CSkinButton& button = m_btUserInfo[std::size_t(i)];
    // Buttons start disabled and are enabled by the logon event.
    button.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 0, 0), this, IDC_USER_INFO_1 + UINT(i));
    button.SetButtonImage(BUTTON_LOOKS[i].bitmap, BUTTON_LOOKS[i].image, module, true, false);
  }
  CRect window;
  GetWindowRect(&window);
  const int height = m_ImageFrameM.IsNull() ? PANEL_HEIGHT : m_ImageFrameM.GetHeight();
  SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_ToolTipCtrl.Create(this)) {
    m_ToolTipCtrl.Activate(TRUE);
    for (int i = 0; i < BUTTON_COUNT; ++i) m_ToolTipCtrl.AddTool(&m_btUserInfo[std::size_t(i)], BUTTON_LOOKS[i].tip);
  }
  return 0;
}

void CWndUserInfoCtrl::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
}

void CWndUserInfoCtrl::RectifyControl(int cx, int cy) {
  // Set before the button check, so the signature area is right even when this is called before
  // the buttons exist. A width of 250 gives x from 70 to 237.
  m_rcUnderWrite.SetRect(70, 72, cx - 13, 92);
  if (m_btUserInfo[0].m_hWnd == nullptr) return;
  CRect button;
  m_btUserInfo[0].GetWindowRect(&button);
  const int w = button.Width(), h = button.Height();
  const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  m_btUserInfo[4].SetWindowPos(nullptr, 69, 15, 0, 0, flags);
  // The four service buttons share the first one's measured size and stand 6 pixels apart, 9 above
  // the bottom edge. With a width of 40 the third starts at 13 + 2 * 46 = 105.
  for (int i = 0; i < 4; ++i) m_btUserInfo[std::size_t(i)].SetWindowPos(nullptr, 13 + i * (w + 6), cy - 9 - h, 0, 0, flags);
}

BOOL CWndUserInfoCtrl::PreTranslateMessage(MSG* pMsg) {
  // The tooltip control sees the buttons' mouse messages only through this relay; without it no
  // tip would appear.
  if (m_ToolTipCtrl.m_hWnd != nullptr) m_ToolTipCtrl.RelayEvent(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

// Measures progress within the current level, counted back from the next level's total. If the
// next level needs 200 and its total is 500, an experience of 400 leaves 100; on a bar of 150 that
// is 100 / 200 * 150 = 75 empty and 75 filled.
void CWndUserInfoCtrl::GetExperienceBar(DWORD experience, int length, int& filled, int& empty) {
  const CUserItemElement* element = CUserItemElement::GetInstance();
  const WORD level = element->GetExperienceLevel(experience);
  const DWORD need = element->GetExperienceNeedForLevelUp(WORD(level + 1));
  const DWORD sum = element->GetExperienceNeedSum(WORD(level + 1));
  // The values are unsigned, so an experience above the total must give 0 here rather than wrap to
  // a huge number.
  const DWORD remaining = sum > experience ? sum - experience : 0;
  // Past the last level the bar is full.
  empty = need == 0 ? 0 : int(float(remaining) / float(need) * float(length));
  // A remainder larger than one level's need would overrun the bar. After the clamp, filled and
  // empty still add up to length.
  if (empty > length) empty = length;
  if (empty < 0) empty = 0;
  filled = length - empty;
}

// Composes the whole panel in a memory picture and copies it to dc in one step, which avoids
// flicker. With an empty client area or no picture, dc is left untouched.
bool CWndUserInfoCtrl::DrawUserInfo(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  if (client.Width() <= 0 || client.Height() <= 0) return false;
  CImage picture;
  if (!picture.Create(client.Width(), client.Height(), 32)) return false;
  CDC buffer;
  buffer.Attach(picture.GetDC());
  CDC* pDC = &buffer;
  const int width = client.Width();

  if (!m_ImageFrameL.IsNull()) m_ImageFrameL.BitBlt(pDC->GetSafeHdc(), 0, 0);
  // The width check matters as much as the null check: the tiling loop steps by this width and
  // would never end at 0.
  if (!m_ImageFrameM.IsNull() && m_ImageFrameM.GetWidth() > 0) {
    const int start = m_ImageFrameL.IsNull() ? 0 : m_ImageFrameL.GetWidth();
    for (int x = start; x < width; x += m_ImageFrameM.GetWidth()) m_ImageFrameM.BitBlt(pDC->GetSafeHdc(), x, 0);
  }
  // Drawn after the tiles, as the last tile may run under the right piece.
  if (!m_ImageFrameR.IsNull()) m_ImageFrameR.BitBlt(pDC->GetSafeHdc(), width - m_ImageFrameR.GetWidth(), 0);

  pDC->SetBkMode(TRANSPARENT);
  const HGDIOBJ oldFont = ::SelectObject(pDC->GetSafeHdc(), CSkinResourceManager::GetInstance()->GetDefaultFont());
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  const tagGlobalUserData* user = info != nullptr ? info->GetGlobalUserData() : nullptr;
  // A user id of 0 means nobody is logged on, and the panel then shows only its frame.
  if (user != nullptr && user->dwUserID != 0) {
    const bool editing = m_EditUnderWrite.m_hWnd != nullptr && m_EditUnderWrite.IsWindowVisible();
    // The signature gets its box only while the mouse is over it or the edit is open.
    if ((m_cbUnderWriteHover != 0 || editing) && !m_ImageUnderWriteL.IsNull() && !m_ImageUnderWriteR.IsNull()) {
      const CRect& r = m_rcUnderWrite;
      m_ImageUnderWriteL.DrawImage(pDC, r.left, r.top);
      const int right = r.right - m_ImageUnderWriteR.GetWidth();
      m_ImageUnderWriteR.DrawImage(pDC, right, r.top);
      const int middle = m_ImageUnderWriteM.IsNull() ? 0 : m_ImageUnderWriteM.GetWidth();
      // The last tile is narrowed to the space left: with tiles of 10 and 4 pixels to go, it is
      // drawn 4 wide. The test on middle prevents an endless loop when the picture is missing.
      for (int x = r.left + m_ImageUnderWriteL.GetWidth(); middle > 0 && x < right; x += middle)
        m_ImageUnderWriteM.DrawImage(pDC, x, r.top, std::min(middle, right - x), m_ImageUnderWriteM.GetHeight(), 0, 0);
    }
    if (IFaceItemControl* faces = m_pFaceItemControl) {
      if (m_cbFaceHover != 0) faces->DrawFaceItemFrame(pDC, FACE_POS.x, FACE_POS.y, FACE_FRAME_HOVER);
      // A custom face needs both a high enough member order and face data; otherwise the standard
      // face of wFaceID is drawn.
      if (user->cbMemberOrder >= CUSTOM_FACE_MEMBER_ORDER && user->CustomFaceInfo.dwDataSize != 0)
        faces->DrawFaceNormal(pDC, FACE_POS.x, FACE_POS.y, user->CustomFaceInfo.dwCustomFace);
      else
        faces->DrawFaceNormal(pDC, FACE_POS.x, FACE_POS.y, user->wFaceID);
    }

    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->TextOut(88, 16, CString(u"昵 称："));
    pDC->TextOut(88, 56, CString(u"社 团："));
    pDC->TextOut(20, 78, CString(u"签 名："));
    DrawLine(pDC, FixedText(user->szNickName, 11), 130, 16, width - 15, 28);
    DrawLine(pDC, FixedText(user->szSocietyName, 11), 130, 56, width - 15, 68);

    CString underWrite = FixedText(user->szUnderWrite, LEN_UNDER_WRITE);
    COLORREF color = RGB(0, 0, 0);
    // While a signature change is under way the new text is shown in grey instead of the stored
    // one.
    if (m_EditUnderWrite.IsRequestRunning()) {
      underWrite = m_EditUnderWrite.GetNewUnderWrite();
      color = PENDING_TEXT;
    }
    // Tested after the pending text is taken, so a signature being cleared shows the prompt as
    // well.
    if (underWrite.IsEmpty()) {
      underWrite = u"编辑个性签名";
      color = EMPTY_TEXT;
    }
    pDC->SetTextColor(color);
    DrawLine(pDC, underWrite, 72, 78, width - 15, 90);

    const CUserItemElement* element = CUserItemElement::GetInstance();
    const WORD level = element->GetExperienceLevel(user->dwExperience);
    CString levelText;
    levelText.Format(u"Lv.%d", int(level));
    pDC->SetTextColor(RGB(0, 0, 0));
    DrawLine(pDC, u"等 级：", 20, 95, 65, 116);
    DrawLine(pDC, levelText, 20, 117, 65, 133);
    element->DrawExperience(pDC, 70, 95, user->dwExperience);
    if (!m_ImageExperience.IsNull()) {
      int filled = 0, empty = 0;
      GetExperienceBar(user->dwExperience, width - 90, filled, empty);
      // The picture holds the filled look in its left half and the empty look in its right half,
      // each stretched to its length. The columns around the middle are skipped to keep the halves
      // from mixing: a width of 20 uses columns 0 to 8 and 11 to 18.
      const int half = m_ImageExperience.GetWidth() / 2, height = m_ImageExperience.GetHeight();
      m_ImageExperience.DrawImage(pDC, EXPERIENCE_X, EXPERIENCE_Y, filled, EXPERIENCE_HEIGHT, 0, 0, half - 1, height);
      m_ImageExperience.DrawImage(pDC, EXPERIENCE_X + filled, EXPERIENCE_Y, empty, EXPERIENCE_HEIGHT, half + 1, 0,
                                  half - 2, height);
    }
    CString wealth;
    wealth.Format(u"魅 力：  %d      财 力：  %d ", int(user->dwCharm), int(user->dwWealth));
    DrawLine(pDC, wealth, 20, 140, width - 15, 152);
    if (user->cbMemberOrder != 0) {
      // Every non-zero order gets a badge, but only orders 1 and 2 get a text with the days left.
      element->DrawMember(pDC, 20, 160, user->cbMemberOrder);
      CString member;
      if (user->cbMemberOrder == 1) member.Format(u"白银会员   剩余%d天", int(user->wMemberDays));
      else if (user->cbMemberOrder == 2) member.Format(u"黄金会员  剩余%d天", int(user->wMemberDays));
      DrawLine(pDC, member, 46, 163, width + 11, 175);
    }
  }
  ::SelectObject(pDC->GetSafeHdc(), oldFont);
  // The DC belongs to the picture. It must be detached before ReleaseDC, or the CDC destructor
  // would delete a DC it doesn't own.
  buffer.Detach();
  picture.ReleaseDC();
  picture.BitBlt(dc->GetSafeHdc(), 0, 0);
  return true;
}

// TRUE tells Windows that the background is done; FALSE leaves it marked as still to be erased.
BOOL CWndUserInfoCtrl::OnEraseBkgnd(CDC* dc) { return DrawUserInfo(dc) ? TRUE : FALSE; }

// The CPaintDC is needed even though nothing is drawn with it: it triggers a pending erase and
// validates the window, without which WM_PAINT would keep coming.
void CWndUserInfoCtrl::OnPaint() {
  // Everything is drawn with the background.
  CPaintDC paint(this);
}

// Doubles as the hover tracking, since WM_SETCURSOR comes with mouse movement over the window.
BOOL CWndUserInfoCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  const BYTE faceHover = m_rcFace.PtInRect(cursor) ? 1 : 0;
  const BYTE underWriteHover = m_rcUnderWrite.PtInRect(cursor) ? 1 : 0;
  const bool changed = faceHover != m_cbFaceHover || underWriteHover != m_cbUnderWriteHover;
  // Windows reports a mouse leave once per request, so one request is made on entering the face
  // and none while it is still outstanding.
  if (faceHover != 0 && m_cbFaceHover == 0 && m_cbLeaveTracking == 0) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_cbLeaveTracking = 1;
  }
  m_cbFaceHover = faceHover;
  m_cbUnderWriteHover = underWriteHover;
  // Redrawn only when a flag changed, not on each movement. RDW_ERASE is essential, as the panel
  // is painted in OnEraseBkgnd.
  if (changed) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (faceHover != 0) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    // Returning TRUE stops further handling, which would put the ordinary cursor back.
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CWndUserInfoCtrl::OnMouseLeave() {
  // The request is used up by this message, so the next entry of the face must make a new one.
  m_cbLeaveTracking = 0;
  if (m_cbFaceHover != 0) {
    m_cbFaceHover = 0;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  if (m_cbUnderWriteHover != 0) {
    m_cbUnderWriteHover = 0;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  CWnd::OnMouseLeave();
}

void CWndUserInfoCtrl::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  SetFocus();
  if (m_rcFace.PtInRect(point) && m_cbFacePressed == 0) {
    // With the capture the release arrives here even when the mouse has left the panel, so the
    // pressed flag can't get stuck by that.
    SetCapture();
    m_cbFacePressed = 1;
  } else if (m_rcUnderWrite.PtInRect(point)) {
    OpenUnderWrite();
  }
}

void CWndUserInfoCtrl::OnLButtonUp(UINT flags, CPoint point) {
  CWnd::OnLButtonUp(flags, point);
  // The capture goes with every release of a face press, also one that
  // ends off the face (no cursor messages arrive while captured).
  if (m_cbFacePressed == 0) return;
  ::ReleaseCapture();
  // The press is finished before the dialog opens, because DoModal runs its own message loop. A
  // release off the face cancels the click.
  m_cbFacePressed = 0;
  if (m_rcFace.PtInRect(point)) ShowUserService();
}

void CWndUserInfoCtrl::OpenUnderWrite() {
  if (m_EditUnderWrite.m_hWnd == nullptr) {
    // The edit is created on first use and then kept until logoff, so the stored signature is
    // filled in only at creation. If creation fails the panel stays as it was.
    if (!m_EditUnderWrite.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, IDC_UNDER_WRITE)) return;
    m_EditUnderWrite.LimitText(CEditUnderWrite::MAX_CHARS);
    CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
    if (info != nullptr) m_EditUnderWrite.SetWindowText(FixedText(info->GetGlobalUserData()->szUnderWrite, LEN_UNDER_WRITE));
    m_EditUnderWrite.SendMessage(WM_SETFONT, WPARAM(CSkinResourceManager::GetInstance()->GetDefaultFont()), TRUE);
  }
  CRect client;
  GetClientRect(&client);
  // Fits the edit inside the signature box: it starts at 71 and ends 15 pixels before the right
  // edge, where the drawn text ends too.
  m_EditUnderWrite.SetWindowPos(nullptr, 71, 76, client.Width() - 86, 14, SWP_NOZORDER | SWP_SHOWWINDOW);
  m_EditUnderWrite.SetFocus();
  // Selects the whole text, so typing replaces the old signature.
  m_EditUnderWrite.SetSel(0, -1);
  m_EditUnderWrite.SendMessage(EM_SCROLLCARET);
  // Now that the edit is visible, this redraw brings up the box behind it.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CWndUserInfoCtrl::ShowUserService() {
  CDlgService service;
  service.DoModal();
}

void CWndUserInfoCtrl::OpenMailBox() {
  if (m_pPlatformFrame != nullptr) m_pPlatformFrame->GetServiceWindows().ShowMailBox();
}

void CWndUserInfoCtrl::EnableButtons(BOOL enable) {
  for (CSkinButton& button : m_btUserInfo)
    if (button.m_hWnd != nullptr) button.EnableWindow(enable);
}

LRESULT CWndUserInfoCtrl::OnPlatformEvent(WPARAM event) {
  switch (event) {
    case PLATFORM_EVENT_LOGON:
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      EnableButtons(TRUE);
      break;
    case PLATFORM_EVENT_LOGOFF:
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      // The next opening then creates the edit again, with the signature of whoever is logged on
      // by that time.
      if (m_EditUnderWrite.m_hWnd != nullptr) m_EditUnderWrite.DestroyWindow();
      EnableButtons(FALSE);
      // Puts the friends button back to its initial picture, as GetButton lets other code change
      // it.
      m_btUserInfo[1].SetButtonImage(IDB_BT_USER_INFO, u"BT_USER_INFO_2", AfxGetResourceHandle(), true, false);
      break;
    case PLATFORM_EVENT_USER_INFO:
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      break;
    case PLATFORM_EVENT_SKIN:
      // The frame is reloaded before the redraw, which would otherwise still show the old tint.
      LoadFramePictures();
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT CWndUserInfoCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PLATFORM_EVENT) return OnPlatformEvent(wParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CWndUserInfoCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Dialogs opened below then look up their resources in the program's own module.
  AfxSetResourceHandle(GetModuleHandleW(nullptr));
  // This cast doesn't adjust the pointer, so the CWnd part must lie at the start of
  // CPlatformFrame.
  CWnd* frame = reinterpret_cast<CWnd*>(m_pPlatformFrame);
  switch (LOWORD(wParam)) {
    case IDC_USER_INFO_1:
      if (frame != nullptr) frame->SendMessage(WM_SHOW_TREASURE_DIALOG, 0, 0);
      return TRUE;
    case IDC_USER_INFO_2: {
      CInformation information(this);
      information.ShowMessageBox(TEXT("正在建设中,敬请期待！"), MB_ICONQUESTION, 60);
      if (frame != nullptr) frame->SendMessage(WM_SHOW_SEARCH_USER, 0, 0);
      return TRUE;
    }
    case IDC_USER_INFO_3:
      OpenMailBox();
      return TRUE;
    case IDC_USER_INFO_4:
      if (frame != nullptr) frame->SendMessage(WM_SHOW_COLLOCATE, 0, 0);
      return TRUE;
    case IDC_USER_INFO_SET:
      ShowUserService();
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}
