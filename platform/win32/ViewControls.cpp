/*
 * Registers the window classes of the view controls and holds the helpers through which they
 * report to their parents. A notification goes from SendNotify, which fills in the sender, to
 * SendToParent, which delivers it synchronously. InitViewControls has to run before a window of
 * these classes is created.
 */
#include "platform/win32/CommCtrl.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/HeaderControl.h"
#include "platform/win32/ListViewControl.h"
#include "platform/win32/RichEditControl.h"
#include "platform/win32/SplitterControl.h"
#include "platform/win32/ToolTipControl.h"
#include "platform/win32/TreeViewControl.h"
#include "platform/win32/ViewControlMessages.h"

BOOL InitViewControls() {
  // The static runs the registrations once, and later calls repeat the stored answer. The chain
  // stops at the first failure, leaving the classes after it unregistered.
  static const bool registered = ControlSupport::RegisterControlClass(WC_HEADER, HeaderControl::Proc, CS_DBLCLKS, IDC_ARROW) &&
                                 ControlSupport::RegisterControlClass(WC_LISTVIEW, ListViewControl::Proc, CS_DBLCLKS, IDC_ARROW) &&
                                 ControlSupport::RegisterControlClass(WC_TREEVIEW, TreeViewControl::Proc, CS_DBLCLKS, IDC_ARROW) &&
                                 ControlSupport::RegisterControlClass(RICHEDIT_CLASS, RichEditControl::Proc, CS_DBLCLKS, IDC_IBEAM) &&
                                 ControlSupport::RegisterControlClass(TOOLTIPS_CLASS, ToolTipControl::Proc, 0, IDC_ARROW) &&
                                 ControlSupport::RegisterControlClass(WC_SPLITTER, SplitterControl::Proc, 0, IDC_ARROW);
  return registered ? TRUE : FALSE;
}

LRESULT SendToParent(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = ::GetParent(control);
  return parent ? ::SendMessage(parent, message, wParam, lParam) : 0;
}

// The header may be the first member of a larger record, as in NMUPDOWN; the parent gets its
// address and can cast it back by the code.
LRESULT SendNotify(HWND control, NMHDR* header, UINT code) {
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(control));
  header->code = code;
  return SendToParent(control, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

bool HandleCommonViewMessage(HWND hwnd, UINT message, WPARAM wParam, COLORREF background, LRESULT& result) {
  switch (message) {
    // Tab is not asked for, so a dialog can still use it to move the focus.
    case WM_GETDLGCODE: result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
    case WM_ERASEBKGND: {
      RECT client{};
      ::GetClientRect(hwnd, &client);
      ControlSupport::Fill(reinterpret_cast<HDC>(wParam), client, background);
      result = TRUE;
      return true;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR header{};
      SendNotify(hwnd, &header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      result = 0;
      return true;
    }
    default: return false;
  }
}
