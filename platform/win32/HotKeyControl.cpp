// The "msctls_hotkey32" class: shows and records one key with its
// modifiers ("Ctrl + Alt + Q"); Backspace or Delete clears it.

#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/StandardControls.h"

namespace {

// Per-window state handed out by States::Open. The focus flag only picks the border colour in
// Paint.
struct HotKeyState {
  HFONT font = nullptr;
  WORD key = 0;  // virtual key in the low byte, HOTKEYF_* in the high byte
  bool focused = false;
};
using States = ControlStates<HotKeyState>;

// Doubles as the filter for recordable keys: HotKeyProc ignores a key press whose name is empty
// here, so adding a case also makes that key recordable. Digits and letters work directly because
// their virtual key codes equal their character codes.
std::u16string KeyName(UINT vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::u16string(1, static_cast<char16_t>(vk));
  // Covers F1 to F24. For example 0x7B - 0x70 + 1 gives 12, hence "F12".
  if (vk >= VK_F1 && vk < VK_F1 + 24) {
    const std::string n = "F" + std::to_string(vk - VK_F1 + 1);
    return std::u16string(n.begin(), n.end());
  }
  switch (vk) {
    case VK_SPACE: return u"Space";
    case VK_PRIOR: return u"Page Up";
    case VK_NEXT: return u"Page Down";
    case VK_END: return u"End";
    case VK_HOME: return u"Home";
    case VK_LEFT: return u"Left";
    case VK_UP: return u"Up";
    case VK_RIGHT: return u"Right";
    case VK_DOWN: return u"Down";
    case VK_INSERT: return u"Insert";
    case VK_DELETE: return u"Delete";
    default: return u"";
  }
}

// A zero low byte reads as "None" whatever the modifiers. Otherwise the prefixes come in a fixed
// order, so 'Q' with HOTKEYF_CONTROL | HOTKEYF_ALT becomes "Ctrl + Alt + Q".
std::u16string Describe(WORD key) {
  const BYTE vk = LOBYTE(key), mods = HIBYTE(key);
  if (!vk) return u"None";
  std::u16string text;
  if (mods & HOTKEYF_CONTROL) text += u"Ctrl + ";
  if (mods & HOTKEYF_SHIFT) text += u"Shift + ";
  if (mods & HOTKEYF_ALT) text += u"Alt + ";
  return text + KeyName(vk);
}

void Paint(HWND hwnd, HotKeyState& s) {
  ControlPaint paint(hwnd, s.font);
  HDC dc = paint.Dc();
  RECT rc = paint.Client();
  HBRUSH back = ControlSupport::CtlColor(hwnd, WM_CTLCOLOREDIT, dc, ControlTheme::kText, ControlTheme::kWindow);
  FillRect(dc, &rc, back);
  ControlSupport::Frame(dc, rc, s.focused ? ControlTheme::kBorderFocus : ControlTheme::kBorder);
  RECT text{rc.left + 3, rc.top, rc.right - 3, rc.bottom};
  // Keeps DrawTextW from painting its own background over the brush just filled.
  SetBkMode(dc, TRANSPARENT);
  const std::u16string label = Describe(s.key);
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER);
}

// Setting the same key again does nothing, so holding a combination down, which repeats the key
// message, sends one EN_CHANGE. Callers pass notify as false when the program itself sets the key,
// so only user input is reported.
void SetKey(HWND hwnd, HotKeyState& s, WORD key, bool notify) {
  if (s.key == key) return;
  s.key = key;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (notify) ControlSupport::Command(hwnd, EN_CHANGE);
}

LRESULT HotKeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  HotKeyState* state = States::Open(hwnd, message, wParam, lParam, answer);
  // A null state, or a message one of the helpers has taken, ends here with the answer they filled
  // in, so the switch below sees only the rest.
  if (state == nullptr || ControlSupport::AnswerFont(hwnd, message, wParam, lParam, state->font, answer) ||
      ControlSupport::AnswerFocus(hwnd, message, state->focused, answer))
    return answer;
  HotKeyState& s = *state;
  switch (message) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    // Claims the erase as done, since Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    // Without these flags a dialog would use the arrow keys for navigation, and they could not be
    // recorded.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case HKM_SETHOTKEY: SetKey(hwnd, s, static_cast<WORD>(wParam), false); return 0;
    case HKM_GETHOTKEY: return s.key;
    case HKM_SETRULES: return 0;
    case WM_KEYDOWN:
    // Keys pressed with Alt arrive as WM_SYSKEYDOWN. Returning 0 keeps them from DefWindowProc, so
    // Alt + F4 is recorded here and does not close the window.
    case WM_SYSKEYDOWN: {
      const UINT vk = static_cast<UINT>(wParam);
      if (vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) {
        ControlSupport::ForwardDialogKey(hwnd, vk);
        return 0;
      }
      if (vk == VK_BACK || vk == VK_DELETE) {
        SetKey(hwnd, s, 0, true);
        return 0;
      }
      // A modifier alone or an unnamed key leaves the recorded value as it was; the modifiers are
      // read once a main key comes down.
      if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || KeyName(vk).empty()) return 0;
      BYTE mods = 0;
      if (GetKeyState(VK_SHIFT) < 0) mods |= HOTKEYF_SHIFT;
      if (GetKeyState(VK_CONTROL) < 0) mods |= HOTKEYF_CONTROL;
      if (GetKeyState(VK_MENU) < 0 || message == WM_SYSKEYDOWN) mods |= HOTKEYF_ALT;
      SetKey(hwnd, s, MAKEWORD(static_cast<BYTE>(vk), mods), true);
      return 0;
    }
    // The key was already handled on WM_KEYDOWN, so its character is swallowed.
    case WM_CHAR: return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterHotKeyClass() {
  ControlSupport::RegisterControlClass(HOTKEY_CLASS, &HotKeyProc, 0, IDC_IBEAM);
}
