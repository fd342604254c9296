/*
 * Keeps the process's windows in a slot table reached through generation-checked handles, and in a
 * tree: one list of top-level windows and one child list per window, bottom to top. Create enters
 * a window in both. Destroy sends WM_DESTROY, takes the subtree out and parks it in the graveyard,
 * from which CollectDestroyed frees it once none of its procedures is running. Invalidation turns
 * client rectangles into top-level coordinates, Mark spreads them over the windows' update areas,
 * and NextToPaint finds those in painting order. Focus, activation and capture are stored as
 * handles, so a stale one simply resolves to nullptr through Get.
 */
#include "platform/win32/WindowManager.h"

#include <algorithm>
#include <cstdint>

#include "platform/win32/Display.h"
#include "platform/win32/HotKeys.h"
#include "platform/win32/LayeredWindow.h"
#include "platform/win32/NotifyIcons.h"
#include "platform/win32/TimerQueue.h"
#include "platform/win32/WinGdi.h"

namespace {

// A handle is (generation << 16) | (slot + 1): it fits an int and is never
// the address of anything.
constexpr std::uintptr_t kSlotMask = 0xFFFF;
// Generations stay within 15 bits, so the shifted value never reaches the sign bit of a 32-bit
// int.
constexpr WORD kGenerationMask = 0x7FFF;

// Class names match without regard to case for A to Z only: "Button" and "BUTTON" share the key
// "button", while other letters must match exactly.
std::u16string ClassKey(const std::u16string& name) {
  std::u16string key = name;
  for (char16_t& c : key) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return key;
}

}  // namespace

// Right and bottom are exclusive, so an inverted rectangle counts as empty just like one of zero
// size.
bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Disjoint input gives the all-zero rectangle, not an inverted one: {0,0,10,10} with {20,0,30,10}
// would otherwise yield {20,0,10,10}.
RECT RectIntersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return RectEmpty(r) ? RECT{} : r;
}

// The bounding box of both. Empty input is left out, since a zero rectangle would stretch the
// result to the origin: {} with {50,50,60,60} must not become {0,0,60,60}.
RECT RectUnion(const RECT& a, const RECT& b) {
  if (RectEmpty(a)) return b;
  if (RectEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT RectOffset(const RECT& r, LONG dx, LONG dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

WindowManager& WindowManager::Instance() {
  static WindowManager manager;
  return manager;
}

// Fails on a missing name or procedure and on a name already taken. Create copies style, cursor
// and procedure into the window, so existing windows do not depend on the entry afterwards.
bool WindowManager::RegisterClass(const WNDCLASS& wndClass) {
  if (wndClass.lpszClassName == nullptr || wndClass.lpfnWndProc == nullptr) return false;
  const std::u16string key = ClassKey(wndClass.lpszClassName);
  if (m_classes.contains(key)) return false;
  m_classes[key] = WindowClass{wndClass.style, wndClass.lpfnWndProc, wndClass.hCursor, wndClass.hbrBackground,
                                wndClass.hIcon};
  return true;
}

bool WindowManager::UnregisterClass(const std::u16string& name) { return m_classes.erase(ClassKey(name)) > 0; }

// The pointer leads into the map and holds until that class is unregistered; adding other classes
// does not move it.
const WindowManager::WindowClass* WindowManager::FindClass(const std::u16string& name) const {
  auto it = m_classes.find(ClassKey(name));
  return it == m_classes.end() ? nullptr : &it->second;
}

// Reuses the slot freed last before growing the table. The low word is index + 1, so no handle is
// null: slot 0 in generation 1 gives 0x10001. The table may move its slots as it grows, but the
// Window objects stay where they are.
HWND WindowManager::AllocateHandle(std::unique_ptr<Window> window) {
  std::size_t index;
  if (!m_freeSlots.empty()) {
    index = m_freeSlots.back();
    m_freeSlots.pop_back();
  } else {
    index = m_slots.size();
    m_slots.emplace_back();
  }
  Slot& slot = m_slots[index];
  const auto value = (static_cast<std::uintptr_t>(slot.generation) << 16) | (index + 1);
  window->handle = reinterpret_cast<HWND>(value);
  slot.window = std::move(window);
  return slot.window->handle;
}

// Needs a live handle: the slot index is used without a check. Ownership passes to the caller, and
// the window keeps its old handle value for its last message.
std::unique_ptr<Window> WindowManager::ReleaseHandle(HWND hwnd) {
  const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
  const std::size_t index = (value & kSlotMask) - 1;
  Slot& slot = m_slots[index];
  std::unique_ptr<Window> window = std::move(slot.window);
  // Moves on from 1 to 0x7FFF and then back to 1, never 0, so handles given out earlier for this
  // slot stop matching.
  slot.generation = static_cast<WORD>(slot.generation % kGenerationMask + 1);
  m_freeSlots.push_back(index);
  return window;
}

// Index 0 covers the null handle. Once 0x10001 is released its slot is in generation 2, so the old
// handle finds nothing even when the slot holds a new window.
Window* WindowManager::Get(HWND hwnd) const {
  const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
  const std::size_t index = value & kSlotMask;
  if (index == 0 || index > m_slots.size()) return nullptr;
  const Slot& slot = m_slots[index - 1];
  if (!slot.window || (value >> 16) != slot.generation) return nullptr;
  return slot.window.get();
}

// Builds and links the window but sends no message; the table owns it, and the returned pointer is
// borrowed.
Window* WindowManager::Create(const CREATESTRUCT& cs, const WindowClass& wndClass) {
  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  w->className = cs.lpszClass;
  w->classStyle = wndClass.style;
  w->classCursor = wndClass.cursor;
  w->proc = wndClass.proc;
  w->text = cs.lpszName ? cs.lpszName : u"";
  // A new window starts hidden whatever the style asks for, in step with the visible flag, which
  // is still false.
  w->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
  w->exStyle = cs.dwExStyle;
  w->enabled = (w->style & WS_DISABLED) == 0;
  Window* parent = Get(cs.hwndParent);
  // For a child, hMenu carries its id. A child style without a live parent falls to the other
  // branch and makes a top-level window.
  if ((w->style & WS_CHILD) != 0 && parent != nullptr) {
    w->parent = parent;
    w->id = reinterpret_cast<LONG_PTR>(cs.hMenu);
  } else {
    w->style &= ~WS_CHILD;
    // Only top-level windows own others, so a child given as the parent is replaced by the
    // top-level window it sits in.
    w->owner = parent ? TopLevelOf(parent)->handle : nullptr;
  }
  w->rect = RECT{cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0)};
  AllocateHandle(std::move(owned));
  if (w->parent) {
    w->parent->children.push_back(w);
  } else {
    // Its pixels come when it is shown.
    w->surface = std::make_unique<Surface>();
    m_topLevels.push_back(w);
  }
  return w;
}

// Parents come before their children; CollectDestroyed relies on this order when it walks a batch
// backwards.
void WindowManager::Subtree(Window* window, std::vector<Window*>& out) const {
  out.push_back(window);
  for (Window* child : window->children) Subtree(child, out);
}

void WindowManager::Unlink(Window* window) {
  auto& siblings = Siblings(window);
  std::erase(siblings, window);
}

std::vector<Window*>& WindowManager::Siblings(Window* window) {
  return window->parent ? window->parent->children : m_topLevels;
}

// Clears focus, activation and capture without sending the messages that SetFocus, Activate and
// SetCapture would.
void WindowManager::ForgetState(Window* window) {
  if (m_focus == window->handle) m_focus = nullptr;
  if (m_active == window->handle) m_active = nullptr;
  if (m_capture == window->handle) m_capture = nullptr;
  TimerQueue::Instance().KillAll(window->handle);
  UnregisterHotKeysOf(window->handle);
  DeleteNotifyIconsOf(window->handle);
}

void WindowManager::Destroy(Window* window) {
  if (window == nullptr || window->destroyed) return;
  // Owned top-level windows go first.
  std::vector<Window*> owned;
  // Collected first because each Destroy below changes m_topLevels. A window already destroyed by
  // another's handler resolves to nullptr and is passed over.
  for (Window* top : m_topLevels) {
    if (top->owner == window->handle) owned.push_back(top);
  }
  for (Window* top : owned) Destroy(Get(top->handle));

  // Marked while the window is still linked and its rectangle stands, before handlers can change
  // either.
  if (window->parent && IsShown(window)) InvalidateUncovered(window->parent, window->rect);
  std::vector<Window*> subtree;
  Subtree(window, subtree);
  for (Window* w : subtree) {
    if (!w->destroyed) Call(w, WM_DESTROY, 0, 0);
  }
  // WM_DESTROY handlers may have destroyed parts already; take what is left.
  if (window->destroyed) return;
  // Collected anew, since the handlers may have added or removed children since the first walk.
  subtree.clear();
  Subtree(window, subtree);
  Unlink(window);
  Graveyard batch;
  for (Window* w : subtree) {
    w->destroyed = true;
    ForgetState(w);
    if (!w->parent) Display::Instance().WindowDestroyed(w);
    // From here Get no longer finds the window, but the batch keeps the object alive for
    // procedures of it still on the stack.
    batch.windows.push_back(ReleaseHandle(w->handle));
  }
  m_graveyard.push_back(std::move(batch));
}

// A batch waits as a whole: one running procedure in the subtree holds back all of it.
void WindowManager::CollectDestroyed() {
  std::vector<Graveyard> ready;
  for (auto it = m_graveyard.begin(); it != m_graveyard.end();) {
    const bool busy = std::any_of(it->windows.begin(), it->windows.end(),
                                  [](const std::unique_ptr<Window>& w) { return w->callDepth > 0; });
    if (busy) {
      ++it;
    } else {
      // Ready batches leave m_graveyard before any message goes out, because a WM_NCDESTROY
      // handler may destroy further windows and so add to that list.
      ready.push_back(std::move(*it));
      it = m_graveyard.erase(it);
    }
  }
  for (Graveyard& batch : ready) {
    // Backwards through the batch, so children get WM_NCDESTROY before their parents, which still
    // exist then.
    for (auto it = batch.windows.rbegin(); it != batch.windows.rend(); ++it) {
      Window* w = it->get();
      Call(w, WM_NCDESTROY, 0, 0);
      if (w->region) DeleteObject(reinterpret_cast<HGDIOBJ>(w->region));
    }
  }
}

// The depth count keeps CollectDestroyed from freeing the window while its procedure runs, so the
// decrement is valid even if the procedure destroyed it.
LRESULT WindowManager::Call(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window->proc == nullptr) return 0;
  ++window->callDepth;
  const LRESULT result = window->proc(window->handle, message, wParam, lParam);
  --window->callDepth;
  return result;
}

Window* WindowManager::TopLevelOf(Window* window) const {
  while (window && window->parent) window = window->parent;
  return window;
}

// Moves the owned windows to the top in their present order, each followed by what it owns in
// turn. With B owned by A, raising A in [A, B, X] gives [B, X, A] and then [X, A, B].
void WindowManager::LiftOwned(Window* owner) {
  std::vector<Window*> owned;
  for (Window* top : m_topLevels) {
    if (top->owner == owner->handle) owned.push_back(top);
  }
  for (Window* top : owned) {
    std::erase(m_topLevels, top);
    m_topLevels.push_back(top);
    LiftOwned(top);
  }
}

// Restores the owner order after Lower or PlaceAfter has put the window in its new place; children
// have no owner and are left alone.
void WindowManager::KeepAboveOwner(Window* window) {
  if (window->parent) return;
  Window* owner = Get(window->owner);
  if (owner) {
    const auto at = std::find(m_topLevels.begin(), m_topLevels.end(), window);
    if (std::find(at, m_topLevels.end(), owner) != m_topLevels.end()) {
      // Below its owner: the owner's family goes up, in order.
      Raise(owner);
      return;
    }
  }
  // What the window owns is found above it, in its own order.
  const auto at = std::find(m_topLevels.begin(), m_topLevels.end(), window);
  // An owned window found below this one means the order is broken. LiftOwned moves all of them at
  // once and invalidates the iterator, hence the return.
  for (auto it = m_topLevels.begin(); it != at; ++it) {
    if ((*it)->owner == window->handle) {
      LiftOwned(window);
      return;
    }
  }
}

void WindowManager::Raise(Window* window) {
  auto& siblings = Siblings(window);
  std::erase(siblings, window);
  siblings.push_back(window);
  if (!window->parent) LiftOwned(window);
}

void WindowManager::Lower(Window* window) {
  auto& siblings = Siblings(window);
  std::erase(siblings, window);
  siblings.insert(siblings.begin(), window);
  KeepAboveOwner(window);
}

// Ignored unless both share one sibling list. The position is looked up after the erase, which
// shifts it: placing A after C in [A, B, C] gives [B, A, C].
void WindowManager::PlaceAfter(Window* window, Window* above) {
  auto& siblings = Siblings(window);
  if (above == window || &Siblings(above) != &siblings) return;
  std::erase(siblings, window);
  siblings.insert(std::find(siblings.begin(), siblings.end(), above), window);
  KeepAboveOwner(window);
}

Window* WindowManager::TopOwned(const Window* owner) const {
  for (auto it = m_topLevels.rbegin(); it != m_topLevels.rend(); ++it) {
    if ((*it)->owner == owner->handle && (*it)->visible) return *it;
  }
  return nullptr;
}

bool WindowManager::IsShown(const Window* window) const {
  for (; window; window = window->parent) {
    if (!window->visible) return false;
  }
  return true;
}

// Stops before the top-level window, whose rectangle is in screen coordinates: a child at (10,20)
// inside one at (5,5) gives (15,25).
POINT WindowManager::OffsetInTop(const Window* window) const {
  POINT p{0, 0};
  for (; window && window->parent; window = window->parent) {
    p.x += window->rect.left;
    p.y += window->rect.top;
  }
  return p;
}

POINT WindowManager::ScreenOrigin(const Window* window) const {
  POINT p = OffsetInTop(window);
  const Window* top = window;
  while (top->parent) top = top->parent;
  p.x += top->rect.left;
  p.y += top->rect.top;
  return p;
}

// Clipped by every ancestor in turn: a child {90,0,120,20} in a top-level window 100 wide leaves
// {90,0,100,20}.
RECT WindowManager::VisibleRectInTop(const Window* window) const {
  if (!window->parent) return RECT{0, 0, window->Width(), window->Height()};
  const POINT origin = OffsetInTop(window->parent);
  return RectIntersect(RectOffset(window->rect, origin.x, origin.y), VisibleRectInTop(window->parent));
}

RECT WindowManager::ScreenRect(const Window* window) const {
  const POINT origin = ScreenOrigin(window);
  return RECT{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
}

// A null rectangle means the whole window, scroll bar strips included. A hidden window is not
// marked, nor is one with a hidden ancestor.
void WindowManager::Invalidate(Window* window, const RECT* clientRect, bool erase) {
  if (window == nullptr || !IsShown(window)) return;
  RECT area = clientRect ? *clientRect : RECT{0, 0, window->Width(), window->Height()};
  area = RectIntersect(area, RECT{0, 0, window->Width(), window->Height()});
  const POINT origin = OffsetInTop(window);
  area = RectIntersect(RectOffset(area, origin.x, origin.y), VisibleRectInTop(window));
  // Windows draw see-through over their parents (WS_CLIPCHILDREN or not),
  // so the whole stack of windows there is painted again, from the bottom.
  // NOTE: asked from inside a WM_PAINT handler, only the window and what
  // lies above it: the windows beneath would ask again as they paint.
  Mark(m_paintDepth > 0 ? window : TopLevelOf(window), window, area, erase);
}

// The rectangle is in the parent's client coordinates, as a child's rect is. The walk starts at
// the parent, so the windows beneath it are not marked.
void WindowManager::InvalidateUncovered(Window* parent, const RECT& clientRect) {
  if (parent == nullptr || !IsShown(parent)) return;
  const POINT origin = OffsetInTop(parent);
  const RECT area = RectIntersect(RectOffset(clientRect, origin.x, origin.y), VisibleRectInTop(parent));
  Mark(parent, parent, area, true);
}

void WindowManager::Mark(Window* base, Window* requested, const RECT& area, bool erase) {
  if (RectEmpty(area)) return;
  // Walks the tree in painting order from `base`: a window is painted again
  // where a window painted before it in this pass draws; a dirty rectangle
  // is painted whole, so it may reach further than the area.
  std::vector<RECT> painted;
  bool reached = false;
  auto visit = [&](auto& self, Window* w) -> void {
    if (!w->visible) return;
    // Stays set for the rest of the walk, so windows stacked above the base are considered too,
    // not just its descendants.
    if (w == base) reached = true;
    if (reached) {
      const RECT visible = VisibleRectInTop(w);
      // Only the base and the requesting window take the area itself; others join where something
      // painted before them overlaps. Area {10,10,20,20} with a child at {15,15,50,50} marks
      // {0,0,5,5} in the child.
      RECT part = w == base || w == requested ? RectIntersect(area, visible) : RECT{};
      for (const RECT& p : painted) part = RectUnion(part, RectIntersect(p, visible));
      if (!RectEmpty(part)) {
        const POINT o = OffsetInTop(w);
        w->update = RectUnion(w->update, RectOffset(part, -o.x, -o.y));
        w->eraseNeeded = w->eraseNeeded || erase || w != requested;
        painted.push_back(RectOffset(w->update, o.x, o.y));
      }
    }
    for (Window* child : w->children) self(self, child);
  };
  visit(visit, TopLevelOf(base));
}

// Like Mark, but starts after the window itself and tests against its whole visible rectangle,
// without letting the area grow on the way.
void WindowManager::InvalidateDrawnOver(Window* window) {
  if (window == nullptr || !IsShown(window)) return;
  const RECT area = VisibleRectInTop(window);
  bool after = false;
  auto visit = [&](auto& self, Window* w) -> void {
    if (!w->visible) return;
    if (after) {
      const RECT part = RectIntersect(area, VisibleRectInTop(w));
      if (!RectEmpty(part)) {
        const POINT o = OffsetInTop(w);
        w->update = RectUnion(w->update, RectOffset(part, -o.x, -o.y));
        w->eraseNeeded = true;
      }
    }
    if (w == window) after = true;
    for (Window* child : w->children) self(self, child);
  };
  visit(visit, TopLevelOf(window));
}

// Only one rectangle is kept, so a hole cannot be recorded: from {0,0,100,100}, validating
// {0,0,100,30} leaves {0,30,100,100}, while {20,20,40,40} changes nothing.
void WindowManager::Validate(Window* window, const RECT* clientRect) {
  if (clientRect == nullptr) {
    window->update = RECT{};
    window->eraseNeeded = false;
    return;
  }
  // A rectangle that covers the dirty area along one side shrinks it.
  RECT& u = window->update;
  const RECT& v = *clientRect;
  if (v.left <= u.left && v.right >= u.right) {
    if (v.top <= u.top && v.bottom > u.top) u.top = v.bottom;
    if (v.bottom >= u.bottom && v.top < u.bottom) u.bottom = v.top;
  } else if (v.top <= u.top && v.bottom >= u.bottom) {
    if (v.left <= u.left && v.right > u.left) u.left = v.right;
    if (v.right >= u.right && v.left < u.right) u.right = v.left;
  }
  // A rectangle covering the whole dirty area leaves it inverted, which is turned into the plain
  // empty one here.
  if (RectEmpty(u)) {
    u = RECT{};
    window->eraseNeeded = false;
  }
}

Window* WindowManager::NextToPaint() const {
  auto find = [](auto& self, Window* w) -> Window* {
    if (!w->visible) return nullptr;
    if (!RectEmpty(w->update)) return w;
    for (Window* child : w->children) {
      if (Window* found = self(self, child)) return found;
    }
    return nullptr;
  };
  for (Window* top : m_topLevels) {
    // A minimized window keeps its dirty area for when it is restored.
    if (top->iconic) continue;
    if (Window* found = find(find, top)) return found;
  }
  return nullptr;
}

// The window takes ownership of the region and deletes the one it replaces; passing the same
// handle again is harmless.
void WindowManager::SetRegion(Window* window, HRGN region) {
  if (window->region && window->region != region) DeleteObject(reinterpret_cast<HGDIOBJ>(window->region));
  window->region = region;
}

bool WindowManager::HitWindow(const Window* window, POINT screen) const {
  const RECT r = ScreenRect(window);
  if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom) return false;
  // A layered picture decides alone, by its clear pixels; the region is not consulted then.
  if (LayeredWindow::HasPicture(window)) return !LayeredWindow::ClearAt(window, screen.x - r.left, screen.y - r.top);
  return window->region == nullptr || PtInRegion(window->region, screen.x - r.left, screen.y - r.top);
}

Window* WindowManager::HitTest(POINT screen) const {
  for (auto it = m_topLevels.rbegin(); it != m_topLevels.rend(); ++it) {
    Window* top = *it;
    if (!top->visible || top->iconic || !HitWindow(top, screen)) continue;
    // A disabled top-level window blocks the point instead of letting it through to windows below.
    // A disabled child is passed over in favour of a sibling beneath or the parent.
    if (!top->enabled) return nullptr;
    Window* hit = top;
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (auto c = hit->children.rbegin(); c != hit->children.rend(); ++c) {
        Window* child = *c;
        if (child->visible && child->enabled && HitWindow(child, screen)) {
          hit = child;
          deeper = true;
          break;
        }
      }
    }
    return hit;
  }
  return nullptr;
}

// The new focus is stored before any message. If the WM_KILLFOCUS handler moves the focus again or
// destroys the new window, WM_SETFOCUS is not sent to it.
HWND WindowManager::SetFocus(Window* window) {
  const HWND previous = m_focus;
  const HWND next = window ? window->handle : nullptr;
  if (previous == next) return previous;
  m_focus = next;
  if (Window* old = Get(previous)) Call(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
  if (Window* now = Get(next); now && m_focus == next) Call(now, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND WindowManager::Activate(Window* window) {
  Window* top = TopLevelOf(window);
  const HWND previous = m_active;
  const HWND next = top ? top->handle : nullptr;
  if (previous == next) return previous;
  m_active = next;
  constexpr WPARAM kInactive = 0;
  constexpr WPARAM kActive = 1;
  if (Window* old = Get(previous)) Call(old, WM_ACTIVATE, kInactive, reinterpret_cast<LPARAM>(next));
  if (top) {
    Raise(top);
    Display::Instance().WindowActivated(top);
    Call(top, WM_ACTIVATE, kActive, reinterpret_cast<LPARAM>(previous));
    Window* focus = Get(m_focus);
    // Focus already inside the activated window stays where it is, including where its WM_ACTIVATE
    // handler put it.
    if (!focus || TopLevelOf(focus) != top) SetFocus(top);
  }
  return previous;
}

// The handler of WM_CAPTURECHANGED already sees the new capture; setting the same window again
// sends nothing.
HWND WindowManager::SetCapture(Window* window) {
  const HWND previous = m_capture;
  m_capture = window ? window->handle : nullptr;
  if (previous != m_capture) {
    if (Window* old = Get(previous)) Call(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_capture));
  }
  return previous;
}
