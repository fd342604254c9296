#pragma once
// The description of an object's class and the ids that go with it.

#include "platform/com/IDispatch.h"

constexpr IID IID_IProvideClassInfo = {0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
constexpr IID IID_IProvideClassInfo2 = {0xA6BC3AC0, 0xDBAA, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

// The id GetGUID gives for this kind: the default event interface.
constexpr DWORD GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

class IProvideClassInfo : public IUnknown {
public:
  virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

protected:
  ~IProvideClassInfo() = default;
};

class IProvideClassInfo2 : public IProvideClassInfo {
public:
  virtual HRESULT GetGUID(DWORD kind, GUID* guid) = 0;

protected:
  ~IProvideClassInfo2() = default;
};
