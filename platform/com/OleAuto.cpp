/*
 * Allocates, measures and frees length-prefixed strings, and resets the variants that may own one.
 * A BSTR points just past a UINT byte count, so SysStringLen and SysFreeString step back by that
 * much and work only on pointers from SysAllocString.
 */
#include "platform/com/OleAuto.h"

#include <cstring>
#include <new>

BSTR SysAllocString(const WCHAR* text) {
  if (!text) return nullptr;
  std::size_t length = 0;
  while (text[length]) ++length;
  // The byte length, then the characters and a NUL.
  auto* block = static_cast<BYTE*>(::operator new(sizeof(UINT) + (length + 1) * sizeof(WCHAR), std::nothrow));
  if (!block) return nullptr;
  // The NUL is not counted: u"abc" stores 6, and SysStringLen gives 3.
  const UINT bytes = UINT(length * sizeof(WCHAR));
  std::memcpy(block, &bytes, sizeof(UINT));
  auto* characters = reinterpret_cast<WCHAR*>(block + sizeof(UINT));
  std::memcpy(characters, text, (length + 1) * sizeof(WCHAR));
  return characters;
}

void SysFreeString(BSTR text) {
  if (text) ::operator delete(reinterpret_cast<BYTE*>(text) - sizeof(UINT));
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  UINT bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const BYTE*>(text) - sizeof(UINT), sizeof(UINT));
  return bytes / sizeof(WCHAR);
}

void VariantInit(VARIANT* value) {
  if (value) *value = VARIANT{};
}

HRESULT VariantClear(VARIANT* value) {
  if (!value) return E_POINTER;
  // Reads vt, so the variant must have been initialised before.
  if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
  *value = VARIANT{};
  return S_OK;
}
