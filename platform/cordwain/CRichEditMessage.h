#pragma once
// The chat message view, and the chat-text filter all senders use. The
// blocked words are a setting: a text file of one word per line (UTF-8;
// blank lines and lines starting with '#' are skipped), loaded by the
// program from its work directory or profile. Nothing is blocked until a
// list is loaded.

#include <vector>

#include "platform/frameloom/CSkinRichEdit.h"
#include "platform/mfc/CString.h"

class CRichEditMessage : public CSkinRichEdit {
public:
  // False when a blocked word was found; each one found is then replaced
  // by as many '*' as it has characters. Letters match in any case.
  static bool FilterChatString(CString& text);

  // Replaces the word list with the file's; false (list left empty) when
  // the file cannot be read.
  static bool LoadFilterWords(const char* path);
  static void SetFilterWords(const std::vector<CString>& words);
  static std::size_t GetFilterWordCount();
};
