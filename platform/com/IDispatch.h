#pragma once
// Automation: members found by name. The controls of this layer expose no
// members, so only the look-ups are declared.

#include "platform/com/IUnknown.h"

constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

using DISPID = LONG;
using LCID = DWORD;
constexpr DISPID DISPID_UNKNOWN = -1;

class IDispatch : public IUnknown {
public:
  // The number of type descriptions offered (0 or 1).
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetIDsOfNames(REFIID reserved, LPWSTR* names, UINT count, LCID locale, DISPID* ids) = 0;

protected:
  ~IDispatch() = default;
};
