#pragma once
// Cordwain's own resources: the module they are embedded in and the ids of
// its dialog templates.

#include "platform/win32/WinTypes.h"
#include "platform/win32/WinHandles.h"

namespace CordwainResource {

constexpr UINT IDD_INFORMATION = 100;
constexpr UINT IDD_NUMBER_EDIT = 101;
constexpr UINT IDD_STRING_EDIT = 102;
constexpr UINT IDD_TREASURE = 103;
constexpr UINT IDD_BROWSER = 104;

HINSTANCE Module();

}  // namespace CordwainResource
