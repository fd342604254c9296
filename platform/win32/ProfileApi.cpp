/*
 * Reads and writes ini settings through Windows-style profile calls. Calls without a file name go
 * to the program's own ini file, while the private ones turn their file name into a path first.
 * Each call loads the whole file afresh into a ProfileFile, so no values are kept between calls,
 * and a write saves the file again under the same lock. Reads yield an optional text, from which a
 * number or a text is made, with the default standing in for a missing entry.
 */
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/win32/ProfileFile.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinProfile.h"

namespace {

// Every read-modify-write of a profile in this process, one at a time.
std::mutex& ProfileMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// A name without any slash lands in the settings folder: "b.ini" gains the folder, but "a\b.ini"
// becomes "a/b.ini" and is used as it stands.
std::string PathOf(LPCTSTR fileName) {
  std::string path = Utf8FromUtf16(fileName ? std::u16string_view(fileName) : std::u16string_view());
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path.find('/') == std::string::npos ? GetSettingsFolder() + "/" + path : path;
}

std::optional<std::u16string> ReadValue(const std::string& path, LPCTSTR section, LPCTSTR key) {
  if (section == nullptr || key == nullptr) return std::nullopt;
  ProfileFile file;
  const std::lock_guard<std::mutex> lock(ProfileMutex());
  if (!file.Load(path)) return std::nullopt;
  return file.GetValue(section, key);
}

BOOL WriteValue(const std::string& path, LPCTSTR section, LPCTSTR key, LPCTSTR value) {
  if (section == nullptr) return FALSE;
  ProfileFile file;
  // Held from load to save, so that two threads setting different keys cannot each write back a
  // copy without the other's change.
  const std::lock_guard<std::mutex> lock(ProfileMutex());
  // NOTE: a file that exists but cannot be read is not overwritten.
  if (!file.Load(path)) return FALSE;
  // Null means removal here: a null key drops the section, a null value the key. An empty value is
  // stored.
  if (key == nullptr) {
    file.RemoveSection(section);
  } else if (value == nullptr) {
    file.RemoveKey(section, key);
  } else {
    file.SetValue(section, key, value);
  }
  return file.Save(path) ? TRUE : FALSE;
}

// The default serves only a missing entry. Reading stops at the first character that is no digit,
// so "12px" gives 12 and "abc" gives 0.
UINT IntOf(const std::optional<std::u16string>& value, INT defaultValue) {
  if (!value) return static_cast<UINT>(defaultValue);
  std::size_t at = 0;
  const bool negative = !value->empty() && (*value)[0] == u'-';
  if (!value->empty() && ((*value)[0] == u'-' || (*value)[0] == u'+')) ++at;
  long long number = 0;
  for (; at < value->size() && (*value)[at] >= u'0' && (*value)[at] <= u'9'; ++at) {
    // Once the number reaches 2^32 further digits are skipped, which keeps it from overflowing
    // long long.
    if (number < 0x100000000LL) number = number * 10 + ((*value)[at] - u'0');
  }
  return static_cast<UINT>(negative ? -number : number);
}

DWORD CopyOut(const std::u16string& text, LPTSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  // One place is kept for the closing zero: "hello" with size 4 is cut to "hel" and returns 3.
  const DWORD count = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
  text.copy(buffer, count);
  buffer[count] = 0;
  return count;
}

std::u16string TextOr(const std::optional<std::u16string>& value, LPCTSTR defaultText) {
  if (value) return *value;
  // Only the default loses its trailing spaces; a stored value is returned as the file's parser
  // left it.
  std::u16string text = defaultText ? defaultText : u"";
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

}  // namespace

std::string GetHomeFolder() {
  std::string home = Environment("HOME");
  if (home.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid())) home = entry->pw_dir ? entry->pw_dir : "";
  }
  return home;
}

std::string GetSettingsFolder() {
  const std::string own = Environment("KESTRIMO_CONFIG_DIR");
  if (!own.empty()) return own;
  const std::string xdg = Environment("XDG_CONFIG_HOME");
  // A relative path is passed over, as it would change with the current directory.
  if (!xdg.empty() && xdg[0] == '/') return xdg + "/kestrimo";
  return GetHomeFolder() + "/.config/kestrimo";
}

std::string GetProgramProfilePath() { return GetSettingsFolder() + "/kestrimo.ini"; }

UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName) {
  return IntOf(ReadValue(PathOf(fileName), section, key), defaultValue);
}

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName) {
  return CopyOut(TextOr(ReadValue(PathOf(fileName), section, key), defaultText), buffer, size);
}

BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName) {
  return WriteValue(PathOf(fileName), section, key, value);
}

UINT GetProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue) {
  return IntOf(ReadValue(GetProgramProfilePath(), section, key), defaultValue);
}

DWORD GetProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText, LPTSTR buffer, DWORD size) {
  return CopyOut(GetProfileText(section, key, defaultText), buffer, size);
}

std::u16string GetProfileText(LPCTSTR section, LPCTSTR key, LPCTSTR defaultText) {
  return TextOr(ReadValue(GetProgramProfilePath(), section, key), defaultText);
}

BOOL WriteProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value) {
  return WriteValue(GetProgramProfilePath(), section, key, value);
}

BOOL WriteProfileInt(LPCTSTR section, LPCTSTR key, INT value) {
  const std::u16string text = Utf16FromUtf8(std::to_string(value));
  return WriteProfileString(section, key, text.c_str());
}
