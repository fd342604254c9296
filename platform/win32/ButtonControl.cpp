// The "Button" class: push, default push, check, three-state, radio, group
// box and owner-drawn buttons.

#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/StandardControls.h"

namespace {

// What a button remembers between messages. tracking and pushed are separate because a mouse press
// dragged off the button is still in progress while the button is drawn released.
struct ButtonState {
  HFONT font = nullptr;
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;   // drawn pressed (mouse or space held, BM_SETSTATE)
  bool tracking = false; // mouse or space press in progress
  bool focused = false;
  HBITMAP bitmap = nullptr;
};
using States = ControlStates<ButtonState>;

// The types are consecutive numbers and not flags (BS_DEFPUSHBUTTON is 1, BS_CHECKBOX 2,
// BS_AUTOCHECKBOX 3), so the masked value must be compared whole, never tested bit by bit.
DWORD TypeOf(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK; }
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

// Ends a completed press from the mouse, the space key or BM_CLICK. Only the automatic types
// change their own mark; the others just notify, and their mark changes when BM_SETCHECK arrives.
// The new mark is stored before BN_CLICKED goes out, so a parent that asks with BM_GETCHECK in its
// handler gets the new value.
void Click(HWND hwnd, ButtonState& state) {
  const DWORD type = TypeOf(hwnd);
  if (type == BS_AUTOCHECKBOX) {
    state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (type == BS_AUTO3STATE) {
    // Steps through unchecked 0, checked 1, indeterminate 2 and back to 0.
    state.check = (state.check + 1) % 3;
  } else if (type == BS_AUTORADIOBUTTON) {
    // The others are cleared by message so that each changes its own state and repaints. A radio
    // button that is already checked stays checked when clicked again.
    for (HWND other : ControlSupport::Group(hwnd))
      if (other != hwnd && ControlSupport::IsButtonType(other, BS_AUTORADIOBUTTON))
        SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    state.check = BST_CHECKED;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  // NOTE: the parent may destroy the button; nothing of it is used after.
  ControlSupport::Command(hwnd, BN_CLICKED);
}

void DrawMark(HDC dc, const RECT& box, DWORD type, WPARAM check, bool enabled) {
  const COLORREF glyph = enabled ? ControlTheme::kGlyph : ControlTheme::kTextDisabled;
  if (IsRadio(type)) {
    // The first objects selected out are kept and put back at the end; those replaced by the glyph
    // pen and brush need no restoring.
    HGDIOBJ oldPen = SelectObject(dc, ControlSupport::SolidPen(ControlTheme::kBorder));
    HGDIOBJ oldBrush = SelectObject(dc, ControlSupport::SolidBrush(ControlTheme::kWindow));
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (check == BST_CHECKED) {
      SelectObject(dc, ControlSupport::SolidPen(glyph));
      SelectObject(dc, ControlSupport::SolidBrush(glyph));
      // In the 13-pixel box that Paint passes, an inset of 4 on each side leaves a dot 5 pixels
      // wide.
      Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    return;
  }
  ControlSupport::Fill(dc, box, check == BST_INDETERMINATE ? ControlTheme::kFace : ControlTheme::kWindow);
  ControlSupport::Frame(dc, box, ControlTheme::kBorder);
  if (check == BST_CHECKED) {
    // The tick runs from (3, 6) down to (5, 8) and up to (10, 3) inside the box; the second pass,
    // one pixel lower, makes it thicker.
    const int x = box.left + 3, y = box.top + 6;
    for (int i = 0; i < 2; ++i) {
      ControlSupport::Line(dc, x, y + i, x + 2, y + 2 + i, glyph);
      ControlSupport::Line(dc, x + 2, y + 2 + i, x + 7, y - 3 + i, glyph);
    }
  } else if (check == BST_INDETERMINATE) {
    RECT inner{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
    ControlSupport::Fill(dc, inner, glyph);
  }
}

// Draws the whole button from its style and state, in one of four ways: handed to the parent, as a
// push face, as a group box, or as a mark with a label. The first three return early, so the code
// after them deals with a mark only.
void Paint(HWND hwnd, ButtonState& state) {
  ControlPaint paint(hwnd, state.font);
  HDC dc = paint.Dc();
  RECT rc = paint.Client();
  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  const DWORD type = style & BS_TYPEMASK;
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const std::u16string text = ControlSupport::Text(hwnd);

  if (type == BS_OWNERDRAW) {
    // The parent draws into this same dc during the SendMessage, so item can live on the stack;
    // the state flags must be set before it is sent.
    DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, ODA_DRAWENTIRE, 0, hwnd, dc, rc, 0};
    if (state.pushed) item.itemState |= ODS_SELECTED;
    if (state.focused) item.itemState |= ODS_FOCUS;
    if (!enabled) item.itemState |= ODS_DISABLED;
    SendMessage(ControlSupport::NotifyTarget(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return;
  }
  // BS_PUSHLIKE gives a check or radio button the face of a push button while its type, and so its
  // click behaviour, stays the same.
  const bool push = IsPush(type) || (style & BS_PUSHLIKE);
  HBRUSH back = ControlSupport::CtlColor(hwnd, WM_CTLCOLORBTN, dc,
                                         enabled ? ControlTheme::kText : ControlTheme::kTextDisabled,
                                         ControlTheme::kFace);
  if (!enabled) SetTextColor(dc, ControlTheme::kTextDisabled);
  if (push) {
    // A push button draws its own face, so the parent's colours do not
    // reach it: its text stays readable on that face.
    SetTextColor(dc, enabled ? ControlTheme::kText : ControlTheme::kTextDisabled);
    // A push-like check or radio button stays down while checked, as it has no mark to show it.
    const bool down = state.pushed || (!IsPush(type) && state.check == BST_CHECKED);
    ControlSupport::Fill(dc, rc, down ? ControlTheme::kFacePressed : ControlTheme::kFace);
    const bool isDefault = type == BS_DEFPUSHBUTTON;
    ControlSupport::Frame(dc, rc, isDefault || state.focused ? ControlTheme::kBorderFocus : ControlTheme::kBorder);
    if (isDefault) {
      RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
      ControlSupport::Frame(dc, inner, ControlTheme::kBorderFocus);
    }
    RECT label = rc;
    if (down) OffsetRect(&label, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    if (state.bitmap) {
      BITMAP info{};
      GetObject(state.bitmap, sizeof(info), &info);
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, state.bitmap);
      // The bitmap is centred at its own size without scaling: 16 pixels wide in a label of 80, it
      // starts 32 from the left. It replaces the text.
      BitBlt(dc, label.left + (label.right - label.left - info.bmWidth) / 2,
             label.top + (label.bottom - label.top - info.bmHeight) / 2, info.bmWidth, info.bmHeight, memory, 0, 0,
             SRCCOPY);
      SelectObject(memory, old);
      DeleteDC(memory);
    } else {
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    return;
  }
  SetBkMode(dc, TRANSPARENT);
  // A group box is only a frame and its label: what its parent draws
  // inside the frame stays seen.
  if (type == BS_GROUPBOX) {
    const int height = ControlSupport::LineHeight(dc);
    // The frame's top edge runs through the middle of the label's line: with a line height of 16
    // it lies 8 below the top.
    RECT frame{rc.left, rc.top + height / 2, rc.right, rc.bottom};
    ControlSupport::Frame(dc, frame, ControlTheme::kShadow);
    RECT label{rc.left + 8, rc.top, rc.right - 8, rc.top + height};
    RECT measure = label;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
    // The measured text width, with 2 pixels to spare on either side, is filled with the
    // background so that the frame line does not cross the label. An empty label leaves the line
    // whole.
    RECT gap{label.left - 2, label.top, measure.right + 2, label.bottom};
    if (!text.empty()) FillRect(dc, &gap, back);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_LEFT);
    return;
  }
  FillRect(dc, &rc, back);
  const int box = 13;
  // The mark is centred in height: a client area 21 high puts the 13-pixel box at 4. The label
  // keeps 4 pixels away from it on whichever side it lies.
  const int top = rc.top + (rc.bottom - rc.top - box) / 2;
  const bool leftText = (style & BS_LEFTTEXT) != 0;
  RECT mark{leftText ? rc.right - box : rc.left, top, leftText ? rc.right : rc.left + box, top + box};
  DrawMark(dc, mark, type, state.check, enabled);
  RECT label{leftText ? rc.left : rc.left + box + 4, rc.top, leftText ? rc.right - box - 4 : rc.right, rc.bottom};
  // The chosen one of a group whose choice is fixed still reads as chosen:
  // only its mark shows that it cannot be clicked.
  if (!enabled && IsRadio(type) && state.check == BST_CHECKED) SetTextColor(dc, ControlTheme::kText);
  UINT format = DT_VCENTER | DT_SINGLELINE;
  if (style & BS_MULTILINE) format = DT_WORDBREAK;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, format);
  if (state.focused) {
    RECT measure = label;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measure, format | DT_CALCRECT);
    const int h = measure.bottom - measure.top;
    RECT focus{label.left - 1, label.top + (label.bottom - label.top - h) / 2 - 1, measure.right + 1, 0};
    focus.bottom = focus.top + h + 2;
    ControlSupport::Frame(dc, focus, ControlTheme::kBorderFocus);
  }
}

void SetPushed(HWND hwnd, ButtonState& state, bool pushed) {
  // Mouse moves and key repeats call this over and over; leaving early avoids a repaint when
  // nothing changed.
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Reads the coordinates as signed, since a captured mouse can be left of or above the client area.
bool Inside(HWND hwnd, LPARAM lParam) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

// Runs a press as a small state machine: a button or space press sets tracking, mouse moves only
// change pushed, and the release calls Click. Loss of focus or of the capture ends the press
// without a click.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  ButtonState* state = States::Open(hwnd, message, wParam, lParam, answer);
  // Either call can settle the message by itself, and its result is then in answer. The null test
  // must come first, as the second call uses state->font.
  if (state == nullptr || ControlSupport::AnswerFont(hwnd, message, wParam, lParam, state->font, answer)) return answer;
  const DWORD type = TypeOf(hwnd);
  switch (message) {
    case WM_PAINT: Paint(hwnd, *state); return 0;
    // Claims the erase as done, so the background is not cleared ahead of Paint and the button
    // does not flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:
    // Goes on to DefWindowProc, which stores the new text; the repaint only comes with a later
    // WM_PAINT and so sees it.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); break;
    case WM_GETDLGCODE:
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    case BM_GETCHECK: return static_cast<LRESULT>(state->check);
    case BM_SETCHECK:
      if (IsRadio(type) || IsCheck(type) || (GetWindowLong(hwnd, GWL_STYLE) & BS_PUSHLIKE)) {
        // Values above 2 count as checked, which keeps check within 0 to 2 for BM_GETSTATE.
        state->check = wParam > BST_INDETERMINATE ? BST_CHECKED : wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case BM_GETSTATE:
      // The mark takes the low two bits and the flags lie above them: checked with focus is 1 | 8
      // = 9.
      return static_cast<LRESULT>(state->check) | (state->pushed ? BST_PUSHED : 0) |
             (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, *state, wParam != 0); return 0;
    case BM_SETSTYLE: {
      // Only the low word, which holds the button styles, is replaced: 0x50010000 with wParam 1
      // becomes 0x50010001, so visibility and the tab stop survive.
      const LONG style = (GetWindowLong(hwnd, GWL_STYLE) & ~static_cast<LONG>(0xFFFF)) |
                         static_cast<LONG>(wParam & 0xFFFF);
      SetWindowLong(hwnd, GWL_STYLE, style);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_SETIMAGE: {
      // The previous handle goes back to the sender and is not deleted here, so whoever set a
      // bitmap remains in charge of freeing it.
      HBITMAP old = state->bitmap;
      state->bitmap = reinterpret_cast<HBITMAP>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(state->bitmap);
    case BM_CLICK:
      if (type != BS_GROUPBOX && IsWindowEnabled(hwnd)) Click(hwnd, *state);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (IsRadio(type) || type == BS_OWNERDRAW || (GetWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY)) {
        ControlSupport::Command(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      // With CS_DBLCLKS the second of two quick presses arrives as a double click; for the
      // remaining types it must act as an ordinary press, or fast clicking would lose every other
      // click.
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      SetFocus(hwnd);
      SetCapture(hwnd);
      state->tracking = true;
      SetPushed(hwnd, *state, true);
      return 0;
    case WM_MOUSEMOVE:
      // The capture test keeps mouse movement from disturbing a press made with the space key,
      // which takes no capture.
      if (state->tracking && GetCapture() == hwnd) SetPushed(hwnd, *state, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!state->tracking) return 0;
      const bool inside = Inside(hwnd, lParam);
      // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here; the press
      // is then already over for that handler. The pointer was tested first, and Click comes last
      // because state may be gone after it.
      state->tracking = false;
      SetPushed(hwnd, *state, false);
      ReleaseCapture();
      if (inside) Click(hwnd, *state);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse, so the release will not arrive here; the press is dropped
      // without a click.
      if (state->tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
        state->tracking = false;
        SetPushed(hwnd, *state, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && type != BS_GROUPBOX) {
        state->tracking = true;
        SetPushed(hwnd, *state, true);
        return 0;
      }
      ControlSupport::ForwardDialogKey(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      // Without tracking, the release belongs to a press that began in another window or was
      // cancelled, and it must not click.
      if (wParam == VK_SPACE && state->tracking) {
        state->tracking = false;
        SetPushed(hwnd, *state, false);
        Click(hwnd, *state);
      }
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      if (GetWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY) ControlSupport::Command(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      // A space press whose release goes to another window would otherwise leave the button drawn
      // down.
      if (state->tracking) {
        state->tracking = false;
        SetPushed(hwnd, *state, false);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      if (GetWindowLong(hwnd, GWL_STYLE) & BS_NOTIFY) ControlSupport::Command(hwnd, BN_KILLFOCUS);
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK, and so BN_DOUBLECLICKED, reach ButtonProc.
  ControlSupport::RegisterControlClass(WC_BUTTON, &ButtonProc, CS_DBLCLKS, IDC_ARROW);
}
