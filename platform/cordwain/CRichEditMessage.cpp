/*
 * Builds a chat view by appending coloured runs, name links and pictures to a rich edit control,
 * and masks blocked words in chat text. A Show method gives up without a window; otherwise it
 * calls BeginLine, appends the parts of its line at the end of the text and scrolls there.
 * BeginLine records where the line starts, and DropOldestLines relies on those positions to cut
 * old text. The word filter stands apart: its list is shared by the whole process, and the Show
 * methods display their text without consulting it.
 */
#include "platform/cordwain/CRichEditMessage.h"

#include <fstream>
#include <memory>
#include <string>

#include "platform/atl/CImage.h"
#include "platform/win32/Utf.h"

namespace {

// Lower-cased words, longest first so that a longer word is masked whole.
std::vector<CString>& Words() {
  // Built on first use, so the static filter functions work before a view exists. SetFilterWords
  // keeps the order that FilterChatString depends on.
  static std::vector<CString> words;
  return words;
}

constexpr COLORREF kNameColor = RGB(0, 70, 160);
constexpr COLORREF kOwnNameColor = RGB(0, 128, 64);
constexpr COLORREF kPlainColor = RGB(60, 60, 60);
constexpr COLORREF kSystemColor = RGB(200, 0, 0);
constexpr COLORREF kPromptColor = RGB(0, 110, 150);
constexpr COLORREF kTitleColor = RGB(150, 90, 0);
constexpr COLORREF kArrivalColor = RGB(120, 120, 120);

bool IsEmpty(LPCTSTR text) { return text == nullptr || text[0] == 0; }

}  // namespace

BOOL CRichEditMessage::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CSkinRichEdit::Create(style, rect, parent, id)) return FALSE;
  ReportLinks();
  return TRUE;
}

void CRichEditMessage::PreSubclassWindow() {
  ApplySkin();
  ReportLinks();
}

void CRichEditMessage::ReportLinks() {
  // The bits already in the mask are kept, so other notifications the control was set to send go
  // on working.
  SetEventMask(GetEventMask() | ENM_LINK);
  SetAutoURLDetect(TRUE);
}

void CRichEditMessage::SetExpressionManager(const CExpressionManager* catalogue, COLORREF background) {
  // Only the pointer is kept, so the catalogue must outlive its use by AppendMessage. The colour
  // is not stored: without a window it is dropped, so this has to be called again once the window
  // exists.
  m_pExpressionManager = catalogue;
  if (m_hWnd != nullptr)
    SetBackgroundColor(FALSE, background);
}

BOOL CRichEditMessage::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // FALSE leaves the notification unhandled, so it can still go to the parent. That covers a view
  // without a sink and link events other than the release of the right button.
  if (message != WM_NOTIFY || m_pRichEditMessageSink == nullptr || header == nullptr || header->code != EN_LINK)
    return FALSE;
  const auto* link = reinterpret_cast<const ENLINK*>(header);
  if (link->msg != WM_RBUTTONUP) return FALSE;
  CString name;
  // The name is read back from the text the link covers, so the sink receives just what is
  // displayed, which may also be a detected web address.
  GetTextRange(link->chrg.cpMin, link->chrg.cpMax, name);
  *result = m_pRichEditMessageSink->OnUserNameClicked(name.IsEmpty() ? nullptr : LPCTSTR(name), 0) ? 1 : 0;
  return TRUE;
}

void CRichEditMessage::AppendMessage(LPCTSTR text, COLORREF color, bool bold) {
  if (IsEmpty(text)) return;
  const std::u16string message(text);
  std::u16string plain;
  for (std::size_t i = 0; i < message.size(); ++i) {
    // For a '/' at the very end, message[i + 1] is the string's terminating zero, so the catalogue
    // is handed an empty string and nothing is read out of bounds.
    const CExpression* expression =
        message[i] == u'/' && m_pExpressionManager != nullptr ? m_pExpressionManager->MatchShortcut(&message[i + 1])
                                                               : nullptr;
    if (expression == nullptr) {
      plain += message[i];
      continue;
    }
    // The text gathered so far has to go in before the picture, since both are appended at the
    // end. AppendRun ignores an empty run, as when two expressions touch.
    AppendRun(plain.c_str(), color, bold);
    plain.clear();
    AppendPicture(expression->GetPath());
    // Skips the shortcut, and the loop's own step covers the '/'. With '/' at 4 and a shortcut of
    // two characters, i becomes 6 and the next pass reads 7.
    i += std::size_t(expression->GetShortcut().GetLength());
  }
  AppendRun(plain.c_str(), color, bold);
}

void CRichEditMessage::BeginLine() {
  const long length = GetTextLength();
  // A view cleared or changed by its owner starts counting afresh.
  if (length == 0 || (!m_LineStarts.empty() && length < m_LineStarts.back())) m_LineStarts.clear();
  if (length != 0) {
    CString last;
    GetTextRange(int(length - 1), int(length), last);
    // A break is added only when the last character is not one already, so text that its owner
    // ended with a break gets no blank line.
    if (last.GetLength() != 1 || (last[0] != u'\n' && last[0] != u'\r')) AppendRun(u"\n", kPlainColor);
  }
  // Measured after the break went in, so the start is that of the new line's first character and a
  // later cut takes the break along with the old line.
  m_LineStarts.push_back(GetTextLength());
  DropOldestLines();
}

void CRichEditMessage::DropOldestLines() {
  if (m_LineStarts.size() <= MAX_VIEW_LINES) return;
  const std::size_t dropped = m_LineStarts.size() - MAX_VIEW_LINES;
  // The first start that stays is also the length of the text to remove. With starts 0, 12 and 30
  // and one line to drop, 12 characters go and the remaining starts become 0 and 18.
  const long cut = m_LineStarts[dropped];
  SetSel(0, cut);
  ReplaceSel(u"");
  m_LineStarts.erase(m_LineStarts.begin(), m_LineStarts.begin() + std::ptrdiff_t(dropped));
  for (long& start : m_LineStarts) start -= cut;
}

void CRichEditMessage::AppendRun(LPCTSTR text, COLORREF color, bool bold, bool link) {
  if (IsEmpty(text)) return;
  const long end = GetTextLength();
  SetSel(end, end);
  CHARFORMAT2 format{};
  format.cbSize = sizeof(format);
  // All three attributes are in the mask even when off, so a plain run after a bold name or link
  // does not inherit its look. The format is set on the empty selection at the end and applies to
  // the text inserted there next.
  format.dwMask = CFM_COLOR | CFM_BOLD | CFM_LINK;
  format.dwEffects = (bold ? CFE_BOLD : 0) | (link ? CFE_LINK : 0);
  format.crTextColor = color;
  SetSelectionCharFormat(format);
  ReplaceSel(text);
}

void CRichEditMessage::AppendName(LPCTSTR nickName, COLORREF color) { AppendRun(nickName, color, false, true); }

void CRichEditMessage::AppendTitle(LPCTSTR title) {
  if (IsEmpty(title)) return;
  CString text;
  text.Format(u"[%s]", title);
  AppendRun(text, kTitleColor, true);
}

void CRichEditMessage::AppendPicture(LPCTSTR picturePath) {
  auto picture = std::make_shared<CImage>();
  if (IsEmpty(picturePath) || FAILED(picture->Load(picturePath))) {
    CString name = IsEmpty(picturePath) ? CString(u"") : CString(picturePath);
    // Without a slash ReverseFind gives -1, so Mid(0) keeps the whole name. "face/a.png" shows as
    // [a.png], and an empty path as [].
    const int slash = name.ReverseFind(u'/');
    CString shown;
    shown.Format(u"[%s]", static_cast<LPCTSTR>(name.Mid(slash + 1)));
    AppendRun(shown, kPlainColor);
    return;
  }
  const long end = GetTextLength();
  SetSel(end, end);
  REOBJECTSPAN object{};
  object.size = SIZE{picture->GetWidth(), picture->GetHeight()};
  // The closure shares ownership of the image, which therefore lives as long as the inserted
  // object may have to be redrawn.
  object.draw = [picture](HDC dc, const RECT& box) { picture->Draw(dc, box.left, box.top); };
  InsertObject(object);
}

bool CRichEditMessage::ShowUserEnter(LPCTSTR nickName, LPCTSTR title) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendTitle(title);
  AppendName(nickName, kNameColor);
  AppendRun(u" 进入了房间", kArrivalColor);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowUserLeave(LPCTSTR nickName, LPCTSTR title) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendTitle(title);
  AppendName(nickName, kNameColor);
  AppendRun(u" 离开了房间", kArrivalColor);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowSystemLine(LPCTSTR text) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendRun(u"【系统消息】", kSystemColor, true);
  // System, prompt and colour lines use AppendRun, so a shortcut in them stays as text; chat and
  // trumpet texts go through AppendMessage.
  AppendRun(text, kSystemColor);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowPromptLine(LPCTSTR text) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendRun(u"【提示】", kPromptColor, true);
  AppendRun(text, kPromptColor);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowColorLine(LPCTSTR text, COLORREF color) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendRun(text, color);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowExpressionTo(LPCTSTR sender, LPCTSTR target, LPCTSTR picturePath) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendName(sender, kNameColor);
  AppendRun(u" 对 ", kPlainColor);
  AppendName(target, kNameColor);
  AppendRun(u" 说：", kPlainColor);
  AppendPicture(picturePath);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowWhisperExpression(LPCTSTR sender, LPCTSTR picturePath, bool mine) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendName(sender, mine ? kOwnNameColor : kNameColor);
  AppendRun(u" 说：", kPlainColor);
  AppendPicture(picturePath);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowExpression(LPCTSTR sender, LPCTSTR picturePath) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendName(sender, kNameColor);
  AppendRun(u" 说：", kPlainColor);
  AppendPicture(picturePath);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowChatTo(BYTE channel, LPCTSTR sender, LPCTSTR target, LPCTSTR text, COLORREF color,
                                  LPCTSTR title) {
  if (!m_hWnd) return false;
  BeginLine();
  if (channel == 2) AppendRun(u"[社团]", kTitleColor, true);
  AppendTitle(title);
  AppendName(sender, kNameColor);
  AppendRun(u" 对 ", kPlainColor);
  AppendName(target, kNameColor);
  AppendRun(u" 说：", kPlainColor);
  AppendMessage(text, color);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowChat(BYTE channel, LPCTSTR sender, LPCTSTR text, COLORREF color, LPCTSTR title) {
  if (!m_hWnd) return false;
  BeginLine();
  if (channel == 2) AppendRun(u"[社团]", kTitleColor, true);
  AppendTitle(title);
  AppendName(sender, kNameColor);
  AppendRun(u" 说：", kPlainColor);
  AppendMessage(text, color);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowWhisperChat(LPCTSTR sender, LPCTSTR text, COLORREF color, bool mine) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendName(sender, mine ? kOwnNameColor : kNameColor);
  AppendRun(u" 说：", kPlainColor);
  AppendMessage(text, color);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowTrumpet(LPCTSTR label, LPCTSTR sender, LPCTSTR text, COLORREF color, bool big) {
  if (!m_hWnd) return false;
  BeginLine();
  AppendRun(label, kSystemColor, true);
  AppendName(sender, kNameColor);
  AppendRun(u"：", kPlainColor);
  // The big trumpet differs from the small one in its label and in its bold text.
  AppendMessage(text, color, big);
  ScrollToEnd();
  return true;
}

bool CRichEditMessage::ShowSmallTrumpet(LPCTSTR sender, LPCTSTR text, COLORREF color) {
  return ShowTrumpet(u"【小喇叭】", sender, text, color, false);
}

bool CRichEditMessage::ShowBigTrumpet(LPCTSTR sender, LPCTSTR text, COLORREF color) {
  return ShowTrumpet(u"【大喇叭】", sender, text, color, true);
}

void CRichEditMessage::SetFilterWords(const std::vector<CString>& words) {
  std::vector<CString>& list = Words();
  list.clear();
  // Each word is a copy, so trimming and lower-casing leave the caller's list alone. Words that
  // are blank after trimming are dropped, as an empty word would match everywhere.
  for (CString word : words) {
    word.Trim();
    if (word.IsEmpty()) continue;
    list.push_back(word.MakeLower());
  }
  std::stable_sort(list.begin(), list.end(), [](const CString& a, const CString& b) { return a.GetLength() > b.GetLength(); });
}

std::size_t CRichEditMessage::GetFilterWordCount() { return Words().size(); }

bool CRichEditMessage::LoadFilterWords(const char* path) {
  // Cleared before the file is opened, so a failed load leaves no words from an earlier list in
  // force.
  Words().clear();
  std::ifstream file(path ? path : "");
  if (!file) return false;
  std::vector<CString> words;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The UTF-8 byte order mark goes before the '#' test; otherwise a comment on the first line
    // would be taken for a word.
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (line.empty() || line[0] == '#') continue;
    words.emplace_back(Utf16FromUtf8(line).c_str());
  }
  SetFilterWords(words);
  return true;
}

bool CRichEditMessage::FilterChatString(CString& text) {
  CString lower = text;
  lower.MakeLower();
  // Matches are looked up in the lower-cased copy and masked at the same index here, so the
  // unmasked characters keep their case.
  std::u16string masked(text.GetString(), static_cast<std::size_t>(text.GetLength()));
  bool blocked = false;
  for (const CString& word : Words()) {
    for (int at = lower.Find(word.GetString()); at >= 0; at = lower.Find(word.GetString(), at + word.GetLength())) {
      blocked = true;
      for (int i = 0; i < word.GetLength(); ++i) {
        masked[static_cast<std::size_t>(at + i)] = u'*';
        // Masking the search copy too keeps a shorter word from matching inside a longer one. With
        // "abcd" and "bc" listed, "xABCDx" becomes "x****x" and "bc" is no longer found.
        lower.SetAt(at + i, u'*');
      }
    }
  }
  if (blocked) text = masked.c_str();
  return !blocked;
}
