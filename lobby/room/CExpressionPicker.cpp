/*
 * Keeps one expression window, placed at the button's top-left corner in screen coordinates, and
 * adds a picked shortcut to a chat input by rewriting its whole text.
 */
#include "lobby/room/CExpressionPicker.h"

#include "platform/cordwain/CExpressionManager.h"
#include "platform/mfc/CEdit.h"

void CExpressionPicker::Show(CWnd* owner, const CWnd& button, IExpressionSink* sink) {
  if (m_pControl == nullptr)
    m_pControl = std::make_unique<CExpressionControl>();
  CRect rect;
  button.GetWindowRect(&rect);
  m_pControl->ShowExpression(owner, rect.left, rect.top, sink);
}

void CExpressionPicker::AppendShortcut(CEdit& input, const CExpression* expression) {
  if (expression == nullptr)
    return;
  input.SetFocus();
  CString text;
  input.GetWindowText(text);
  text += u"/";
  text += expression->GetShortcut();
  input.SetWindowText(text);
  // Equal ends select nothing and leave the caret behind the added shortcut.
  input.SetSel(text.GetLength(), text.GetLength());
  input.SendMessage(EM_SCROLLCARET);
}
