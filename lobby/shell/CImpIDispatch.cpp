/*
 * Gives scripts an object with one readable property. GetIDsOfNames turns the property's name into
 * DISPID_WIBBLE, and Invoke answers that id with a string. The reference count is kept but
 * controls nothing.
 */
#include "lobby/shell/CImpIDispatch.h"

HRESULT CImpIDispatch::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr)
    return E_POINTER;
  if (iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CImpIDispatch::AddRef() { return ULONG(++m_nReferences); }

ULONG CImpIDispatch::Release() { return ULONG(--m_nReferences); }

HRESULT CImpIDispatch::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }

HRESULT CImpIDispatch::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT CImpIDispatch::GetIDsOfNames(REFIID, LPWSTR* names, UINT count, LCID locale, DISPID* ids) {
  if (count != 0 && (names == nullptr || ids == nullptr))
    return E_POINTER;
  HRESULT result = S_OK;
  for (UINT i = 0; i < count; ++i) {
    int length = 0;
    // At most three characters are compared, with the first three of "xxyyzz", so "xxyabc" is
    // known and "xxz" is not. A null name stays unknown.
    while (names[i] != nullptr && length < 3 && names[i][length] != 0)
      ++length;
    const bool known = names[i] != nullptr &&
                       CompareStringW(locale, NORM_IGNOREWIDTH, names[i], length, u"xxyyzz", 3) == CSTR_EQUAL;
    ids[i] = known ? DISPID_WIBBLE : DISPID_UNKNOWN;
    // The loop goes on, so each name gets its id even if an earlier one was unknown.
    if (!known)
      result = DISP_E_UNKNOWNNAME;
  }
  return result;
}

HRESULT CImpIDispatch::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                              UINT*) {
  // Other members and other kinds of call also return S_OK, but leave the result untouched.
  if (member == DISPID_WIBBLE && (flags & DISPATCH_PROPERTYGET) != 0 && result != nullptr) {
    VariantClear(result);
    result->vt = VT_BSTR;
    // The string is newly allocated and passes to the caller, who frees it with the variant.
    result->bstrVal = SysAllocString(u"Wibble");
  }
  return S_OK;
}
