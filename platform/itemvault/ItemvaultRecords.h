#pragma once
// What an item of the catalogue tells of its picture.

#include "platform/win32/WinHandles.h"
#include "platform/win32/WinTypes.h"

// The pictures of an item in a resource module: a strip of four button
// cells (normal, hover, pressed, disabled) and a small picture.
struct tagPropertyImage {
  HINSTANCE hResInstance;
  LPCTSTR pszButtonImage;
  LPCTSTR pszSmallImage;
};

// The size of a button cell and of the small picture.
constexpr int PROPERTY_BUTTON_SIZE = 120;
constexpr int PROPERTY_SMALL_SIZE = 40;
// The empty button's picture in the catalogue's module.
inline constexpr const char16_t* PROPERTY_DEFAULT_IMAGE = u"PROPERTY_DEFAULT";
