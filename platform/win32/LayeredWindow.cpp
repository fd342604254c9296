/*
 * Gives layered windows their look by software blending. UpdateLayeredWindow optionally moves or
 * sizes the window, copies the source bitmap into a premultiplied picture kept on the window, then
 * has Compose blend it over the surfaces of the windows below. Compose writes the result to the
 * window's own surface and widens the area to present, while the picture stays unblended, so any
 * part can be composed again when something beneath changes. ClearAt and OpaqueRuns read the
 * picture's alpha and need a window for which HasPicture holds.
 */
#include "platform/win32/LayeredWindow.h"

#include "platform/win32/DeviceContext.h"
#include "platform/win32/Display.h"
#include "platform/win32/GdiBitmap.h"
#include "platform/win32/WindowManager.h"

namespace {

// Every byte of a premultiplied pixel scaled by alpha / 255.
DWORD Scaled(DWORD pixel, BYTE alpha) {
  if (alpha == 0xFF) return pixel;
  DWORD out = 0;
  // Adding 127 before the division rounds to the nearest value: a byte of 200 at alpha 128 gives
  // (25600 + 127) / 255 = 100.
  for (int shift = 0; shift < 32; shift += 8) out |= (((pixel >> shift) & 0xFF) * alpha + 127) / 255 << shift;
  return out;
}

// A premultiplied pixel over another.
DWORD Over(DWORD top, DWORD under) {
  const BYTE alpha = BYTE(top >> 24);
  if (alpha == 0xFF) return top;
  // The lower pixel keeps the share the top one leaves free. For 0x80404040 over 0xFFFFFFFF that
  // is 127 per byte, so the alpha becomes 128 + 127 = 255 and each colour 64 + 127 = 191.
  const DWORD rest = Scaled(under, BYTE(0xFF - alpha));
  DWORD out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Premultiplied colours fit a byte here; the limit catches a source whose colour exceeds its
    // alpha, which would otherwise carry into the next channel.
    const DWORD sum = ((top >> shift) & 0xFF) + ((rest >> shift) & 0xFF);
    out |= (sum > 0xFF ? 0xFF : sum) << shift;
  }
  return out;
}

// What shows at a screen point among the windows below the layered one
// (topmost first): the topmost one there, else nothing.
DWORD Beneath(const std::vector<const Window*>& below, LONG x, LONG y) {
  // Stops at the first window that covers the point, without blending further down; the result is
  // that window's surface as it stands.
  for (const Window* w : below) {
    const int wx = x - w->rect.left, wy = y - w->rect.top;
    if (w->surface->Contains(wx, wy)) return w->surface->At(wx, wy);
  }
  return 0;
}

}  // namespace

namespace LayeredWindow {

bool HasPicture(const Window* window) {
  return window && !window->parent && (window->exStyle & WS_EX_LAYERED) != 0 && window->layeredPicture != nullptr;
}

bool ClearAt(const Window* window, int x, int y) {
  const Surface& picture = *window->layeredPicture;
  return !picture.Contains(x, y) || (picture.At(x, y) >> 24) == 0;
}

void Compose(Window* layered, const RECT& screenArea) {
  if (!HasPicture(layered) || !layered->surface || layered->surface->Width() == 0) return;
  const RECT part = RectIntersect(screenArea, layered->rect);
  if (RectEmpty(part)) return;
  std::vector<const Window*> below;
  const auto& tops = WindowManager::Instance().TopLevels();
  bool under = false;
  // Walks from the topmost window down, so the windows met after the layered one lie below it and
  // are collected topmost first, as Beneath expects. Hidden, minimised and empty ones are left
  // out.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (*it == layered) {
      under = true;
    } else if (under && (*it)->visible && !(*it)->iconic && (*it)->surface && (*it)->surface->Width() > 0) {
      below.push_back(*it);
    }
  }
  const Surface& picture = *layered->layeredPicture;
  Surface& surface = *layered->surface;
  for (LONG y = part.top; y < part.bottom; ++y) {
    const int wy = y - layered->rect.top;
    for (LONG x = part.left; x < part.right; ++x) {
      const int wx = x - layered->rect.left;
      if (!surface.Contains(wx, wy)) continue;
      // After a resize the picture may be smaller than the surface; points beyond it count as
      // clear and show what lies beneath.
      const DWORD top = picture.Contains(wx, wy) ? picture.At(wx, wy) : 0;
      surface.At(wx, wy) = (top >> 24) == 0xFF ? top : Over(top, Beneath(below, x, y));
    }
  }
  // The part is in screen coordinates but presentArea is relative to the window, hence the shift
  // by the window's origin.
  layered->presentArea = RectUnion(layered->presentArea, RectOffset(part, -layered->rect.left, -layered->rect.top));
}

// Alpha values of 0, 9, 9, 0, 5 in a row give the runs 1 to 3 and 4 to 5, right edges excluded.
// Partly transparent pixels belong to a run.
std::vector<RECT> OpaqueRuns(const Window* layered) {
  std::vector<RECT> runs;
  const Surface& picture = *layered->layeredPicture;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width();) {
      if ((picture.At(x, y) >> 24) == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < picture.Width() && (picture.At(x, y) >> 24) != 0) ++x;
      runs.push_back(RECT{start, y, x, y + 1});
    }
  }
  return runs;
}

}  // namespace LayeredWindow

BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* dest, SIZE* size, HDC source, POINT* sourcePoint, COLORREF,
                         BLENDFUNCTION* blend, DWORD flags) {
  WindowManager& wm = WindowManager::Instance();
  Window* w = wm.Get(hwnd);
  if (!w || w->parent || (w->exStyle & WS_EX_LAYERED) == 0) return FALSE;
  if ((flags & ~(ULW_ALPHA | ULW_OPAQUE)) != 0 || ((flags & ULW_ALPHA) != 0 && blend == nullptr)) return FALSE;
  if (dest || size) {
    const UINT keep = (dest ? 0 : SWP_NOMOVE) | (size ? 0 : SWP_NOSIZE);
    SetWindowPos(hwnd, nullptr, dest ? dest->x : 0, dest ? dest->y : 0, size ? size->cx : 0, size ? size->cy : 0,
                 keep | SWP_NOZORDER | SWP_NOACTIVATE);
    // Moving or sizing may run window procedures that destroy the window, so the pointer is looked
    // up again.
    w = wm.Get(hwnd);
    if (!w) return FALSE;
  }
  if (source) {
    DeviceContext* dc = DeviceContext::Find(source);
    if (!dc || !dc->IsMemory() || !dc->Attributes().bitmap) return FALSE;
    const PixelView from = dc->Attributes().bitmap->View();
    const POINT origin = sourcePoint ? *sourcePoint : POINT{0, 0};
    auto picture = std::make_unique<Surface>(w->Width(), w->Height());
    const bool alpha = (flags & ULW_ALPHA) != 0;
    for (int y = 0; y < picture->Height(); ++y) {
      for (int x = 0; x < picture->Width(); ++x) {
        if (!from.Contains(origin.x + x, origin.y + y)) continue;
        DWORD pixel = from.At(origin.x + x, origin.y + y);
        // Without per-pixel alpha the source's top byte means nothing, so the pixel is made opaque
        // before the constant alpha scales it.
        if (!alpha || (blend->AlphaFormat & AC_SRC_ALPHA) == 0) pixel |= 0xFF000000u;
        picture->At(x, y) = alpha ? Scaled(pixel, blend->SourceConstantAlpha) : pixel;
      }
    }
    // The picture is replaced only once it is fully built; the failed checks above leave the old
    // one in place.
    w->layeredPicture = std::move(picture);
  }
  // Also reached without a source, so a call that only moves the window blends its existing
  // picture over the new surroundings.
  if (LayeredWindow::HasPicture(w)) {
    LayeredWindow::Compose(w, w->rect);
    Display::Instance().ShapeChanged(w);
  }
  return TRUE;
}
