#pragma once
// The lines the program and its web process exchange over their socket:
// "VERB ID FIELD...", fields apart by one space, the last one taking the
// rest of the line, "\n" at the end. Nothing travels that holds a control
// character, and a line is at most MAX_LINE bytes.
//
// program -> web process           web process -> program
//   view ID XWINDOW MENU             loading ID
//   size ID WIDTH HEIGHT             loaded ID
//   scroll ID SHOWN                  failed ID
//   go ID ADDRESS                    open ID ADDRESS   (a page's new window)
//   fail ID ADDRESS                  shut ID           (a page asks to close)
//   close ID                         ask ID SEQ NAME   (window.external.NAME)
//   answer ID SEQ TEXT               closed ID
//   unknown ID SEQ
// MENU and SHOWN are 0 or 1.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct WebMessage {
  std::string verb;
  unsigned id = 0;
  std::vector<std::string> fields;
};

constexpr std::size_t MAX_WEB_LINE = 8192;

// The line with its "\n"; empty when a field cannot travel.
std::string FormatWebMessage(const WebMessage& message);
// A line without its "\n"; nothing for an unknown verb, a bad id or the
// wrong number of fields.
std::optional<WebMessage> ParseWebMessage(std::string_view line);
// Whether a text can be a field (no control character; a last field may
// hold spaces).
bool IsWebField(std::string_view text, bool last);

// Cuts the bytes read from a socket into lines; a line longer than the
// limit is dropped whole.
class WebLineReader {
public:
  void Append(const char* data, std::size_t size);
  // The next whole line without its "\n", or nothing yet.
  std::optional<std::string> Next();

private:
  std::string m_buffer;
  bool m_skipping = false;
};
