/*
 * Sets up, opens and closes the three request windows, which sit in one array indexed by request
 * kind.
 */
#include "game/CGameRequestWindows.h"

#include "game/GameEngineIds.h"

void CGameRequestWindows::Init(CWnd* engine) {
  constexpr UINT kSeconds = 30;
  Window(Request::Draw).InitRequest(engine, IDM_DRAW_ANSWER, kSeconds, u"对手请求 [ 和棋 ] 你是否同意？");
  Window(Request::Undo).InitRequest(engine, IDM_UNDO_ANSWER, kSeconds, u"对手请求 [ 悔棋 ] 你是否同意？");
  Window(Request::Cancel).InitRequest(engine, IDM_CANCEL_ANSWER, kSeconds, u"对手请求 [ 取消本局 ] 你是否同意？");
}

void CGameRequestWindows::Show(Request request) { Window(request).ShowRequest(&m_View); }

void CGameRequestWindows::ShowUndo(BYTE undoTo) {
  CDlgUserRequest& window = Window(Request::Undo);
  window.ShowRequest(&m_View);
  // Also runs when the window was already open, so a repeated request replaces the move number
  // that UndoStep returns.
  window.SetUndoTo(undoTo);
}

void CGameRequestWindows::DestroyAll() {
  for (CDlgUserRequest& window : m_Windows) {
    if (window.GetSafeHwnd()) window.DestroyWindow();
  }
}
