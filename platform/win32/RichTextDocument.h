#pragma once
// The text of a rich edit apart from the control that shows it: UTF-16
// characters in runs of one character style each, link ranges, and inline
// objects (one U+FFFC character each, with a size and a draw callback).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/RichEdit.h"

struct CharStyle {
  COLORREF color = RGB(0, 0, 0);
  bool autoColor = true;  // the control's default text colour
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool link = false;
  bool autoLink = false;  // found by URL detection, not set by a caller
  LONG height = 180;      // twips
  std::u16string face;
  BYTE charSet = DEFAULT_CHARSET;
  COLORREF backColor = CLR_INVALID;  // none
  int object = 0;  // id of an inline object, 0 for text

  bool operator==(const CharStyle&) const = default;
  // Takes the fields that format's mask names.
  void Apply(const CHARFORMAT2W& format);
  // All fields into format, with every mask bit set.
  void Fill(CHARFORMAT2W& format) const;
};

class RichTextDocument {
public:
  struct Run {
    int start;
    int length;
    CharStyle style;
  };

  explicit RichTextDocument(const CharStyle& base = CharStyle()) : m_base(base) {}

  const std::u16string& Text() const { return m_text; }
  int Length() const { return int(m_text.size()); }
  const CharStyle& Base() const { return m_base; }
  void SetBase(const CharStyle& base) { m_base = base; }

  // Replaces [start, end) (clamped) by text in style; returns the position
  // after the new text. Objects in the replaced range go away.
  int Replace(int start, int end, std::u16string_view text, const CharStyle& style);
  void Clear() { Replace(0, Length(), u"", m_base); }
  // Applies the masked fields of format to [start, end).
  void Format(int start, int end, const CHARFORMAT2W& format);
  // The style of the character at position; past the end, of the last one.
  const CharStyle& StyleAt(int position) const;
  const std::vector<Run>& Runs() const { return m_runs; }
  // The index of the run holding position (clamped to the text); 0 when
  // there are no runs.
  std::size_t RunAt(int position) const;

  // The whole link (set or detected) around position; false when none.
  bool LinkAt(int position, CHARRANGE& range) const;
  // Marks http://, https:// and www. words as detected links, afresh, in
  // the words that [start, end) touches (the whole text by default).
  void DetectUrls(int start = 0, int end = -1);

  int InsertObject(int position, const REOBJECTSPAN& object, const CharStyle& style);
  const REOBJECTSPAN* Object(int id) const;

private:
  // Makes position a run boundary; returns the index of the run that starts there.
  std::size_t Split(int position);
  // Joins equal neighbours among the runs around [start, end).
  void Merge(int start, int end);

  std::u16string m_text;
  std::vector<Run> m_runs;  // cover the text without gaps, in order
  CharStyle m_base;
  std::map<int, REOBJECTSPAN> m_objects;
  int m_nextObject = 0;
};
