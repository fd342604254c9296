#pragma once
// Reads PNG data into surfaces; writes pictures to PNG files for inspection
// and tests.

#include <cstddef>
#include <string>

#include "platform/win32/Surface.h"
#include "platform/win32/WinHandles.h"

// PNG bytes as B, G, R, A pixels (not premultiplied); false for bad data or
// more than maxPixels pixels. hasAlpha: whether the file holds alpha.
bool ReadSurfacePng(const void* data, std::size_t size, long long maxPixels, Surface* out, bool* hasAlpha);
// The whole surface, alpha kept. False when the file cannot be written.
bool WriteSurfacePng(const Surface& surface, const std::string& path);
// A window as it shows on its top-level surface, opaque.
bool WriteWindowPng(HWND hwnd, const std::string& path);
