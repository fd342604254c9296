#include "platform/cordwain/CRichEditMessage.h"

#include <fstream>
#include <string>

#include "platform/win32/Utf.h"

namespace {

// Lower-cased words, longest first so that a longer word is masked whole.
std::vector<CString>& Words() {
  static std::vector<CString> words;
  return words;
}

}  // namespace

void CRichEditMessage::SetFilterWords(const std::vector<CString>& words) {
  std::vector<CString>& list = Words();
  list.clear();
  for (CString word : words) {
    word.Trim();
    if (word.IsEmpty()) continue;
    list.push_back(word.MakeLower());
  }
  std::stable_sort(list.begin(), list.end(), [](const CString& a, const CString& b) { return a.GetLength() > b.GetLength(); });
}

std::size_t CRichEditMessage::GetFilterWordCount() { return Words().size(); }

bool CRichEditMessage::LoadFilterWords(const char* path) {
  Words().clear();
  std::ifstream file(path ? path : "");
  if (!file) return false;
  std::vector<CString> words;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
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
  std::u16string masked(text.GetString(), static_cast<std::size_t>(text.GetLength()));
  bool blocked = false;
  for (const CString& word : Words()) {
    for (int at = lower.Find(word.GetString()); at >= 0; at = lower.Find(word.GetString(), at + word.GetLength())) {
      blocked = true;
      for (int i = 0; i < word.GetLength(); ++i) {
        masked[static_cast<std::size_t>(at + i)] = u'*';
        lower.SetAt(at + i, u'*');
      }
    }
  }
  if (blocked) text = masked.c_str();
  return !blocked;
}
