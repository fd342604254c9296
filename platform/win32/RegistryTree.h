#pragma once
// The registry's keys and values in memory, and their text form. A key is
// named by its path: the root's name and the key names below it joined by
// "\" ("HKEY_CURRENT_USER\Software\Brightwold"). Names compare without case
// (ASCII letters) and keep the spelling they were made with. The two roots
// always exist.
//
// Text form, UTF-8, one statement a line:
//   key "HKEY_CURRENT_USER\Software\Brightwold"
//   value "InstallPath" sz "/home/me/.local/share/kestrimo"
//   value "LastUserID" dword 1001
//   value "Blob" binary "00ff10"
// Value lines belong to the key line above them. In quoted texts "%" and
// '"' and control characters are written as "%" and two hex digits. A line
// that does not parse (and the values under a bad key line) is skipped, so
// a damaged file loses only its damaged lines; "#" lines are comments.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/WinTypes.h"

class RegistryTree {
public:
  // type is REG_SZ (UTF-16 with its NUL), REG_DWORD (4 bytes) or REG_BINARY.
  struct Value {
    DWORD type = 0;
    std::vector<BYTE> data;
  };

  static bool IsRoot(std::u16string_view path);
  // The path of subKey below parent; empty segments of subKey are dropped.
  static std::u16string Join(std::u16string_view parent, std::u16string_view subKey);

  void Parse(std::string_view text);
  std::string Serialize() const;

  bool HasKey(std::u16string_view path) const;
  // Makes the key and the keys above it; false when it existed already.
  bool CreateKey(std::u16string_view path);
  // Deletes the key's values and every key below it; false when the key
  // does not exist.
  bool EmptyKey(std::u16string_view path);
  // Empties the key and deletes it (a root stays); false when it does not
  // exist.
  bool DeleteTree(std::u16string_view path);
  // Names of the direct sub-keys, in name order.
  std::vector<std::u16string> SubKeys(std::u16string_view path) const;

  // Null when the key or the value is missing.
  const Value* FindValue(std::u16string_view path, std::u16string_view name) const;
  // The key must exist.
  void SetValue(std::u16string_view path, std::u16string_view name, Value value);
  bool DeleteValue(std::u16string_view path, std::u16string_view name);

private:
  struct Key {
    std::u16string path;
    std::vector<std::pair<std::u16string, Value>> values;
  };
  static std::u16string Fold(std::u16string_view text);
  Key* Find(std::u16string_view path);
  const Key* Find(std::u16string_view path) const;
  void ParseLine(std::string_view line, Key*& current);

  // By folded path: a key sorts before the keys below it.
  std::map<std::u16string, Key> m_Keys;
};
