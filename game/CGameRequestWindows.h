#pragma once
// The game view's three request windows: each asks the user to answer an
// opponent's draw, undo or cancel request within 30 seconds, stands over
// the view and posts the answer to the engine.

#include "game/CDlgUserRequest.h"

class CGameRequestWindows {
public:
  enum class Request { Draw, Undo, Cancel };

  explicit CGameRequestWindows(CWnd& view) : m_View(view) {}

  // Time-out, answer message and prompt of each; the engine takes the answers.
  void Init(CWnd* engine);
  // Opens the request's window unless it is open.
  void Show(Request request);
  // The undo request, back to that move number.
  void ShowUndo(BYTE undoTo);
  // The open windows close without an answer.
  void DestroyAll();

  bool IsOpen(Request request) const { return Window(request).GetSafeHwnd() != nullptr; }
  BYTE UndoStep() const { return Window(Request::Undo).GetUndoTo(); }
  CDlgUserRequest& Window(Request request) { return m_Windows[static_cast<int>(request)]; }
  const CDlgUserRequest& Window(Request request) const { return m_Windows[static_cast<int>(request)]; }

private:
  CWnd& m_View;
  // In the order of Request.
  CDlgUserRequest m_Windows[3];
};
