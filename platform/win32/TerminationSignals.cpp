/*
 * Carries signals out of their handler through a non-blocking pipe: NoteSignal writes a byte, and
 * the watch on the read end empties the pipe and calls the callback.
 */
#include "platform/win32/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32/MessageLoop.h"

namespace {

int g_pipe[2] = {-1, -1};
bool g_atOnce = false;

extern "C" void NoteSignal(int) {
  // write may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a request.
  [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void WatchTerminationSignals(std::function<void()> onSignal) {
  // A second call ends here and keeps the first callback. The pipe must exist before the handlers
  // that write to it.
  if (g_pipe[0] >= 0 || pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction action {};
  action.sa_handler = &NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  WatchFd(g_pipe[0], kFdReadable, [callback = std::move(onSignal)](int fd, short) {
    char bytes[64];
    // Emptying the pipe merges signals that arrived close together into one callback.
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    callback();
  });
}

void SetAnsweringModalsAtOnce(bool atOnce) { g_atOnce = atOnce; }
bool AnsweringModalsAtOnce() { return g_atOnce; }
