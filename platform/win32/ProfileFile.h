#pragma once
// One ini file in memory: "[section]" lines, then "key=value" lines.
// Section and key names compare without case (ASCII and Latin-1 letters);
// names and values are trimmed; a value in matching quotes loses them.
// Lines that are neither (and keys before the first section) are ignored
// but kept, as are ";" comments, when the file is written back. The first
// of repeated sections or keys is the one that counts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProfileFile {
public:
  // Reads the UTF-8 file at path; a missing file is an empty profile.
  // False when the file exists but cannot be read.
  bool Load(const std::string& path);
  // Writes a temporary file beside path and renames it over path, so that
  // a failure leaves the old file as it was. Creates missing folders.
  bool Save(const std::string& path) const;

  std::optional<std::u16string> GetValue(std::u16string_view section, std::u16string_view key) const;
  // Adds the section and the key when missing.
  void SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  void RemoveKey(std::u16string_view section, std::u16string_view key);
  void RemoveSection(std::u16string_view section);

private:
  enum class Kind { Other, Section, Entry };
  struct Line {
    Kind kind = Kind::Other;
    std::string text;      // as in the file, UTF-8
    std::u16string name;   // section or key name
    std::u16string value;  // Entry only
  };
  static Line Parse(std::string text);
  // The index of the section's header, or npos.
  std::size_t FindSection(std::u16string_view section) const;
  // One past the section's last line.
  std::size_t SectionEnd(std::size_t header) const;
  std::size_t FindKey(std::size_t header, std::u16string_view key) const;

  std::vector<Line> m_Lines;
};
