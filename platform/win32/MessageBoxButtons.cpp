/*
 * Maps the MB_TYPEMASK bits of a message box type to its ordered ids and labels; other flags are
 * masked off, and MB_OK or an unlisted type gives a lone OK button.
 */
#include "platform/win32/MessageBoxButtons.h"

#include "platform/win32/WinDialog.h"

std::vector<MessageBoxButton> MessageBoxButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"确定"}, {IDCANCEL, u"取消"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"中止"}, {IDRETRY, u"重试"}, {IDIGNORE, u"忽略"}};
    case MB_YESNOCANCEL: return {{IDYES, u"是"}, {IDNO, u"否"}, {IDCANCEL, u"取消"}};
    case MB_YESNO: return {{IDYES, u"是"}, {IDNO, u"否"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"重试"}, {IDCANCEL, u"取消"}};
    default: return {{IDOK, u"确定"}};
  }
}
