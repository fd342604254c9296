#include "platform/win32/CommCtrl.h"
#include "platform/win32/HeaderControl.h"
#include "platform/win32/ListViewControl.h"
#include "platform/win32/RichEditControl.h"
#include "platform/win32/SplitterControl.h"
#include "platform/win32/ToolTipControl.h"
#include "platform/win32/TreeViewControl.h"

namespace {

bool RegisterOne(LPCTSTR name, WNDPROC proc, UINT style, LPCTSTR cursor) {
  WNDCLASS existing{};
  if (::GetClassInfo(nullptr, name, &existing)) return true;
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = ::LoadCursor(nullptr, cursor);
  wc.lpszClassName = name;
  return ::RegisterClass(&wc) != FALSE;
}

}  // namespace

BOOL InitViewControls() {
  static const bool registered = RegisterOne(WC_HEADER, HeaderControl::Proc, CS_DBLCLKS, IDC_ARROW) &&
                                 RegisterOne(WC_LISTVIEW, ListViewControl::Proc, CS_DBLCLKS, IDC_ARROW) &&
                                 RegisterOne(WC_TREEVIEW, TreeViewControl::Proc, CS_DBLCLKS, IDC_ARROW) &&
                                 RegisterOne(RICHEDIT_CLASS, RichEditControl::Proc, CS_DBLCLKS, IDC_IBEAM) &&
                                 RegisterOne(TOOLTIPS_CLASS, ToolTipControl::Proc, 0, IDC_ARROW) &&
                                 RegisterOne(WC_SPLITTER, SplitterControl::Proc, 0, IDC_ARROW);
  return registered ? TRUE : FALSE;
}

LRESULT SendToParent(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = ::GetParent(control);
  return parent ? ::SendMessage(parent, message, wParam, lParam) : 0;
}

LRESULT SendNotify(HWND control, NMHDR* header, UINT code) {
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(control));
  header->code = code;
  return SendToParent(control, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}
