#pragma once
// The object the program's web pages reach as their "external" object. It
// answers one property: a name beginning as "xxyyzz" does gives id 12345,
// whose value is "Wibble". Release never deletes it: the application does.

#include "platform/com/IDispatch.h"

class CImpIDispatch : public IDispatch {
public:
  static constexpr DISPID DISPID_WIBBLE = 12345;

  CImpIDispatch() = default;
  virtual ~CImpIDispatch() = default;
  CImpIDispatch(const CImpIDispatch&) = delete;
  CImpIDispatch& operator=(const CImpIDispatch&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID reserved, LPWSTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;

  int GetReferenceCount() const { return m_nReferences; }

private:
  int m_nReferences = 0;
};
