/*
 * Saves shown windows as numbered pictures and collects the layout faults found on them. TakeNew
 * gathers the shown top-level windows and hands those not in m_taken to Take, which repaints,
 * saves and checks one window. For a modal window, TakeInsideNextModal keeps the step and starts a
 * timer on a hidden window; the modal loop dispatches WM_TIMER to TimerProc, which calls TakeNew.
 * It must be called before the modal window opens, because the opening call returns only after the
 * window has closed.
 */
#include "tests/look/WindowSweep.h"

#include <cstdio>
#include <filesystem>

#include "platform/win32/SurfacePng.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr char16_t kTimerClass[] = u"WindowSweepTimer";
constexpr UINT_PTR kModalTimer = 1;
constexpr UINT kModalTimerMs = 10;

std::u16string Caption(HWND hwnd) {
  char16_t text[128] = {};
  GetWindowText(hwnd, text, 128);
  // A window without a caption is named after its class.
  if (text[0] == 0) GetClassName(hwnd, text, 128);
  return text;
}

// A file name from a caption: letters and CJK kept, the rest '_'.
std::string FileName(const std::u16string& caption) {
  std::u16string name;
  for (char16_t c : caption) {
    const bool keep = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x2E80;
    name += keep ? c : u'_';
  }
  return Utf8FromUtf16(name.substr(0, 40));
}

BOOL CollectShown(HWND hwnd, LPARAM param) {
  if (IsWindow(hwnd) && IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

} // namespace

WindowSweep::WindowSweep(std::string folder) : m_folder(std::move(folder)) {
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
  std::filesystem::create_directories(m_folder, ignored);
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = &WindowSweep::TimerProc;
  windowClass.lpszClassName = kTimerClass;
  RegisterClass(&windowClass);
  m_timerWindow = CreateWindowEx(0, kTimerClass, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtr(m_timerWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WindowSweep::~WindowSweep() {
  if (m_timerWindow) DestroyWindow(m_timerWindow);
}

void WindowSweep::Take(HWND window, const std::string& step) {
  RECT rc{};
  GetWindowRect(window, &rc);
  // An empty window is left out of m_taken, so a later TakeNew can still take it once it has a
  // size.
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  m_taken.insert(window);
  // RDW_UPDATENOW paints before the call returns, so the picture shows the window's present state.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  char number[8];
  std::snprintf(number, sizeof number, "%03zu", m_files.size() + 1);
  const std::string file = m_folder + "/" + number + "-" + step + "-" + FileName(Caption(window)) + ".png";
  // A failed write adds no file, so the next picture gets the same number; the window is checked
  // either way.
  if (WriteWindowPng(window, file)) m_files.push_back(file);
  for (LayoutFault fault : m_check.Check(window)) {
    fault.where = step + ": " + fault.where;
    m_faults.push_back(fault);
  }
}

void WindowSweep::TakeNew(const std::string& step) {
  std::vector<HWND> shown;
  EnumWindows(&CollectShown, reinterpret_cast<LPARAM>(&shown));
  for (HWND window : shown)
    if (window != m_timerWindow && !m_taken.count(window)) Take(window, step);
}

void WindowSweep::TakeInsideNextModal(const std::string& step) {
  m_modalStep = step;
  SetTimer(m_timerWindow, kModalTimer, kModalTimerMs, nullptr);
}

LRESULT WindowSweep::TimerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kModalTimer) {
    // Stopped first, so that one request gives one sweep even if the modal window stays open for
    // several timer periods.
    KillTimer(hwnd, kModalTimer);
    auto* sweep = reinterpret_cast<WindowSweep*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (sweep) sweep->TakeNew(sweep->m_modalStep);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
