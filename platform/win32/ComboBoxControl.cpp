// The "ComboBox" class: a drop-down list (CBS_DROPDOWNLIST) or an edit
// field with a list (CBS_DROPDOWN). The items live in a list box that is
// shown as a popup window below the field while dropped.

#include <algorithm>

#include "platform/win32/ComboPopup.h"
#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/StandardControls.h"

namespace {

// WM_COMMAND recognises the edit by its window handle, not by this id.
constexpr int kEditId = 1001;
constexpr UINT VK_F4_KEY = 0x73;

// The selection itself is not kept here: the list box holds it and Current asks for it. edit stays
// null for CBS_DROPDOWNLIST, and the code tests that pointer to tell the two kinds apart.
struct ComboState {
  HFONT font = nullptr;
  HWND list = nullptr;
  HWND edit = nullptr;
  // The height given at creation, covering field and list together; DropDown subtracts the field's
  // part.
  int dropHeight = 100;
  bool dropped = false;
  bool focused = false;
  bool settingText = false;  // the edit's change comes from a selection
  // The list's selection when it was dropped, -1 for none. Cancelling restores it, and choosing
  // compares with it to see whether anything changed.
  int selectionOnDrop = -1;
};
using States = ControlStates<ComboState>;

// The low two style bits are one value, not two flags. CBS_DROPDOWNLIST is 3 and CBS_DROPDOWN is
// 2, so a test of a single bit could match both.
bool ListOnly(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST; }

// One text line plus 8 pixels: a 16 pixel line gives a field of 24. The old font goes back into
// the DC before it is released.
int FieldHeight(HWND hwnd, const ComboState& s) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, s.font ? s.font : ControlTheme::DefaultFont());
  const int height = ControlSupport::LineHeight(dc) + 8;
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return height;
}

// Keeps the window's width but forces its height to the field height, whatever the caller asked
// for. The edit leaves room for a square button: at 120 by 24 it starts at 2 and is 94 wide, so it
// ends at 96, where the button begins.
void Layout(HWND hwnd, ComboState& s) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  const int height = FieldHeight(hwnd, s);
  SetWindowPos(hwnd, nullptr, 0, 0, rc.right - rc.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (s.edit) MoveWindow(s.edit, 2, 2, rc.right - rc.left - height - 2, height - 4, TRUE);
}

int Current(const ComboState& s) { return static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0)); }

// With no selection the index is -1, the length query returns a negative error and the text is
// empty. The buffer has one extra character for the terminator, which the final resize cuts off.
std::u16string ItemText(const ComboState& s, int index) {
  const auto length = SendMessage(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return u"";
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  SendMessage(s.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Shows item index in the field (the text of the edit, or the window text).
void ShowSelection(HWND hwnd, ComboState& s) {
  const std::u16string text = ItemText(s, Current(s));
  if (s.edit) {
    // Changing the edit's text makes it notify the combo. The flag makes WM_COMMAND drop those
    // notifications, so the parent does not take a selection for typing.
    s.settingText = true;
    SetWindowText(s.edit, text.c_str());
    SendMessage(s.edit, EM_SETSEL, 0, -1);
    s.settingText = false;
  } else {
    // Stores the text as the window text, which is where WM_GETTEXT finds it when there is no
    // edit.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Closes the list and reports the outcome: CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_SELCHANGE if
// a different item was chosen, then CBN_CLOSEUP. A parent's handler may destroy the combo, so the
// window is checked before the state is used again.
void CloseUp(HWND hwnd, ComboState& s, bool chosen) {
  if (!s.dropped) return;
  // Cleared first, so a nested call caused by the steps below returns at the test above.
  s.dropped = false;
  if (GetCapture() == s.list) ReleaseCapture();
  ShowWindow(s.list, SW_HIDE);
  InvalidateRect(hwnd, nullptr, TRUE);
  // The arrow keys move the list's selection while it is dropped. Dropped at item 2, moved to 4
  // and cancelled, it goes back to 2.
  if (!chosen) SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(s.selectionOnDrop), 0);
  ControlSupport::Command(hwnd, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!IsWindow(hwnd)) return;
  if (chosen && Current(s) != s.selectionOnDrop) {
    ShowSelection(hwnd, s);
    ControlSupport::Command(hwnd, CBN_SELCHANGE);
    if (!IsWindow(hwnd)) return;
  }
  ControlSupport::Command(hwnd, CBN_CLOSEUP);
}

void DropDown(HWND hwnd, ComboState& s) {
  if (s.dropped) return;
  // Sent before the selection and the item count are read, so the parent can fill the list in its
  // handler.
  ControlSupport::Command(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd)) return;
  s.dropped = true;
  s.selectionOnDrop = Current(s);
  RECT rc;
  GetWindowRect(hwnd, &rc);
  const int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
  const int itemHeight = static_cast<int>(SendMessage(s.list, LB_GETITEMHEIGHT, 0, 0));
  // Shows whole content if it fits, but at least one row. With 16 pixel items, a drop height of
  // 200 and a field of 24, three items give 50, twenty are cut from 322 to 176 and need a scroll
  // bar, and an empty list gives 18. The inner max keeps the upper bound from falling below the
  // lower one, which std::clamp requires.
  const int height = std::clamp(count * itemHeight + 2, itemHeight + 2, std::max(itemHeight + 2, s.dropHeight - (rc.bottom - rc.top)));
  const bool scroll = count * itemHeight + 2 > height;
  LONG style = GetWindowLong(s.list, GWL_STYLE);
  style = scroll ? (style | static_cast<LONG>(WS_VSCROLL)) : (style & ~static_cast<LONG>(WS_VSCROLL));
  // The visible bit is left out so that the list stays hidden until it has its place and size.
  SetWindowLong(s.list, GWL_STYLE, style & ~static_cast<LONG>(WS_VISIBLE));
  int top = rc.bottom;
  // If the list would pass the bottom of the screen it opens upwards from the field's top.
  if (top + height > GetSystemMetrics(SM_CYSCREEN)) top = rc.top - height;
  SetWindowPos(s.list, HWND_TOPMOST, rc.left, top, rc.right - rc.left, height, SWP_NOACTIVATE);
  // Shown without activation, so the focus stays with the combo or its edit and keys keep arriving
  // there.
  ShowWindow(s.list, SW_SHOWNA);
  // The max turns "no selection" (-1) into row 0.
  SendMessage(s.list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, s.selectionOnDrop)), 0);
  if (!scroll) ShowScrollBar(s.list, SB_VERT, FALSE);
  // With the capture the list also gets clicks outside itself, which it reports with CBP_CANCEL.
  SetCapture(s.list);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Moves the selection by delta and stops at the ends. From no selection (-1) both Up and Down land
// on item 0. While dropped only the list changes; the field and CBN_SELCHANGE wait for CloseUp.
void Step(HWND hwnd, ComboState& s, int delta) {
  const int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
  if (count == 0) return;
  const int next = std::clamp(Current(s) + delta, 0, count - 1);
  if (next == Current(s)) return;
  SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
  if (s.dropped) return;
  ShowSelection(hwnd, s);
  ControlSupport::Command(hwnd, CBN_SELCHANGE);
}

void Paint(HWND hwnd, ComboState& s) {
  ControlPaint paint(hwnd, s.font);
  HDC dc = paint.Dc();
  RECT rc = paint.Client();
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  HBRUSH back = ControlSupport::CtlColor(hwnd, ListOnly(hwnd) ? WM_CTLCOLORLISTBOX : WM_CTLCOLOREDIT, dc,
                                         enabled ? ControlTheme::kText : ControlTheme::kTextDisabled,
                                         enabled ? ControlTheme::kWindow : ControlTheme::kFace);
  FillRect(dc, &rc, back);
  ControlSupport::Frame(dc, rc, s.focused || s.dropped ? ControlTheme::kBorderFocus : ControlTheme::kBorder);
  // The button is as wide as the field is high, the same measure Layout and the mouse test in
  // ComboProc use.
  const int button = rc.bottom - rc.top;
  RECT arrow{rc.right - button, rc.top + 1, rc.right - 1, rc.bottom - 1};
  ControlSupport::Fill(dc, arrow, s.dropped ? ControlTheme::kFacePressed : ControlTheme::kFace);
  const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
  // Four rows that lose a pixel at each end, spanning 7, 5, 3 and 1, make a triangle pointing
  // down.
  for (int i = 0; i < 4; ++i)
    ControlSupport::Line(dc, cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i,
                         enabled ? ControlTheme::kGlyph : ControlTheme::kTextDisabled);
  // With an edit field the child window draws the text itself.
  if (!ListOnly(hwnd)) return;
  RECT field{rc.left + 2, rc.top + 2, arrow.left - 1, rc.bottom - 2};
  // While dropped the highlight is left to the list.
  if (s.focused && !s.dropped) {
    ControlSupport::Fill(dc, field, ControlTheme::kHighlight);
    SetTextColor(dc, ControlTheme::kHighlightText);
  }
  SetBkMode(dc, TRANSPARENT);
  field.left += 2;
  const std::u16string text = ItemText(s, Current(s));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &field, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT ToList(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(s.list, message, wParam, lParam);
}

// States::Open yields the state of the window; when it yields null, answer already holds the
// result to return.
LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  ComboState* state = States::Open(hwnd, message, wParam, lParam, answer);
  if (state == nullptr) return answer;
  ComboState& s = *state;
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // Must be read before Layout shrinks the window to the field height.
      s.dropHeight = cs->cy;
      const DWORD sort = (cs->style & CBS_SORT) ? LBS_SORT : 0;
      // A popup without a parent, so the combo's own parent does not clip it. Nor is it destroyed
      // along with the combo as a child would be, hence the DestroyWindow in WM_DESTROY.
      s.list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_LISTBOX, nullptr, WS_POPUP | WS_BORDER | sort, 0, 0,
                              10, 10, nullptr, nullptr, nullptr, nullptr);
      SendMessage(s.list, LBP_SETCOMBO, reinterpret_cast<WPARAM>(hwnd), 0);
      if (!ListOnly(hwnd))
        s.edit = CreateWindowEx(0, WC_EDIT, cs->lpszName, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, hwnd,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kEditId)), nullptr, nullptr);
      Layout(hwnd, s);
      // Returning -1 from WM_CREATE makes the creation of the combo fail.
      return s.list ? 0 : -1;
    }
    case WM_DESTROY:
      if (IsWindow(s.list)) DestroyWindow(s.list);
      return 0;
    case WM_PAINT: Paint(hwnd, s); return 0;
    // Paint fills the whole client area, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      SendMessage(s.list, WM_SETFONT, wParam, 0);
      if (s.edit) SendMessage(s.edit, WM_SETFONT, wParam, 0);
      // The field height follows the font.
      Layout(hwnd, s);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_ENABLE:
      if (s.edit) EnableWindow(s.edit, static_cast<BOOL>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETTEXT:
      if (s.edit) return SendMessage(s.edit, WM_SETTEXT, wParam, lParam);
      break;
    case WM_GETTEXT:
      if (s.edit) return SendMessage(s.edit, WM_GETTEXT, wParam, lParam);
      break;
    case WM_GETTEXTLENGTH:
      if (s.edit) return SendMessage(s.edit, WM_GETTEXTLENGTH, wParam, lParam);
      break;
    // While dropped the combo claims all keys, so that Enter, Escape and Tab close the list
    // instead of acting on the dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_COMMAND:
      // With an edit field the focus sits in the edit, so its focus changes are passed on here as
      // the combo's own.
      if (reinterpret_cast<HWND>(lParam) == s.edit && !s.settingText) {
        if (HIWORD(wParam) == EN_CHANGE) ControlSupport::Command(hwnd, CBN_EDITCHANGE);
        else if (HIWORD(wParam) == EN_UPDATE) ControlSupport::Command(hwnd, CBN_EDITUPDATE);
        else if (HIWORD(wParam) == EN_SETFOCUS) ControlSupport::Command(hwnd, CBN_SETFOCUS);
        else if (HIWORD(wParam) == EN_KILLFOCUS) ControlSupport::Command(hwnd, CBN_KILLFOCUS);
      }
      return 0;
    case CBP_CHOOSE: CloseUp(hwnd, s, true); return 0;
    case CBP_CANCEL: CloseUp(hwnd, s, false); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (s.edit) {
        SetFocus(s.edit);
        RECT rc;
        GetClientRect(hwnd, &rc);
        // The window is as high as the button is wide. At 120 by 24, a click left of x = 96 only
        // focuses the edit and does not toggle the list.
        if (GET_X_LPARAM(lParam) < rc.right - rc.bottom) return 0;
      } else {
        SetFocus(hwnd);
      }
      if (s.dropped) CloseUp(hwnd, s, false);
      else DropDown(hwnd, s);
      return 0;
    case WM_KEYDOWN:
      // Tab and Enter accept, Escape and F4 cancel; other keys are swallowed while the list is
      // open.
      if (s.dropped) {
        if (wParam == VK_RETURN || wParam == VK_TAB) CloseUp(hwnd, s, true);
        else if (wParam == VK_ESCAPE || wParam == VK_F4_KEY) CloseUp(hwnd, s, false);
        else if (wParam == VK_UP || wParam == VK_DOWN) Step(hwnd, s, wParam == VK_UP ? -1 : 1);
        return 0;
      }
      if (wParam == VK_F4_KEY) DropDown(hwnd, s);
      else if (wParam == VK_UP || wParam == VK_DOWN) Step(hwnd, s, wParam == VK_UP ? -1 : 1);
      else if (wParam == VK_HOME) Step(hwnd, s, -(1 << 20));
      else if (wParam == VK_END) Step(hwnd, s, 1 << 20);
      else ControlSupport::ForwardDialogKey(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_SETFOCUS:
      if (s.edit) {
        SetFocus(s.edit);
        return 0;
      }
      s.focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      ControlSupport::Command(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      // wParam is the window that gains the focus. Moving to the combo's own edit leaves the list
      // open.
      if (s.dropped && reinterpret_cast<HWND>(wParam) != s.edit) CloseUp(hwnd, s, false);
      InvalidateRect(hwnd, nullptr, TRUE);
      if (!s.edit && IsWindow(hwnd)) ControlSupport::Command(hwnd, CBN_KILLFOCUS);
      return 0;
    // The CB_ messages below map onto their LB_ twins. CB_ERR and LB_ERR are both -1, so results
    // pass through unchanged.
    case CB_ADDSTRING: return ToList(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      const LRESULT result = ToList(s, LB_DELETESTRING, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case CB_RESETCONTENT:
      ToList(s, LB_RESETCONTENT, 0, 0);
      // Nothing is selected in an empty list, so this clears the field.
      ShowSelection(hwnd, s);
      return 0;
    case CB_GETCOUNT: return ToList(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return Current(s);
    case CB_SETCURSEL: {
      // A selection set by the program updates the field but sends no CBN_SELCHANGE; that is kept
      // for the user's choices.
      const LRESULT result = ToList(s, LB_SETCURSEL, wParam, 0);
      ShowSelection(hwnd, s);
      return result;
    }
    case CB_GETLBTEXT: return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      const LRESULT result = ToList(s, LB_SELECTSTRING, wParam, lParam);
      // When nothing matches, the field keeps its text.
      if (result != CB_ERR) ShowSelection(hwnd, s);
      return result;
    }
    case CB_GETITEMDATA: return ToList(s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_SETITEMHEIGHT:
      // Here -1 means the field rather than the items. Its height comes from the font, so the
      // request is accepted without effect.
      if (static_cast<INT_PTR>(wParam) == -1) return 0;
      return ToList(s, LB_SETITEMHEIGHT, 0, lParam);
    case CB_GETITEMHEIGHT: return ToList(s, LB_GETITEMHEIGHT, 0, 0);
    case CB_GETDROPPEDSTATE: return s.dropped;
    case CB_SHOWDROPDOWN:
      if (wParam) DropDown(hwnd, s);
      else CloseUp(hwnd, s, false);
      return TRUE;
    case CB_LIMITTEXT:
      if (s.edit) SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_SETEDITSEL:
      if (!s.edit) return CB_ERR;
      // The SHORT casts keep the sign: a high word of 0xFFFF becomes -1, so the pair 0 and -1
      // selects all the text.
      SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                  static_cast<SHORT>(HIWORD(lParam)));
      return TRUE;
    case CB_GETEDITSEL: return s.edit ? SendMessage(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterComboBoxClass() {
  // CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK; ComboProc treats it
  // like a single press, so each one toggles the list.
  ControlSupport::RegisterControlClass(WC_COMBOBOX, &ComboProc, CS_DBLCLKS, IDC_ARROW);
}
