#pragma once
// "RichEdit20W": shows and edits a RichTextDocument. Lays the runs out in
// lines (word wrap to the window unless turned off), draws them with their
// colours and fonts, selects with mouse and keyboard, scrolls with a strip,
// and tells the parent of links under the mouse (EN_LINK).

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/RichTextDocument.h"
#include "platform/win32/ScrollStrip.h"

class RichEditControl {
public:
  explicit RichEditControl(HWND hwnd);
  ~RichEditControl();
  RichEditControl(const RichEditControl&) = delete;
  RichEditControl& operator=(const RichEditControl&) = delete;

  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
  struct Line {
    int start;
    int end;   // before the line break characters
    int next;  // start of the next line
    int top;
    int height;
    int ascent;
    int width;
  };
  using FontKey = std::tuple<std::u16string, LONG, bool, bool, bool, bool, BYTE>;

  DWORD Style() const { return DWORD(::GetWindowLong(m_hwnd, GWL_STYLE)); }
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  HFONT FontFor(const CharStyle& style);
  int CharWidth(const CharStyle& style, char16_t c);
  void FontMetrics(const CharStyle& style, int& height, int& ascent);
  RECT TextArea() const;
  // Lays out the whole text again (fonts or width changed).
  void Relayout();
  // Lays out the whole text when it is marked stale.
  void Layout();
  // Lays out again only the paragraphs that held [start, oldEnd), which is
  // now [start, newEnd); the lines after them move.
  void LayoutChange(int start, int oldEnd, int newEnd);
  // Lines from start (a paragraph's start) at height y until a paragraph
  // ends at stopAt, or to the end of the text when stopAt is negative;
  // false when no paragraph ends at stopAt.
  bool LayOutLines(int start, int stopAt, int& y, std::vector<Line>& out);
  // Sets the strip's range; true when the strip appeared or went.
  bool FitScrollRange();
  static bool EndsParagraph(const Line& line);
  int LineOf(int position) const;
  // The last line whose top is at or above y (in content coordinates).
  std::size_t LineAtY(int y) const;
  int PositionAt(POINT point);
  POINT PointOf(int position) const;

  void SetSelection(int anchor, int caret);
  void ReplaceSelection(std::u16string_view text, bool user);
  // The selection without inline objects, as CF_UNICODETEXT.
  void CopySelection();
  // [start, oldEnd) of the text became [start, newEnd), or changed its look.
  void Changed(bool user, int start, int oldEnd, int newEnd);
  bool NotifyLink(UINT message, WPARAM wParam, LPARAM lParam, int position);
  int LinkPositionAt(POINT point);
  void ScrollTo(int position);
  void ScrollCaretIntoView();
  LRESULT StreamIn(WPARAM format, EDITSTREAM& stream);
  LRESULT StreamOut(WPARAM format, EDITSTREAM& stream);

  void OnButtonDown(UINT message, WPARAM keys, POINT point);
  void OnMouseMove(POINT point);
  void OnButtonUp(POINT point);
  void OnKeyDown(UINT key);
  void OnChar(char16_t c);
  void Paint();

  HWND m_hwnd;
  RichTextDocument m_document;
  CharStyle m_insertStyle;  // the style typed or replaced text takes
  int m_anchor = 0;
  int m_caret = 0;
  bool m_selecting = false;
  int m_limit = 32767;
  DWORD m_eventMask = 0;
  bool m_autoUrl = false;
  bool m_wrap = true;  // EM_SETTARGETDEVICE
  COLORREF m_background = CLR_DEFAULT;
  HFONT m_windowFont = nullptr;
  std::map<FontKey, HFONT> m_fonts;
  std::map<std::pair<HFONT, char16_t>, int> m_widths;
  std::map<HFONT, std::pair<int, int>> m_metrics;  // height, ascent
  std::vector<Line> m_lines;
  std::vector<int> m_x;  // x of each position within its line
  int m_contentHeight = 0;
  bool m_layoutStale = true;
  ScrollStrip m_scroll;
};
