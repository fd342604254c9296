#pragma once
// Hooks for the class library on top of the window system.

#include "platform/win32/WinHandles.h"

// Called once, by the next CreateWindowEx on this thread, with the new
// handle before the window's first message (WM_NCCREATE).
using CreateHook = void (*)(HWND hwnd, void* context);
void SetCreateHook(CreateHook hook, void* context);

// The strips along the right and bottom edges that the window's own scroll
// bars take from its client area; a change sends WM_SIZE.
void SetScrollBarSpace(HWND hwnd, int right, int bottom);

// Marks a top-level window as running a modal loop for its owner.
void SetWindowModal(HWND hwnd, bool modal);

// Called at every turn of the loop once the windows have been presented
// (windows of other programs placed inside ours follow them then).
void SetPresentHook(void (*hook)());
