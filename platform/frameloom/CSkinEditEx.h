#pragma once
// A skinned edit that shows a prompt in grey while it is empty and does not
// have the focus.

#include "platform/frameloom/CSkinEdit.h"

class CSkinEditEx : public CSkinEdit {
public:
  void SetPromptText(LPCTSTR text);
  // Whether the prompt shows now.
  bool IsShowingPrompt() const;

protected:
  void DrawOverlay(CDC* dc, const CRect& client) override;

private:
  CString m_strPrompt;
};
