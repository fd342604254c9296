/*
 * Keeps one static snapshot of other programs' X11 windows and hands out handles that encode a
 * position in it. Enumeration refills the snapshot under a new serial; lookup and activation
 * decode a handle and accept it only if its serial is the current one, so enumeration comes first.
 */
#include "platform/win32/ForeignWindows.h"

#include <cstdint>

#include "platform/win32/Display.h"
#include "platform/win32/Utf.h"
#include "platform/win32/X11Desktop.h"

namespace {

// The window table's handles have generations below 0x8000; these have the
// top bit set, so the two never meet.
constexpr std::uintptr_t kForeignTag = 0x8000;

struct Snapshot {
  std::uintptr_t serial = 0;
  std::vector<ForeignWindow> windows;
};

Snapshot& Current() {
  static Snapshot snapshot;
  return snapshot;
}

}  // namespace

std::vector<HWND> EnumerateForeignWindows() {
  Snapshot& snapshot = Current();
  // The serial wraps within 15 bits, so it cannot disturb the tag bit.
  snapshot.serial = (snapshot.serial + 1) & 0x7FFF;
  snapshot.windows.clear();
  std::vector<HWND> handles;
  if (!Display::Instance().OnX11()) return handles;
  for (const X11TopLevel& top : X11OtherTopLevels()) {
    snapshot.windows.push_back(ForeignWindow{Utf16FromUtf8(top.title), Utf16FromUtf8(top.className)});
    // The low 16 bits hold a one-based index: serial 3 and the first window give 0x80030001.
    const std::uintptr_t value = ((kForeignTag | snapshot.serial) << 16) | snapshot.windows.size();
    handles.push_back(reinterpret_cast<HWND>(value));
  }
  return handles;
}

const ForeignWindow* FindForeignWindow(HWND hwnd) {
  const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
  const Snapshot& snapshot = Current();
  if ((value >> 16) != (kForeignTag | snapshot.serial)) return nullptr;
  const std::size_t index = value & 0xFFFF;
  return index >= 1 && index <= snapshot.windows.size() ? &snapshot.windows[index - 1] : nullptr;
}

bool ActivateForeignWindow(HWND hwnd) {
  if (!FindForeignWindow(hwnd)) return false;
  return X11ActivateOther((reinterpret_cast<std::uintptr_t>(hwnd) & 0xFFFF) - 1);
}
