// The "msctls_updown32" class: two arrow buttons changing a position within
// a range, with an optional buddy window that shows the position
// (UDS_SETBUDDYINT) and whose Up/Down keys step it (UDS_ARROWKEYS).

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/StandardControls.h"

namespace {

// Handed to SetTimer and compared in WM_TIMER, so a tick with another timer id never makes the
// control step.
constexpr UINT_PTR kRepeatTimer = 1;

// States keeps this record for the window, and BuddyProc reaches the same one through the link
// map. The range may run either way, so code that needs ordered bounds takes the minimum and
// maximum of lower and upper. With the defaults the upper arrow counts down toward 0.
struct UpDownState {
  int lower = 100;  // the default range runs from 100 down to 0
  int upper = 0;
  int pos = 0;
  HWND buddy = nullptr;
  int pressed = 0;  // +1 upper arrow, -1 lower arrow
};
using States = ControlStates<UpDownState>;

// Buddies subclassed for the arrow keys: buddy to its up-down and old proc.
struct BuddyLink {
  // Becomes null when Unlink finds that it cannot put the buddy's old procedure back.
  HWND updown;
  WNDPROC proc;
};
// Keyed by the buddy because BuddyProc is called with the buddy's handle alone and has to find the
// up-down from it. The map is shared by all up-downs of the process.
std::unordered_map<HWND, BuddyLink>& Buddies() {
  static std::unordered_map<HWND, BuddyLink> map;
  return map;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// The sign is kept apart while commas go in, or -123 would turn into "-,123". Widening before the
// negation gives the smallest int a valid magnitude. Inserting from the right keeps the remaining
// indexes valid: 1234567 gets a comma at 4, then at 1, and reads 1,234,567.
std::u16string Format(HWND hwnd, int value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  if (!(StyleOf(hwnd) & UDS_NOTHOUSANDS))
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  std::u16string text(digits.begin(), digits.end());
  return value < 0 ? u"-" + text : text;
}

// The position read back from the buddy's text; false if it is not a number.
bool ReadBuddy(const UpDownState& s, int& value) {
  if (!s.buddy) return false;
  const std::u16string text = ControlSupport::Text(s.buddy);
  // Digits accumulate up to a cap of 2^40, so a very long text cannot overflow, yet the capped
  // number still lies beyond int and ends at the int limit below. Commas are skipped wherever they
  // stand.
  long long number = 0;
  bool any = false, negative = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (i == 0 && c == u'-') negative = true;
    else if (c >= u'0' && c <= u'9') number = std::min<long long>(number * 10 + (c - u'0'), 1LL << 40), any = true;
    else if (c != u',') return false;
  }
  // Empty text, a lone minus or bare commas hold no digit; value is then left as the caller set
  // it.
  if (!any) return false;
  value = static_cast<int>(std::clamp<long long>(negative ? -number : number, INT32_MIN, INT32_MAX));
  return true;
}

void Show(HWND hwnd, UpDownState& s) {
  if (s.buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT)) SetWindowText(s.buddy, Format(hwnd, s.pos).c_str());
}

// std::clamp requires its low bound not to exceed its high one, which a reversed range would
// break.
int Clamp(const UpDownState& s, int value) {
  return std::clamp(value, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
}

// One step toward the upper end (+1) or the lower end (-1).
void StepBy(HWND hwnd, UpDownState& s, int direction) {
  int value = 0;
  // A number typed into the buddy becomes the starting point, limited to the range. If the text
  // cannot be read, the step starts from the stored position.
  if ((StyleOf(hwnd) & UDS_SETBUDDYINT) && ReadBuddy(s, value)) s.pos = Clamp(s, value);
  // Direction names an end of the range, delta a numeric sign. With lower 100 and upper 0, the
  // upper arrow gives -1 and 50 becomes 49.
  const int delta = s.upper >= s.lower ? direction : -direction;
  NMUPDOWN info{{}, s.pos, delta};
  // The parent can refuse the step with a nonzero answer or change iDelta, which is read again
  // below. Its handler may also destroy the control, after which s must not be touched.
  if (ControlSupport::Notify(hwnd, UDN_DELTAPOS, &info.hdr) != 0 || !IsWindow(hwnd)) return;
  const int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
  // Computed in 64 bits because a position near the int limit plus the delta could overflow.
  long long next = static_cast<long long>(s.pos) + info.iDelta;
  if (next < lo || next > hi) {
    // Wrapping jumps to the opposite end and drops the excess: in 0 to 100, position 98 with a
    // delta of 5 goes to 0, not 2.
    if (!(StyleOf(hwnd) & UDS_WRAP)) next = std::clamp<long long>(next, lo, hi);
    else next = next < lo ? hi : lo;
  }
  if (static_cast<int>(next) == s.pos) return;
  s.pos = static_cast<int>(next);
  Show(hwnd, s);
  const UINT message = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  // Fetched before sending, since the first message may destroy the control and the second is sent
  // only if it survives. The position travels as 16 bits, so 70000 arrives as 4464.
  HWND parent = ControlSupport::NotifyTarget(hwnd);
  SendMessage(parent, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s.pos)), reinterpret_cast<LPARAM>(hwnd));
  if (IsWindow(hwnd))
    SendMessage(parent, message, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s.pos)), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Buddies().find(hwnd);
  if (it == Buddies().end()) return DefWindowProc(hwnd, message, wParam, lParam);
  // Copied, because the map entry can vanish during StepBy's notifications or in the erase below,
  // while the old procedure is still needed for the final call.
  const BuddyLink link = it->second;
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    if (UpDownState* s = States::Get(link.updown)) {
      StepBy(link.updown, *s, wParam == VK_UP ? 1 : -1);
      return 0;
    }
  }
  if (message == WM_NCDESTROY) Buddies().erase(hwnd);
  return CallWindowProc(link.proc, hwnd, message, wParam, lParam);
}

void Unlink(HWND buddy) {
  auto it = Buddies().find(buddy);
  if (it == Buddies().end()) return;
  // The old procedure goes back only while BuddyProc is the outermost one; writing it over a later
  // subclass would cut that one out of the chain.
  if (IsWindow(buddy) && GetWindowLongPtr(buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&BuddyProc)) {
    SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.proc));
    Buddies().erase(it);
  } else {
    // Subclassed again since: BuddyProc stays in the chain and passes on.
    it->second.updown = nullptr;
  }
}

// Returns the former buddy, which becomes the answer to UDM_SETBUDDY. A null or dead handle just
// detaches the former one.
HWND SetBuddy(HWND hwnd, UpDownState& s, HWND buddy) {
  HWND previous = s.buddy;
  if (previous) Unlink(previous);
  s.buddy = IsWindow(buddy) ? buddy : nullptr;
  if (!s.buddy) return previous;
  const DWORD style = StyleOf(hwnd);
  if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    RECT self, rc;
    GetWindowRect(hwnd, &self);
    GetWindowRect(s.buddy, &rc);
    // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
    // client coordinates.
    POINT origin{rc.left, rc.top};
    ScreenToClient(GetParent(s.buddy), &origin);
    const int width = self.right - self.left;
    // The buddy gives up the control's width, so both together fill its old rectangle. A buddy 100
    // wide at x 10 with a control 18 wide becomes 82 wide; right alignment puts the control at 92,
    // left alignment puts it at 10 and the buddy at 28.
    const int buddyWidth = rc.right - rc.left - width;
    if (style & UDS_ALIGNRIGHT) {
      MoveWindow(s.buddy, origin.x, origin.y, buddyWidth, rc.bottom - rc.top, TRUE);
      MoveWindow(hwnd, origin.x + buddyWidth, origin.y, width, rc.bottom - rc.top, TRUE);
    } else {
      MoveWindow(hwnd, origin.x, origin.y, width, rc.bottom - rc.top, TRUE);
      MoveWindow(s.buddy, origin.x + width, origin.y, buddyWidth, rc.bottom - rc.top, TRUE);
    }
  }
  if (style & UDS_ARROWKEYS) {
    auto old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc)));
    Buddies()[s.buddy] = BuddyLink{hwnd, old};
  }
  Show(hwnd, s);
  return previous;
}

void Paint(HWND hwnd, UpDownState& s) {
  ControlPaint paint(hwnd, nullptr);
  HDC dc = paint.Dc();
  const RECT rc = paint.Client();
  const bool horizontal = (StyleOf(hwnd) & UDS_HORZ) != 0;
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  for (int half = 0; half < 2; ++half) {
    RECT box = rc;
    if (horizontal) (half == 0 ? box.right : box.left) = (rc.left + rc.right) / 2;
    else (half == 0 ? box.bottom : box.top) = (rc.top + rc.bottom) / 2;
    // Must agree with the halves tested in WM_LBUTTONDOWN, or the wrong arrow would look pressed:
    // left and bottom are -1, right and top +1.
    const int direction = horizontal ? (half == 0 ? -1 : 1) : (half == 0 ? 1 : -1);
    ControlSupport::Fill(dc, box, s.pressed == direction ? ControlTheme::kFacePressed : ControlTheme::kFace);
    ControlSupport::Frame(dc, box, ControlTheme::kBorder);
    const COLORREF glyph = enabled ? ControlTheme::kGlyph : ControlTheme::kTextDisabled;
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    // Three lines, each reaching one pixel further to both sides, build the arrowhead. The first
    // half starts at its tip and the second is mirrored.
    for (int i = 0; i < 3; ++i) {
      if (horizontal) {
        const int x = half == 0 ? cx - 1 + i : cx + 1 - i;
        ControlSupport::Line(dc, x, cy - i, x, cy + i + 1, glyph);
      } else {
        const int y = half == 0 ? cy - 1 + i : cy + 1 - i;
        ControlSupport::Line(dc, cx - i, y, cx + i + 1, y, glyph);
      }
    }
  }
}

LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  UpDownState* state = States::Open(hwnd, message, wParam, lParam, answer);
  if (state == nullptr) return answer;
  UpDownState& s = *state;
  switch (message) {
    case WM_CREATE:
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) {
        // The buddy is the sibling just before this control in the child list, so creation order
        // matters; a first child gets none.
        const auto siblings = ControlSupport::Children(GetParent(hwnd));
        auto it = std::find(siblings.begin(), siblings.end(), hwnd);
        if (it != siblings.begin() && it != siblings.end()) SetBuddy(hwnd, s, *(it - 1));
      }
      return 0;
    case WM_DESTROY:
      if (s.buddy) Unlink(s.buddy);
      return 0;
    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case UDM_SETRANGE:
      // The casts to SHORT restore the sign of each 16-bit half, so 0xFFFF is read as -1.
      s.upper = static_cast<SHORT>(LOWORD(lParam));
      s.lower = static_cast<SHORT>(HIWORD(lParam));
      s.pos = Clamp(s, s.pos);
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(s.upper), static_cast<WORD>(s.lower));
    case UDM_SETRANGE32:
      s.lower = static_cast<int>(static_cast<INT_PTR>(wParam));
      s.upper = static_cast<int>(lParam);
      s.pos = Clamp(s, s.pos);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s.lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = s.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int previous = s.pos;
      s.pos = Clamp(s, message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam));
      Show(hwnd, s);
      return previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      bool error = false;
      // Asking for the position also stores what the buddy shows. Unreadable text reports an error
      // together with the last stored position; having no buddy is not an error.
      if (StyleOf(hwnd) & UDS_SETBUDDYINT) {
        int value = 0;
        if (ReadBuddy(s, value)) s.pos = Clamp(s, value);
        else error = s.buddy != nullptr;
      }
      if (message == UDM_GETPOS32) {
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = error;
        return s.pos;
      }
      return MAKELONG(static_cast<WORD>(s.pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(hwnd, s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s.buddy);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      const bool horizontal = (StyleOf(hwnd) & UDS_HORZ) != 0;
      s.pressed = horizontal ? (GET_X_LPARAM(lParam) < rc.right / 2 ? -1 : 1)
                             : (GET_Y_LPARAM(lParam) < rc.bottom / 2 ? 1 : -1);
      // Capture brings the button release here even when the mouse has left the control, which is
      // what ends the repeating.
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      if (s.buddy) SetFocus(s.buddy);
      StepBy(hwnd, s, s.pressed);
      if (IsWindow(hwnd)) SetTimer(hwnd, kRepeatTimer, 400, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer && s.pressed) {
        // Setting the same timer id again replaces the first delay of 400 ms with a 100 ms
        // interval.
        SetTimer(hwnd, kRepeatTimer, 100, nullptr);
        StepBy(hwnd, s, s.pressed);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (!s.pressed) return 0;
      // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes stops at the check
      // above.
      s.pressed = 0;
      KillTimer(hwnd, kRepeatTimer);
      if (message == WM_LBUTTONUP) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterUpDownClass() {
  // CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which the procedure
  // treats as another press.
  ControlSupport::RegisterControlClass(UPDOWN_CLASS, &UpDownProc, CS_DBLCLKS, IDC_ARROW);
}
