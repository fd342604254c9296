// The "Static" class: text aligned left, centred or right, bitmaps, icons,
// rectangles, frames and etched lines; clicks reported with SS_NOTIFY.

#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WinResource.h"

namespace {

struct StaticState {
  HFONT font = nullptr;
  // Holds a bitmap or an icon; the style's type decides which of the two Paint takes it for.
  HANDLE image = nullptr;
};
using States = ControlStates<StaticState>;

void DrawBitmap(HDC dc, const RECT& rc, HBITMAP bitmap, bool centre) {
  BITMAP info{};
  if (!GetObject(bitmap, sizeof(info), &info)) return;
  // A negative bmHeight marks rows stored from the top down; the size is its absolute value.
  const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  int x = rc.left, y = rc.top;
  if (centre) {
    // A bitmap larger than the control gets a negative offset and loses the same at both sides:
    // 140 in a width of 100 starts at -20.
    x += (rc.right - rc.left - info.bmWidth) / 2;
    y += (rc.bottom - rc.top - height) / 2;
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, info.bmWidth, height, memory, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before that is deleted, since it belongs to the caller
  // and will be selected again at the next paint.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void DrawIconCentred(HDC dc, const RECT& rc, HICON icon) {
  BITMAP info{};
  // An icon whose size cannot be found is not drawn, as there is nothing to centre it by.
  if (!GetObject(reinterpret_cast<HGDIOBJ>(icon), sizeof(info), &info)) return;
  DrawIcon(dc, rc.left + (rc.right - rc.left - info.bmWidth) / 2, rc.top + (rc.bottom - rc.top - info.bmHeight) / 2,
           icon);
}

void Paint(HWND hwnd, StaticState& state) {
  ControlPaint paint(hwnd, state.font);
  HDC dc = paint.Dc();
  RECT rc = paint.Client();
  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  const DWORD type = style & SS_TYPEMASK;
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // The parent draws everything, so this comes before any painting here. It gets the control's id,
  // its state and the DC already opened for this paint.
  if (type == SS_OWNERDRAW) {
    DRAWITEMSTRUCT item{ODT_STATIC, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, ODA_DRAWENTIRE,
                        enabled ? 0u : ODS_DISABLED, hwnd, dc, rc, 0};
    SendMessage(ControlSupport::NotifyTarget(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    return;
  }
  // These kinds have fixed colours and return before CtlColor is called for a background brush.
  switch (type) {
    case SS_BLACKRECT: ControlSupport::Fill(dc, rc, ControlTheme::kText); return;
    case SS_GRAYRECT: ControlSupport::Fill(dc, rc, ControlTheme::kShadow); return;
    case SS_WHITERECT: ControlSupport::Fill(dc, rc, ControlTheme::kLight); return;
    case SS_BLACKFRAME: ControlSupport::Frame(dc, rc, ControlTheme::kText); return;
    default: break;
  }
  HBRUSH back = ControlSupport::CtlColor(hwnd, WM_CTLCOLORSTATIC, dc, ControlTheme::kText, ControlTheme::kFace);
  if (type == SS_ETCHEDHORZ) {
    ControlSupport::Line(dc, rc.left, rc.top, rc.right, rc.top, ControlTheme::kShadow);
    ControlSupport::Line(dc, rc.left, rc.top + 1, rc.right, rc.top + 1, ControlTheme::kLight);
    return;
  }
  // WM_ERASEBKGND clears nothing, so the background is filled here, or old text would show through
  // the new.
  FillRect(dc, &rc, back);
  if (type == SS_ETCHEDFRAME) {
    ControlSupport::Frame(dc, rc, ControlTheme::kShadow);
    return;
  }
  if (type == SS_BITMAP) {
    if (state.image) DrawBitmap(dc, rc, static_cast<HBITMAP>(state.image), (style & SS_CENTERIMAGE) != 0);
    return;
  }
  if (type == SS_ICON) {
    if (state.image) DrawIconCentred(dc, rc, static_cast<HICON>(state.image));
    return;
  }
  if (style & SS_SUNKEN) ControlSupport::Frame(dc, rc, ControlTheme::kShadow);
  // Must follow CtlColor, so that the disabled colour replaces the text colour set up there.
  if (!enabled) SetTextColor(dc, ControlTheme::kTextDisabled);
  SetBkMode(dc, TRANSPARENT);
  UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format |= DT_SINGLELINE;
  else format |= DT_WORDBREAK;
  // DrawText centres vertically only with DT_SINGLELINE, so word wrapping is given up here.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  const std::u16string text = ControlSupport::Text(hwnd);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  StaticState* state = States::Open(hwnd, message, wParam, lParam, answer);
  // The null test has to come first because the second call uses state->font. When AnswerFont
  // returns true the message is done and answer is its result.
  if (state == nullptr || ControlSupport::AnswerFont(hwnd, message, wParam, lParam, state->font, answer)) return answer;
  const bool notify = (GetWindowLong(hwnd, GWL_STYLE) & SS_NOTIFY) != 0;
  switch (message) {
    case WM_PAINT: Paint(hwnd, *state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:
    // Breaks out instead of returning, so that DefWindowProc still handles the message and stores
    // the new text. Invalidating first is fine, as the painting comes later and reads the text
    // then.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); break;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETIMAGE:
    case STM_SETICON: {
      HANDLE old = state->image;
      // STM_SETIMAGE brings the handle in lParam and STM_SETICON in wParam. The old handle goes
      // back to the caller, who can then release it; it is not deleted here.
      state->image = reinterpret_cast<HANDLE>(message == STM_SETIMAGE ? lParam : static_cast<LPARAM>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON: return reinterpret_cast<LRESULT>(state->image);
    case WM_LBUTTONDOWN:
      if (notify) ControlSupport::Command(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notify) ControlSupport::Command(hwnd, STN_DBLCLK);
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() {
  // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive, and STN_DBLCLK would never be sent.
  ControlSupport::RegisterControlClass(WC_STATIC, &StaticProc, CS_DBLCLKS, IDC_ARROW);
}
