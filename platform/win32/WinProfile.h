#pragma once
// Profile (ini) files in the Windows manner, UTF-8 on disk. The program
// profile is "kestrimo.ini" in the user's settings folder:
// $KESTRIMO_CONFIG_DIR when set, else $XDG_CONFIG_HOME/kestrimo, else
// ~/.config/kestrimo. A private profile name without a folder lives in the
// settings folder too; "\" in names counts as "/". Every write replaces the
// file atomically. A null section or key reads as missing; writing a null
// value removes the key, a null key the whole section.

#include <cstddef>
#include <string>

#include "platform/win32/WinTypes.h"

std::string GetSettingsFolder();
// A profile or registry file larger than this is not read, and so never
// written over: its keys read as missing and writes to it fail.
constexpr std::size_t MAX_SETTINGS_FILE_BYTES = 1 << 20;
// The user's home folder: $HOME, else the password database's entry.
std::string GetHomeFolder();
std::string GetProgramProfilePath();

// The value's leading decimal integer (0 when it has none), or the default
// when the key is missing.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName);
// Copies at most size - 1 characters and a NUL; returns the number copied.
DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName);
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName);

UINT GetProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue);
DWORD GetProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, LPTSTR buffer, DWORD size);
BOOL WriteProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value);
BOOL WriteProfileInt(LPCTSTR section, LPCTSTR key, INT value);
// The whole value of the program profile, without a buffer's limit.
std::u16string GetProfileText(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText);
