/*
 * Walks the tree of visible windows under a given window and collects, as readable faults, texts
 * too large for their control, Latin words that are neither the program's own names nor data, and
 * controls that cover each other. Check starts with the caption and hands over to CheckTree, which
 * runs the text, item and drawn-text checks on each child, descends into it, and compares the
 * children of one parent last. Sizes come from Measure, which uses the control's own font, less
 * the room that kind of control keeps for itself. The data texts and shared places are only read
 * here, so they must be set before Check is called.
 */
#include "tests/look/LayoutCheck.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwctype>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/ControlProbe.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"

namespace {

// Room the controls keep beside their text: a check box's mark and gap, a
// header cell's margins, a list cell's, a group box's inset heading.
constexpr int kMarkAndGap = 13 + 4;
// Both margins together, left and right, as with the cell margins and the group inset below. A
// cell in a column 60 wide thus has 56 for its text.
constexpr int kHeaderMargins = 2 * ControlTheme::kHeaderTextMargin;
constexpr int kCellMargins = 2 * 2;
constexpr int kGroupInset = 2 * 8;
constexpr int kPushMargins = 4;

// Names the program carries, the keys its texts name and the abbreviation
// "ID": no English words.
constexpr std::array<std::u16string_view, 8> kOwnNames = {u"Kestrimo", u"Kestri", u"Enter", u"Ctrl",
                                                          u"Alt",      u"Shift",  u"Esc",   u"ID"};

std::u16string ClassOf(HWND hwnd) {
  // The zeroed buffer makes a failed call give an empty name, which matches no control class.
  char16_t name[64] = {};
  GetClassName(hwnd, name, 64);
  return name;
}

std::u16string TextOf(HWND hwnd) {
  const int length = GetWindowTextLength(hwnd);
  // One character more than the text, because GetWindowText also writes a terminating zero. The
  // resize below takes it off again, so that comparisons and searches see the text alone.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  GetWindowText(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(0, length)));
  return text;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

std::string Quoted(const std::u16string& text) { return "\"" + Utf8FromUtf16(text) + "\""; }

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

RECT ScreenRect(HWND hwnd) {
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  return rc;
}

// Measures texts in the font a control draws with.
class Measure {
public:
  // The font stays the control's property: it is only selected here and never deleted. A control
  // that reports no font is measured with the default GUI font.
  explicit Measure(HWND control) : m_dc(CreateCompatibleDC(nullptr)) {
    HFONT font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
    m_old = SelectObject(m_dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  }
  ~Measure() {
    // The old object goes back in first, so that the control's font is no longer selected when the
    // DC is deleted.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
  }
  // A copy would delete the same DC a second time.
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  // The width is practically unlimited, so the result is the full length of the text on one line.
  SIZE Line(const std::u16string& text) const { return Calc(text, 0x7FFF, DT_SINGLELINE); }
  // Here the width is the room available, and the height grows with each line the text breaks
  // into. A text that fits in width can therefore still be too high.
  SIZE Wrapped(const std::u16string& text, int width) const { return Calc(text, width, DT_WORDBREAK); }
  int LineHeight() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_dc, &metrics);
    return metrics.tmHeight;
  }

private:
  SIZE Calc(const std::u16string& text, int width, UINT format) const {
    RECT rc{0, 0, width, 0};
    // DT_CALCRECT only adjusts the rectangle and draws nothing. DT_NOPREFIX counts an ampersand as
    // a character of its own instead of as an underline mark.
    DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &rc, format | DT_CALCRECT | DT_NOPREFIX);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
  }

  HDC m_dc;
  HGDIOBJ m_old;
};

bool IsLatinLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Controls that frame others: nothing in them counts as an overlap.
bool FramesOthers(HWND hwnd, const std::u16string& cls) {
  const DWORD style = StyleOf(hwnd);
  if (cls == WC_BUTTON) return (style & BS_TYPEMASK) == BS_GROUPBOX;
  if (cls == WC_STATIC) {
    const DWORD type = style & SS_TYPEMASK;
    const bool textType = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
                          type == SS_LEFTNOWORDWRAP;
    return !textType || GetWindowTextLength(hwnd) == 0;
  }
  return cls == WC_TABCONTROL;
}

// Controls a person reads or types into.
bool IsReadControl(const std::u16string& cls) {
  return cls == WC_STATIC || cls == WC_BUTTON || cls == WC_EDIT || cls == WC_COMBOBOX || cls == WC_LISTBOX ||
         cls == u"SysListView32" || cls == u"SysTreeView32" || cls == u"RichEdit20W" || cls == u"msctls_hotkey32";
}

bool Overlap(const RECT& a, const RECT& b) {
  // The comparisons are strict, so edges that merely touch are no overlap: a control ending at x =
  // 10 and one starting at 10 fail on 10 < 10.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

std::vector<LayoutFault> LayoutCheck::Check(HWND window) const {
  std::vector<LayoutFault> faults;
  // The caption is searched for words but not measured. It also becomes the first part of the path
  // that names each fault.
  CheckWords(TextOf(window), "caption of " + Quoted(TextOf(window)), &faults);
  CheckTree(window, Utf8FromUtf16(TextOf(window)), &faults);
  return faults;
}

std::string LayoutCheck::Describe(const std::vector<LayoutFault>& faults) {
  // Gives one line for each fault, and an empty string when there are none.
  std::string text;
  for (const LayoutFault& fault : faults)
    text += fault.where + ": " + fault.what + "\n";
  return text;
}

bool LayoutCheck::FromData(const std::u16string& text) const {
  // The whole text must be equal. Data inside a longer text is dealt with in LatinWords.
  return std::find(m_dataTexts.begin(), m_dataTexts.end(), text) != m_dataTexts.end();
}

bool LayoutCheck::SharePlace(int a, int b) const {
  // Both ids must be in the same group. With the groups {5, 6} and {6, 7}, controls 5 and 7 may
  // not overlap, although each may overlap 6.
  return std::any_of(m_sharedPlaces.begin(), m_sharedPlaces.end(), [&](const std::vector<int>& ids) {
    return std::find(ids.begin(), ids.end(), a) != ids.end() && std::find(ids.begin(), ids.end(), b) != ids.end();
  });
}

std::vector<std::u16string> LayoutCheck::LatinWords(const std::u16string& text) const {
  std::u16string own = text;
  for (const std::u16string& data : m_dataTexts) {
    if (data.empty()) continue;
    // Each occurrence becomes a space instead of vanishing, so that the letters around it do not
    // join. With the data "abc", "xabcy" becomes "x y", two single letters that pass, and not the
    // word "xy".
    for (std::size_t at = own.find(data); at != std::u16string::npos; at = own.find(data, at))
      own.replace(at, data.size(), u" ");
  }
  std::vector<std::u16string> words;
  for (std::size_t i = 0; i < own.size();) {
    if (!IsLatinLetter(own[i])) {
      ++i;
      continue;
    }
    // A word is an unbroken run of letters, so digits, spaces and Chinese characters end it:
    // "Ctrl+F5" gives "Ctrl" and "F".
    std::size_t end = i;
    while (end < own.size() && IsLatinLetter(own[end])) ++end;
    const std::u16string word = own.substr(i, end - i);
    // The comparison is exact, including case: "Enter" passes while "ENTER" is reported.
    const bool named = std::find(kOwnNames.begin(), kOwnNames.end(), word) != kOwnNames.end();
    // Single letters are let through, such as the one in a key's name or a coordinate.
    if (word.size() >= 2 && !named) words.push_back(word);
    i = end;
  }
  return words;
}

void LayoutCheck::CheckWords(const std::u16string& text, const std::string& where,
                             std::vector<LayoutFault>* faults) const {
  if (FromData(text)) return;
  for (const std::u16string& word : LatinWords(text))
    faults->push_back({where, "Latin word " + Quoted(word)});
}

void LayoutCheck::CheckTree(HWND window, const std::string& path, std::vector<LayoutFault>* faults) const {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    // A hidden child is passed over with everything below it, so pages not on show are not
    // checked.
    if (!IsWindowVisible(child)) continue;
    // The path grows by class, id and text at each level, so a fault can be traced to its control
    // even where several have the same text.
    const std::string where = path + " / " + Utf8FromUtf16(ClassOf(child)) + " " +
                              std::to_string(GetDlgCtrlID(child)) + " " + Quoted(TextOf(child));
    CheckText(child, where, faults);
    CheckItems(child, where, faults);
    // Standard controls have had their text checked above. Other windows paint their own and have
    // to be asked for it.
    if (!IsReadControl(ClassOf(child))) CheckDrawnTexts(child, where, faults);
    CheckTree(child, where, faults);
  }
  // Runs once for each parent, so only controls with the same parent are compared with each other.
  CheckSiblings(window, path, faults);
}

void LayoutCheck::CheckText(HWND control, const std::string& where, std::vector<LayoutFault>* faults) const {
  const std::u16string cls = ClassOf(control);
  const std::u16string text = TextOf(control);
  const DWORD style = StyleOf(control);
  RECT rc{};
  GetClientRect(control, &rc);
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  // A control without area shows nothing, so neither its size nor its words are checked.
  if (width <= 0 || height <= 0) return;
  const Measure measure(control);
  // Too wide or too high is enough for a fault, and the message gives both sizes as needed and
  // available.
  const auto report = [&](SIZE need, int roomWidth, int roomHeight) {
    if (need.cx > roomWidth || need.cy > roomHeight)
      faults->push_back({where, "text " + Size(need.cx, need.cy) + " in " + Size(roomWidth, roomHeight)});
  };
  // What an edit contains is input, so only the height of a line counts, and this comes before the
  // test for empty text so that empty edits are checked too. With a border, a client height of 20
  // leaves 18 for the line.
  if (cls == WC_EDIT) {
    const int border = (style & WS_BORDER) ? 2 : 0;
    if ((style & ES_MULTILINE) == 0 && measure.LineHeight() > height - border)
      faults->push_back({where, "a line " + std::to_string(measure.LineHeight()) + " high in an edit " +
                                    std::to_string(height - border) + " high"});
    return;
  }
  if (text.find_first_not_of(u' ') == std::u16string::npos) return;
  if (cls == WC_STATIC) {
    const DWORD type = style & SS_TYPEMASK;
    // These types do not break lines, so they need the full length in one line. The other text
    // types may wrap within the control's width.
    const bool single = type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP || (style & SS_CENTERIMAGE);
    // Icons, frames and other non-text types may carry a window text that is never shown as such.
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && !single) return;
    report(single ? measure.Line(text) : measure.Wrapped(text, width), width, height);
    CheckWords(text, where, faults);
  } else if (cls == WC_BUTTON) {
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) {
      report(measure.Line(text), width - kGroupInset, height);
    } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW || (style & BS_PUSHLIKE)) {
      report(measure.Line(text), width - kPushMargins, height);
    } else {
      // The mark and its gap take 17 pixels, so a check box or radio button 100 wide has 83 for
      // its text. Only the multiline style lets it wrap there.
      const int room = width - kMarkAndGap;
      report((style & BS_MULTILINE) ? measure.Wrapped(text, room) : measure.Line(text), room, height);
    }
    CheckWords(text, where, faults);
  }
}

void LayoutCheck::CheckItems(HWND control, const std::string& where, std::vector<LayoutFault>* faults) const {
  const std::u16string cls = ClassOf(control);
  const Measure measure(control);
  char16_t buffer[256] = {};
  if (cls == WC_TABCONTROL) {
    RECT client{};
    GetClientRect(control, &client);
    // A tab control with too many tabs shows an up-down child to scroll them. While that is
    // visible, a tab beyond the right edge can still be reached and is no fault.
    bool scrolls = false;
    for (HWND child = GetWindow(control, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
      scrolls = scrolls || (ClassOf(child) == UPDOWN_CLASS && IsWindowVisible(child));
    const int count = static_cast<int>(SendMessage(control, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      TCITEM item{TCIF_TEXT, 0, 0, buffer, 256, 0, 0};
      SendMessage(control, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      RECT tab{};
      SendMessage(control, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
      const std::string name = where + " tab " + Quoted(buffer);
      if (tab.right > client.right && !scrolls)
        faults->push_back({name, "ends at " + std::to_string(tab.right) + " past the control's " +
                                     std::to_string(client.right) + ", with no way to scroll to it"});
      CheckWords(buffer, name, faults);
    }
  } else if (cls == WC_HEADER) {
    const int count = static_cast<int>(SendMessage(control, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      HDITEMW item{};
      item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
      item.pszText = buffer;
      item.cchTextMax = 256;
      SendMessage(control, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      const std::u16string text = buffer;
      // A column of no width is hidden, and an owner-drawn one does not have its text painted by
      // the header, so measuring it would say nothing.
      if (item.cxy <= 0 || text.empty() || (item.fmt & HDF_OWNERDRAW)) continue;
      const std::string name = where + " column " + Quoted(text);
      const SIZE need = measure.Line(text);
      if (need.cx > item.cxy - kHeaderMargins)
        faults->push_back({name, "text " + std::to_string(need.cx) + " wide in a column " +
                                     std::to_string(item.cxy - kHeaderMargins) + " wide"});
      CheckWords(text, name, faults);
    }
  } else if (cls == WC_LISTVIEW && (GetWindowLong(control, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT) {
    // The header is asked only for the number of columns. Its own texts are checked when CheckTree
    // comes to it as a child of the list.
    const HWND header = reinterpret_cast<HWND>(SendMessage(control, LVM_GETHEADER, 0, 0));
    const int columns = header != nullptr ? static_cast<int>(SendMessage(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    const int rows = static_cast<int>(SendMessage(control, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 256;
        // Emptied before each cell, so that a call that writes nothing is not taken for the text
        // of the cell before.
        buffer[0] = 0;
        SendMessage(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        const std::u16string text = buffer;
        const int width = static_cast<int>(SendMessage(control, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
        if (text.empty() || width <= 0) continue;
        const SIZE need = measure.Line(text);
        // Cells are measured but not searched for Latin words. In a column 100 wide a text of 97
        // is a fault, since the margins leave 96.
        if (need.cx > width - kCellMargins)
          faults->push_back({where + " row " + std::to_string(row) + " " + Quoted(text),
                             "text " + std::to_string(need.cx) + " wide in a cell " +
                                 std::to_string(width - kCellMargins) + " wide"});
      }
  }
}

void LayoutCheck::CheckDrawnTexts(HWND window, const std::string& where, std::vector<LayoutFault>* faults) const {
  ProbeRows rows;
  // The window fills in the rows while the message is being handled. An answer of zero means that
  // it reports no content, and it is passed over without a fault.
  if (!SendMessage(window, WM_PROBE_CONTENT, 0, reinterpret_cast<LPARAM>(&rows))) return;
  const Measure measure(window);
  for (const std::vector<std::u16string>& row : rows) {
    // A usable row has three fields: the word "text", the rectangle and the text itself. Rows of
    // other kinds are skipped.
    if (row.size() != 3 || row[0] != u"text" || row[2].empty()) continue;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The rectangle comes as four numbers with commas: "10,5,90,17" gives a room of 80x12. A row
    // that does not yield all four is skipped.
    if (std::sscanf(Utf8FromUtf16(row[1]).c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom) != 4) continue;
    const std::string name = where + " drawn " + Quoted(row[2]);
    const SIZE need = measure.Line(row[2]);
    if (need.cx > right - left || need.cy > bottom - top)
      faults->push_back({name, "text " + Size(need.cx, need.cy) + " in " + Size(right - left, bottom - top)});
    CheckWords(row[2], name, faults);
  }
}

void LayoutCheck::CheckSiblings(HWND parent, const std::string& path, std::vector<LayoutFault>* faults) const {
  // Holds only visible controls that are read or typed into. Those that frame others are left out,
  // since a group box would otherwise overlap everything inside it.
  std::vector<HWND> read;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::u16string cls = ClassOf(child);
    if (IsWindowVisible(child) && IsReadControl(cls) && !FramesOthers(child, cls)) read.push_back(child);
  }
  // The inner loop starts after i, so each pair is compared once and no control with itself.
  // Screen coordinates put both rectangles on the same origin.
  for (std::size_t i = 0; i < read.size(); ++i)
    for (std::size_t j = i + 1; j < read.size(); ++j)
      if (Overlap(ScreenRect(read[i]), ScreenRect(read[j])) && !SharePlace(GetDlgCtrlID(read[i]), GetDlgCtrlID(read[j])))
        faults->push_back({path, "control " + std::to_string(GetDlgCtrlID(read[i])) + " " +
                                     Quoted(TextOf(read[i])) + " overlaps control " +
                                     std::to_string(GetDlgCtrlID(read[j])) + " " + Quoted(TextOf(read[j]))});
}
