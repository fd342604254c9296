// Global hot keys: key grabs on the X server, reported as WM_HOTKEY.

#include "platform/win32/HotKeys.h"

#include <algorithm>
#include <vector>

#include "platform/win32/Display.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/X11Desktop.h"

namespace {

struct HotKey {
  HWND hwnd;
  int id;
  UINT modifiers;
  UINT virtualKey;
};

// The one table of registered keys. An entry is added only after its grab succeeded and leaves
// together with it.
std::vector<HotKey>& HotKeys() {
  static std::vector<HotKey> keys;
  return keys;
}

// Called by the X11 side for a grabbed key. The modifiers must match exactly, and WM_HOTKEY
// carries them in the low word of lParam and the key in the high word.
void Pressed(unsigned modifiers, unsigned virtualKey) {
  for (const HotKey& key : HotKeys()) {
    if (key.modifiers == modifiers && key.virtualKey == virtualKey) {
      PostMessage(key.hwnd, WM_HOTKEY, static_cast<WPARAM>(key.id),
                  MAKELPARAM(static_cast<WORD>(modifiers), static_cast<WORD>(virtualKey)));
    }
  }
}

}  // namespace

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey) {
  auto& keys = HotKeys();
  // Refuses both a reused id within one window and a combination that any window already holds, so
  // Pressed finds at most one entry.
  const bool taken = std::any_of(keys.begin(), keys.end(), [&](const HotKey& k) {
    return (k.hwnd == hwnd && k.id == id) || (k.modifiers == modifiers && k.virtualKey == virtualKey);
  });
  if (taken || !IsWindow(hwnd) || !Display::Instance().OnX11()) return FALSE;
  // The handler is in place before the grab, so a key pressed right after it has somewhere to go.
  X11SetKeyHandler(&Pressed);
  if (!X11GrabKey(modifiers, virtualKey)) return FALSE;
  keys.push_back(HotKey{hwnd, id, modifiers, virtualKey});
  return TRUE;
}

BOOL GlobalHotKeysOffered() { return Display::Instance().OnX11() ? TRUE : FALSE; }

BOOL UnregisterHotKey(HWND hwnd, int id) {
  auto& keys = HotKeys();
  const auto it = std::find_if(keys.begin(), keys.end(), [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
  if (it == keys.end()) return FALSE;
  X11UngrabKey(it->modifiers, it->virtualKey);
  keys.erase(it);
  return TRUE;
}

void UnregisterHotKeysOf(HWND hwnd) {
  // The ids are gathered first because UnregisterHotKey erases from the vector, which would
  // invalidate a loop running over it.
  std::vector<int> ids;
  for (const HotKey& key : HotKeys()) {
    if (key.hwnd == hwnd) ids.push_back(key.id);
  }
  for (int id : ids) UnregisterHotKey(hwnd, id);
}
