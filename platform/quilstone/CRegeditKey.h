#pragma once
// A registry key below the program's key,
// HKEY_CURRENT_USER\Software\<company>\<program>, which SetMainKeyName
// names once at start-up. The object closes its key when it goes.

#include "platform/win32/WinRegistry.h"

class CRegeditKey {
public:
  CRegeditKey() = default;
  ~CRegeditKey();
  CRegeditKey(const CRegeditKey&) = delete;
  CRegeditKey& operator=(const CRegeditKey&) = delete;

  static void SetMainKeyName(LPCTSTR company, LPCTSTR program);
  // "Software\<company>\<program>"; empty before SetMainKeyName.
  static std::u16string GetMainKeyName();

  // Opens the sub-key of the program's key ("" or null: the program's key
  // itself; "UserInfo\1001" for a key further down), made when missing and
  // create is true. Closes the key held before. False before
  // SetMainKeyName.
  bool OpenRegKey(LPCTSTR subKey, bool create);
  void CloseRegKey();

  bool WriteValue(LPCTSTR name, LPCTSTR text);
  bool WriteValue(LPCTSTR name, DWORD value);
  bool WriteBinary(LPCTSTR name, const void* data, DWORD size);

  // A string value, cut to count - 1 characters and a NUL; false (and an
  // empty buffer) when it is missing or not a string.
  bool GetString(LPCTSTR name, LPTSTR buffer, DWORD count) const;
  // A DWORD value, or the default when it is missing or of another type.
  DWORD GetValue(LPCTSTR name, DWORD defaultValue) const;
  // A binary value of exactly size bytes.
  bool GetBinary(LPCTSTR name, void* data, DWORD size) const;

  // The name of the sub-key at index (name order), cut to count - 1
  // characters; false past the last one.
  bool EnumItemString(DWORD index, LPTSTR name, DWORD count) const;

  bool DeleteValue(LPCTSTR name);
  // Deletes the sub-key with everything below it.
  bool RecurseDeleteKey(LPCTSTR subKey);

private:
  HKEY m_hRegKey = nullptr;
};
