#pragma once
// SIGTERM, SIGINT and SIGHUP as requests to close the program. The handler
// only writes to a pipe; the UI thread's loop reads it and runs the
// callback, so nothing runs inside the signal handler.

#include <functional>

// Installs the handlers once; each signal then runs `onSignal` from a loop
// turn. A signal that comes before the loop runs is kept until it does.
void WatchTerminationSignals(std::function<void()> onSignal);

// While the program closes after such a signal, a modal dialog or message
// box that opens ends at once with its default button, so closing never
// waits for an answer.
void SetAnsweringModalsAtOnce(bool atOnce);
bool AnsweringModalsAtOnce();
