#pragma once
// The registry calls the client makes. Keys and values live in one per-user
// text file, "registry.txt" in the settings folder (GetSettingsFolder);
// every change rewrites it atomically. HKEY_LOCAL_MACHINE is kept in the
// same per-user file: the stand-in has no machine-wide store. Key and value
// names compare without case (ASCII letters). Supported value types:
// REG_SZ, REG_DWORD and REG_BINARY.

#include <cstdint>
#include <string>

#include "platform/win32/WinKernel.h"
#include "platform/win32/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using LSTATUS = LONG;
using REGSAM = DWORD;

inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_WRITE_FAULT = 29;
constexpr LSTATUS ERROR_MORE_DATA = 234;
constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
constexpr LSTATUS ERROR_KEY_DELETED = 1018;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The file that holds the registry.
std::string GetRegistryFilePath();

// A handle needs KEY_SET_VALUE for value changes and deletions; reading
// needs nothing. The class, security and last-write-time arguments are not
// used (pass null).
LSTATUS RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR keyClass, DWORD options, REGSAM access,
                       LPVOID security, PHKEY result, DWORD* disposition);
LSTATUS RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
// REG_SZ data is UTF-16 and ends at its first NUL; REG_DWORD data is 4 bytes.
LSTATUS RegSetValueEx(HKEY key, LPCTSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// With a null data pointer only the type and the size are given; a buffer
// too small gives ERROR_MORE_DATA and the size needed. REG_SZ comes back
// with its NUL.
LSTATUS RegQueryValueEx(HKEY key, LPCTSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LSTATUS RegDeleteValue(HKEY key, LPCTSTR name);
// Refuses (ERROR_ACCESS_DENIED) a key that still has sub-keys.
LSTATUS RegDeleteKey(HKEY key, LPCTSTR subKey);
// Deletes the sub-key with everything below it.
LSTATUS RegDeleteTree(HKEY key, LPCTSTR subKey);
// Sub-keys in name order. nameCount holds the buffer's size in characters
// and receives the name's length without its NUL.
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameCount, DWORD* reserved, LPTSTR keyClass,
                     DWORD* classCount, LPVOID lastWriteTime);
