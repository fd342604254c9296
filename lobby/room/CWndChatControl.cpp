/*
 * Draws the chat target bar and keeps its target. Setting, clearing and deleting a user all end in
 * SetChatTargetUser, which stores the pointer, repaints if the window exists and then tells the
 * sink. A click on the close area takes the same path with null.
 */
#include "lobby/room/CWndChatControl.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CPaintDC.h"

BOOL CWndChatControl::CreateBar(CWnd* parent, UINT id) {
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, id);
}

int CWndChatControl::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1)
    return -1;
  // CreateBar passes an empty rectangle, so the height is set here; the width stays 0 until the
  // bar is resized.
  SetWindowPos(nullptr, 0, 0, 0, kBarHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

void CWndChatControl::SetChatTargetUser(IClientUserItem* user) {
  // Setting the same target again neither repaints nor notifies. Changing from one user to another
  // does, and reports true again.
  if (user == m_pTargetUser)
    return;
  m_pTargetUser = user;
  if (m_hWnd != nullptr)
    Invalidate();
  if (m_pSink != nullptr)
    m_pSink->OnChatTargetChanged(user != nullptr);
}

// Compares pointers only; call it before the user item is destroyed, or painting would read a
// dangling target.
void CWndChatControl::DeleteUserItem(IClientUserItem* user) {
  if (user != nullptr && user == m_pTargetUser)
    ClearChatTarget();
}

CString CWndChatControl::GetTargetText() const {
  CString text;
  if (m_pTargetUser != nullptr)
    text.Format(u"对 [ %s ] 说（公开）", m_pTargetUser->GetNickName());
  return text;
}

CRect CWndChatControl::GetCloseRect() const {
  CRect client;
  GetClientRect(&client);
  return CRect(client.right - kCloseWidth, client.top, client.right, client.bottom);
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CWndChatControl::OnEraseBkgnd(CDC*) { return TRUE; }

void CWndChatControl::OnPaint() {
  CPaintDC dc(this);
  CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(238, 232, 224));
  HGDIOBJ oldFont = ::SelectObject(dc, skin->GetDefaultFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(13, 45, 75));
  CRect text(client.left + 6, client.top, client.right - kCloseWidth - 4, client.bottom);
  dc.DrawText(GetTargetText(), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  CRect close = GetCloseRect();
  dc.SetTextColor(RGB(160, 40, 40));
  dc.DrawText(CString(u"×"), &close, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  ::SelectObject(dc, oldFont);
}

void CWndChatControl::OnLButtonUp(UINT flags, CPoint point) {
  if (GetCloseRect().PtInRect(point)) {
    ClearChatTarget();
    return;
  }
  CWnd::OnLButtonUp(flags, point);
}
