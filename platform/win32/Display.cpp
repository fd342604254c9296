#include "platform/win32/Display.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/win32/Clock.h"
#include "platform/win32/GdiRegion.h"
#include "platform/win32/InputRouter.h"
#include "platform/win32/LayeredWindow.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/WindowManager.h"
#include "platform/win32/X11Desktop.h"
#include "platform/win32/X11Connection.h"

namespace {

constexpr int kHeadlessWidth = 1920;
constexpr int kHeadlessHeight = 1080;
// With a display the X connection wakes the loop; this cap only guards
// against events that SDL queued out of sight.
constexpr int kDisplaySleepCapMs = 250;
// How long focus changes may trail the activation that asked for them.
constexpr Uint32 kFocusSettleMs = 1000;

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string FromUtf8(const char* text) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    char32_t c = *p;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) c = (c << 6) | (*p & 0x3F);
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

UINT VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    default: return 0;
  }
}

UINT Button(Uint8 button) {
  return button == SDL_BUTTON_RIGHT ? VK_RBUTTON : button == SDL_BUTTON_MIDDLE ? VK_MBUTTON : VK_LBUTTON;
}

SDL_SystemCursor SystemCursor(int id) {
  switch (id) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

SDL_Window* SdlWindow(const Window* window) { return window ? static_cast<SDL_Window*>(window->presenter) : nullptr; }

// Windows without WS_CAPTION draw their caption themselves, or have none.
bool Captioned(const Window* window) { return (window->style & WS_CAPTION) == WS_CAPTION; }

// Menus, drop-down lists and tips: shown over everything, never managed. A
// layered tool window shows a picture that goes with its owner (the soft
// edge of a dialog): it is managed and stacks with the owner, under the
// boxes the owner opens.
bool IsPopup(const Window* window) {
  return (window->exStyle & (WS_EX_TOOLWINDOW | WS_EX_LAYERED)) == WS_EX_TOOLWINDOW &&
         (window->style & WS_POPUP) != 0 && !Captioned(window);
}

bool Unactivated(const Window* window) { return (window->exStyle & WS_EX_NOACTIVATE) != 0; }

// An owned window is transient for its owner, shown or not yet.
void LinkOwners(Window* window) {
  WindowManager& wm = WindowManager::Instance();
  SDL_Window* sdl = SdlWindow(window);
  if (SDL_Window* owner = SdlWindow(wm.Get(window->owner))) SDL_SetWindowModalFor(sdl, owner);
  for (Window* top : wm.TopLevels()) {
    if (top->owner == window->handle && top->presenter) SDL_SetWindowModalFor(SdlWindow(top), sdl);
  }
}

Window* FromSdlId(Uint32 id) {
  SDL_Window* sdl = SDL_GetWindowFromID(id);
  if (!sdl) return nullptr;
  return WindowManager::Instance().Get(static_cast<HWND>(SDL_GetWindowData(sdl, "hwnd")));
}

POINT ScreenPoint(Uint32 windowId, int x, int y) {
  Window* w = FromSdlId(windowId);
  if (!w) return POINT{x, y};
  return POINT{w->rect.left + x, w->rect.top + y};
}

}  // namespace

namespace {

// Every top-level window hears of a new work area, as from the system.
void TellWorkAreaChanged() {
  for (Window* top : WindowManager::Instance().TopLevels()) {
    PostMessage(top->handle, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  }
}

}  // namespace

Display& Display::Instance() {
  static Display display;
  return display;
}

bool Display::Start() {
  if (m_started) return !m_headless;
  m_started = true;
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return false;
  // Only a display shows windows: SDL would fall back to drawing off screen
  // when the one named cannot be opened. SDL_VIDEODRIVER still decides.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  // Finished surfaces are copied to the window as they are: no renderer,
  // so no OpenGL stack is loaded.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Termination signals are the window system's own (TerminationSignals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click on an inactive window activates it and is a click as well; SDL
  // would drop a press that comes right after the window manager's focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  m_headless = false;
  SDL_StartTextInput();
  // Their X events give the pointer's screen points (PointerAt) and the
  // times of the buttons.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  if (OnX11()) X11WatchWorkArea(&TellWorkAreaChanged);
  return true;
}

bool Display::Usable(std::string& name) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && std::string(driver) == "dummy") return true;
  if (!IsHeadless()) return true;
  const char* named = EnvSet("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
  name = named != nullptr ? named : "";
  return false;
}

bool Display::IsHeadless() {
  Start();
  return m_headless;
}

bool Display::OnX11() {
  if (IsHeadless()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string(driver) == "x11";
}

bool Display::FramesWindows() { return OnX11() && X11WindowManagerRuns(); }

int Display::ScreenWidth() {
  SDL_Rect bounds;
  return !IsHeadless() && SDL_GetDisplayBounds(0, &bounds) == 0 ? bounds.w : kHeadlessWidth;
}

int Display::ScreenHeight() {
  SDL_Rect bounds;
  return !IsHeadless() && SDL_GetDisplayBounds(0, &bounds) == 0 ? bounds.h : kHeadlessHeight;
}

RECT Display::WorkArea() {
  SDL_Rect bounds;
  if (!IsHeadless() && SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
    return RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
  }
  return RECT{0, 0, ScreenWidth(), ScreenHeight()};
}

void Display::WindowChanged(Window* window) {
  if (IsHeadless() || window->parent) return;
  SDL_Window* sdl = SdlWindow(window);
  if (!sdl) {
    if (!window->visible) return;
    Uint32 flags = SDL_WINDOW_HIDDEN | (Captioned(window) ? 0 : SDL_WINDOW_BORDERLESS);
    if (IsPopup(window)) flags |= SDL_WINDOW_POPUP_MENU;
    if ((window->exStyle & WS_EX_TOOLWINDOW) != 0) flags |= SDL_WINDOW_SKIP_TASKBAR;
    sdl = SDL_CreateWindow(ToUtf8(window->text).c_str(), window->rect.left, window->rect.top,
                           std::max(window->Width(), 1), std::max(window->Height(), 1), flags);
    if (!sdl) return;
    SDL_SetWindowData(sdl, "hwnd", window->handle);
    window->presenter = sdl;
    if (m_eventFd < 0) m_eventFd = X11ConnectionFd(sdl);
    LinkOwners(window);
    X11SetClass(sdl, ToUtf8(window->className).c_str());
    if (Unactivated(window)) X11RefuseFocus(sdl);
    if (window->modal) X11SetModal(sdl, true);
    ShapeChanged(window);
  }
  const bool bordered = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS) == 0;
  if (bordered != Captioned(window)) SDL_SetWindowBordered(sdl, Captioned(window) ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowTitle(sdl, ToUtf8(window->text).c_str());
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &w, &h);
  if (x != window->rect.left || y != window->rect.top) SDL_SetWindowPosition(sdl, window->rect.left, window->rect.top);
  if (w != window->Width() || h != window->Height()) {
    SDL_SetWindowSize(sdl, std::max(window->Width(), 1), std::max(window->Height(), 1));
  }
  // A hidden window leaves the screen even when it was minimized first.
  if (!window->visible) {
    SDL_HideWindow(sdl);
    if (OnX11()) X11KeepKeyboardReachable();
  } else if (window->iconic) {
    // Asked of the window manager once the loop turn is over: a window
    // that is hidden in the same turn is never iconified and then withdrawn
    // at once, which a window manager can leave unmappable.
    window->minimizeNeeded = true;
  } else {
    // Shown again after a minimize, it comes back from the task bar first.
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdl);
    SDL_ShowWindow(sdl);
    window->presentNeeded = true;
  }
}

void Display::WindowActivated(Window* window) {
  SDL_Window* sdl = SdlWindow(window);
  if (!sdl || !window->visible || window->iconic) return;
  SDL_RaiseWindow(sdl);
  Restack();
  // Without a window manager nobody else moves the keyboard focus.
  if (SDL_GetKeyboardFocus() != sdl) SDL_SetWindowInputFocus(sdl);
  m_focusRequest = window->handle;
  m_focusRequestTicks = SDL_GetTicks();
}

void Display::Restack() {
  if (IsHeadless()) return;
  for (Window* top : WindowManager::Instance().TopLevels()) {
    if (top->presenter && top->visible && !top->iconic) X11RaiseWindow(SdlWindow(top));
  }
}

void Display::ModalChanged(Window* window) {
  if (SDL_Window* sdl = SdlWindow(window)) X11SetModal(sdl, window->modal);
}

void Display::FlashWindow(Window* window) {
  if (SDL_Window* sdl = SdlWindow(window)) SDL_FlashWindow(sdl, SDL_FLASH_BRIEFLY);
}

void Display::WindowDestroyed(Window* window) {
  if (SDL_Window* sdl = SdlWindow(window)) {
    SDL_DestroyWindow(sdl);
    // The keyboard's window went with it.
    if (OnX11()) X11KeepKeyboardReachable();
  }
  window->presenter = nullptr;
}

void Display::ShapeChanged(Window* window) {
  SDL_Window* sdl = SdlWindow(window);
  if (!sdl) return;
  std::vector<RECT> parts;
  if (LayeredWindow::HasPicture(window)) {
    parts = LayeredWindow::OpaqueRuns(window);
  } else if (window->region) {
    if (auto region = GdiRegion::Find(window->region)) parts = region->Area().Rects();
  } else {
    X11SetShape(sdl, nullptr);
    return;
  }
  std::vector<X11Box> boxes;
  for (const RECT& r : parts) boxes.push_back(X11Box{r.left, r.top, r.right - r.left, r.bottom - r.top});
  X11SetShape(sdl, &boxes);
}

void Display::Present(Window* window, const RECT& area) {
  SDL_Window* sdl = SdlWindow(window);
  if (sdl && window->minimizeNeeded) {
    window->minimizeNeeded = false;
    if (window->visible && window->iconic) {
      SDL_MinimizeWindow(sdl);
      return;
    }
  }
  if (!sdl || !window->surface || window->surface->Width() == 0 || window->surface->Height() == 0) return;
  Surface& surface = *window->surface;
  // On X11 the surface goes to the server as it is; SDL's window surface
  // would hold a second copy of every window's picture.
  const RECT part = RectIntersect(area, RECT{0, 0, surface.Width(), surface.Height()});
  if (RectEmpty(part)) return;
  if (X11PutPicture(sdl, surface.Data(), surface.Pitch(), part.left, part.top, part.right, part.bottom)) return;
  SDL_Surface* target = SDL_GetWindowSurface(sdl);
  if (!target) return;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(surface.Data(), surface.Width(), surface.Height(), 32,
                                                           surface.Pitch(), SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(sdl);
}

void Display::SetCursor(int standardCursorId) {
  if (m_headless) return;
  static std::unordered_map<int, SDL_Cursor*> cursors;
  SDL_Cursor*& cursor = cursors[standardCursorId];
  if (!cursor) cursor = SDL_CreateSystemCursor(SystemCursor(standardCursorId));
  if (cursor) SDL_SetCursor(cursor);
}

void Display::SetPictureCursor(HCURSOR handle, const std::vector<DWORD>& pixels, int width, int height) {
  if (m_headless || width <= 0 || height <= 0) return;
  static std::unordered_map<HCURSOR, SDL_Cursor*> cursors;
  SDL_Cursor*& cursor = cursors[handle];
  if (!cursor) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<DWORD*>(pixels.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return;
    cursor = SDL_CreateColorCursor(picture, width / 2, height / 2);
    SDL_FreeSurface(picture);
  }
  if (cursor) SDL_SetCursor(cursor);
}

POINT Display::PointerAt(unsigned windowId, int x, int y, DWORD& time) {
  time = timeGetTime();
  if (!m_pointerKnown) return ScreenPoint(windowId, x, y);
  m_pointerKnown = false;
  time = m_pointerTime;
  return m_pointer;
}

bool Display::PumpEvents() {
  if (!m_started || m_headless) return false;
  InputRouter& input = InputRouter::Instance();
  WindowManager& wm = WindowManager::Instance();
  bool any = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    any = true;
    switch (e.type) {
      case SDL_SYSWMEVENT: {
        int x = 0;
        int y = 0;
        unsigned long serverTime = 0;
        if (X11PointerEvent(e.syswm.msg, x, y, serverTime)) {
          m_pointer = POINT{x, y};
          m_pointerTime = m_eventClock.ProgramTime(static_cast<DWORD>(serverTime), timeGetTime());
          m_pointerKnown = true;
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        DWORD time = 0;
        input.MouseMove(PointerAt(e.motion.windowID, e.motion.x, e.motion.y, time));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        DWORD time = 0;
        const POINT at = PointerAt(e.button.windowID, e.button.x, e.button.y, time);
        input.MouseButton(Button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, at, time);
        break;
      }
      case SDL_MOUSEWHEEL:
        input.MouseWheel(static_cast<short>(e.wheel.y * WHEEL_DELTA), input.CursorPos());
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (UINT vk = VirtualKey(e.key.keysym.sym)) input.Key(vk, e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT:
        for (char16_t unit : FromUtf8(e.text.text)) input.Text(unit);
        break;
      case SDL_WINDOWEVENT: {
        Window* w = FromSdlId(e.window.windowID);
        if (!w) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            PostMessage(w->handle, WM_CLOSE, 0, 0);
            break;
          case SDL_WINDOWEVENT_MOVED:
            SetWindowPos(w->handle, nullptr, e.window.data1, e.window.data2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            SetWindowPos(w->handle, nullptr, 0, 0, e.window.data1, e.window.data2,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            w->presentNeeded = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Menus, drop-down lists and tips never take the activation:
            // a drop-down list that did would close itself as it opens.
            if (IsPopup(w)) break;
            // A window that is only a picture of its owner's hands it on.
            if (Unactivated(w)) w = wm.Get(w->owner);
            if (!w) break;
            // Focus events the display sent before the last activation are stale.
            if (m_focusRequest && SDL_GetTicks() - m_focusRequestTicks < kFocusSettleMs) {
              if (w->handle != m_focusRequest) break;
              m_focusRequest = nullptr;
            }
            // A window under a modal one hands the activation on to it.
            while (!w->enabled) {
              Window* owned = wm.TopOwned(w);
              if (!owned) break;
              w = owned;
            }
            wm.Activate(w);
            break;
          case SDL_WINDOWEVENT_LEAVE:
            input.MouseMove(POINT{-32000, -32000});
            break;
          default:
            break;
        }
        break;
      }
      default:
        break;
    }
  }
  return any;
}

int Display::EventFd() { return m_headless ? -1 : m_eventFd; }

int Display::MaxSleepMs() { return m_headless ? -1 : kDisplaySleepCapMs; }
