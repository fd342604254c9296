/*
 * Decides for a dialog's message handling which key messages to drop, which to translate and
 * dispatch at once, and which to leave alone; keys are matched on key-down only, so key-up
 * messages pass through with false.
 */
#include "platform/mfc/DialogKeys.h"

namespace {

bool IsKeyDown(const MSG* msg, WPARAM key) { return msg->message == WM_KEYDOWN && msg->wParam == key; }

bool Deliver(MSG* msg) {
  ::TranslateMessage(msg);
  ::DispatchMessage(msg);
  return true;
}

}  // namespace

bool SwallowDialogKeys(MSG* msg) {
  if (msg->message == WM_CHAR)
    return Deliver(msg);
  return IsKeyDown(msg, VK_RETURN) || IsKeyDown(msg, VK_ESCAPE) || IsKeyDown(msg, VK_SPACE);
}

bool DeliverDialogKeys(MSG* msg, bool withChars) {
  if (IsKeyDown(msg, VK_ESCAPE))
    return true;
  if ((withChars && msg->message == WM_CHAR) || IsKeyDown(msg, VK_RETURN) || IsKeyDown(msg, VK_SPACE))
    return Deliver(msg);
  return false;
}
