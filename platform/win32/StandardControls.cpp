/*
 * Registers the standard controls' window classes on the first call; the static's initializer runs
 * once, so later calls change nothing, even from other threads.
 */
#include "platform/win32/StandardControls.h"

#include "platform/win32/WinControls.h"

void InitCommonControls() {
  static const bool registered = [] {
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterTabClass();
    RegisterUpDownClass();
    RegisterScrollBarClass();
    RegisterHotKeyClass();
    RegisterDialogClass();
    RegisterMenuClass();
    return true;
  }();
  (void)registered;
}
