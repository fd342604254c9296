// What a window tree shows after a sequence of changes and the paints they
// cause equals a fresh full repaint of every window, pixel for pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/RepaintCheck.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"

namespace {

// How a test window paints: a full fill, or only a frame (what lies beneath
// shows through), in a colour that can change.
struct Look {
  COLORREF color;
  bool framed;  // only the outline and a diagonal
};
std::map<HWND, Look> g_looks;

void Fill(HDC dc, const RECT& rc, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

void PaintLook(HWND hwnd, HDC dc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const Look look = g_looks[hwnd];
  if (look.framed) {
    HBRUSH brush = CreateSolidBrush(look.color);
    FrameRect(dc, &rc, brush);
    DeleteObject(brush);
    for (int i = 0; i < std::min(rc.right, rc.bottom); ++i) SetPixel(dc, i, i, look.color);
  } else {
    // A gradient, so a shifted picture does not pass for the right one.
    for (int y = 0; y < rc.bottom; y += 4) {
      Fill(dc, RECT{0, y, rc.right, y + 4}, RGB(GetRValue(look.color), GetGValue(look.color), (y * 3) & 0xFF));
    }
  }
}

LRESULT CALLBACK_Painted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    PaintLook(hwnd, BeginPaint(hwnd, &ps));
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_NCDESTROY) g_looks.erase(hwnd);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class RepaintTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = CALLBACK_Painted;
      wc.lpszClassName = u"RepaintTestWindow";
      return RegisterClass(&wc) != FALSE;
    }();
    ASSERT_TRUE(registered);
  }
  void TearDown() override {
    for (HWND h : m_tops) DestroyWindow(h);
    PumpPendingMessages();
  }

  HWND Top(COLORREF color) {
    HWND hwnd = CreateWindowEx(0, u"RepaintTestWindow", u"", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr,
                               nullptr);
    g_looks[hwnd] = Look{color, false};
    ShowWindow(hwnd, SW_SHOW);
    m_tops.push_back(hwnd);
    return hwnd;
  }
  HWND Child(HWND parent, RECT rc, Look look, DWORD style = 0) {
    HWND hwnd = CreateWindowEx(0, u"RepaintTestWindow", u"", WS_CHILD | WS_VISIBLE | style, rc.left, rc.top,
                               rc.right - rc.left, rc.bottom - rc.top, parent, nullptr, nullptr, nullptr);
    g_looks[hwnd] = look;
    return hwnd;
  }

  // Paints what the changes asked for, then compares with a repaint of all.
  void ExpectLikeFullRepaint(HWND top, const std::string& step) {
    PumpPendingMessages();
    const RepaintDifference difference = DifferenceFromFullRepaint(top);
    EXPECT_EQ(difference.pixels, 0) << step << ": first at (" << difference.first.x << ", " << difference.first.y << ")";
  }

  std::vector<HWND> m_tops;
};

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);

TEST_F(RepaintTest, ChildrenStayRightWhenTheyChangeMoveOrGo) {
  // A parent with WS_CLIPCHILDREN never paints under its children, so they
  // must paint every pixel they own.
  for (DWORD parentStyle : {DWORD{0}, WS_CLIPCHILDREN}) {
    HWND top = Top(RGB(40, 40, 40));
    HWND view = Child(top, RECT{10, 10, 300, 220}, Look{RGB(90, 60, 0), false}, parentStyle);
    HWND board = Child(view, RECT{20, 20, 180, 180}, Look{RGB(180, 140, 60), false});
    HWND button = Child(view, RECT{200, 20, 260, 44}, Look{kRed, parentStyle == 0});
    ExpectLikeFullRepaint(top, "shown");
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a see-through child changes colour", [&] { g_looks[button].color = kGreen; InvalidateRect(button, nullptr, TRUE); }},
        {"a see-through child moves a little", [&] { MoveWindow(button, 204, 26, 60, 24, TRUE); }},
        {"a see-through child moves over the board", [&] { MoveWindow(button, 150, 150, 60, 24, TRUE); }},
        {"the parent repaints only a part", [&] {
           const RECT part{0, 0, 100, 100};
           InvalidateRect(view, &part, FALSE);
         }},
        {"the parent repaints and updates at once", [&] { InvalidateRect(view, nullptr, FALSE); UpdateWindow(view); }},
        {"the board is hidden", [&] { ShowWindow(board, SW_HIDE); }},
        {"the board is shown", [&] { ShowWindow(board, SW_SHOW); }},
        {"the button is destroyed", [&] { DestroyWindow(button); }},
        {"the board changes and updates", [&] { g_looks[board].color = kBlue; InvalidateRect(board, nullptr, FALSE); UpdateWindow(board); }},
    };
    for (const auto& [name, step] : steps) {
      step();
      ExpectLikeFullRepaint(top, name + (parentStyle ? " (clip children)" : ""));
    }
  }
}

// A hidden top-level window gives its pixels back; shown again, resized
// while hidden or not, it shows what a full repaint does.
TEST_F(RepaintTest, AHiddenWindowHoldsNoPixelsAndShowsRightAgain) {
  HWND top = Top(kRed);
  Child(top, RECT{10, 10, 200, 120}, Look{kGreen, true});
  ExpectLikeFullRepaint(top, "shown");
  EXPECT_EQ(WindowPicture(top).Width(), 320);
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"hidden and shown", [&] {}},
      {"resized while hidden", [&] { SetWindowPos(top, nullptr, 0, 0, 280, 300, SWP_NOZORDER | SWP_NOMOVE); }},
      {"repainted while hidden", [&] {
         g_looks[top].color = kBlue;
         InvalidateRect(top, nullptr, TRUE);
         UpdateWindow(top);
       }},
  };
  for (const auto& [name, step] : steps) {
    ShowWindow(top, SW_HIDE);
    PumpPendingMessages();
    EXPECT_EQ(WindowPicture(top).Width(), 0) << name;
    step();
    EXPECT_EQ(WindowPicture(top).Height(), 0) << name;
    ShowWindow(top, SW_SHOW);
    ExpectLikeFullRepaint(top, name);
    RECT rc{};
    GetWindowRect(top, &rc);
    EXPECT_EQ(WindowPicture(top).Width(), rc.right - rc.left) << name;
    EXPECT_EQ(WindowPicture(top).Height(), rc.bottom - rc.top) << name;
  }
}

TEST_F(RepaintTest, OverlappingSiblingsStayInTheirOrder) {
  for (DWORD siblingStyle : {DWORD{0}, WS_CLIPSIBLINGS}) {
    HWND top = Top(RGB(30, 30, 60));
    HWND lower = Child(top, RECT{20, 20, 200, 160}, Look{kRed, false}, siblingStyle);
    HWND upper = Child(top, RECT{120, 100, 300, 220}, Look{kGreen, false}, siblingStyle);
    HWND frame = Child(top, RECT{60, 60, 250, 200}, Look{kBlue, true}, siblingStyle);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"the lower one repaints", [&] { g_looks[lower].color = kBlue; InvalidateRect(lower, nullptr, TRUE); }},
        {"the lower one paints at once", [&] { InvalidateRect(lower, nullptr, TRUE); UpdateWindow(lower); }},
        {"the lower one is raised", [&] { SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
        {"the frame goes to the bottom", [&] { SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
        {"the upper one moves", [&] { MoveWindow(upper, 100, 80, 180, 120, TRUE); }},
        {"the upper one is hidden", [&] { ShowWindow(upper, SW_HIDE); }},
    };
    for (const auto& [name, step] : steps) {
      step();
      ExpectLikeFullRepaint(top, name + (siblingStyle ? " (clip siblings)" : ""));
    }
  }
}

// Drawing outside WM_PAINT keeps to what the window shows: children and
// siblings above it are not painted over.
TEST_F(RepaintTest, DrawingThroughGetDCKeepsOffWhatLiesAbove) {
  HWND top = Top(RGB(30, 30, 60));
  HWND view = Child(top, RECT{10, 10, 300, 220}, Look{RGB(90, 60, 0), false}, WS_CLIPCHILDREN);
  Child(view, RECT{20, 20, 180, 180}, Look{kRed, false});
  Child(top, RECT{250, 150, 310, 230}, Look{kGreen, false});
  PumpPendingMessages();
  // The view draws itself in a new colour straight away.
  g_looks[view].color = kBlue;
  HDC dc = GetDC(view);
  PaintLook(view, dc);
  ReleaseDC(view, dc);
  ExpectLikeFullRepaint(top, "the view drew through GetDC");
}

}  // namespace
