#pragma once
// A responder that a test installs answers the framework's message boxes in
// place of the real box. Either way a box may run a nested message loop, so
// anything may arrive before it returns.

#include <functional>
#include <optional>

#include "platform/win32/WinTypes.h"

// Box type 36: yes and no buttons with a question icon.
constexpr UINT MESSAGE_BOX_YES_NO_QUESTION = 36;
// Answers.
constexpr int MESSAGE_BOX_ANSWER_YES = 6;
constexpr int MESSAGE_BOX_ANSWER_NO = 7;

// Text, type, seconds after which the box closes by itself (0: never).
using MessageBoxResponder = std::function<int(LPCTSTR text, UINT type, UINT seconds)>;

// Replaces the responder; an empty one gives the boxes back to the real box.
void SetMessageBoxResponder(MessageBoxResponder responder);
// The responder's answer, or nothing when none is installed.
std::optional<int> AnswerMessageBox(LPCTSTR text, UINT type, UINT seconds);
