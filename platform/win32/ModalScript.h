#pragma once
// The test seam for modal windows. A test queues answers; each modal dialog,
// message box or popup menu that starts its loop takes the oldest answer and
// applies it from inside its loop: first the text is typed into control
// `typeInto`, then `afterMs` of time pass (on the virtual clock the clock is
// advanced and the loop pumped, so the window's own timers run), then the
// button `command` is clicked (or, with no such enabled button, EndDialog
// gives `command`; a menu returns the item `command`, 0 cancelling).
// With waitOnly, nothing is pressed: the window must close by itself.
// Program code never queues answers; with none queued, modal windows run
// as usual.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/win32/WinHandles.h"

struct ModalAnswer {
  int command = 0;
  DWORD afterMs = 0;
  int typeInto = 0;
  std::u16string text;
  bool waitOnly = false;
};

void PushModalAnswer(const ModalAnswer& answer);
inline void PushModalAnswer(int command, DWORD afterMs = 0) {
  PushModalAnswer(ModalAnswer{command, afterMs, 0, {}, false});
}
std::size_t PendingModalAnswers();
void ClearModalAnswers();

// For the modal windows themselves: the next answer, if any.
std::optional<ModalAnswer> TakeModalAnswer();
// Runs the loop of a modal window that got no answer, like RunNestedLoop.
// A test program bounds it by KESTRIMO_UNANSWERED_MODAL_MS: past that much
// real time the program ends, naming the window, rather than wait for a
// click that cannot come.
bool RunUnansweredModal(HWND window, const std::function<bool()>& done);
// Lets answer.afterMs pass for a modal loop, returning early once `done`
// holds: on the virtual clock by advancing it and pumping, otherwise by
// pumping until that time is reached.
void PassModalTime(const ModalAnswer& answer, bool (*done)(HWND), HWND window);
