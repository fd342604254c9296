#include "platform/tablecraft/MessageBoxResponder.h"

#include <utility>

namespace {

MessageBoxResponder& Responder() {
  static MessageBoxResponder responder;
  return responder;
}

}  // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) { Responder() = std::move(responder); }

std::optional<int> AnswerMessageBox(LPCTSTR text, UINT type, UINT seconds) {
  // A copy: the responder may replace itself while it runs.
  const MessageBoxResponder responder = Responder();
  if (!responder) return std::nullopt;
  return responder(text, type, seconds);
}
