#pragma once
// The chat message view, and the chat-text filter all senders use. Lines
// start on a new line and end without a break; names are links (EN_LINK to
// the parent, the link's text is the nickname), and web addresses in texts
// are links too. A right click on a link goes to the view's sink, when it
// has one, instead of the parent. The
// blocked words are a setting: a text file of one word per line (UTF-8;
// blank lines and lines starting with '#' are skipped), loaded by the
// program from its work directory or profile. Nothing is blocked until a
// list is loaded.
// The view keeps the newest MAX_VIEW_LINES lines; each one more drops the
// oldest (with any notice added after it).

#include <deque>
#include <vector>

#include "platform/cordwain/CExpressionManager.h"
#include "platform/cordwain/IMessageView.h"
#include "platform/cordwain/IRichEditMessageSink.h"
#include "platform/frameloom/CSkinRichEdit.h"
#include "platform/mfc/CString.h"

class CRichEditMessage : public CSkinRichEdit, public IMessageView {
public:
  static constexpr std::size_t MAX_VIEW_LINES = 500;

  // A read-only view that reports link clicks to its parent, made here or
  // bound to a template's rich edit (PreSubclassWindow).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void PreSubclassWindow() override;
  // With a catalogue, "/" and a shortcut in a message text show as the
  // expression's picture; the view takes the background colour.
  void SetExpressionManager(const CExpressionManager* catalogue, COLORREF background);
  void SetRichEditMessageSink(IRichEditMessageSink* sink) { m_pRichEditMessageSink = sink; }

  // IMessageView
  bool ShowUserEnter(LPCTSTR nickName, LPCTSTR title) override;
  bool ShowUserLeave(LPCTSTR nickName, LPCTSTR title) override;
  bool ShowSystemLine(LPCTSTR text) override;
  bool ShowPromptLine(LPCTSTR text) override;
  bool ShowColorLine(LPCTSTR text, COLORREF color) override;
  bool ShowExpressionTo(LPCTSTR sender, LPCTSTR target, LPCTSTR picturePath) override;
  bool ShowWhisperExpression(LPCTSTR sender, LPCTSTR picturePath, bool mine) override;
  bool ShowExpression(LPCTSTR sender, LPCTSTR picturePath) override;
  bool ShowChatTo(BYTE channel, LPCTSTR sender, LPCTSTR target, LPCTSTR text, COLORREF color,
                  LPCTSTR title) override;
  bool ShowChat(BYTE channel, LPCTSTR sender, LPCTSTR text, COLORREF color, LPCTSTR title) override;
  bool ShowWhisperChat(LPCTSTR sender, LPCTSTR text, COLORREF color, bool mine) override;
  bool ShowSmallTrumpet(LPCTSTR sender, LPCTSTR text, COLORREF color) override;
  bool ShowBigTrumpet(LPCTSTR sender, LPCTSTR text, COLORREF color) override;

  // False when a blocked word was found; each one found is then replaced
  // by as many '*' as it has characters. Letters match in any case.
  static bool FilterChatString(CString& text);

  // Replaces the word list with the file's; false (list left empty) when
  // the file cannot be read.
  static bool LoadFilterWords(const char* path);
  static void SetFilterWords(const std::vector<CString>& words);
  static std::size_t GetFilterWordCount();

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  // Link clicks and web addresses reach the parent as EN_LINK.
  void ReportLinks();
  // Starts a line unless the view is empty or already at a line start.
  void BeginLine();
  // Drops the oldest lines past MAX_VIEW_LINES.
  void DropOldestLines();
  // Appends a run at the end in a colour, optionally bold or as a link.
  void AppendRun(LPCTSTR text, COLORREF color, bool bold = false, bool link = false);
  void AppendName(LPCTSTR nickName, COLORREF color);
  void AppendTitle(LPCTSTR title);
  // A message text, its expressions as pictures.
  void AppendMessage(LPCTSTR text, COLORREF color, bool bold = false);
  // The picture inline; its file name in brackets when it cannot be read.
  void AppendPicture(LPCTSTR picturePath);
  bool ShowTrumpet(LPCTSTR label, LPCTSTR sender, LPCTSTR text, COLORREF color, bool big);

  const CExpressionManager* m_pExpressionManager = nullptr;
  IRichEditMessageSink* m_pRichEditMessageSink = nullptr;
  // Where each line kept starts, oldest first.
  std::deque<long> m_LineStarts;
};
