#pragma once
// The account box of the logon window: the remembered accounts, or a typed
// account of at most 15 characters.

#include "platform/mfc/CComboBox.h"

class CAccountsCtrl : public CComboBox {
public:
  static constexpr int LIMIT_CHARS = 15;
  static constexpr int ITEM_HEIGHT = 22;

  // Binds the control of the dialog and sets its limits.
  BOOL AttachControl(UINT id, CWnd* parent);
};
