// Menus: item lists behind handles (table ids, never reused), and the
// popup window ("#32768") that TrackPopupMenu shows with a nested loop.

#include <algorithm>
#include <map>
#include <vector>

#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlProbe.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WinMenu.h"
#include "platform/win32/WindowManager.h"

namespace {

// Keeps menus as item lists in one map keyed by handle, and shows them as popup windows driven by
// a nested message loop. The editing functions find an entry through Data or Locate and change the
// list directly. TrackPopupMenuEx puts a Tracking on its stack, points g_tracking at it, opens the
// root popup and waits until Finish marks it done. Meanwhile PopupProc passes input to Mouse and
// Key, which move the highlight, open and close submenu levels, and call Finish with the chosen
// command or 0. Functions that read g_tracking->popups without a check rely on PopupProc having
// tested g_tracking first.
constexpr TCHAR kPopupClass[] = u"#32768";
constexpr int kSeparatorHeight = 7;
constexpr int kCheckWidth = 22;
constexpr int kArrowWidth = 18;

struct MenuItem {
  UINT flags = 0;  // MF_SEPARATOR, MF_POPUP, MF_BITMAP, MF_CHECKED, MF_GRAYED, MF_DISABLED
  // The command id. It stays 0 for an MF_POPUP item, whose handle goes to submenu instead.
  UINT_PTR id = 0;
  // Set for MF_POPUP items only. DestroyMenu on the parent destroys this menu too, so the parent
  // owns it.
  HMENU submenu = nullptr;
  std::u16string text;
  // A borrowed handle: it is drawn and measured here but not deleted with the menu.
  HBITMAP bitmap = nullptr;
};

struct MenuData {
  std::vector<MenuItem> items;
  // Index into items of the entry drawn in bold, or -1 for none. InsertMenu has to shift it when
  // an item goes in at or before it.
  int defaultIndex = -1;
};

// A std::map keeps its nodes in place, so a MenuData pointer survives the creation or removal of
// other menus. Pointers and references into items do not survive an insertion into that same menu.
std::map<UINT_PTR, MenuData>& Menus() {
  static std::map<UINT_PTR, MenuData> menus;
  return menus;
}

// Returns null for a null, unknown or destroyed handle. The public functions lean on this lookup
// to reject bad handles.
MenuData* Data(HMENU menu) {
  auto it = Menus().find(reinterpret_cast<UINT_PTR>(menu));
  return it == Menus().end() ? nullptr : &it->second;
}

HMENU NewMenu() {
  static UINT_PTR next = 0x10000;
  const UINT_PTR handle = next++;
  // Indexing the map is what creates the empty menu. Without this entry Data would not know the
  // handle.
  Menus()[handle];
  return reinterpret_cast<HMENU>(handle);
}

// The item `item` of menu by position or by command (searched in submenus).
struct Found {
  MenuData* menu = nullptr;
  int index = -1;
};

// By position only this menu is looked at. By command the search goes depth first in item order,
// so the first match wins and Found::menu may be a submenu rather than the menu passed in. Popup
// items and separators do not match by id. A miss gives a null menu and index -1.
Found Locate(HMENU menu, UINT item, UINT flags) {
  MenuData* data = Data(menu);
  if (!data) return {};
  if (flags & MF_BYPOSITION) {
    if (item < data->items.size()) return {data, static_cast<int>(item)};
    return {};
  }
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    MenuItem& entry = data->items[i];
    if (!(entry.flags & (MF_POPUP | MF_SEPARATOR)) && entry.id == item) return {data, static_cast<int>(i)};
    if (entry.flags & MF_POPUP)
      if (Found inner = Locate(entry.submenu, item, flags); inner.menu) return inner;
  }
  return {};
}

// newItem is a submenu handle with MF_POPUP and a command id otherwise. content is a bitmap handle
// with MF_BITMAP and text otherwise, so it must not be read as a string before that flag is
// tested.
MenuItem MakeItem(UINT flags, UINT_PTR newItem, LPCTSTR content) {
  MenuItem item;
  // The mask keeps call-only bits such as MF_BYPOSITION out of the stored flags, which
  // GetMenuState later returns.
  item.flags = flags & (MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_CHECKED | MF_GRAYED | MF_DISABLED);
  if (flags & MF_POPUP) item.submenu = reinterpret_cast<HMENU>(newItem);
  else item.id = newItem;
  if (flags & MF_BITMAP) item.bitmap = reinterpret_cast<HBITMAP>(const_cast<TCHAR*>(content));
  else if (content && !(flags & MF_SEPARATOR)) item.text = content;
  return item;
}

// Decides where the arrow keys may stop. A grayed item can be highlighted, but Enabled must hold
// as well before it can be chosen.
bool Selectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR); }
bool Enabled(const MenuItem& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

// --- Tracking -------------------------------------------------------------

struct PopupState {
  HMENU menu = nullptr;
  int hot = -1;
};
using Popups = ControlStates<PopupState>;

// The state of one menu session. It lives on the stack of TrackPopupMenuEx, so g_tracking must be
// cleared before that function returns.
struct Tracking {
  HWND owner = nullptr;
  UINT flags = 0;
  std::vector<HWND> popups;  // root first
  bool done = false;
  // 0 means nothing was chosen, so an item whose id is 0 looks the same as a cancelled menu.
  UINT chosen = 0;
  bool pressed = false;  // a button went down inside the menu
};
Tracking* g_tracking = nullptr;

int ItemHeight(HDC dc) { return ControlSupport::LineHeight(dc) + 8; }

// The font must already be selected into dc. ItemRects and MenuSize both use this function, which
// keeps the window size and the row positions in step.
SIZE ItemSize(HDC dc, const MenuItem& item) {
  if (item.flags & MF_SEPARATOR) return SIZE{0, kSeparatorHeight};
  if (item.flags & MF_BITMAP) {
    BITMAP info{};
    GetObject(item.bitmap, sizeof(info), &info);
    // bmHeight can be negative for a top-down bitmap, hence the absolute value here and in
    // PaintPopup.
    return SIZE{info.bmWidth + kCheckWidth + kArrowWidth, std::max<LONG>(ItemHeight(dc), std::abs(info.bmHeight) + 4)};
  }
  return SIZE{ControlSupport::TextWidth(dc, item.text, item.text.size()) + kCheckWidth + kArrowWidth + 8,
              ItemHeight(dc)};
}

// Rows are stacked from y = 2 in client coordinates, one rectangle per item with separators
// included, so the indexes match data.items. With rows of 24, 7 and 24 pixels the tops are 2, 26
// and 33.
std::vector<RECT> ItemRects(HWND popup, const MenuData& data) {
  HDC dc = GetDC(popup);
  HGDIOBJ old = SelectObject(dc, ControlTheme::DefaultFont());
  RECT rc;
  GetClientRect(popup, &rc);
  std::vector<RECT> rects;
  int y = 2;
  for (const MenuItem& item : data.items) {
    const SIZE size = ItemSize(dc, item);
    rects.push_back(RECT{2, y, rc.right - 2, y + size.cy});
    y += size.cy;
  }
  SelectObject(dc, old);
  ReleaseDC(popup, dc);
  return rects;
}

SIZE MenuSize(const MenuData& data) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlTheme::DefaultFont());
  // The 4 pixels of height are the 2 pixel margins above and below the rows that ItemRects leaves.
  // Rows of 24, 7 and 24 give a height of 59. The width does not go below 120.
  SIZE total{120, 4};
  for (const MenuItem& item : data.items) {
    const SIZE size = ItemSize(dc, item);
    total.cx = std::max(total.cx, size.cx + 4);
    total.cy += size.cy;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return total;
}

void PaintPopup(HWND hwnd, PopupState& s) {
  ControlPaint paint(hwnd, nullptr);
  HDC dc = paint.Dc();
  const RECT rc = paint.Client();
  ControlSupport::Fill(dc, rc, ControlTheme::kMenu);
  ControlSupport::Frame(dc, rc, ControlTheme::kBorder);
  MenuData* data = Data(s.menu);
  // The menu can be gone while its window still paints, or not be set yet during creation. The
  // empty frame is then all that is drawn.
  if (!data) return;
  const auto rects = ItemRects(hwnd, *data);
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    const MenuItem& item = data->items[i];
    const RECT& r = rects[i];
    if (item.flags & MF_SEPARATOR) {
      const int y = (r.top + r.bottom) / 2;
      ControlSupport::Line(dc, r.left + kCheckWidth, y, r.right - 4, y, ControlTheme::kShadow);
      continue;
    }
    const bool hot = static_cast<int>(i) == s.hot;
    if (hot) ControlSupport::Fill(dc, r, Enabled(item) ? ControlTheme::kFacePressed : ControlTheme::kHighlightInactive);
    const COLORREF color = Enabled(item) ? ControlTheme::kText : ControlTheme::kTextDisabled;
    SetTextColor(dc, color);
    if (item.flags & MF_CHECKED) {
      const int x = r.left + 6, y = (r.top + r.bottom) / 2;
      // Each stroke of the check mark is drawn twice, one pixel apart, to make it two pixels
      // thick.
      for (int k = 0; k < 2; ++k) {
        ControlSupport::Line(dc, x, y + k - 1, x + 3, y + 2 + k, color);
        ControlSupport::Line(dc, x + 3, y + 2 + k, x + 9, y - 4 + k, color);
      }
    }
    RECT label{r.left + kCheckWidth, r.top, r.right - kArrowWidth, r.bottom};
    if (item.flags & MF_BITMAP) {
      BITMAP info{};
      GetObject(item.bitmap, sizeof(info), &info);
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, item.bitmap);
      BitBlt(dc, label.left, r.top + (r.bottom - r.top - std::abs(info.bmHeight)) / 2, info.bmWidth,
             std::abs(info.bmHeight), memory, 0, 0, SRCCOPY);
      // The bitmap must leave the memory DC before the DC is deleted, and it stays alive because
      // the menu only borrows it.
      SelectObject(memory, old);
      DeleteDC(memory);
    } else {
      HFONT bold = nullptr;
      HGDIOBJ oldFont = nullptr;
      if (static_cast<int>(i) == data->defaultIndex) {
        LOGFONTW lf{};
        GetObject(ControlTheme::DefaultFont(), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        bold = CreateFontIndirectW(&lf);
        oldFont = SelectObject(dc, bold);
      }
      // A tab separates the accelerator text, drawn at the right.
      const auto tab = item.text.find(u'\t');
      // Without a tab, find gives npos, the largest size value, and the minimum falls back to the
      // whole text. For "Open\tCtrl+O" this draws 4 characters at the left and the next call draws
      // the 6 after the tab at the right.
      DrawTextW(dc, item.text.c_str(), static_cast<int>(std::min(tab, item.text.size())), &label,
                DT_SINGLELINE | DT_VCENTER);
      if (tab != std::u16string::npos)
        DrawTextW(dc, item.text.c_str() + tab + 1, static_cast<int>(item.text.size() - tab - 1), &label,
                  DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
      // The old font goes back into the DC first, since a font must not be deleted while it is
      // selected.
      if (bold) {
        SelectObject(dc, oldFont);
        DeleteObject(bold);
      }
    }
    if (item.flags & MF_POPUP) {
      const int x = r.right - 10, y = (r.top + r.bottom) / 2;
      // Four vertical lines spanning 7, 5, 3 and 1 pixels form a triangle that points right.
      for (int k = 0; k < 4; ++k) ControlSupport::Line(dc, x + k, y - 3 + k, x + k, y + 4 - k, color);
    }
  }
}

// The first result wins. Giving up the capture after a choice brings WM_CAPTURECHANGED to the
// root, and the Finish(0) that follows would otherwise overwrite the chosen command.
void Finish(UINT chosen) {
  if (!g_tracking || g_tracking->done) return;
  g_tracking->done = true;
  g_tracking->chosen = chosen;
}

HWND OpenPopup(HMENU menu, int x, int y, UINT flags) {
  MenuData* data = Data(menu);
  if (!data) return nullptr;
  const SIZE size = MenuSize(*data);
  if (flags & TPM_RIGHTALIGN) x -= size.cx;
  else if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
  // On a 1920 pixel wide screen a 200 pixel menu asked for at x = 1900 moves to 1720. The inner
  // maximum keeps the upper bound from falling below 0 when the menu is larger than the screen, as
  // std::clamp needs ordered bounds.
  x = std::clamp(x, 0, std::max(0, static_cast<int>(GetSystemMetrics(SM_CXSCREEN) - size.cx)));
  y = std::clamp(y, 0, std::max(0, static_cast<int>(GetSystemMetrics(SM_CYSCREEN) - size.cy)));
  HWND popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, nullptr, WS_POPUP, x, y, size.cx, size.cy,
                              g_tracking ? g_tracking->owner : nullptr, nullptr, nullptr, nullptr);
  // The window state exists only once the window does, so messages handled during creation see a
  // null menu.
  if (PopupState* s = popup ? Popups::Get(popup) : nullptr) s->menu = menu;
  // Shown without activation, so that opening a submenu does not take activation from another
  // window.
  ShowWindow(popup, SW_SHOWNA);
  if (g_tracking) g_tracking->popups.push_back(popup);
  return popup;
}

// Closes the popups deeper than level (0 is the root).
void CloseFrom(std::size_t level) {
  // Each popup leaves the list before it is destroyed, so messages sent during the destruction no
  // longer find it there. The IsWindow test covers a popup that was already destroyed.
  while (g_tracking && g_tracking->popups.size() > level) {
    HWND popup = g_tracking->popups.back();
    g_tracking->popups.pop_back();
    if (IsWindow(popup)) DestroyWindow(popup);
  }
}

// Level 0 is the root. A window that is not in the list gives the list's size.
std::size_t LevelOf(HWND popup) {
  const auto& list = g_tracking->popups;
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), popup) - list.begin());
}

// Does nothing for a plain or disabled item. Otherwise it replaces whatever is open below this
// popup, so at most one submenu is open per level.
void OpenSubmenu(HWND popup, PopupState& s, int index) {
  MenuData* data = Data(s.menu);
  if (!data || index < 0 || !(data->items[static_cast<std::size_t>(index)].flags & MF_POPUP) ||
      !Enabled(data->items[static_cast<std::size_t>(index)]))
    return;
  const std::size_t level = LevelOf(popup);
  if (g_tracking->popups.size() > level + 1) {
    HWND open = g_tracking->popups[level + 1];
    // Mouse calls this on each move over the item. Keeping a submenu that is already open avoids
    // closing and reopening it every time.
    if (PopupState* child = Popups::Get(open); child && child->menu == data->items[static_cast<std::size_t>(index)].submenu) return;
    CloseFrom(level + 1);
  }
  RECT r = ItemRects(popup, *data)[static_cast<std::size_t>(index)];
  RECT window;
  GetWindowRect(popup, &window);
  // The child overlaps the parent by 2 pixels. Its own first row starts at y = 2, so taking 2 from
  // the top lines that row up with the parent item.
  OpenPopup(data->items[static_cast<std::size_t>(index)].submenu, window.right - 2, window.top + r.top - 2, 0);
  // Capture stays with the root, which routes the mouse.
  SetCapture(g_tracking->popups.front());
}

void SetHot(HWND popup, PopupState& s, int index) {
  // Skipping an unchanged index saves a full repaint on each mouse move within one item.
  if (s.hot == index) return;
  s.hot = index;
  InvalidateRect(popup, nullptr, TRUE);
}

// The popup and item under a screen point; popup null when outside all.
std::pair<HWND, int> HitTest(POINT screen) {
  // The deepest popup is tested first, because submenus overlap their parents and the one on top
  // should get the point. A hit on the margin gives the popup with index -1.
  for (auto it = g_tracking->popups.rbegin(); it != g_tracking->popups.rend(); ++it) {
    RECT window;
    GetWindowRect(*it, &window);
    if (!PtInRect(&window, screen)) continue;
    PopupState* s = Popups::Get(*it);
    MenuData* data = s ? Data(s->menu) : nullptr;
    if (!data) return {*it, -1};
    POINT client = screen;
    ScreenToClient(*it, &client);
    const auto rects = ItemRects(*it, *data);
    for (std::size_t i = 0; i < rects.size(); ++i)
      if (PtInRect(&rects[i], client)) return {*it, static_cast<int>(i)};
    return {*it, -1};
  }
  return {nullptr, -1};
}

// The root holds the capture, so hwnd is often not the popup under the pointer. The point is
// therefore taken to screen coordinates and looked up again through HitTest.
void Mouse(HWND hwnd, UINT message, LPARAM lParam) {
  // The GET_X_LPARAM and GET_Y_LPARAM macros keep the sign. Captured points left of or above the
  // window are negative.
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd, &screen);
  auto [popup, index] = HitTest(screen);
  const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
  const bool up = message == WM_LBUTTONUP || (message == WM_RBUTTONUP && (g_tracking->flags & TPM_RIGHTBUTTON));
  if (!popup) {
    // Only a press outside the menu cancels it. Moves and releases outside are ignored.
    if (down) Finish(0);
    return;
  }
  PopupState* s = Popups::Get(popup);
  if (!s) return;
  if (message == WM_MOUSEMOVE || down) {
    SetHot(popup, *s, index);
    if (index >= 0 && (Data(s->menu)->items[static_cast<std::size_t>(index)].flags & MF_POPUP)) OpenSubmenu(popup, *s, index);
    else if (index >= 0) CloseFrom(LevelOf(popup) + 1);
  }
  if (down) g_tracking->pressed = true;
  // A release counts only after a press inside the menu. Otherwise letting go of the click that
  // opened the menu could choose the item that happens to lie under the pointer.
  if (up && g_tracking->pressed && index >= 0) {
    const MenuItem& item = Data(s->menu)->items[static_cast<std::size_t>(index)];
    if (Enabled(item) && !(item.flags & MF_POPUP)) Finish(static_cast<UINT>(item.id));
  }
}

// Keys act on the deepest open popup, whichever popup window received them.
void Key(UINT key) {
  HWND popup = g_tracking->popups.back();
  PopupState* s = Popups::Get(popup);
  MenuData* data = s ? Data(s->menu) : nullptr;
  if (!data) return;
  const int count = static_cast<int>(data->items.size());
  switch (key) {
    case VK_UP:
    case VK_DOWN: {
      const int step = key == VK_UP ? -1 : 1;
      int index = s->hot;
      for (int n = 0; n < count; ++n) {
        // Wraps at both ends. With 5 items and nothing highlighted, Up gives (5 - 1 + 5) % 5 = 4
        // and Down gives (-1 + 1 + 5) % 5 = 0. The loop goes on past separators and stops after
        // count steps, so it ends even if no item is selectable.
        index = ((index < 0 && step < 0 ? count : index) + step + count) % count;
        if (Selectable(data->items[static_cast<std::size_t>(index)])) break;
      }
      SetHot(popup, *s, index);
      break;
    }
    case VK_RIGHT:
      if (s->hot >= 0) {
        OpenSubmenu(popup, *s, s->hot);
        // A new last popup means that the submenu opened. The nested call then goes to that popup
        // and highlights its first selectable item.
        if (g_tracking->popups.back() != popup) Key(VK_DOWN);
      }
      break;
    case VK_LEFT:
      // The size test keeps the root open on Left. Escape on the root cancels the menu instead.
      if (g_tracking->popups.size() > 1) CloseFrom(g_tracking->popups.size() - 1);
      break;
    case VK_ESCAPE:
      if (g_tracking->popups.size() > 1) CloseFrom(g_tracking->popups.size() - 1);
      else Finish(0);
      break;
    case VK_RETURN:
    case VK_SPACE:
      if (s->hot < 0) break;
      // Enter or Space on a submenu item opens it just as Right does, since such an item has no
      // command to return.
      if (data->items[static_cast<std::size_t>(s->hot)].flags & MF_POPUP) Key(VK_RIGHT);
      else if (Enabled(data->items[static_cast<std::size_t>(s->hot)]))
        Finish(static_cast<UINT>(data->items[static_cast<std::size_t>(s->hot)].id));
      break;
    default: break;
  }
}

// For the control probe: "item L,T,R,B ENABLED TEXT" per item, on the screen.
void ProbeItems(HWND popup, const PopupState& s, ProbeRows& rows) {
  const MenuData* data = Data(s.menu);
  if (!data) return;
  RECT window;
  GetWindowRect(popup, &window);
  const auto rects = ItemRects(popup, *data);
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    const MenuItem& item = data->items[i];
    if (!Selectable(item)) continue;
    // The popup is created without a border style, so its window origin serves as the client
    // origin for these rectangles.
    const RECT screen = RectOffset(rects[i], window.left, window.top);
    rows.push_back({u"item", ProbeRect(screen), ProbeNumber(Enabled(item)), item.text});
  }
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  PopupState* s = Popups::Open(hwnd, message, wParam, lParam, answer);
  // A null state means that Open has already settled the message and its answer.
  if (s == nullptr) return answer;
  switch (message) {
    case WM_PAINT: PaintPopup(hwnd, *s); return 0;
    // PaintPopup fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PROBE_CONTENT:
      ProbeItems(hwnd, *s, *reinterpret_cast<ProbeRows*>(lParam));
      return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (g_tracking) Mouse(hwnd, message, lParam);
      return 0;
    case WM_KEYDOWN:
      if (g_tracking) Key(static_cast<UINT>(wParam));
      return 0;
    case WM_CAPTURECHANGED:
      // lParam names the window that gains the capture. Losing it to another popup of this menu is
      // fine, but losing it to a window outside the list cancels the menu. Only the root is
      // checked, as it is the one that holds the capture.
      if (g_tracking && !g_tracking->popups.empty() && hwnd == g_tracking->popups.front()) {
        HWND to = reinterpret_cast<HWND>(lParam);
        const auto& list = g_tracking->popups;
        if (std::find(list.begin(), list.end(), to) == list.end()) Finish(0);
      }
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// OpenPopup can create its window only after this class is registered.
void RegisterMenuClass() {
  ControlSupport::RegisterControlClass(kPopupClass, &PopupProc, 0, IDC_ARROW);
}

HMENU CreatePopupMenu() { return NewMenu(); }
BOOL IsMenu(HMENU menu) { return Data(menu) != nullptr; }

// Destroys the whole tree of submenus. The entry is erased before the recursion, so a menu reached
// a second time is no longer found and the recursion ends.
BOOL DestroyMenu(HMENU menu) {
  MenuData* data = Data(menu);
  if (!data) return FALSE;
  const std::vector<MenuItem> items = std::move(data->items);
  Menus().erase(reinterpret_cast<UINT_PTR>(menu));
  for (const MenuItem& item : items)
    if (item.flags & MF_POPUP) DestroyMenu(item.submenu);
  return TRUE;
}

// Inserts before the item found, or at the end for position -1 or a position past the last item.
// By command the match may lie in a submenu and the new item then goes there, while an unknown
// command fails.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCTSTR content) {
  MenuData* data = Data(menu);
  if (!data || ((flags & MF_POPUP) && !IsMenu(reinterpret_cast<HMENU>(newItem)))) return FALSE;
  std::size_t at = data->items.size();
  if (position != static_cast<UINT>(-1)) {
    Found found = Locate(menu, position, flags);
    if (found.menu) {
      data = found.menu;
      at = static_cast<std::size_t>(found.index);
    } else if (!(flags & MF_BYPOSITION)) {
      return FALSE;
    }
  }
  data->items.insert(data->items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, newItem, content));
  // With the default at index 2, an insertion at 1 or 2 moves it to 3 and one at 3 leaves it. The
  // value -1 stays, as it is below any position.
  if (data->defaultIndex >= static_cast<int>(at)) ++data->defaultIndex;
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, LPCTSTR content) {
  // MF_BYPOSITION has no effect on the stored item, because MakeItem masks it off.
  return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, newItem, content);
}

int GetMenuItemCount(HMENU menu) {
  MenuData* data = Data(menu);
  return data ? static_cast<int>(data->items.size()) : -1;
}

// Both a bad position and a submenu item give -1. A separator gives 0, whatever id it was inserted
// with.
UINT GetMenuItemID(HMENU menu, int position) {
  MenuData* data = Data(menu);
  if (!data || position < 0 || position >= static_cast<int>(data->items.size())) return static_cast<UINT>(-1);
  const MenuItem& item = data->items[static_cast<std::size_t>(position)];
  if (item.flags & MF_POPUP) return static_cast<UINT>(-1);
  return item.flags & MF_SEPARATOR ? 0 : static_cast<UINT>(item.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuData* data = Data(menu);
  if (!data || position < 0 || position >= static_cast<int>(data->items.size())) return nullptr;
  return data->items[static_cast<std::size_t>(position)].submenu;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Found found = Locate(menu, item, flags);
  if (!found.menu) return static_cast<UINT>(-1);
  const MenuItem& entry = found.menu->items[static_cast<std::size_t>(found.index)];
  UINT state = entry.flags;
  if (found.menu->defaultIndex == found.index) state |= MF_DEFAULT;
  // A submenu item packs its item count above the low byte of flags, so an enabled submenu of 3
  // items gives 0x310. The mask also drops MF_DEFAULT, which lies above that byte.
  if (entry.flags & MF_POPUP) state = (state & 0xFF) | (static_cast<UINT>(GetMenuItemCount(entry.submenu)) << 8);
  return state;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags) {
  Found found = Locate(menu, item, flags);
  if (!found.menu) return 0;
  const std::u16string& text = found.menu->items[static_cast<std::size_t>(found.index)].text;
  // Without a buffer the full length is returned, not counting the terminator, so a caller can
  // size one.
  if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
  // maxCount includes the terminator. A text of 10 characters with maxCount 5 copies 4 and returns
  // 4.
  const int n = std::min(static_cast<int>(text.size()), maxCount - 1);
  std::copy(text.begin(), text.begin() + n, buffer);
  buffer[n] = 0;
  return n;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  // check carries both the new check state and the MF_BYPOSITION bit that tells Locate how to read
  // item.
  Found found = Locate(menu, item, check);
  if (!found.menu) return static_cast<DWORD>(-1);
  UINT& flags = found.menu->items[static_cast<std::size_t>(found.index)].flags;
  const DWORD previous = flags & MF_CHECKED;
  flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  Found found = Locate(menu, item, enable);
  if (!found.menu) return -1;
  UINT& flags = found.menu->items[static_cast<std::size_t>(found.index)].flags;
  const BOOL previous = static_cast<BOOL>(flags & (MF_GRAYED | MF_DISABLED));
  // MF_ENABLED is 0, so passing it clears both bits. The old bits are returned, or -1 when the
  // item is not found.
  flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  MenuData* data = Data(menu);
  if (!data) return FALSE;
  if (item == static_cast<UINT>(-1)) {
    data->defaultIndex = -1;
    return TRUE;
  }
  Found found = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  // Locate also searches submenus by command, but defaultIndex refers to this menu's own list. A
  // match in a submenu is refused, and so is a miss, whose menu is null.
  if (found.menu != data) return FALSE;
  data->defaultIndex = found.index;
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT) {
  MenuData* data = Data(menu);
  if (!data || data->defaultIndex < 0) return static_cast<UINT>(-1);
  if (byPosition) return static_cast<UINT>(data->defaultIndex);
  return static_cast<UINT>(data->items[static_cast<std::size_t>(data->defaultIndex)].id);
}

// Runs one menu at a time and returns once it has closed. With TPM_RETURNCMD the result is the
// command id. Otherwise the command is posted to the owner and the result tells only whether there
// was one.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS*) {
  InitCommonControls();
  if (!IsMenu(menu) || g_tracking) return FALSE;
  Tracking tracking;
  tracking.owner = owner;
  tracking.flags = flags;
  if (auto answer = TakeModalAnswer()) {
    // A scripted choice: an enabled command item, or nothing.
    Found found = Locate(menu, static_cast<UINT>(answer->command), MF_BYCOMMAND);
    if (found.menu && answer->command != 0 && Enabled(found.menu->items[static_cast<std::size_t>(found.index)]))
      tracking.chosen = static_cast<UINT>(answer->command);
  } else {
    if (owner) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    // The owner's WM_INITMENUPOPUP handler may fill the menu or even destroy it, so the handle is
    // looked up again.
    if (!IsMenu(menu)) return FALSE;
    g_tracking = &tracking;
    HWND previousFocus = GetFocus();
    HWND root = OpenPopup(menu, x, y, flags);
    SetCapture(root);
    SetFocus(root);
    // The loop also ends when the owner window is destroyed, in which case chosen stays 0.
    RunUnansweredModal(root, [&] { return tracking.done || (owner && !IsWindow(owner)); });
    if (GetCapture() == root) ReleaseCapture();
    // This must come before g_tracking is cleared, since CloseFrom finds the popups through it.
    CloseFrom(0);
    g_tracking = nullptr;
    if (IsWindow(previousFocus)) SetFocus(previousFocus);
  }
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(tracking.chosen);
  // Posted rather than sent, so the owner handles the command after this call has torn down the
  // menu.
  if (tracking.chosen && owner && IsWindow(owner)) PostMessage(owner, WM_COMMAND, tracking.chosen, 0);
  return tracking.chosen != 0;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
