#pragma once
// The clipboard and the movable memory blocks it holds, in the USER32 and
// KERNEL32 manner. Text is CF_UNICODETEXT; with a display the text is
// shared with the desktop's clipboard, headless it stays in the process.

#include "platform/win32/WinHandles.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

HANDLE GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HANDLE memory);
BOOL GlobalUnlock(HANDLE memory);
SIZE_T GlobalSize(HANDLE memory);
HANDLE GlobalFree(HANDLE memory);

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes the memory block over.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// The block stays the clipboard's; valid until the clipboard changes.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
