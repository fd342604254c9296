#pragma once
// The expression picker of a chat input: it opens above its button, and the
// picked expression's "/" and shortcut join the end of the input.

#include <memory>

#include "platform/cordwain/CExpressionControl.h"

class CEdit;

class CExpressionPicker {
public:
  // The picker, made at the first call, opens above button; the choice goes to sink.
  void Show(CWnd* owner, const CWnd& button, IExpressionSink* sink);
  // Null before the first Show.
  CExpressionControl* GetControl() const { return m_pControl.get(); }
  // The input gets the focus, the text and the caret at its end.
  static void AppendShortcut(CEdit& input, const CExpression* expression);

private:
  std::unique_ptr<CExpressionControl> m_pControl;
};
