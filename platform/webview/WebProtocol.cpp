/*
 * Writes and reads the one-line messages for both directions. The verb table is the shared rule:
 * FormatWebMessage and ParseWebMessage both refuse a verb that is not in it or a different number
 * of fields. IsWebField keeps line breaks out of fields, and spaces out of all but the last, since
 * these are the separators. WebLineReader cuts the byte stream into lines for the parser, however
 * the reads split it.
 */
#include "platform/webview/WebProtocol.h"

#include <charconv>

namespace {

struct VerbShape {
  std::string_view verb;
  std::size_t fields;
};

// A new verb must be entered here, or it is dropped on both sides.
constexpr VerbShape kVerbs[] = {
    {"view", 2},   {"size", 2},   {"scroll", 1}, {"go", 1},      {"fail", 1},   {"close", 0},
    {"answer", 2}, {"unknown", 1}, {"loading", 0}, {"loaded", 0}, {"failed", 0}, {"open", 1},
    {"shut", 0},   {"ask", 2},    {"closed", 0},
};

std::optional<std::size_t> FieldsOf(std::string_view verb) {
  for (const VerbShape& shape : kVerbs) {
    if (shape.verb == verb) return shape.fields;
  }
  return std::nullopt;
}

}  // namespace

bool IsWebField(std::string_view text, bool last) {
  if (!last && text.empty()) return false;
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up could be negative and count as control characters,
    // which would refuse UTF-8 text.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || (!last && c == ' ')) return false;
  }
  return true;
}

std::string FormatWebMessage(const WebMessage& message) {
  const std::optional<std::size_t> count = FieldsOf(message.verb);
  if (!count || *count != message.fields.size()) return {};
  std::string line = message.verb + " " + std::to_string(message.id);
  for (std::size_t i = 0; i < message.fields.size(); ++i) {
    if (!IsWebField(message.fields[i], i + 1 == message.fields.size())) return {};
    line += ' ';
    line += message.fields[i];
  }
  // At most 8191 bytes pass, so the line with its "\n" fits in 8192.
  if (line.size() >= MAX_WEB_LINE) return {};
  line += '\n';
  return line;
}

std::optional<WebMessage> ParseWebMessage(std::string_view line) {
  if (line.size() >= MAX_WEB_LINE) return std::nullopt;
  WebMessage message;
  std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  message.verb = std::string(line.substr(0, space));
  const std::optional<std::size_t> count = FieldsOf(message.verb);
  if (!count) return std::nullopt;
  std::string_view rest = line.substr(space + 1);
  space = rest.find(' ');
  const std::string_view id = rest.substr(0, space);
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), message.id);
  // The whole id must be digits within range: "12x" stops early at "x" and is refused.
  if (error != std::errc() || end != id.data() + id.size() || id.empty()) return std::nullopt;
  rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  // "close 3" is right without a second space, "go 3" is not; "go 3 " passes with one empty field.
  if (space == std::string_view::npos && *count > 0) return std::nullopt;
  if (space != std::string_view::npos && *count == 0) return std::nullopt;
  for (std::size_t i = 0; i < *count; ++i) {
    const bool last = i + 1 == *count;
    // The last field takes the rest: "answer 3 7 a b" gives "7" and "a b".
    const std::size_t cut = last ? std::string_view::npos : rest.find(' ');
    if (!last && cut == std::string_view::npos) return std::nullopt;
    const std::string_view field = rest.substr(0, cut);
    if (!IsWebField(field, last)) return std::nullopt;
    message.fields.emplace_back(field);
    rest = last ? std::string_view() : rest.substr(cut + 1);
  }
  return message;
}

void WebLineReader::Append(const char* data, std::size_t size) { m_buffer.append(data, size); }

std::optional<std::string> WebLineReader::Next() {
  for (;;) {
    const std::size_t end = m_buffer.find('\n');
    if (end == std::string::npos) {
      // An endless line must not grow the buffer: what has come is dropped, and m_skipping makes
      // the loop discard the remainder up to its "\n".
      if (m_buffer.size() >= MAX_WEB_LINE) {
        m_buffer.clear();
        m_skipping = true;
      }
      return std::nullopt;
    }
    std::string line = m_buffer.substr(0, end);
    m_buffer.erase(0, end + 1);
    if (m_skipping || line.size() >= MAX_WEB_LINE) {
      m_skipping = false;
      continue;
    }
    return line;
  }
}
