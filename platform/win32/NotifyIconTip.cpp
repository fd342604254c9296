/*
 * Shows one shared tip window for all notification icons, driven by two timers. Each pointer
 * report stores the text and position and restarts the rest timer; when that fires, TipProc shows
 * the box and starts the pop timer, which hides it. The window is created on first need and made
 * anew if it was destroyed.
 */
#include "platform/win32/NotifyIconTip.h"

#include "platform/win32/ControlSupport.h"
#include "platform/win32/ToolTipControl.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr char16_t kTipClass[] = u"NotifyIconTip";
constexpr UINT_PTR kRestTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT kRestMs = 500;
constexpr UINT kPopMs = 5000;

struct Tip {
  HWND hwnd = nullptr;
  std::u16string text;
  POINT at{};
};

Tip& Current() {
  static Tip tip;
  return tip;
}

LRESULT TipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintTipBox(hwnd, Current().text, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      // A window timer repeats until it is killed, so each is stopped on its first tick to act
      // once.
      KillTimer(hwnd, wParam);
      if (wParam == kRestTimer) {
        ShowTipBox(hwnd, Current().text, nullptr, 0, Current().at);
        SetTimer(hwnd, kPopTimer, kPopMs, nullptr);
      } else {
        ShowWindow(hwnd, SW_HIDE);
      }
      return 0;
    case WM_NCDESTROY:
      // Forgets the handle as the window goes, so the next TipWindow call creates a fresh one.
      Current().hwnd = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND TipWindow() {
  Tip& tip = Current();
  if (tip.hwnd != nullptr && IsWindow(tip.hwnd)) return tip.hwnd;
  static const bool registered = ControlSupport::RegisterControlClass(kTipClass, &TipProc, 0, IDC_ARROW);
  if (!registered) return nullptr;
  tip.hwnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTipClass, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            nullptr, nullptr);
  return tip.hwnd;
}

}  // namespace

void NotifyIconPointerRests(const std::u16string& text, POINT at) {
  Tip& tip = Current();
  // Moves over an icon whose tip is already up change nothing, so the box stays put and its five
  // seconds are not extended.
  if (tip.hwnd != nullptr && IsWindowVisible(tip.hwnd) && tip.text == text) return;
  HWND hwnd = TipWindow();
  if (hwnd == nullptr || text.empty()) return;
  tip.text = text;
  tip.at = at;
  SetWindowText(hwnd, text.c_str());
  // Setting a timer with the same id replaces it, so the half second counts from the last move:
  // moves at 0 and 300 ms show the tip at about 800 ms.
  SetTimer(hwnd, kRestTimer, kRestMs, nullptr);
}

void HideNotifyIconTip() {
  Tip& tip = Current();
  if (tip.hwnd == nullptr || !IsWindow(tip.hwnd)) return;
  KillTimer(tip.hwnd, kRestTimer);
  KillTimer(tip.hwnd, kPopTimer);
  ShowWindow(tip.hwnd, SW_HIDE);
}
