#pragma once
// The identities of the animated-picture control and its dual interface,
// which has no members beyond IDispatch.

#include "platform/com/IDispatch.h"

inline constexpr CLSID CLSID_OleImage = {0x2F8CF783, 0x16DC, 0x4B24, {0xA0, 0x46, 0x2B, 0x0D, 0x61, 0xA6, 0xAF, 0xA9}};
inline constexpr IID IID_IOleImage = {0x300E8ADA, 0xAC70, 0x4111, {0xBD, 0x19, 0xBB, 0x05, 0x9C, 0xCC, 0x1C, 0x56}};
// The event interface, which has no events.
inline constexpr IID DIID__IOleImageEvents = {0x62AAA53A, 0x6F3F, 0x46D3, {0xBA, 0xE4, 0x12, 0xBE, 0xE7, 0x08, 0xA4, 0xA0}};
// The type library VazadazuLib 1.0.
inline constexpr GUID LIBID_VazadazuLib = {0xBC1DBEB2, 0x3514, 0x4E05, {0xA0, 0x18, 0xE5, 0x2A, 0x76, 0x3F, 0xDC, 0xDF}};
inline constexpr const char16_t* kOleImageProgID = u"OleImage.OleImage.1";

class IOleImage : public IDispatch {
protected:
  ~IOleImage() = default;
};
