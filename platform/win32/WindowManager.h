#pragma once
// The window table and tree of the process, with focus, activation, capture
// and painting state. Private to the window system: the public calls are in
// WinUser.h.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/Window.h"

class WindowManager {
public:
  static WindowManager& Instance();

  struct WindowClass {
    UINT style = 0;
    WNDPROC proc = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
  };

  bool RegisterClass(const WNDCLASS& wndClass);
  bool UnregisterClass(const std::u16string& name);
  const WindowClass* FindClass(const std::u16string& name) const;

  // The live window of a handle, or nullptr for a stale or unknown one.
  Window* Get(HWND hwnd) const;

  Window* Create(const CREATESTRUCT& cs, const WindowClass& wndClass);
  void Destroy(Window* window);
  // Sends WM_NCDESTROY to destroyed windows and frees them once none of
  // their window procedures is running.
  void CollectDestroyed();

  LRESULT Call(Window* window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Send(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    return window ? Call(window, message, wParam, lParam) : 0;
  }

  // Tree.
  std::vector<Window*>& Siblings(Window* window);
  const std::vector<Window*>& TopLevels() const { return m_topLevels; }
  Window* TopLevelOf(Window* window) const;
  // Restacking keeps every owned top-level window above its owner.
  void Raise(Window* window);
  void PlaceAfter(Window* window, Window* above);  // just below `above`
  void Lower(Window* window);
  // The topmost shown window that the top-level window owns, or nullptr.
  Window* TopOwned(const Window* owner) const;
  // Visible itself and along the parent chain.
  bool IsShown(const Window* window) const;

  // Coordinates.
  POINT OffsetInTop(const Window* window) const;  // client origin in the top-level surface
  POINT ScreenOrigin(const Window* window) const;
  RECT VisibleRectInTop(const Window* window) const;
  RECT ScreenRect(const Window* window) const;

  // Painting: a window paints before its children, children from the
  // bottom up, and nothing is clipped away: every window that shows in an
  // invalidated area is painted again there. Invalidate is a window's own
  // request; InvalidateUncovered repaints what a hidden, moved or destroyed
  // child of parent covered.
  void Invalidate(Window* window, const RECT* clientRect, bool erase);
  void InvalidateUncovered(Window* parent, const RECT& clientRect);
  // Counts the WM_PAINT handlers running.
  void BeginPainting() { ++m_paintDepth; }
  void EndPainting() { --m_paintDepth; }
  // After drawing outside WM_PAINT (GetDC): what is painted after the
  // window (its children, windows above it) is painted again over it.
  void InvalidateDrawnOver(Window* window);
  void Validate(Window* window, const RECT* clientRect);
  Window* NextToPaint() const;
  void SetRegion(Window* window, HRGN region);

  // Hit testing: the deepest visible, enabled window under a screen point.
  Window* HitTest(POINT screen) const;

  // Focus and activation.
  HWND Focus() const { return m_focus; }
  HWND SetFocus(Window* window);
  HWND Active() const { return m_active; }
  HWND Activate(Window* window);
  HWND Capture() const { return m_capture; }
  HWND SetCapture(Window* window);

private:
  WindowManager() = default;
  struct Slot {
    std::unique_ptr<Window> window;
    WORD generation = 1;
  };
  struct Graveyard {
    std::vector<std::unique_ptr<Window>> windows;  // parents before children
  };

  HWND AllocateHandle(std::unique_ptr<Window> window);
  std::unique_ptr<Window> ReleaseHandle(HWND hwnd);
  void Unlink(Window* window);
  void Mark(Window* base, Window* requested, const RECT& area, bool erase);
  void LiftOwned(Window* owner);
  void KeepAboveOwner(Window* window);
  void Subtree(Window* window, std::vector<Window*>& out) const;
  bool HitWindow(const Window* window, POINT screen) const;
  void ForgetState(Window* window);

  std::vector<Slot> m_slots;
  std::vector<std::size_t> m_freeSlots;
  std::vector<Window*> m_topLevels;  // bottom to top
  std::unordered_map<std::u16string, WindowClass> m_classes;
  std::vector<Graveyard> m_graveyard;
  HWND m_focus = nullptr;
  HWND m_active = nullptr;
  HWND m_capture = nullptr;
  int m_paintDepth = 0;
};

// Rectangle helpers on plain RECTs.
bool RectEmpty(const RECT& r);
RECT RectIntersect(const RECT& a, const RECT& b);
RECT RectUnion(const RECT& a, const RECT& b);
RECT RectOffset(const RECT& r, LONG dx, LONG dy);
