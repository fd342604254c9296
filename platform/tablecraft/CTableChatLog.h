#pragma once
// The lines of a table's chat, oldest first. It keeps the latest
// MAX_LINES lines; older ones are dropped as new ones arrive.

#include <cstddef>
#include <deque>

#include "platform/mfc/CString.h"

enum class ChatKind { System, Notice, Color };

struct tagChatLine {
  ChatKind kind;
  CString text;
  COLORREF textColor;
  COLORREF backColor;
};

class CTableChatLog {
public:
  static constexpr std::size_t MAX_LINES = 300;

  // The colours of system and notice lines; colour lines bring their own.
  static constexpr COLORREF SYSTEM_TEXT_COLOR = RGB(176, 0, 0);
  static constexpr COLORREF NOTICE_TEXT_COLOR = RGB(0, 64, 160);
  static constexpr COLORREF FIELD_COLOR = RGB(255, 255, 255);

  void Append(tagChatLine line);
  const std::deque<tagChatLine>& GetLines() const { return m_Lines; }
  // Lines appended since the log was made, dropped ones included.
  std::size_t GetAppendCount() const { return m_nAppended; }

private:
  std::deque<tagChatLine> m_Lines;
  std::size_t m_nAppended = 0;
};
