/*
 * Declares calls bound at run time. A caller turns a member's name into a DISPID with
 * GetIDsOfNames, then passes that id to Invoke with the arguments packed in a DISPPARAMS; a
 * failure inside the member can be described in an EXCEPINFO.
 */
#pragma once
// Automation: members found by name and reached by id.

#include "platform/com/IUnknown.h"
#include "platform/com/OleAuto.h"
#include "platform/win32/WinNls.h"

constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

using DISPID = LONG;
constexpr DISPID DISPID_UNKNOWN = -1;
// Separate bits, so one Invoke can allow several kinds: method or property get is 1 | 2 = 3.
constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);

struct DISPPARAMS {
  // Arguments are stored last first: for f(a, b), rgvarg[0] holds b and rgvarg[1] holds a.
  VARIANT* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
};

// Type descriptions are never offered here.
class ITypeInfo;

class IDispatch : public IUnknown {
public:
  // The number of type descriptions offered (0 or 1).
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID reserved, LPWSTR* names, UINT count, LCID locale, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* parameters,
                         VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;

protected:
  ~IDispatch() = default;
};
