/*
 * Gives control tests a live parent window and the means to drive its children. ControlTest
 * creates the host on a virtual clock, Make puts controls on it, and the input helpers queue
 * events and pump the loop until they are handled. What the controls send back reaches HostWnd,
 * which appends it to one list in order of arrival. Tests read that list by index or through
 * Count, and clear it when a later step must be counted alone. Hold is the exception among the
 * input helpers: it queues without pumping.
 */
#pragma once
// A host window that records the notifications of the controls on it, and
// helpers to drive the loop headless on the virtual clock.

#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinControls.h"

inline std::string U8(std::u16string_view text) { return Utf8FromUtf16(text); }

struct Notice {
  UINT message;  // WM_COMMAND, WM_NOTIFY, WM_VSCROLL or WM_HSCROLL
  int id;        // the control id (0 for a window's own scroll bar)
  UINT code;     // notification or scroll code
  int value;     // NMUPDOWN delta, scroll position
};

// Records what arrives and answers from its public fields. The brushes are lent: the test that
// creates one also deletes it, after the controls that use it are gone.
class HostWnd : public CWnd {
public:
  std::vector<Notice> notices;
  bool refuseTabChange = false;
  HBRUSH staticBrush = nullptr;
  COLORREF buttonText = CLR_INVALID;  // given to buttons when set
  HBRUSH buttonBrush = nullptr;       // given to buttons when set

  int Count(UINT message, UINT code) const {
    int n = 0;
    for (const Notice& notice : notices) n += notice.message == message && notice.code == code;
    return n;
  }

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    // WM_COMMAND packs the control id in the low word and the notification code in the high word.
    notices.push_back({WM_COMMAND, LOWORD(wParam), HIWORD(wParam), 0});
    return TRUE;
  }
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    int value = 0;
    // Only for this code does lParam point to an NMUPDOWN; reading iDelta for another notification
    // would go past its structure.
    if (header->code == UDN_DELTAPOS) value = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
    // Recorded before the answer is set, so a refused tab change still leaves its TCN_SELCHANGING
    // in the list. A result of 1 is what refuses it.
    notices.push_back({WM_NOTIFY, static_cast<int>(header->idFrom), header->code, value});
    *result = header->code == TCN_SELCHANGING && refuseTabChange ? 1 : 0;
    return TRUE;
  }
  void OnVScroll(UINT code, UINT pos, CScrollBar*) override {
    notices.push_back({WM_VSCROLL, 0, code, static_cast<int>(pos)});
  }
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override {
    if (kind == CTLCOLOR_STATIC && staticBrush) return staticBrush;
    // Tested before buttonText, so a test that sets both gets the brush and not the text colour.
    if (kind == CTLCOLOR_BTN && buttonBrush) return buttonBrush;
    if (kind == CTLCOLOR_BTN && buttonText != CLR_INVALID) {
      // The base handler runs first, so a text colour it may set does not replace the one set
      // here.
      HBRUSH brush = CWnd::OnCtlColor(dc, wnd, kind);
      dc->SetTextColor(buttonText);
      return brush;
    }
    return CWnd::OnCtlColor(dc, wnd, kind);
  }
};

class ControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before a window exists, so that timers and click times run on the virtual clock from the
    // start.
    SetVirtualClock(true);
    ClearModalAnswers();
    InitCommonControls();
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 100, 100, 480, 320, nullptr, nullptr));
    SetForegroundWindow(host);
    Pump();
  }
  void TearDown() override {
    host.DestroyWindow();
    Pump();
    // Checked before the clearing below, which keeps a leftover answer from reaching the next
    // test.
    EXPECT_EQ(PendingModalAnswers(), 0u) << "a scripted answer was not used";
    ClearModalAnswers();
    SetVirtualClock(false);
  }
  static void Pump() { PumpPendingMessages(); }
  HWND Make(LPCTSTR cls, LPCTSTR text, DWORD style, int x, int y, int cx, int cy, int id, DWORD exStyle = 0) {
    // For a child window the menu argument carries the control id, which later comes back in the
    // notices.
    HWND hwnd = CreateWindowEx(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, host,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  static void Key(UINT vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
    Pump();
  }
  // Queued only: the keys that follow see the modifier until it is let go.
  static void Hold(UINT vk, bool down) { InjectKey(vk, down); }
  static void Click(HWND hwnd, POINT client) {
    InjectClick(hwnd, client);
    Pump();
  }
  static void Chord(UINT modifier, UINT vk) {
    // The four events are queued before one pump, so the modifier is down when the key arrives and
    // up again at the end.
    InjectKey(modifier, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(modifier, false);
    Pump();
  }
  static std::u16string Text(HWND hwnd) {
    TCHAR buffer[256] = {};
    // Longer text is cut to 255 characters and the closing null.
    GetWindowText(hwnd, buffer, 256);
    return buffer;
  }
  static POINT Center(HWND hwnd) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // In screen coordinates, whereas Click takes a point in the client area.
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }

  HostWnd host;
};
