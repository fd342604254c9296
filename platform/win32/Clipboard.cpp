// The clipboard: CF_UNICODETEXT in a process-wide slot, shared with the
// desktop's clipboard through SDL when a display is present. Movable memory
// blocks are heap blocks with their size in front.

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/win32/Display.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinClipboard.h"

namespace {

// The handle given to callers is the address of this header, and the payload begins at data. The
// alignas puts the payload on a boundary that suits ordinary types, so a caller may store any such
// structure in it. The array length of 1 is nominal: GlobalAlloc reserves the real length behind
// it.
struct Block {
  SIZE_T size;
  alignas(std::max_align_t) unsigned char data[1];
};

Block* BlockOf(HANDLE memory) { return static_cast<Block*>(memory); }

// Owns the blocks in data. The destructor uses std::free directly, the same release GlobalFree
// performs.
struct ClipboardState {
  ~ClipboardState() {
    for (auto& [format, memory] : data) std::free(memory);
  }
  bool open = false;
  std::map<UINT, HANDLE> data;
};

// Built on first use, so it does not depend on the initialization order of other static objects.
ClipboardState& Board() {
  static ClipboardState board;
  return board;
}

// Handles that callers still hold from GetClipboardData dangle after this.
void FreeAll() {
  for (auto& [format, memory] : Board().data) GlobalFree(memory);
  Board().data.clear();
}

// Without a display or SDL's video subsystem the clipboard stays inside the process.
bool Shared() { return !Display::Instance().IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO); }

// The terminator is counted and copied too: "ab" takes 6 bytes.
HANDLE TextBlock(const std::u16string& text) {
  HANDLE memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  auto* out = static_cast<char16_t*>(GlobalLock(memory));
  std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

// The result depends on GMEM_ZEROINIT alone among the flags. A request for 0 bytes still reserves
// one, while GlobalSize reports 0.
HANDLE GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto* block = static_cast<Block*>(std::malloc(offsetof(Block, data) + (bytes ? bytes : 1)));
  if (!block) return nullptr;
  block->size = bytes;
  if (flags & GMEM_ZEROINIT) std::memset(block->data, 0, bytes);
  return block;
}

LPVOID GlobalLock(HANDLE memory) { return memory ? BlockOf(memory)->data : nullptr; }
// No lock count is kept; a block stays at one address from allocation to release.
BOOL GlobalUnlock(HANDLE memory) { return memory != nullptr; }
SIZE_T GlobalSize(HANDLE memory) { return memory ? BlockOf(memory)->size : 0; }

HANDLE GlobalFree(HANDLE memory) {
  std::free(memory);
  return nullptr;
}

// One opener at a time: a second call fails until CloseClipboard. The window is not recorded.
BOOL OpenClipboard(HWND) {
  if (Board().open) return FALSE;
  Board().open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!Board().open) return FALSE;
  Board().open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!Board().open) return FALSE;
  FreeAll();
  return TRUE;
}

// On success the board owns the block and the caller must not free it. When the call returns null,
// ownership stays with the caller.
HANDLE SetClipboardData(UINT format, HANDLE memory) {
  if (!Board().open || !memory) return nullptr;
  auto& slot = Board().data[format];
  // Setting the same handle again must not free the block that is about to be stored.
  if (slot && slot != memory) GlobalFree(slot);
  slot = memory;
  if (format == CF_UNICODETEXT && Shared()) {
    // The pointer carries no length, so the block must hold a zero-terminated string.
    const auto* text = static_cast<const char16_t*>(GlobalLock(memory));
    SDL_SetClipboardText(Utf8FromUtf16(text).c_str());
  }
  return memory;
}

HANDLE GetClipboardData(UINT format) {
  if (!Board().open) return nullptr;
  if (format == CF_UNICODETEXT && Shared() && SDL_HasClipboardText()) {
    char* utf8 = SDL_GetClipboardText();
    const std::u16string text = Utf16FromUtf8(utf8 ? utf8 : "");
    SDL_free(utf8);
    // Each read of desktop text replaces the stored block, so a handle from an earlier call for
    // this format is freed here. Copy the text before asking again.
    auto& slot = Board().data[format];
    if (slot) GlobalFree(slot);
    slot = TextBlock(text);
  }
  // Reached directly for other formats, or when the desktop has no text; then the process's own
  // last block is the answer.
  auto it = Board().data.find(format);
  return it == Board().data.end() ? nullptr : it->second;
}

// Unlike the data calls, this works while the clipboard is closed.
BOOL IsClipboardFormatAvailable(UINT format) {
  if (format == CF_UNICODETEXT && Shared() && SDL_HasClipboardText()) return TRUE;
  return Board().data.count(format) != 0;
}
