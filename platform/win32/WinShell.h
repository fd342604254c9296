#pragma once
// Opening a web address in the user's browser. Only "http://" and
// "https://" addresses are opened (with xdg-open, not waited for); every
// other text is refused with a result of 2 (file not found). A result above
// 32 means it was handed to the browser.

#include <functional>
#include <string_view>

#include "platform/win32/WinHandles.h"

// Verb must be null or "open" in any case; parameters and directory must be null.
HINSTANCE ShellExecuteW(HWND hwnd, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int show);
// The check ShellExecuteW applies.
bool IsWebAddress(LPCTSTR text);
// Where accepted web addresses go instead of the browser (tests watch the
// program open them); an empty function gives them to the browser again.
void SetWebAddressOpener(std::function<void(std::u16string_view address)> opener);
