/*
 * Turns the text form of a dialog, held in a resource, into a DialogTemplate whose positions and
 * sizes stay in dialog units. Load fetches the bytes and hands them to Parse, which walks them
 * line by line: Tokenize splits a line, its first word picks the statement, and Number and Flags
 * read the values. The 'dialog' statement has to come before the others; blank lines and lines
 * starting with '#' are skipped. The first error stops the parse, and its message carries the line
 * number, to which Load adds the template's id.
 */
#include "platform/win32/DialogTemplate.h"

#include "platform/win32/CommCtrl.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinResource.h"

#include <charconv>
#include <map>

namespace {

// Names that Flags accepts, matched with exact case. Window, extended and control styles share
// this one table, so a name that does not suit the statement or control class is not noticed here.
const std::map<std::string_view, DWORD>& StyleNames() {
  // The keys are views of string literals, which live as long as the program, so they stay valid
  // in this static map.
  static const std::map<std::string_view, DWORD> names = {
      {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD},
      {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
      {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER},
      {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU},
      {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
      {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
      {"WS_EX_TOPMOST", WS_EX_TOPMOST}, {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
      {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE}, {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
      {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
      {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_CONTROL", DS_CONTROL},
      {"DS_CENTER", DS_CENTER},
      {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
      {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
      {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX},
      {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"BS_OWNERDRAW", BS_OWNERDRAW},
      {"BS_LEFTTEXT", BS_LEFTTEXT}, {"BS_BITMAP", BS_BITMAP}, {"BS_PUSHLIKE", BS_PUSHLIKE},
      {"BS_MULTILINE", BS_MULTILINE}, {"BS_NOTIFY", BS_NOTIFY}, {"BS_FLAT", BS_FLAT},
      {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
      {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT}, {"SS_WHITERECT", SS_WHITERECT},
      {"SS_BLACKFRAME", SS_BLACKFRAME}, {"SS_SIMPLE", SS_SIMPLE}, {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
      {"SS_OWNERDRAW", SS_OWNERDRAW}, {"SS_BITMAP", SS_BITMAP}, {"SS_ETCHEDHORZ", SS_ETCHEDHORZ},
      {"SS_ETCHEDFRAME", SS_ETCHEDFRAME}, {"SS_NOPREFIX", SS_NOPREFIX}, {"SS_NOTIFY", SS_NOTIFY},
      {"SS_CENTERIMAGE", SS_CENTERIMAGE}, {"SS_SUNKEN", SS_SUNKEN},
      {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
      {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_LOWERCASE", ES_LOWERCASE}, {"ES_PASSWORD", ES_PASSWORD},
      {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_NOHIDESEL", ES_NOHIDESEL},
      {"ES_READONLY", ES_READONLY}, {"ES_WANTRETURN", ES_WANTRETURN}, {"ES_NUMBER", ES_NUMBER},
      {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT}, {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
      {"LBS_HASSTRINGS", LBS_HASSTRINGS}, {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
      {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
      {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED}, {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL}, {"CBS_SORT", CBS_SORT},
      {"CBS_HASSTRINGS", CBS_HASSTRINGS},
      {"UDS_WRAP", UDS_WRAP}, {"UDS_SETBUDDYINT", UDS_SETBUDDYINT}, {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
      {"UDS_ALIGNLEFT", UDS_ALIGNLEFT}, {"UDS_AUTOBUDDY", UDS_AUTOBUDDY}, {"UDS_ARROWKEYS", UDS_ARROWKEYS},
      {"UDS_HORZ", UDS_HORZ}, {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS},
      {"SBS_HORZ", SBS_HORZ}, {"SBS_VERT", SBS_VERT},
      {"LVS_ICON", LVS_ICON}, {"LVS_REPORT", LVS_REPORT}, {"LVS_SMALLICON", LVS_SMALLICON}, {"LVS_LIST", LVS_LIST},
      {"LVS_SINGLESEL", LVS_SINGLESEL}, {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
      {"LVS_OWNERDRAWFIXED", LVS_OWNERDRAWFIXED}, {"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
      {"LVS_NOSORTHEADER", LVS_NOSORTHEADER},
  };
  return names;
}

// Splits a line into words and quoted texts; false on an open quote or a
// bad escape.
bool Tokenize(std::string_view line, std::vector<std::string>& tokens, std::vector<bool>& quoted) {
  // Both vectors grow together: quoted[k] tells whether tokens[k] came from a quoted text.
  std::size_t i = 0;
  while (i < line.size()) {
    // Treating '\r' as a blank lets files with CRLF line ends parse like the rest.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string token;
    // A quote opens a text only at the start of a token; inside a plain word it is an ordinary
    // character. A text ends at its closing quote, so "a"b gives two tokens.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          token += c;
          continue;
        }
        // A backslash as the last character of the line has nothing to escape.
        if (i >= line.size()) return false;
        const char e = line[i++];
        if (e == 'n') token += '\n';
        else if (e == 'r') token += '\r';
        else if (e == '"' || e == '\\') token += e;
        else return false;
      }
      if (!closed) return false;
      // Pushed even when empty, so that "" can serve as an empty caption or control text.
      tokens.push_back(token);
      quoted.push_back(true);
      continue;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token += line[i++];
    tokens.push_back(token);
    quoted.push_back(false);
  }
  return true;
}

// Reads a whole token as decimal or 0x hexadecimal with an optional minus, up to 0xFFFFFFFF either
// way. On failure value is left as it was.
bool Number(const std::string& text, long long& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  bool negative = false;
  if (begin != end && *begin == '-') {
    negative = true;
    ++begin;
  }
  int base = 10;
  // std::from_chars does not take the 0x prefix itself, so it is cut off here. A bare "0x" is too
  // short for this branch and fails as a decimal with a leftover 'x'.
  if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
    base = 16;
    begin += 2;
  }
  unsigned long long magnitude = 0;
  auto [ptr, ec] = std::from_chars(begin, end, magnitude, base);
  // The ptr test refuses trailing characters such as "12px". A second sign fails as well, since an
  // unsigned from_chars accepts none.
  if (ec != std::errc() || ptr != end || begin == end || magnitude > 0xFFFFFFFFull) return false;
  value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return true;
}

// Applies the expression to value: names and numbers add bits, '!' removes.
bool Flags(const std::string& text, DWORD& value, std::string& bad) {
  std::size_t start = 0;
  // The bound includes text.size(), so an empty expression or one ending in '|' yields an empty
  // part and is refused as unknown.
  while (start <= text.size()) {
    const std::size_t bar = text.find('|', start);
    std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    const bool remove = !part.empty() && part[0] == '!';
    if (remove) part.erase(0, 1);
    long long number = 0;
    DWORD bits = 0;
    if (auto it = StyleNames().find(part); it != StyleNames().end()) bits = it->second;
    else if (Number(part, number) && number >= 0) bits = static_cast<DWORD>(number);
    else {
      // Reported without its '!'. Parts before it have already changed value, so callers must drop
      // the result on false.
      bad = part;
      return false;
    }
    // Parts work from left to right and the later one wins. A name with several bits removes them
    // all: "!WS_CAPTION" also clears WS_BORDER.
    if (remove) value &= ~bits;
    else value |= bits;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return true;
}

std::u16string Message(std::size_t line, const std::string& what) {
  return Utf16FromUtf8("line " + std::to_string(line) + ": " + what);
}

}  // namespace

// Gives nothing on the first error, with the reason in error if that is not null. After 'dialog'
// the statements may come in any order; a repeated font, caption or style replaces the earlier
// one, while controls and shares add up in the order written.
std::optional<DialogTemplate> DialogTemplate::Parse(std::string_view source, std::u16string* error) {
  DialogTemplate result;
  bool haveDialog = false;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  const auto fail = [&](const std::string& what) -> std::optional<DialogTemplate> {
    if (error) *error = Message(lineNumber, what);
    return std::nullopt;
  };
  // A NUL character marks data that is not text, such as a binary template, and is refused before
  // a line number would mean anything.
  if (source.find('\0') != std::string_view::npos) {
    if (error) *error = u"not a text template";
    return std::nullopt;
  }
  while (start < source.size()) {
    ++lineNumber;
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    const std::string_view line = source.substr(start, end - start);
    // For a last line without a newline this is one past the size, which ends the loop.
    start = end + 1;
    std::vector<std::string> t;
    std::vector<bool> quoted;
    if (!Tokenize(line, t, quoted)) return fail("unterminated text or bad escape");
    // A quoted '#' does not start a comment. Unquoted tokens have at least one character, so
    // reading the first is fine.
    if (t.empty() || (!quoted[0] && t[0][0] == '#')) continue;
    const std::string& keyword = t[0];
    if (!haveDialog && keyword != "dialog") return fail("the first statement must be 'dialog'");
    long long n[4] = {};
    // Reads four plain numbers from the given token on into n. The 16-bit range keeps sums such as
    // x + width within LONG: at most 32767 + 32767 = 65534.
    const auto numbers = [&](std::size_t from) {
      for (std::size_t k = 0; k < 4; ++k)
        if (from + k >= t.size() || quoted[from + k] || !Number(t[from + k], n[k]) || n[k] < -32768 || n[k] > 32767)
          return false;
      return true;
    };
    if (keyword == "dialog") {
      if (haveDialog) return fail("a second 'dialog' statement");
      if (t.size() != 5 || !numbers(1)) return fail("'dialog' needs x, y, width and height");
      if (n[2] <= 0 || n[3] <= 0) return fail("the dialog size must be positive");
      // The source gives a size but the rectangle holds edges: "dialog 10 20 200 100" becomes 10,
      // 20, 210, 120.
      result.units = RECT{static_cast<LONG>(n[0]), static_cast<LONG>(n[1]), static_cast<LONG>(n[0] + n[2]),
                          static_cast<LONG>(n[1] + n[3])};
      // A position of 0, 0 stands for none, and CreateDialogFromTemplate then centres a top-level
      // dialog.
      result.hasPosition = n[0] != 0 || n[1] != 0;
      haveDialog = true;
    } else if (keyword == "font") {
      long long points = 0;
      if (t.size() != 3 || quoted[1] || !Number(t[1], points) || points <= 0 || points > 72 || !quoted[2] ||
          t[2].empty())
        return fail("'font' needs a size in points and a quoted face name");
      result.fontPoints = static_cast<int>(points);
      result.fontFace = Utf16FromUtf8(t[2]);
    } else if (keyword == "caption") {
      if (t.size() != 2 || !quoted[1]) return fail("'caption' needs one quoted text");
      result.caption = Utf16FromUtf8(t[1]);
    } else if (keyword == "style" || keyword == "exstyle") {
      DWORD flags = 0;
      std::string bad;
      if (t.size() != 2) return fail("'" + keyword + "' needs one flag expression");
      if (!Flags(t[1], flags, bad)) return fail("unknown style '" + bad + "'");
      (keyword == "style" ? result.style : result.exStyle) = flags;
    } else if (keyword == "control") {
      // Nine tokens, or ten with an extended style at the end.
      if (t.size() != 9 && t.size() != 10) return fail("'control' needs class, id, text, style and 4 numbers");
      DialogControlTemplate control;
      if (t[1].empty()) return fail("empty class name");
      control.className = Utf16FromUtf8(t[1]);
      long long id = 0;
      if (quoted[2] || !Number(t[2], id) || id < -1 || id > 0xFFFF) return fail("bad control id '" + t[2] + "'");
      // -1 is stored as its unsigned 16-bit form, 0xFFFF.
      control.id = id == -1 ? 0xFFFF : static_cast<int>(id);
      if (!quoted[3]) return fail("the control text must be quoted");
      control.text = Utf16FromUtf8(t[3]);
      std::string bad;
      // Set before Flags runs, so a template need not name these two and can still take one away:
      // "!WS_VISIBLE" makes a control that starts hidden.
      control.style = WS_CHILD | WS_VISIBLE;
      if (!Flags(t[4], control.style, bad)) return fail("unknown style '" + bad + "'");
      if (!numbers(5)) return fail("'control' needs x, y, width and height");
      // Zero is allowed here, unlike for the dialog itself.
      if (n[2] < 0 || n[3] < 0) return fail("a control size must not be negative");
      control.units = RECT{static_cast<LONG>(n[0]), static_cast<LONG>(n[1]), static_cast<LONG>(n[0] + n[2]),
                           static_cast<LONG>(n[1] + n[3])};
      if (t.size() == 10 && !Flags(t[9], control.exStyle, bad)) return fail("unknown style '" + bad + "'");
      result.controls.push_back(std::move(control));
    } else if (keyword == "share") {
      std::vector<int> ids;
      // Unlike a control's own id, -1 is refused here. The ids are not compared with the controls,
      // so a 'share' line may stand before the controls it names.
      for (std::size_t k = 1; k < t.size(); ++k) {
        long long id = 0;
        if (quoted[k] || !Number(t[k], id) || id < 0 || id > 0xFFFF) return fail("bad control id '" + t[k] + "'");
        ids.push_back(static_cast<int>(id));
      }
      if (ids.size() < 2) return fail("'share' needs two control ids or more");
      result.sharedPlaces.push_back(std::move(ids));
    } else {
      return fail("unknown statement '" + keyword + "'");
    }
  }
  // Reached by a source with nothing but blank lines and comments; there is no single line to
  // blame, so the message has no number.
  if (!haveDialog) {
    if (error) *error = u"empty template: no 'dialog' statement";
    return std::nullopt;
  }
  return result;
}

std::optional<DialogTemplate> DialogTemplate::Load(HINSTANCE module, UINT id, std::u16string* error) {
  const std::u16string name = Utf16FromUtf8("dialog template " + std::to_string(id));
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
  if (!found) {
    if (error) *error = name + u": not found";
    return std::nullopt;
  }
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  const DWORD size = SizeofResource(module, found);
  std::u16string reason;
  // A resource that yields no bytes is passed on with length 0 and fails in Parse as an empty
  // template.
  auto parsed = Parse(std::string_view(bytes ? bytes : "", bytes ? size : 0), &reason);
  if (!parsed && error) *error = name + u": " + reason;
  return parsed;
}
