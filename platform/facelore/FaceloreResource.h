#pragma once
// The face library's own resources.

#include "platform/win32/WinHandles.h"

namespace FaceloreResource {

// The library's resource module ("Facelore").
HINSTANCE Module();

// The sheet of system faces: cells of 48 x 48, each face over two cell
// rows (the face, then its offline variant).
inline constexpr const char16_t* USER_FACE_IMAGE = u"USER_FACE_IMAGE";

// The face picker window, laid out in code.
constexpr UINT IDD_FACE_SELECT = 100;

}  // namespace FaceloreResource
