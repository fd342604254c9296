#pragma once
// Resources embedded into each deliverable at build time (see
// cmake/EmbedResources.cmake): found by module, type and numeric id or
// name. A module handle is the deliverable's; a null module searches the
// program's module first, then every other.

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinResourceId.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = HANDLE;

// Constants with internal linkage: inline variables would be unique symbols,
// and a library holding one can never be unloaded.
const LPCWSTR RT_CURSOR = MAKEINTRESOURCEW(1);
const LPCWSTR RT_BITMAP = MAKEINTRESOURCEW(2);
const LPCWSTR RT_ICON = MAKEINTRESOURCEW(3);
const LPCWSTR RT_DIALOG = MAKEINTRESOURCEW(5);
const LPCWSTR RT_STRING = MAKEINTRESOURCEW(6);
const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);
const LPCWSTR RT_GROUP_CURSOR = MAKEINTRESOURCEW(12);
const LPCWSTR RT_GROUP_ICON = MAKEINTRESOURCEW(14);

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// The module of a deliverable by its name ("Stonewick" or "Stonewick.dll");
// null when no such module is loaded, the program's module for a null name.
HMODULE GetModuleHandleW(LPCWSTR name);

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
inline HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) { return FindResourceW(module, name, type); }
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies string id into buffer (cut to size - 1 units, NUL-ended) and
// returns its length; 0 when missing. With size 0, buffer receives a
// pointer to the read-only text.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size);

// A bitmap resource as a 32-bit top-down bitmap.
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
inline HBITMAP LoadBitmap(HINSTANCE module, LPCWSTR name) { return LoadBitmapW(module, name); }
// IMAGE_BITMAP: from a resource, or a .bmp file with LR_LOADFROMFILE;
// LR_CREATEDIBSECTION gives a bottom-up DIB section. IMAGE_ICON: as
// LoadIcon, or a .png file with LR_LOADFROMFILE. cx, cy are ignored.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
inline HANDLE LoadImage(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  return LoadImageW(module, name, type, cx, cy, flags);
}

// Icons: a resource of the "icon" folder is a PNG with alpha. The handle is
// a 32-bit bitmap of premultiplied pixels; null for a missing or bad icon.
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
inline HICON LoadIcon(HINSTANCE module, LPCWSTR name) { return LoadIconW(module, name); }
BOOL DestroyIcon(HICON icon);

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
// Blends the icon over dc at its own size, or at width by height when both
// are given. step and flickerFreeBrush are not used.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
