#pragma once
// A skinned selection box: a drop-down list without an edit part, whose
// field shows the chosen item (highlighted in the skin's selection colour
// while the box has the focus).

#include "platform/frameloom/CSkinComboBox.h"

class CSkinComboBoxList : public CSkinComboBox {
public:
  // Always made as a drop-down list, whatever the style asks.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

protected:
  void DrawField(CDC* dc, const CRect& field) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnKillFocus(CWnd* newWnd) override;
};
