#pragma once
// The maker's component base: slot 0 releases the object, slot 1 answers
// an interface id for a version. Components are created by a creation
// function taking (interface id, version).

#include "platform/win32/Guid.h"

// The version every caller passes.
constexpr DWORD VER_IUnknownEx = 0x01010100;

// Byte 3 (highest) 1, byte 2 1, byte 0 0 and byte 1 at most 1.
constexpr bool InterfaceVersionCheck(DWORD version) {
  return ((version >> 24) & 0xFF) == 1 && ((version >> 16) & 0xFF) == 1 && (version & 0xFF) == 0 &&
         ((version >> 8) & 0xFF) <= 1;
}

constexpr GUID IID_IUnknownEx = {0x5FEEC21E, 0xDBF3, 0x46F0, {0x9F, 0x57, 0xD1, 0xCD, 0x71, 0x1C, 0x46, 0xDE}};

class IUnknownEx {
public:
  virtual void Release() = 0;
  virtual void* QueryInterface(REFGUID guid, DWORD version) = 0;

protected:
  // Objects go away through Release only.
  ~IUnknownEx() = default;
};
