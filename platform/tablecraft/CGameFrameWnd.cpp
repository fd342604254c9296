/*
 * Passes the frame window's clock ticks to the game frame, opens the rules page on its menu
 * command, and lays out the chat pane, players' panel and game view whenever the size changes.
 */
#include "platform/tablecraft/CGameFrameWnd.h"

#include <algorithm>

#include "platform/cordwain/CDlgBrowser.h"
#include "platform/cordwain/SiteAddress.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/CGameFrameUserView.h"
#include "platform/tablecraft/CGameFrameViewGDI.h"

void CGameFrameWnd::OnTimer(UINT_PTR id) {
  if (id == CGameFrame::IDT_GAME_CLOCK) {
    m_pGameFrame->OnGameClockTimer();
    return;
  }
  CWnd::OnTimer(id);
}

BOOL CGameFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != IDM_RULE_INTRODUCTION) return CWnd::OnCommand(wParam, lParam);
  CDlgBrowser::CreateBrowserControl(u"规则介绍", SiteLink(u"/introduction/rule"), CSize(600, 500), this);
  return TRUE;
}

void CGameFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  cx = std::max(cx, 0);
  cy = std::max(cy, 0);
  // The chat takes at most a third of the width: at 300 wide it gets no more than 100, leaving at
  // least 200.
  const int chat = std::min(CHAT_PANE_WIDTH, cx / 3);
  const int left = cx - chat;
  const int panel = std::min(USER_VIEW_HEIGHT, cy);
  CTableChatPane* chatPane = m_pGameFrame->GetChatPane();
  // Size messages can come before the children are created, so each handle is tested first.
  if (::IsWindow(chatPane->GetSafeHwnd())) chatPane->MoveWindow(left, 0, chat, cy);
  CGameFrameUserView* userView = m_pGameFrame->GetGameFrameUserView();
  if (userView != nullptr && ::IsWindow(userView->GetSafeHwnd())) userView->MoveWindow(0, 0, left, panel);
  CGameFrameViewGDI* view = m_pGameFrame->GetGameFrameView();
  // The view gets what the panel leaves; in a very low window that is a height of 0, never
  // negative.
  if (view != nullptr && ::IsWindow(view->GetSafeHwnd())) view->MoveWindow(0, panel, left, cy - panel);
}
