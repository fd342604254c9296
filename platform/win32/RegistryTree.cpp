/*
 * Keeps the whole tree flat in one sorted map, so the keys below a key form one run of entries
 * that start with its folded path and a backslash; emptying a key and listing its sub-keys both
 * walk that run. Parse clears the map and hands the text line by line to ParseLine, which splits a
 * line with Tokens and adds values to the key named last. Serialize goes the other way through
 * Quote and ValueText. A root gets a map entry only when a value or a key line needs one, so Find
 * may return null for a root that HasKey reports as present.
 */
#include "platform/win32/RegistryTree.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/win32/Utf.h"
#include "platform/win32/WinRegistry.h"

namespace {

constexpr std::u16string_view ROOTS[] = {u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE"};
constexpr char HEX[] = "0123456789abcdef";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Escapes byte by byte after the change to UTF-8, so bytes from 0x80 up pass through unchanged. A
// line feed becomes "%0a", which keeps each statement on one line, and "50%" becomes "50%25".
std::string Quote(std::u16string_view text) {
  std::string out = "\"";
  for (const char c : Utf8FromUtf16(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '%' || c == '"') {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The line's tokens: bare words, and quoted texts (decoded, marked by a
// leading '"' in the result). Nothing when the line is malformed.
std::optional<std::vector<std::string>> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) return tokens;
    std::string token;
    if (line[at] == '"') {
      token = "\"";
      for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '%') {
          token += line[at];
          continue;
        }
        // Both hex digits must lie inside the line before they are read. "%41" gives 4 * 16 + 1 =
        // 65, the letter A; a "%4" that ends the line makes it malformed.
        if (at + 2 >= line.size()) return std::nullopt;
        const int high = HexDigit(line[at + 1]);
        const int low = HexDigit(line[at + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        token += static_cast<char>(high * 16 + low);
        at += 2;
      }
      if (at == line.size()) return std::nullopt;
      ++at;
      // A closing quote must be followed by a blank or the end of the line, so "a"b is malformed
      // and not two tokens.
      if (at < line.size() && line[at] != ' ' && line[at] != '\t') return std::nullopt;
    } else {
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '"') token += line[at++];
      if (at < line.size() && line[at] == '"') return std::nullopt;
    }
    tokens.push_back(std::move(token));
  }
}

bool IsQuoted(const std::string& token) { return !token.empty() && token[0] == '"'; }
std::u16string Unquoted(const std::string& token) { return Utf16FromUtf8(std::string_view(token).substr(1)); }

std::vector<BYTE> TextData(std::u16string_view text) {
  // The extra zero unit is the terminating NUL: "ab" gives (2 + 1) * 2 = 6 bytes, and an empty
  // text gives 2.
  std::vector<BYTE> data((text.size() + 1) * sizeof(char16_t), 0);
  if (!text.empty()) std::memcpy(data.data(), text.data(), text.size() * sizeof(char16_t));
  return data;
}

// Accepts data of any length: an odd last byte is dropped, the text ends at the first NUL, and
// data without a NUL is taken whole.
std::u16string TextOf(const std::vector<BYTE>& data) {
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
  const std::size_t end = text.find(u'\0');
  if (end != std::u16string::npos) text.resize(end);
  return text;
}

std::optional<RegistryTree::Value> ParseValue(const std::string& type, const std::string& token) {
  RegistryTree::Value value;
  if (type == "sz" && IsQuoted(token)) {
    value.type = REG_SZ;
    value.data = TextData(Unquoted(token));
  } else if (type == "dword" && !IsQuoted(token)) {
    DWORD number = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    // The number must fill the whole token and fit a DWORD: "12x" stops early at the x, and
    // "4294967296" is out of range. A minus sign is not accepted for an unsigned type.
    if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
    value.type = REG_DWORD;
    value.data.resize(sizeof number);
    std::memcpy(value.data.data(), &number, sizeof number);
  } else if (type == "binary" && IsQuoted(token) && token.size() % 2 == 1) {
    value.type = REG_BINARY;
    // Index 0 holds the quote mark, so the digits start at 1. The odd token size checked above
    // means they come in pairs and i + 1 stays in range: the mark and "00ff10" are 7 characters
    // and give 3 bytes.
    for (std::size_t i = 1; i < token.size(); i += 2) {
      const int high = HexDigit(token[i]);
      const int low = HexDigit(token[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      value.data.push_back(static_cast<BYTE>(high * 16 + low));
    }
  } else {
    return std::nullopt;
  }
  return value;
}

std::string ValueText(const RegistryTree::Value& value) {
  if (value.type == REG_SZ) return "sz " + Quote(TextOf(value.data));
  if (value.type == REG_DWORD) {
    DWORD number = 0;
    // Copies at most 4 bytes, so data of another length neither overruns the number nor is read
    // past its end; missing bytes count as zero.
    if (!value.data.empty()) std::memcpy(&number, value.data.data(), std::min(value.data.size(), sizeof number));
    return "dword " + std::to_string(number);
  }
  std::string hex = "binary \"";
  for (const BYTE b : value.data) {
    hex += HEX[b >> 4];
    hex += HEX[b & 0xF];
  }
  return hex + "\"";
}

// Wants a root first and no empty segment, which also rules out an empty path and a trailing
// backslash. CreateKey takes a path as it is, so text input has to pass here first.
bool ValidPath(std::u16string_view path) {
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t slash = path.find(u'\\', start);
    const std::u16string_view segment = path.substr(start, slash == std::u16string_view::npos ? slash : slash - start);
    if (segment.empty()) return false;
    if (first && !RegistryTree::IsRoot(segment)) return false;
    first = false;
    if (slash == std::u16string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

// Changes units in place and never the length, so an offset in a folded path is also right in the
// path as spelled. SubKeys depends on this.
std::u16string RegistryTree::Fold(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
  }
  return folded;
}

bool RegistryTree::IsRoot(std::u16string_view path) {
  for (const std::u16string_view root : ROOTS) {
    if (Fold(path) == Fold(root)) return true;
  }
  return false;
}

std::u16string RegistryTree::Join(std::u16string_view parent, std::u16string_view subKey) {
  std::u16string path(parent);
  std::size_t start = 0;
  while (start <= subKey.size()) {
    std::size_t slash = subKey.find(u'\\', start);
    if (slash == std::u16string_view::npos) slash = subKey.size();
    if (slash > start) path += u"\\" + std::u16string(subKey.substr(start, slash - start));
    start = slash + 1;
  }
  return path;
}

RegistryTree::Key* RegistryTree::Find(std::u16string_view path) {
  const auto found = m_Keys.find(Fold(path));
  return found == m_Keys.end() ? nullptr : &found->second;
}

const RegistryTree::Key* RegistryTree::Find(std::u16string_view path) const {
  const auto found = m_Keys.find(Fold(path));
  return found == m_Keys.end() ? nullptr : &found->second;
}

bool RegistryTree::HasKey(std::u16string_view path) const { return IsRoot(path) || Find(path) != nullptr; }

bool RegistryTree::CreateKey(std::u16string_view path) {
  if (HasKey(path)) return false;
  const std::size_t slash = path.rfind(u'\\');
  // Makes the parents first and stops at the first one that exists, at the latest at a root. Each
  // parent keeps the spelling used in this path.
  if (slash != std::u16string_view::npos) CreateKey(path.substr(0, slash));
  m_Keys.emplace(Fold(path), Key{std::u16string(path), {}});
  return true;
}

bool RegistryTree::EmptyKey(std::u16string_view path) {
  if (!HasKey(path)) return false;
  // The trailing backslash keeps siblings out: for "...\App" the run holds "...\App\x" but not
  // "...\Apple".
  const std::u16string below = Fold(path) + u"\\";
  for (auto it = m_Keys.lower_bound(below); it != m_Keys.end() && it->first.starts_with(below);) it = m_Keys.erase(it);
  // A root may exist without a map entry and then has no values to clear.
  if (Key* key = Find(path)) key->values.clear();
  return true;
}

bool RegistryTree::DeleteTree(std::u16string_view path) {
  if (!EmptyKey(path)) return false;
  if (!IsRoot(path)) m_Keys.erase(Fold(path));
  return true;
}

std::vector<std::u16string> RegistryTree::SubKeys(std::u16string_view path) const {
  std::vector<std::u16string> names;
  const std::u16string below = Fold(path) + u"\\";
  for (auto it = m_Keys.lower_bound(below); it != m_Keys.end() && it->first.starts_with(below); ++it) {
    // Another backslash after the prefix means a deeper key, which is passed over.
    if (it->first.find(u'\\', below.size()) == std::u16string::npos) {
      names.push_back(it->second.path.substr(below.size()));
    }
  }
  return names;
}

// The result points into the key's value list, so it holds only until that key's values are
// changed or the key is deleted.
const RegistryTree::Value* RegistryTree::FindValue(std::u16string_view path, std::u16string_view name) const {
  const Key* key = Find(path);
  if (key == nullptr) return nullptr;
  const std::u16string folded = Fold(name);
  for (const auto& [valueName, value] : key->values) {
    if (Fold(valueName) == folded) return &value;
  }
  return nullptr;
}

void RegistryTree::SetValue(std::u16string_view path, std::u16string_view name, Value value) {
  // CreateKey refuses roots because they count as existing, so a root's entry is made here when
  // its first value arrives. For any other missing key the call does nothing.
  if (IsRoot(path) && Find(path) == nullptr) m_Keys.emplace(Fold(path), Key{std::u16string(path), {}});
  Key* key = Find(path);
  if (key == nullptr) return;
  const std::u16string folded = Fold(name);
  for (auto& [valueName, existing] : key->values) {
    if (Fold(valueName) == folded) {
      existing = std::move(value);
      return;
    }
  }
  // New names go to the end, so values keep the order in which they were first set; a replaced
  // value keeps its place and the old spelling of its name.
  key->values.emplace_back(std::u16string(name), std::move(value));
}

bool RegistryTree::DeleteValue(std::u16string_view path, std::u16string_view name) {
  Key* key = Find(path);
  if (key == nullptr) return false;
  const std::u16string folded = Fold(name);
  for (auto it = key->values.begin(); it != key->values.end(); ++it) {
    if (Fold(it->first) == folded) {
      key->values.erase(it);
      return true;
    }
  }
  return false;
}

// Carries the key that value lines belong to from one call to the next in current. Map entries do
// not move when others are added, so the pointer stays good throughout a parse.
void RegistryTree::ParseLine(std::string_view line, Key*& current) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const auto tokens = Tokens(line);
  if (!tokens || tokens->empty() || (*tokens)[0].starts_with('#')) return;
  const std::vector<std::string>& t = *tokens;
  if (t[0] == "key") {
    // Cleared before the checks, so that values under a bad key line are not added to the key
    // before it.
    current = nullptr;
    if (t.size() != 2 || !IsQuoted(t[1])) return;
    const std::u16string path = Unquoted(t[1]);
    if (!ValidPath(path)) return;
    CreateKey(path);
    // Only a root can still be missing here, since CreateKey does not add one. A repeated key line
    // finds the existing entry, and its values join those already there.
    if (Find(path) == nullptr) m_Keys.emplace(Fold(path), Key{path, {}});
    current = Find(path);
  } else if (t[0] == "value" && current != nullptr && t.size() == 4 && IsQuoted(t[1])) {
    const std::u16string name = Unquoted(t[1]);
    std::optional<Value> value = ParseValue(t[2], t[3]);
    // The first of repeated names counts.
    if (value && FindValue(current->path, name) == nullptr) current->values.emplace_back(name, std::move(*value));
  }
}

void RegistryTree::Parse(std::string_view text) {
  m_Keys.clear();
  Key* current = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ParseLine(text.substr(start, end - start), current);
    start = end + 1;
  }
}

std::string RegistryTree::Serialize() const {
  std::string text = "# Kestrimo registry: each key line is followed by the key's values.\n";
  for (const auto& [folded, key] : m_Keys) {
    // An empty root is left out because it exists without being written. Other empty keys are
    // written, or they would be lost.
    if (IsRoot(key.path) && key.values.empty()) continue;
    text += "\nkey " + Quote(key.path) + "\n";
    for (const auto& [name, value] : key.values) text += "value " + Quote(name) + " " + ValueText(value) + "\n";
  }
  return text;
}
