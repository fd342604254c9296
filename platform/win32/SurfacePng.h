#pragma once
// Writes pictures to PNG files for inspection and tests.

#include <string>

#include "platform/win32/Surface.h"
#include "platform/win32/WinHandles.h"

// The whole surface, alpha kept. False when the file cannot be written.
bool WriteSurfacePng(const Surface& surface, const std::string& path);
// A window as it shows on its top-level surface, opaque.
bool WriteWindowPng(HWND hwnd, const std::string& path);
