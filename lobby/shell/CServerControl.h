#pragma once
// The server-address box of the logon window: hidden and disabled, it
// holds the default logon-server address (at most 31 characters).

#include "platform/frameloom/CSkinComboBox.h"

class CServerControl : public CSkinComboBox {
public:
  static constexpr int LIMIT_CHARS = 31;
  static constexpr int ITEM_HEIGHT = 22;
  static constexpr UINT IDB_DROP_BUTTON = 193;

  BOOL AttachControl(UINT id, CWnd* parent);
};
