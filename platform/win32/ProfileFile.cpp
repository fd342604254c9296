/*
 * Keeps an ini file as a list of lines, each with its text and, where it parses, its decoded name
 * and value. Lookups find a section header and then search the lines up to the next header; edits
 * replace, insert or erase lines in the list. New and changed lines are built as text and go
 * through the same parser as lines read from disk, so text and decoded fields agree. Saving joins
 * the texts, which brings untouched lines back as they were, apart from line endings.
 */
#include "platform/win32/ProfileFile.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/win32/AtomicFile.h"
#include "platform/win32/SettingsFileReader.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinProfile.h"

namespace {

constexpr std::size_t npos = std::string::npos;

char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  // Latin-1 capitals lie 0x20 below their small letters, so 0xC4 becomes 0xE4. 0xD7 is the
  // multiplication sign and has no small form.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  return c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A name or value on one line: line breaks become spaces, so that nothing
// written can add lines of its own.
std::string OneLine(std::u16string_view text) {
  std::string line = Utf8FromUtf16(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace

// A "[" without "]", a line without "=" and an empty key all stay Kind::Other with only their text
// kept. The line  Name = "a b"  gives the name Name and the value a b.
ProfileFile::Line ProfileFile::Parse(std::string text) {
  Line line;
  const std::string_view body = Trim(text);
  if (!body.empty() && body.front() == '[') {
    const std::size_t close = body.find(']');
    if (close != npos) {
      line.kind = Kind::Section;
      line.name = Utf16FromUtf8(Trim(body.substr(1, close - 1)));
    }
  } else if (!body.empty() && body.front() != ';') {
    const std::size_t equals = body.find('=');
    const std::string_view key = equals == npos ? std::string_view() : Trim(body.substr(0, equals));
    if (!key.empty()) {
      std::string_view value = Trim(body.substr(equals + 1));
      // The length test keeps a lone quote, which is its own front and back, from matching itself
      // and making size() - 2 wrap.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      line.kind = Kind::Entry;
      line.name = Utf16FromUtf8(key);
      line.value = Utf16FromUtf8(value);
    }
  }
  // The views above point into text, so it may be moved only after their last use.
  line.text = std::move(text);
  return line;
}

bool ProfileFile::Load(const std::string& path) {
  m_Lines.clear();
  struct stat info {};
  // Only a missing file counts as empty. Any other failure returns false, and callers must then
  // not save over the file.
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
  std::string data;
  if (!ReadSettingsFile(path, data)) return false;
  // A UTF-8 byte order mark would stick to the first line and hide a section header there. Saving
  // does not put it back.
  if (data.rfind("\xEF\xBB\xBF", 0) == 0) data.erase(0, 3);
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == npos) end = data.size();
    std::string text = data.substr(start, end - start);
    // Carriage returns are dropped and Save ends lines with a plain line feed, so a CRLF file
    // changes its endings when saved.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    m_Lines.push_back(Parse(std::move(text)));
    start = end + 1;
  }
  return true;
}

bool ProfileFile::Save(const std::string& path) const {
  std::string data;
  for (const Line& line : m_Lines) data += line.text + "\n";
  return WriteFileAtomically(path, data);
}

std::size_t ProfileFile::FindSection(std::u16string_view section) const {
  for (std::size_t i = 0; i < m_Lines.size(); ++i) {
    if (m_Lines[i].kind == Kind::Section && SameName(m_Lines[i].name, section)) return i;
  }
  return npos;
}

std::size_t ProfileFile::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  while (end < m_Lines.size() && m_Lines[end].kind != Kind::Section) ++end;
  return end;
}

std::size_t ProfileFile::FindKey(std::size_t header, std::u16string_view key) const {
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (m_Lines[i].kind == Kind::Entry && SameName(m_Lines[i].name, key)) return i;
  }
  return npos;
}

std::optional<std::u16string> ProfileFile::GetValue(std::u16string_view section, std::u16string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == npos) return std::nullopt;
  const std::size_t at = FindKey(header, key);
  if (at == npos) return std::nullopt;
  return m_Lines[at].value;
}

void ProfileFile::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  std::size_t header = FindSection(section);
  if (header == npos) {
    // A new section goes at the end of the file; its key search then finds nothing and the entry
    // is inserted right after the header.
    m_Lines.push_back(Parse("[" + OneLine(section) + "]"));
    header = m_Lines.size() - 1;
  }
  const std::size_t at = FindKey(header, key);
  if (at != npos) {
    // The key keeps the spelling it has in the file.
    m_Lines[at] = Parse(OneLine(m_Lines[at].name) + "=" + OneLine(value));
    return;
  }
  // After the section's last entry, ahead of the blank lines that part it
  // from the next section.
  std::size_t insert = SectionEnd(header);
  // With the header at 0, entries at 1 and 2, a blank line at 3 and the next header at 4, insert
  // moves from 4 to 3. The bound stops it just below the header.
  while (insert > header + 1 && m_Lines[insert - 1].kind == Kind::Other && Trim(m_Lines[insert - 1].text).empty()) {
    --insert;
  }
  m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(insert),
                 Parse(OneLine(key) + "=" + OneLine(value)));
}

void ProfileFile::RemoveKey(std::u16string_view section, std::u16string_view key) {
  const std::size_t header = FindSection(section);
  if (header == npos) return;
  const std::size_t at = FindKey(header, key);
  // Only the first match goes; a repeat of the key further down counts from then on.
  if (at != npos) m_Lines.erase(m_Lines.begin() + static_cast<std::ptrdiff_t>(at));
}

void ProfileFile::RemoveSection(std::u16string_view section) {
  const std::size_t header = FindSection(section);
  if (header == npos) return;
  // Comments and blank lines up to the next header go with the section.
  m_Lines.erase(m_Lines.begin() + static_cast<std::ptrdiff_t>(header),
                m_Lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
}
