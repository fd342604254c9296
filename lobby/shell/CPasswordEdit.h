#pragma once
// A skinned password edit that takes typed characters below code 128 only;
// any other character message is swallowed.

#include "platform/frameloom/CSkinEdit.h"

class CPasswordEdit : public CSkinEdit {
protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
