#pragma once
// The account box of the logon window: the remembered accounts, or a typed
// account of at most 15 characters.

#include "platform/frameloom/CSkinComboBox.h"

class CAccountsCtrl : public CSkinComboBox {
public:
  static constexpr int LIMIT_CHARS = 15;
  static constexpr int ITEM_HEIGHT = 22;
  static constexpr UINT IDB_DROP_BUTTON = 193;

  // Binds the control of the dialog and sets its limits.
  BOOL AttachControl(UINT id, CWnd* parent);
};
