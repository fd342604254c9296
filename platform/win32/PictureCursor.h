#pragma once
// Cursors that are pictures of a module (its "cursor" resources, PNG with
// alpha, the hot spot at the centre). One handle per module and name for
// the whole run, as the system shares loaded cursors.

#include <vector>

#include "platform/win32/WinHandles.h"

// Null when the module has no such cursor.
HCURSOR LoadPictureCursor(HINSTANCE module, LPCWSTR name);
// The picture of a picture cursor as straight-alpha ARGB rows from the top;
// false for any other handle.
bool PictureCursorPixels(HCURSOR cursor, std::vector<DWORD>& pixels, int& width, int& height);
