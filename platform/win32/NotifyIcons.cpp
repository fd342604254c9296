// Shell_NotifyIconW: the icons of the program's windows, each docked in the
// desktop's tray through an X11TrayIcon when the display is X11.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Display.h"
#include "platform/win32/GdiBitmap.h"
#include "platform/win32/GdiObject.h"
#include "platform/win32/InputRouter.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/NotifyIconTip.h"
#include "platform/win32/NotifyIcons.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinNotifyIcon.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/X11TrayIcon.h"

namespace {

// One icon, identified by the pair of hwnd and id. `tray` stays null when the display is not X11;
// the icon is still recorded and can be modified or deleted.
struct NotifyIcon {
  HWND hwnd;
  UINT id;
  UINT callback = 0;
  std::u16string tip;
  std::unique_ptr<X11TrayIcon> tray;
  // The last press, for double clicks.
  unsigned pressedButton = 0;
  unsigned long pressedAt = 0;
  // A press held back until another window's capture had ended; its
  // release waits behind it.
  unsigned deferredButton = 0;
};

// Held by unique_ptr so that a NotifyIcon keeps its address when the vector grows.
std::vector<std::unique_ptr<NotifyIcon>>& Icons() {
  static std::vector<std::unique_ptr<NotifyIcon>> icons;
  return icons;
}

NotifyIcon* Find(HWND hwnd, UINT id) {
  for (const auto& icon : Icons()) {
    if (icon->hwnd == hwnd && icon->id == id) return icon.get();
  }
  return nullptr;
}

// Translates a pointer event to the mouse message the window expects and updates the double-click
// state. Leave must be filtered out before this call, as Deliver does.
UINT MouseMessage(NotifyIcon& icon, const TrayPointer& pointer) {
  if (pointer.kind == TrayPointer::Kind::Move) return WM_MOUSEMOVE;
  const UINT down = pointer.button == 3 ? WM_RBUTTONDOWN : pointer.button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  // Each button's messages are numbered down, up, double click in a row: WM_LBUTTONDOWN 0x201,
  // WM_LBUTTONUP 0x202, WM_LBUTTONDBLCLK 0x203. Hence +1 here and +2 below.
  if (pointer.kind == TrayPointer::Kind::Release) return down + 1;
  // With a double-click time of 500 ms, presses at 1000 and 1300 make a double click. Clearing
  // pressedButton then makes a third press count as a new first one.
  if (icon.pressedButton == pointer.button && pointer.time - icon.pressedAt <= GetDoubleClickTime()) {
    icon.pressedButton = 0;
    return down + 2;
  }
  icon.pressedButton = pointer.button;
  icon.pressedAt = pointer.time;
  return down;
}

// Sends the window its callback message with the icon id as wParam and the mouse message as
// lParam. The icon is looked up again because it may have been deleted while the task waited.
void Report(HWND hwnd, UINT id, const TrayPointer& pointer) {
  NotifyIcon* icon = Find(hwnd, id);
  if (icon == nullptr) return;
  // Cleared before SendMessage, because the callback may open a menu with its own loop; a release
  // handled there would otherwise keep being posted again.
  if (pointer.kind == TrayPointer::Kind::Press && pointer.button == icon->deferredButton) icon->deferredButton = 0;
  const UINT message = MouseMessage(*icon, pointer);
  if (icon->callback != 0) SendMessage(hwnd, icon->callback, id, message);
}

// In order with the input and messages before it: a press that opened a
// menu has its capture in place when the release is handled.
void Deliver(HWND hwnd, UINT id, const TrayPointer& pointer) {
  NotifyIcon* icon = Find(hwnd, id);
  if (icon == nullptr) return;
  if (pointer.kind == TrayPointer::Kind::Move && GetCapture() == nullptr) {
    NotifyIconPointerRests(icon->tip, POINT{pointer.rootX, pointer.rootY});
  } else {
    HideNotifyIconTip();
  }
  if (pointer.kind == TrayPointer::Kind::Leave) return;
  // The release may already be queued ahead of the held press's Report task. Posting it again puts
  // it behind that task, so the window hears of the press first.
  if (pointer.kind == TrayPointer::Kind::Release && pointer.button == icon->deferredButton) {
    PostTaskToUiThread([hwnd, id, pointer] { Deliver(hwnd, id, pointer); });
    return;
  }
  // While a window has the capture, moves and releases are dropped here; only a press goes
  // further.
  if (GetCapture() != nullptr) {
    // A press ends the capture (an open menu closes) and is told once the
    // capturing window's loop has unwound, so that it may open a new menu;
    // it starts no double click with the press before.
    if (pointer.kind == TrayPointer::Kind::Press) {
      ReleaseCapture();
      icon->deferredButton = pointer.button;
      icon->pressedButton = 0;
      PostTaskToUiThread([hwnd, id, pointer] { Report(hwnd, id, pointer); });
    }
    return;
  }
  Report(hwnd, id, pointer);
}

// Takes pointer events from the tray icon and posts them to Deliver. The task carries hwnd and id,
// not a NotifyIcon pointer, because NIM_DELETE may free the icon before it runs.
void OnPointer(HWND hwnd, UINT id, const TrayPointer& pointer) {
  InputRouter::Instance().PointerElsewhere(POINT{pointer.rootX, pointer.rootY});
  PostTaskToUiThread([hwnd, id, pointer] { Deliver(hwnd, id, pointer); });
}

void ShowPicture(NotifyIcon& icon, HICON picture) {
  const auto bitmap = GdiObject::FindAs<GdiBitmap>(reinterpret_cast<HGDIOBJ>(picture), OBJ_BITMAP);
  if (!bitmap || !icon.tray) return;
  PixelView view = bitmap->View();
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(bitmap->Width()) * static_cast<std::size_t>(bitmap->Height()));
  // Copies row by row, so the tray gets exactly width times height pixels without gaps: a 4 by 2
  // bitmap gives 8.
  for (int y = 0; y < bitmap->Height(); ++y) pixels.insert(pixels.end(), view.Row(y), view.Row(y) + bitmap->Width());
  icon.tray->SetPicture(bitmap->Width(), bitmap->Height(), std::move(pixels));
}

// Changes only the fields whose flag is set, so NIM_MODIFY with NIF_TIP alone keeps the callback
// and picture.
void Apply(NotifyIcon& icon, const NOTIFYICONDATAW& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callback = data.uCallbackMessage;
  if (data.uFlags & NIF_TIP) {
    // The search stops at the array's 128 elements, so a tip that fills it without a terminator is
    // taken whole.
    const std::size_t length = std::find(data.szTip, data.szTip + 128, u'\0') - data.szTip;
    icon.tip.assign(data.szTip, length);
    if (icon.tray) icon.tray->SetTip(Utf8FromUtf16(icon.tip));
  }
  if (data.uFlags & NIF_ICON) ShowPicture(icon, data.hIcon);
}

}  // namespace

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
  if (data == nullptr) return FALSE;
  NotifyIcon* icon = Find(data->hWnd, data->uID);
  switch (message) {
    case NIM_ADD: {
      // A second icon with the same window and id is refused, as is one for a window that does not
      // exist.
      if (icon != nullptr || !IsWindow(data->hWnd)) return FALSE;
      auto added = std::make_unique<NotifyIcon>();
      added->hwnd = data->hWnd;
      added->id = data->uID;
      // The tray must exist before Apply, which passes the tip and picture on to it; a picture
      // given without a tray is not kept.
      if (Display::Instance().OnX11()) {
        const HWND hwnd = data->hWnd;
        const UINT id = data->uID;
        added->tray = std::make_unique<X11TrayIcon>([hwnd, id](const TrayPointer& pointer) { OnPointer(hwnd, id, pointer); });
      }
      Apply(*added, *data);
      Icons().push_back(std::move(added));
      return TRUE;
    }
    case NIM_MODIFY:
      if (icon == nullptr) return FALSE;
      Apply(*icon, *data);
      return TRUE;
    case NIM_DELETE:
      if (icon == nullptr) return FALSE;
      // The tip window is shared and may be showing this icon's text, so it is hidden before the
      // icon goes.
      HideNotifyIconTip();
      Icons().erase(std::remove_if(Icons().begin(), Icons().end(),
                                   [icon](const auto& held) { return held.get() == icon; }),
                    Icons().end());
      return TRUE;
    default:
      return FALSE;
  }
}

// Drops every icon of one window together with its tray object; a window without icons leaves the
// list unchanged.
void DeleteNotifyIconsOf(HWND hwnd) {
  Icons().erase(std::remove_if(Icons().begin(), Icons().end(), [hwnd](const auto& held) { return held->hwnd == hwnd; }),
                Icons().end());
}
