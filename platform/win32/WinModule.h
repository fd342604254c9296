#pragma once
// Modules opened by name at run time. "Name.dll" (or "Name") is the shared
// object "Name.so" in the program's folder; a name with a '/' is a path.
// The handle serves GetProcAddress and FreeLibrary only: resources are
// found through GetModuleHandleW.

#include "platform/win32/WinHandles.h"

#include <string>

using FARPROC = void (*)();

// The folder of the running program, without a trailing '/'; "." when it
// cannot be read.
std::string GetProgramFolder();

// Null when the module is missing or does not load.
HMODULE LoadLibraryW(LPCWSTR name);
// Null for a missing symbol or a handle that LoadLibraryW did not give.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Each LoadLibraryW needs one FreeLibrary; the last one unloads.
BOOL FreeLibrary(HMODULE module);
