// Dialog windows: building them from templates, the default dialog
// procedure, the keyboard interface, modal loops and the item helpers.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/FontFace.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TerminationSignals.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WindowHooks.h"

namespace {

// Per-window data of a dialog, made by DefDlgProc at WM_NCCREATE and dropped at WM_NCDESTROY. A
// window without it is either not a dialog or already gone, which is why the functions below test
// the lookup for null first.
struct DialogState {
  HFONT font = nullptr;
  // True while the dialog must delete the font itself. CreateDialogFromTemplate sets it for a font
  // made from the template; a font passed in by WM_SETFONT stays the sender's.
  bool ownsFont = false;
  SIZE base{6, 13};  // average character width and height of the font
  int defId = IDOK;
  // Set by EndDialog, which leaves the window standing; the modal loop polls this flag to know
  // when to stop.
  bool ended = false;
  INT_PTR result = 0;
};
using States = ControlStates<DialogState>;

// One text shared by all dialogs. Success does not clear it, so it means something only right
// after a creation function returned null.
std::u16string& LastError() {
  static std::u16string error;
  return error;
}

void Fail(const std::u16string& error) {
  LastError() = error;
  std::fprintf(stderr, "kestrimo: %s\n", Utf8FromUtf16(error).c_str());
}

// Width and height that stand for 4 horizontal and 8 vertical dialog units. A face accepted by
// IsSongFace is taken from its nominal height, so lfHeight -12 gives 6 by 12; other fonts are
// measured. Both numbers are at least 1, so sizes cannot collapse to zero through the base.
SIZE BaseUnits(HFONT font) {
  LOGFONTW named{};
  if (GetObjectW(font, sizeof named, &named) == sizeof named && FontFace::IsSongFace(named) && named.lfHeight != 0) {
    const LONG em = named.lfHeight < 0 ? -named.lfHeight : named.lfHeight;
    return SIZE{std::max<LONG>(1, em / 2), em};
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  static const char16_t sample[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size{};
  GetTextExtentPoint32W(dc, sample, 52, &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Average of the 52 letters, rounded in two steps: an extent of 338 gives 338 / 26 = 13, then
  // (13 + 1) / 2 = 7 for a true average of 6.5.
  return SIZE{std::max<LONG>(1, (size.cx / 26 + 1) / 2), std::max<LONG>(1, metrics.tmHeight)};
}

// A centred dialog that gave itself another size while starting, and stayed
// where it was put, is centred again at its own size.
void CentreAgainIfResized(HWND dialog, const RECT& placed, const RECT& area) {
  RECT now{};
  GetWindowRect(dialog, &now);
  const bool moved = now.left != placed.left || now.top != placed.top;
  const bool resized = now.right - now.left != placed.right - placed.left || now.bottom - now.top != placed.bottom - placed.top;
  // A changed corner means the dialog chose its own place, which is kept; with an unchanged size
  // the first centring still holds.
  if (moved || !resized) return;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int width = now.right - now.left, height = now.bottom - now.top;
  // std::clamp needs its low bound not above its high one, hence the inner max. For a work area
  // from 0 to 800 and a width of 1000 the high bound becomes max(0, -200) = 0, so the oversized
  // dialog starts at the left edge.
  const int x = std::clamp<int>(area.left + (area.right - area.left - width) / 2, work.left,
                                std::max<int>(work.left, work.right - width));
  const int y = std::clamp<int>(area.top + (area.bottom - area.top - height) / 2, work.top,
                                std::max<int>(work.top, work.bottom - height));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Converts edges rather than sizes, so controls that touch in dialog units also touch in pixels.
// With base 6 by 13, units 7, 7, 57, 21 become 10, 11, 85, 34: a control 75 wide and 23 high, each
// edge cut to a whole pixel.
RECT ToPixels(const RECT& units, SIZE base) {
  return RECT{units.left * base.cx / 4, units.top * base.cy / 8, units.right * base.cx / 4, units.bottom * base.cy / 8};
}

// The child of dialog that is or holds hwnd.
HWND DirectChild(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  // Null when the chain of parents runs out without meeting dialog.
  return hwnd;
}

bool CanFocus(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

// A dialog destroyed without EndDialog counts as ended too, so that loops waiting on it do not run
// on forever.
bool Ended(HWND dialog) {
  DialogState* state = States::Get(dialog);
  return !state || state->ended;
}

// Plays one scripted answer: types the text, lets the answer's time pass, then presses the button.
// RunModalDialog posts it as a task, so the dialog may be gone by the time it runs.
void ApplyAnswer(HWND dialog, const ModalAnswer& answer) {
  if (!IsWindow(dialog)) return;
  if (answer.typeInto) {
    if (HWND control = GetDlgItem(dialog, answer.typeInto)) {
      SetFocus(control);
      // Selecting everything first makes the typed characters replace the old text instead of
      // joining it.
      SendMessage(control, EM_SETSEL, 0, -1);
      for (char16_t ch : answer.text) SendMessage(control, WM_CHAR, ch, 1);
    }
  }
  PassModalTime(answer, &Ended, dialog);
  // The typing or the wait may have ended the dialog already; pressing a button then would act on
  // a closed dialog or overwrite its result.
  if (Ended(dialog) || answer.waitOnly) return;
  // A button of that id is clicked (its handler may keep the dialog open);
  // without one the dialog ends with the id.
  HWND button = GetDlgItem(dialog, answer.command);
  TCHAR name[16] = {};
  GetClassName(button, name, 16);
  if (button && std::u16string_view(name) == WC_BUTTON) {
    // A disabled button swallows the answer: the dialog stays open and RunModalDialog goes on to
    // the next one.
    if (IsWindowEnabled(button)) SendMessage(button, BM_CLICK, 0, 0);
  } else {
    EndDialog(dialog, answer.command);
  }
}

void FocusFirst(HWND dialog) {
  HWND focus = GetFocus();
  // Focus already inside the dialog, for example set while handling WM_INITDIALOG, is left alone.
  if (focus && (focus == dialog || IsChild(dialog, focus))) return;
  if (HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE)) {
    SetFocus(first);
    if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(first, EM_SETSEL, 0, -1);
  } else {
    // With no tab stop the dialog itself takes the focus, so that Enter and Escape still reach it
    // through its own WM_KEYDOWN case.
    SetFocus(dialog);
  }
}

// Moves the default look from the old button to the new one and records the id. The id is stored
// even when no push button carries it, since Enter sends the command by id.
void SetDefault(HWND dialog, DialogState& state, int id) {
  if (HWND old = GetDlgItem(dialog, state.defId); old && ControlSupport::IsButtonType(old, BS_DEFPUSHBUTTON))
    SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  state.defId = id;
  if (HWND now = GetDlgItem(dialog, id); now && ControlSupport::IsButtonType(now, BS_PUSHBUTTON))
    SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Window procedure of the dialog class. The state is created before anything else is handled, and
// messages that arrive without it go straight to DefWindowProc.
LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    States::Make(hwnd);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  DialogState* state = States::Get(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      if (state->ownsFont) DeleteObject(state->font);
      States::Drop(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, ControlTheme::kFace);
      // The dialog asks itself for the brush, so code that handles WM_CTLCOLORDLG ahead of this
      // procedure can choose the background; a null answer falls back to the face colour.
      auto brush = reinterpret_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(dc, &rc, brush ? brush : ControlSupport::SolidBrush(ControlTheme::kFace));
      return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      SetBkColor(reinterpret_cast<HDC>(wParam), ControlTheme::kFace);
      return reinterpret_cast<LRESULT>(ControlSupport::SolidBrush(ControlTheme::kFace));
    case WM_SETFONT:
      // The owned font must go before its handle is overwritten, as nothing else remembers it.
      if (state->ownsFont) DeleteObject(state->font);
      state->font = reinterpret_cast<HFONT>(wParam);
      state->ownsFont = false;
      state->base = BaseUnits(state->font ? state->font : ControlTheme::DefaultFont());
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      // A disabled Cancel button also blocks closing the window. Otherwise closing turns into the
      // Cancel command, sent with a null control when there is no such button.
      if (cancel && !IsWindowEnabled(cancel)) return 0;
      SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_COMMAND:
      // By default OK and Cancel end the dialog with their own id as the result. A handler that
      // wants to keep the dialog open must not let these commands get here.
      if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED)
        EndDialog(hwnd, LOWORD(wParam));
      return 0;
    case DM_GETDEFID: return MAKELONG(static_cast<WORD>(state->defId), DC_HASDEFID);
    case DM_SETDEFID: SetDefault(hwnd, *state, static_cast<int>(wParam)); return TRUE;
    case WM_KEYDOWN: {
      // A key that arrives at the dialog window itself takes the same path as one met in a message
      // loop, with no focused control.
      MSG msg{hwnd, message, wParam, lParam, 0, {}};
      IsDialogMessage(hwnd, &msg);
      return 0;
    }
    case WM_SETFOCUS:
      if (HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE)) SetFocus(first);
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterDialogClass() {
  ControlSupport::RegisterControlClass(WC_DIALOG, &DefDlgProc, CS_DBLCLKS, IDC_ARROW);
}

// The pointer leads into the shared text and holds until the next failure changes it.
const TCHAR* DialogLastError() { return LastError().c_str(); }

HWND CreateDialogFromResource(HINSTANCE module, UINT id, HWND parent, LPARAM initParam) {
  std::u16string error;
  auto dialogTemplate = DialogTemplate::Load(module, id, &error);
  if (!dialogTemplate) {
    Fail(error);
    return nullptr;
  }
  HWND dialog = CreateDialogFromTemplate(*dialogTemplate, parent, initParam);
  // Load puts the template's number in its own errors; failures during creation lack it, so it is
  // added here.
  if (!dialog) Fail(Utf16FromUtf8("dialog template " + std::to_string(id) + ": ") + LastError());
  return dialog;
}

// Builds the whole dialog hidden: font, base units, place, window, controls, WM_INITDIALOG, then
// showing and focus. On failure it returns null, leaves no window behind and stores the reason in
// LastError without printing it.
HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND parent, LPARAM initParam) {
  InitCommonControls();
  InitViewControls();
  HFONT font = ControlTheme::DefaultFont();
  bool ownsFont = false;
  if (!t.fontFace.empty()) {
    // Points to pixels at 96 per inch, rounded to the nearest: 11 points give -(1056 + 36) / 72 =
    // -15. The negative sign asks for character height rather than line height.
    font = CreateFontW(-(t.fontPoints * 96 + 36) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                       t.fontFace.c_str());
    ownsFont = font != nullptr;
    if (!font) font = ControlTheme::DefaultFont();
  }
  const SIZE base = BaseUnits(font);
  RECT rc = ToPixels(t.units, base);
  DWORD style = t.style ? t.style : (WS_POPUP | WS_CAPTION | WS_SYSMENU);
  const bool child = (style & WS_CHILD) != 0;
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  int x = rc.left, y = rc.top;
  // A top-level dialog belongs to its parent's top-level window, not to
  // whatever owns that window.
  const HWND owner = child || !parent ? parent : GetAncestor(parent, GA_ROOT);
  bool centred = false;
  RECT centreArea{};
  if (!child) {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    RECT area = work;
    if (owner) GetWindowRect(owner, &area);
    // A template position counts from the owner's window, or from the work area without an owner.
    // DS_CENTER overrides it.
    if (t.hasPosition && !(style & DS_CENTER)) {
      x += area.left;
      y += area.top;
    } else {
      x = area.left + (area.right - area.left - width) / 2;
      y = area.top + (area.bottom - area.top - height) / 2;
      centred = true;
      centreArea = area;
    }
    x = std::clamp(x, static_cast<int>(work.left), std::max<int>(work.left, work.right - width));
    y = std::clamp(y, static_cast<int>(work.top), std::max<int>(work.top, work.bottom - height));
  }
  const bool visible = (style & WS_VISIBLE) != 0;
  // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  HWND dialog = CreateWindowEx(t.exStyle, WC_DIALOG, t.caption.c_str(), style & ~WS_VISIBLE, x, y, width, height,
                               child ? parent : owner, nullptr, nullptr, nullptr);
  DialogState* state = dialog ? States::Get(dialog) : nullptr;
  if (!state) {
    // Until the state below takes the font over, this function has to delete it; later failures
    // just destroy the window, and WM_NCDESTROY frees the font.
    if (ownsFont) DeleteObject(font);
    LastError() = u"the dialog window could not be created";
    if (dialog) DestroyWindow(dialog);
    return nullptr;
  }
  state->font = font;
  state->ownsFont = ownsFont;
  state->base = base;
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    const DialogControlTemplate& c = t.controls[i];
    const RECT px = ToPixels(c.units, base);
    HWND control = CreateWindowEx(c.exStyle, c.className.c_str(), c.text.c_str(), c.style, px.left, px.top,
                                  px.right - px.left, px.bottom - px.top, dialog,
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(c.id)), nullptr, nullptr);
    // One control that fails gives up the whole dialog. The number in the message counts from 1 in
    // template order.
    if (!control) {
      LastError() = Utf16FromUtf8("control " + std::to_string(i + 1) + " (id " + std::to_string(c.id) +
                                  "): the window class '") +
                    c.className + u"' is unknown or refused the control";
      DestroyWindow(dialog);
      return nullptr;
    }
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // With several default buttons in a template the last one gives the default id.
    if (ControlSupport::IsButtonType(control, BS_DEFPUSHBUTTON)) state->defId = c.id;
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const LRESULT wantFocus =
      SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  // The WM_INITDIALOG handler may have destroyed the window, so the state pointer from above must
  // not be used past this point.
  if (!IsWindow(dialog)) {
    LastError() = u"the dialog closed itself while starting";
    return nullptr;
  }
  if (centred) CentreAgainIfResized(dialog, RECT{x, y, x + width, y + height}, centreArea);
  if (visible) ShowWindow(dialog, SW_SHOW);
  // A nonzero answer to WM_INITDIALOG leaves the focus to the dialog code. A hidden top-level
  // dialog is skipped here and gets its focus when RunModalDialog shows it.
  if (wantFocus && (visible || child)) FocusFirst(dialog);
  return dialog;
}

// Runs the dialog until it ends and returns the EndDialog result, or -1 if it is no dialog, was
// destroyed, or the loop stopped early. The window is hidden at the end but not destroyed; that
// remains the caller's task.
INT_PTR RunModalDialog(HWND dialog) {
  DialogState* state = States::Get(dialog);
  if (!state) return -1;
  if (AnsweringModalsAtOnce()) return state->defId;
  HWND owner = GetWindow(dialog, GW_OWNER);
  // An owner that was already disabled, say by an outer modal dialog, is not touched, so that this
  // dialog does not enable it too soon on the way out.
  const bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  SetWindowModal(dialog, true);
  ShowWindow(dialog, SW_SHOW);
  SetActiveWindow(dialog);
  FocusFirst(dialog);
  // Each scripted answer is applied in turn while the dialog stays open.
  while (!Ended(dialog)) {
    auto answer = TakeModalAnswer();
    if (!answer) {
      RunUnansweredModal(dialog, [dialog] { return Ended(dialog); });
      break;
    }
    // Shared between the loop and the posted task, because the loop can stop before the task has
    // run; a plain local would then be written after its end.
    auto applied = std::make_shared<bool>(false);
    PostTaskToUiThread([dialog, a = *answer, applied] {
      ApplyAnswer(dialog, a);
      *applied = true;
    });
    if (!RunNestedLoop([dialog, applied] { return Ended(dialog) || *applied; })) break;
  }
  // The owner is enabled before the dialog is hidden, as a disabled window cannot take the
  // activation that hiding frees.
  if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  // Looked up again since the dialog may have been destroyed inside the loop.
  state = States::Get(dialog);
  const INT_PTR result = state && state->ended ? state->result : -1;
  SetWindowModal(dialog, false);
  if (state) ShowWindow(dialog, SW_HIDE);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  return result;
}

// Just records the result, so code after the call still runs with a living window. A second call
// replaces the first result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = States::Get(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  return TRUE;
}

// Unlike Ended, a destroyed dialog gives false here, because its result is gone. The output is
// written only on true.
bool IsDialogEnded(HWND dialog, INT_PTR* result) {
  DialogState* state = States::Get(dialog);
  if (!state || !state->ended) return false;
  if (result) *result = state->result;
  return true;
}

// Keyboard interface for a key pressed in the dialog or below it. TRUE means the key is used up;
// FALSE leaves it to the caller to dispatch as usual.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !States::Get(dialog) || msg->message != WM_KEYDOWN) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  const UINT key = static_cast<UINT>(msg->wParam);
  const LRESULT code = msg->hwnd == dialog ? 0 : SendMessage(msg->hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg));
  // The focus may sit in a window inside a control, so the search for the next stop starts from
  // the dialog's own child.
  HWND control = msg->hwnd == dialog ? nullptr : DirectChild(dialog, msg->hwnd);
  switch (key) {
    case VK_TAB: {
      if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return FALSE;
      HWND next = GetNextDlgTabItem(dialog, control, GetKeyState(VK_SHIFT) < 0);
      if (next) {
        SetFocus(next);
        if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(next, EM_SETSEL, 0, -1);
      }
      return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (!control || (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))) return FALSE;
      HWND next = GetNextDlgGroupItem(dialog, control, key == VK_LEFT || key == VK_UP);
      if (next && next != control) {
        SetFocus(next);
        // Auto radio buttons are clicked as the arrows reach them, so the choice follows the
        // focus.
        if (ControlSupport::IsButtonType(next, BS_AUTORADIOBUTTON)) SendMessage(next, BM_CLICK, 0, 0);
      }
      return TRUE;
    }
    case VK_RETURN: {
      if (code & DLGC_WANTALLKEYS) return FALSE;
      int id = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
      // A focused push button takes Enter in place of the default button.
      if (control && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) id = GetDlgCtrlID(control);
      HWND button = GetDlgItem(dialog, id);
      // Enter is swallowed when its button is disabled, rather than running a command the user
      // could not click.
      if (button && !IsWindowEnabled(button)) return TRUE;
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
      return TRUE;
    }
    case VK_ESCAPE: {
      if (code & DLGC_WANTALLKEYS) return FALSE;
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) return TRUE;
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return TRUE;
    }
    default: return FALSE;
  }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const auto all = ControlSupport::Children(dialog);
  if (all.empty()) return nullptr;
  const auto n = static_cast<std::ptrdiff_t>(all.size());
  auto at = std::find(all.begin(), all.end(), control);
  // An unknown or null control starts just outside the list: forward from n - 1 the first step
  // lands on 0, backward from 0 it lands on n - 1.
  std::ptrdiff_t start = at == all.end() ? (previous ? 0 : n - 1) : at - all.begin();
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    // The second modulo repairs negative remainders: with n = 4, going back from 0 gives -1 % 4 =
    // -1, then (-1 + 4) % 4 = 3. Step n returns to the start, so a lone tab stop finds itself.
    const std::ptrdiff_t i = ((start + (previous ? -step : step)) % n + n) % n;
    HWND candidate = all[static_cast<std::size_t>(i)];
    if (CanFocus(candidate) && (GetWindowLong(candidate, GWL_STYLE) & WS_TABSTOP)) return candidate;
  }
  return nullptr;
}

// Wraps around within the control's group. Null means the control is not in its group list; the
// control itself comes back when no member can take the focus.
HWND GetNextDlgGroupItem(HWND, HWND control, BOOL previous) {
  const auto group = ControlSupport::Group(control);
  const auto n = static_cast<std::ptrdiff_t>(group.size());
  auto at = std::find(group.begin(), group.end(), control);
  if (at == group.end()) return nullptr;
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    const std::ptrdiff_t i = (((at - group.begin()) + (previous ? -step : step)) % n + n) % n;
    if (CanFocus(group[static_cast<std::size_t>(i)])) return group[static_cast<std::size_t>(i)];
  }
  return control;
}

UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int maxCount) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, maxCount));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

// Reads the item's text as one whole number with optional spaces around it. Every failure returns
// 0, so only translated tells a real 0 from bad text. A signed " -5 " returns 4294967291, the
// unsigned form of -5.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  const std::u16string text = ControlSupport::Text(item);
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == u'-' && isSigned) {
    negative = true;
    ++i;
  }
  long long value = 0;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    value = value * 10 + (text[i++] - u'0');
    // Checked at each digit, so value stays far below the limit of long long however long the text
    // is.
    if (value > 0xFFFFFFFFLL) return 0;
  }
  while (i < text.size() && text[i] == u' ') ++i;
  // Fails on text without digits or with something left over, such as "12 3". A minus sign in
  // unsigned mode also ends here, as it was not skipped.
  if (i == digits || i != text.size()) return 0;
  if (negative) value = -value;
  if (isSigned && (value > INT32_MAX || value < INT32_MIN)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
  // not.
  const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, Utf16FromUtf8(text).c_str());
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

// Sets one button and clears the others in the id range, skipping ids without a control. A checkId
// outside the range clears them all.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id)
    if (HWND item = GetDlgItem(dialog, id)) SendMessage(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}
